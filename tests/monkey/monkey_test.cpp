// Random keys and mouse actions against the converter, the file finder,
// the help viewer and the main menu: each run must keep going or end in
// one of its program's documented ways.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "deskutils/drives.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "deskutils/forms/drive_lists.h"
#include "help.h"
#include "help_state.h"
#include "main_menu.h"
#include "monkey/monkey.h"
#include "prevod.h"
#include "seek.h"

namespace {

namespace fs = std::filesystem;
using monkey::Outcome;
using Kind = Outcome::Kind;

// MONKEY_RUNS, MONKEY_ACTIONS and MONKEY_MOUSE (the share of mouse actions,
// in percent) make other hunts than the suite's own.
int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}
int Runs() { return FromEnvironment("MONKEY_RUNS", 12); }
int Actions() { return FromEnvironment("MONKEY_ACTIONS", 2000); }
int MousePercent() { return FromEnvironment("MONKEY_MOUSE", 35); }

void WriteFile(const fs::path& path, const std::string& text = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void MakeProgram(const fs::path& dir, const std::string& name, bool executable = true) {
  WriteFile(dir / name, "#!/bin/sh\n");
  chmod((dir / name).c_str(), executable ? 0755 : 0644);
}

// The help file: links (to topics there and not there, broken markers),
// a long topic, a wide one, tabs and an empty topic.
std::string HelpText() {
  auto link = [](const std::string& name) { return "\x11" + name + "\x10"; };
  std::vector<std::string> lines = {
      ".TOPIC:", "Contents", "Start: " + link("Long") + " " + link("Wide") + " " + link("Tabs"),
      "and " + link("Empty") + ", " + link("Missing") + " or " + link("Contents") + ".",
      "broken \x11open and \x11\x10 empty and tail\x10 marker",
      ".TOPIC:", "Long"};
  for (int i = 1; i <= 120; ++i)
    lines.push_back("Long line " + std::to_string(i) + (i % 9 == 0 ? " see " + link("Wide") : ""));
  lines.push_back(".TOPIC:");
  lines.push_back("Wide");
  for (int i = 0; i < 30; ++i)
    lines.push_back(std::string(static_cast<std::size_t>(60 + 7 * i), '=') + link(i % 2 ? "Long" : "Tabs") +
                    std::string(static_cast<std::size_t>(5 * i), '-') + "|");
  lines.insert(lines.end(), {".TOPIC:", "Tabs", "a\tb\tc\td", "\t\t\t\t\t\t\t\t\t\t" + link("Contents"),
                             ".TOPIC:", "Empty", ".TOPIC:", "Last", link("Contents")});
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// One folder for the whole run, current while the tests run: the platform
// takes its current DOS directory from the process's at first use.
const fs::path& RunDirectory() {
  static const fs::path dir = [] {
    char pattern[] = "/tmp/monkey_XXXXXX";
    fs::path made = mkdtemp(pattern);
    WriteFile(made / "HELP.TXT", HelpText());
    MakeProgram(made, "utils");
    MakeProgram(made, "help");
    MakeProgram(made, "monitor", false);  // there, but cannot be started
    // The finder's drive C.
    fs::path c = made / "drive_c";
    WriteFile(c / "work/x.txt");
    WriteFile(c / "work/readme.md");
    WriteFile(c / "work/.hidden");
    WriteFile(c / "work/a/y.txt");
    WriteFile(c / "work/a/a1/z.txt");
    WriteFile(c / "work/b/w.txt");
    WriteFile(c / "work/b/long file name.text");
    WriteFile(c / "work/b/[odd].txt");
    fs::path deep = c / "work/deep";
    for (int i = 0; i < 12; ++i) deep /= "level" + std::to_string(i);
    WriteFile(deep / "bottom.txt");
    for (int i = 0; i < 40; ++i) WriteFile(c / "work/many" / ("file" + std::to_string(i) + ".dat"));
    for (int i = 0; i < 15; ++i) fs::create_directories(c / "work/dirs" / ("sub" + std::to_string(i)));
    fs::create_directory_symlink(c / "work/a", c / "work/link_to_a");
    std::atexit([] { fs::remove_all(RunDirectory()); });
    return made;
  }();
  return dir;
}

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    fs::current_path(RunDirectory());
  }
  void TearDown() override {
    du::CloseAllFiles();
    fs::current_path(old_dir_);
  }

  // Runs the program over each seed's input; every end must be one of
  // `allowed`.
  void Hunt(const char* what, const std::string& typed, bool break_ends_program,
            const std::function<void()>& program, const std::function<bool(const Outcome&)>& allowed) {
    std::map<std::string, int> ends;
    // MONKEY_SEED runs one seed alone, showing each action and its screen.
    const int only = FromEnvironment("MONKEY_SEED", -1);
    for (int run = 0; run < (only >= 0 ? 1 : Runs()); ++run) {
      uint32_t seed = only >= 0 ? static_cast<uint32_t>(only) : 7919u * static_cast<uint32_t>(run) + 17u;
      // Some runs on the taller screens.
      static constexpr int kRows[] = {25, 25, 25, 43, 50};
      int rows = kRows[seed % 5];
      Outcome outcome = monkey::Run(seed, {.typed = typed,
                                              .actions = Actions(),
                                              .rows = rows,
                                              .mouse_percent = MousePercent(),
                                              .trace = only >= 0},
                                    break_ends_program, program, allowed);
      for (const auto& [end, count] : outcome.ends) ends[end] += count;
      if (std::getenv("MONKEY_VERBOSE")) std::printf("%s %u: %s\n", what, seed, monkey::Describe(outcome).c_str());
      EXPECT_TRUE(allowed(outcome)) << what << " seed " << seed << " (" << rows << " rows): "
                                    << monkey::Describe(outcome) << "\nagain, traced: MONKEY_SEED=" << seed
                                    << " MONKEY_ACTIONS=" << Actions();
    }
    if (std::getenv("MONKEY_RUNS"))
      for (const auto& [end, count] : ends) std::printf("%s: %s x%d\n", what, end.c_str(), count);
  }

  fs::path old_dir_;
};

bool ConverterEnd(const Outcome& o) {
  return o.kind == Kind::kInputSpent || (o.kind == Kind::kStarted && o.started == "./utils") ||
         (o.kind == Kind::kRuntimeError && (o.error == 6 || o.error == 13));
}

TEST_F(MonkeyTest, Converter) {
  // The converter checks no typed text: a number it cannot read or hold is
  // its error 13 or 6, so typing keeps mostly to number characters.
  Hunt("converter", "0123456789.-E+", false, [] { converter::PREVOD_module_code(); }, ConverterEnd);
}

TEST_F(MonkeyTest, ConverterAnyText) {
  std::string printable;
  for (int ch = 32; ch < 127; ++ch) printable.push_back(static_cast<char>(ch));
  printable += "\x80\xe1\xfe\xff";
  Hunt("converter any text", printable, false, [] { converter::PREVOD_module_code(); }, ConverterEnd);
}

TEST_F(MonkeyTest, FileFinder) {
  Hunt("finder", "*?.;[]ABXYZtxd12 \\", true,
       [] {
         du::DriveTable drives;
         drives.add('A', std::make_unique<du::MemoryDrive>());
         drives.add('C', std::make_unique<du::HostDrive>((RunDirectory() / "drive_c").string()));
         auto d = std::make_unique<du::MemoryDrive>();
         d->set_ready(false);
         drives.add('D', std::move(d));
         drives.set_current('C', "C:\\WORK");
         du::RegisterDriveListKinds([&drives]() -> const du::DriveTable& { return drives; });
         struct Restore {
           ~Restore() {
             du::ResetFormsRuntime();
             du::RegisterDriveListKinds([]() -> const du::DriveTable& { return du::ProgramDrives(); });
           }
         } restore;
         finder::SeekModule seek;
         du::RunStartupForm(seek.frmSeek());
       },
       [](const Outcome& o) {
         return o.kind == Kind::kInputSpent || o.kind == Kind::kBreak ||
                (o.kind == Kind::kStarted && o.started == "./utils");
       });
}

TEST_F(MonkeyTest, HelpViewer) {
  // Without L, which closes the viewer at once (Alt+L still comes).
  Hunt("help", "abcdefghijkmnopqrstuvwxyzABCHS0159 .,;!(#", false,
       [] {
         help::ResetHelpState();
         help::SetTableResizeHook({});
         help::HelpMain();
       },
       [](const Outcome& o) {
         return o.kind == Kind::kInputSpent || (o.kind == Kind::kStarted && o.started == "./utils");
       });
}

TEST_F(MonkeyTest, MainMenu) {
  Hunt("menu", "abcdefghijklmnopqrstuvwxyzOQ", true, [] { menu::UtilsMain(); },
       [](const Outcome& o) {
         return o.kind == Kind::kInputSpent || o.kind == Kind::kBreak || o.kind == Kind::kEnded ||
                (o.kind == Kind::kStarted && o.started == "./help");
       });
}

}  // namespace
