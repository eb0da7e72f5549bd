// The calendar printer run in-process on a headless console: keys typed in
// steps, checks run between them, the printer and the tones in files of a
// scratch folder, and the program start recorded instead of made.
#pragma once

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "deskutils/program.h"
#include "files/file_test_support.h"

namespace caltest {

// Thrown when the program waits for a key that the script does not hold.
struct OutOfKeys {};

using Check = std::function<void()>;
using Step = std::variant<std::string, du::KeyEvent, Check>;

// Feeds the script's steps when the program finds no key waiting.
class ScriptedBackend : public du::HeadlessBackend {
 public:
  void wait_input(du::EventQueue& queue, int) override {
    while (queue.empty()) {
      if (steps.empty()) throw OutOfKeys{};
      Step step = std::move(steps.front());
      steps.pop_front();
      if (auto* text = std::get_if<std::string>(&step)) {
        for (unsigned char c : *text) queue.push(du::CharKey(c));
      } else if (auto* key = std::get_if<du::KeyEvent>(&step)) {
        queue.push(*key);
      } else {
        std::get<Check>(step)();
      }
    }
  }
  // The text of each row as the screen was last shown.
  void present(du::Screen& screen) override {
    du::HeadlessBackend::present(screen);
    shown.clear();
    for (int row = 0; row < screen.rows(); ++row) shown.push_back(screen.row_text(row));
  }
  std::deque<Step> steps;
  std::vector<std::string> shown;
};

class CalendarRun : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    filetest::ScratchDir::SetUp();
    AddUtils();
    setenv("DESKUTILS_LPT1", Path("lpt1.out").c_str(), 1);
    setenv("DESKUTILS_TONES", Path("tones").c_str(), 1);
    auto backend = std::make_unique<ScriptedBackend>();
    backend_ = backend.get();
    console_ = std::make_unique<du::Console>(std::move(backend), 25);
    console_->break_enabled = true;
    scope_ = std::make_unique<du::ConsoleScope>(*console_);
    du::ResetFormsRuntime();
    du::SetProgramLauncher([this](const std::string& path) { started_ = path; });
  }

  void TearDown() override {
    du::SetProgramLauncher(nullptr);
    du::CloseAllFiles();
    scope_.reset();
    console_.reset();
    unsetenv("DESKUTILS_TONES");
    filetest::ScratchDir::TearDown();
  }

  void AddUtils() {
    Write("utils", "#!/bin/sh\n");
    chmod(Path("utils").c_str(), 0755);
  }

  // Steps in order: typed text, a key, or a check run when the program
  // next waits for a key.
  void Script(std::vector<Step> steps) {
    for (auto& step : steps) backend_->steps.push_back(std::move(step));
  }

  // Runs the function until it starts a program, and gives that program's
  // name ("" when it returned).
  std::string Run(const std::function<void()>& body) {
    try {
      body();
    } catch (const du::ProgramExit&) {
      return std::filesystem::path(started_).filename().string();
    }
    return "";
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  const du::Screen& screen() const { return console_->screen(); }
  // The characters of a row from a 1-based column on, as code page 437 bytes.
  std::string TextAt(int row, int column, int length) const {
    return screen().row_text(row - 1).substr(static_cast<std::size_t>(column - 1),
                                             static_cast<std::size_t>(length));
  }
  const du::Cell& CellAt(int row, int column) const { return screen().at(row - 1, column - 1); }

  ScriptedBackend* backend_ = nullptr;
  std::unique_ptr<du::Console> console_;
  std::unique_ptr<du::ConsoleScope> scope_;
  std::string started_;
};

}  // namespace caltest
