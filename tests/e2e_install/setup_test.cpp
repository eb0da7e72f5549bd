// scripts/setup against a stand-in package manager: which packages it asks
// for, and that it asks for nothing when nothing is missing.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "harness/tmux.h"

namespace du::test {
namespace {

constexpr const char* kRunMissing = "libsdl2-dev";
constexpr const char* kTestMissing = "libgtest-dev tmux xvfb imagemagick clang";
constexpr const char* kInstall = "apt-get install -y -qq --no-install-recommends ";

// dpkg-query reports every package installed but those in FAKE_MISSING;
// apt-get (through sudo, where the test runs as a user) only notes its call.
class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    Tool("dpkg-query",
         "for a; do package=$a; done\n"
         "for m in $FAKE_MISSING; do [ \"$m\" = \"$package\" ] && exit 1; done\n"
         "printf 'install ok installed'\n");
    Tool("apt-get", "echo \"apt-get $*\" >>\"$FAKE_LOG\"\n");
    Tool("sudo", "exec \"$@\"\n");
  }
  void Tool(const std::string& name, const std::string& body) {
    fake_.write_file(name, "#!/bin/sh\n" + body);
    chmod(fake_.file_path(name).c_str(), 0755);
  }
  // The exit code; the calls of apt-get land in log().
  int Run(const std::string& option, const std::string& missing) {
    fake_.write_file("log", "");
    std::string command = "PATH=" + fake_.path() + ":$PATH FAKE_LOG=" + fake_.file_path("log") +
                          " FAKE_MISSING='" + missing + "' " + SOURCE_DIR + "/scripts/setup " + option +
                          " >" + fake_.file_path("out") + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string log() const { return fake_.read_file("log"); }

  SuiteDir fake_;
};

TEST_F(Setup, AsksOnlyForTheMissingPackagesOfItsSet) {
  std::string both = std::string(kRunMissing) + " " + kTestMissing;
  struct Case {
    const char* option;
    std::string missing;
    std::string calls;
  } cases[] = {
      {"", "", ""},
      {"--test", "", ""},
      // Running needs none of the test packages.
      {"", kTestMissing, ""},
      {"", both, std::string("apt-get update -qq\n") + kInstall + kRunMissing + "\n"},
      {"--test", both, std::string("apt-get update -qq\n") + kInstall + both + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.option, c.missing), 0) << c.option << " " << c.missing << "\n" << fake_.read_file("out");
    EXPECT_EQ(log(), c.calls) << "setup " << c.option << " with " << c.missing << " missing";
  }
  EXPECT_EQ(Run("--tests", ""), 2);
  EXPECT_EQ(log(), "");
}

}  // namespace
}  // namespace du::test
