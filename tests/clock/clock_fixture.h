// A clock run in-process: a temporary current directory with the format
// files and stand-ins for "utils" and "bio", a headless console, an
// offscreen graphics device, a simulated VGA PC and a time the test sets.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "deskutils/adapter.h"
#include "deskutils/console.h"
#include "deskutils/datetime.h"
#include "deskutils/graphics.h"
#include "deskutils/program.h"

namespace monitor::test {

// Member order carries the set-up: each scope is declared after the object it installs, so it is
// built later and torn down first, and a derived test starts with everything in place. The
// launcher is the exception, set in the constructor and cleared in the destructor.
class ClockFixture : public ::testing::Test {
 protected:
  ClockFixture() {
    // The process id keeps parallel test processes apart and the counter keeps fixtures within one
    // process apart, so no directory is shared.
    dir_ = std::filesystem::temp_directory_path() /
           ("clock_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter_));
    std::filesystem::create_directories(dir_);
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const char* program : {"utils", "bio"}) {
      WriteFile(program, "#!/bin/sh\n");
      chmod(program, 0755);
    }
    WriteFile("casform.idx", "2\r\n");
    WriteFile("datform.idx", "2\r\n");
    du::SetProgramLauncher([this](const std::string& path) { started = path; });
  }
  ~ClockFixture() override {
    // The launcher captures this, so it has to go before the fixture does.
    du::SetProgramLauncher(nullptr);
    // Leave the directory before it is removed.
    std::filesystem::current_path(previous_dir_);
    std::filesystem::remove_all(dir_);
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  void SetTime(int year, int month, int day, int hour, int minute, int second, int hundredths = 0) {
    now = du::MakeInstant(year, month, day, hour, minute, second, hundredths);
  }
  const du::Frame& frame() { return graphics.frame(); }

  std::string started;
  du::LocalMicroseconds now = du::MakeInstant(1995, 9, 30, 10, 0, 5);
  std::unique_ptr<du::Console> console = du::MakeHeadlessConsole();
  du::ConsoleScope console_scope{*console};
  du::GraphicsDevice graphics{du::GraphicsKind::Offscreen};
  du::GraphicsScope graphics_scope{graphics};
  du::SimulatedPc pc{true, true};
  du::AdapterScope adapter_scope{pc};
  // The lambda reads now afresh at each call, so SetTime takes effect at once without a new scope.
  du::TimeSourceScope time_scope{[this] { return now; }};

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
};

}  // namespace monitor::test
