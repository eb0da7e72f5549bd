// A scratch folder that the test runs in, and small helpers for the bytes of
// its files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "deskutils/errors.h"
#include "deskutils/files.h"

namespace filetest {

// The error number a call raised, or nullopt when it raised none.
inline std::optional<int> ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const du::RuntimeError& error) {
    return error.number();
  }
  return std::nullopt;
}

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/du_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    du::CloseAllFiles();
    du::SetDeviceTimeout(30000);
    unsetenv("DESKUTILS_LPT1");
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace filetest
