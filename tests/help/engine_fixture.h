// A headless help engine over help files written into a temporary folder.
// Message boxes and the topic dialog run against a back end that records
// the screen whenever the forms runtime waits for input, then either runs
// the next scripted step or presses Enter.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "deskutils/program.h"
#include "help.h"
#include "help_state.h"
#include "helpf.h"
#include "helputil.h"

namespace help::testing {

using Step = std::function<void(du::EventQueue&)>;

class ScriptedBackend : public du::Backend {
 public:
  void present(du::Screen&) override {}
  void wait_input(du::EventQueue& queue, int) override {
    du::Screen& s = du::TheConsole().screen();
    std::string text;
    for (int r = 0; r < s.rows(); ++r) text += s.row_text(r) + "\n";
    screens.push_back(text);
    if (!steps.empty()) {
      Step step = std::move(steps.front());
      steps.pop_front();
      step(queue);
    } else if (++auto_enters <= 20) {
      queue.push(du::CharKey(13));
    }
  }

  std::deque<Step> steps;
  std::vector<std::string> screens;
  int auto_enters = 0;
};

inline std::string Link(const std::string& name) { return "\x11" + name + "\x10"; }

class HelpEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<ScriptedBackend>();
    backend_ = owned.get();
    console_ = std::make_unique<du::Console>(std::move(owned), 25);
    du::Console::set_current(console_.get());
    du::ResetFormsRuntime();
    ResetHelpState();
    SetTableResizeHook({});
    // One folder for the whole run: the platform takes its current DOS
    // directory from the process's at first use and keeps it.
    dir_ = RunDirectory();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    du::ResetFormsRuntime();
    du::CloseAllFiles();
    SetTableResizeHook({});
    du::SetProgramLauncher(nullptr);
    std::filesystem::current_path(old_dir_);
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove_all(entry.path());
    du::Console::set_current(nullptr);
  }

  // Lines joined with CR LF.
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    for (const auto& line : lines) out << line << "\r\n";
  }

  // A file of topics given as (name, lines).
  void WriteTopics(const std::string& name,
                   const std::vector<std::pair<std::string, std::vector<std::string>>>& topics) {
    std::vector<std::string> lines;
    for (const auto& [topic, text] : topics) {
      lines.push_back(".TOPIC:");
      lines.push_back(topic);
      lines.insert(lines.end(), text.begin(), text.end());
    }
    Write(name, lines);
  }

  // Registers and sets the program's own options, as the program start does.
  void Start(const std::string& name = "HELP.TXT") {
    int ok = 0;
    HelpRegister(name, ok);
    ASSERT_EQ(ok, -1) << LastScreen();
    HelpSetOptions(3, 0, 7, 0, 7, 11, 2);
  }

  HelpState& H() { return TheHelp(); }
  du::Form& Main() { return frmHelpMain(); }
  du::ControlRef Pct() { return du::ControlRef(Main(), "PCTBACKGROUND"); }
  du::ControlRef Vsc() { return du::ControlRef(Main(), "VSCHELP"); }
  du::ControlRef Hsc() { return du::ControlRef(Main(), "HSCHELP"); }
  du::ControlRef Button(int e) { return du::ControlRef(Main(), "CMDBUTTONBAR", e); }
  int Get(const du::ControlRef& c, const char* p) { return du::GetIntegerProperty(c, p); }
  std::string Caption() { return du::GetTextProperty(du::ControlRef(Main()), "Caption"); }

  std::vector<std::string> History() {
    return std::vector<std::string>(H().history.begin() + 1,
                                    H().history.begin() + 1 + H().historyCount);
  }

  // True when some screen shown while the runtime waited held the text.
  bool Shown(const std::string& text) const {
    for (const auto& s : backend_->screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  std::string LastScreen() const { return backend_->screens.empty() ? "" : backend_->screens.back(); }
  void ForgetScreens() { backend_->screens.clear(); }
  void Script(Step step) { backend_->steps.push_back(std::move(step)); }
  static Step Keys(std::vector<du::KeyEvent> keys) {
    return [keys](du::EventQueue& q) {
      for (const auto& k : keys) q.push(k);
    };
  }

  // The text area as drawn now: its row r, W cells.
  std::string PictureRow(int r) {
    du::RefreshControl(Pct());
    du::Control& pct = Pct().resolve();
    du::Rect b = pct.screen_bounds();
    return console_->screen().row_text(b.top + r).substr(b.left, b.width);
  }
  du::Cell PictureCell(int r, int c) {
    du::RefreshControl(Pct());
    du::Rect b = Pct().resolve().screen_bounds();
    return console_->screen().at(b.top + r, b.left + c);
  }

  void KeyUp(int key, int shift = 0) { pctBackground_KeyUp(key, shift); }
  void KeyPress(int code) { pctBackground_KeyPress(code); }
  void Click(double x, double y) {
    int button = 1, shift = 0;
    pctBackground_MouseUp(button, shift, x, y);
  }

  static std::string RunDirectory() {
    static const std::string dir = [] {
      char pattern[] = "/tmp/help_engine_XXXXXX";
      return std::string(mkdtemp(pattern));
    }();
    // Registered once the folder's name exists, so it runs before the name goes.
    static const bool removed_at_exit =
        std::atexit([] { std::filesystem::remove_all(RunDirectory()); }) == 0;
    (void)removed_at_exit;
    return dir;
  }

  std::unique_ptr<du::Console> console_;
  ScriptedBackend* backend_ = nullptr;
  std::string dir_;
  std::filesystem::path old_dir_;
};

}  // namespace help::testing
