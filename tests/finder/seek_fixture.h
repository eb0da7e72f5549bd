// The finder on a headless console over an in-memory drive C (and a drive
// D without a disk). The console's back end runs a test's hook whenever the
// runtime asks it for input: with timeout 0 from ProcessPendingEvents (once
// per directory of a walk), with a longer one when a loop waits (the
// message box).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/drives.h"
#include "deskutils/forms.h"
#include "deskutils/forms/drive_lists.h"
#include "deskutils/program.h"
#include "seek.h"

namespace finder::test {

class ScriptedBackend : public du::Backend {
 public:
  std::function<void(du::EventQueue&, int timeout_ms)> on_wait;
  void present(du::Screen&) override {}
  void wait_input(du::EventQueue& queue, int timeout_ms) override {
    if (on_wait) on_wait(queue, timeout_ms);
  }
};

// Screen cells of frmSeek's controls (design layout, then result layout).
struct At {
  int row, col;
};
inline constexpr At kSearchButton{19, 31};
inline constexpr At kExitButton{19, 43};
inline constexpr At kCancelButton{19, 38};
inline constexpr int kDirFirstRow = 9;  // the root's row of dirList
inline constexpr int kDirColumn = 24;

class SeekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<ScriptedBackend>();
    backend_ = backend.get();
    console_ = std::make_unique<du::Console>(std::move(backend), 25);
    scope_ = std::make_unique<du::ConsoleScope>(*console_);
    du::ResetFormsRuntime();
    auto c = std::make_unique<du::MemoryDrive>();
    c_ = c.get();
    auto d = std::make_unique<du::MemoryDrive>();
    d->set_ready(false);
    drives_.add('C', std::move(c));
    drives_.add('D', std::move(d));
    du::RegisterDriveListKinds([this]() -> const du::DriveTable& { return drives_; });
  }
  void TearDown() override {
    du::ResetFormsRuntime();
    du::RegisterDriveListKinds([]() -> const du::DriveTable& { return du::ProgramDrives(); });
  }

  // The tree of the walk's example: C:\WORK with X.TXT, then A (Y.TXT and
  // A1 with Z.TXT) and B (W.TXT), A before B in directory order.
  void ExampleTree() {
    c_->add_file("work/x.txt");
    c_->add_file("work/a/y.txt");
    c_->add_file("work/a/a1/z.txt");
    c_->add_file("work/b/w.txt");
  }

  void Start(const std::string& current = "C:\\WORK") {
    drives_.set_current('C', current);
    du::ShowForm(seek_.frmSeek());
    Run();
  }
  // Delivers what is queued; a click on Search runs the whole walk here.
  void Run() { du::ProcessPendingEvents(); }
  // Delivers what is queued, which should end the program: how it ended.
  std::optional<du::ProgramExit> RunToTheEnd() {
    try {
      Run();
    } catch (const du::ProgramExit& exit) {
      return exit;
    }
    return std::nullopt;
  }
  void Click(At at) {
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Press, at.row, at.col});
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Release, at.row, at.col});
  }
  void Key(du::KeyEvent key) { console_->events().push(key); }

  du::ControlRef Ctl(int index) { return du::ControlRef(seek_.frmSeek(), index); }
  std::vector<std::string> Found() {
    std::vector<std::string> items;
    du::ControlRef list = Ctl(ctl::kLstFoundFiles);
    int n = du::GetIntegerProperty(list, "ItemCount");
    for (int i = 0; i < n; ++i) items.push_back(du::GetListItem(list, i));
    return items;
  }
  std::string Count() { return du::GetTextProperty(Ctl(ctl::kLblCount), "Caption"); }
  std::string Row(int r) { return console_->screen().row_text(r); }
  std::string Screen() {
    std::string all;
    for (int r = 0; r < console_->screen().rows(); ++r) all += Row(r) + "\n";
    return all;
  }
  bool InBrowseLayout() {
    return du::GetIntegerProperty(Ctl(0), "Width") == 38 &&
           du::GetIntegerProperty(Ctl(0), "Left") == 19 &&
           du::GetIntegerProperty(Ctl(ctl::kLstFoundFiles), "Visible") == 0 &&
           du::GetTextProperty(Ctl(ctl::kCmdExit), "Caption") == "Exit" &&
           du::GetIntegerProperty(Ctl(ctl::kCmdSearch), "Visible") == -1;
  }

  std::unique_ptr<du::Console> console_;
  std::unique_ptr<du::ConsoleScope> scope_;
  ScriptedBackend* backend_ = nullptr;
  du::DriveTable drives_;
  du::MemoryDrive* c_ = nullptr;
  SeekModule seek_;
};

}  // namespace finder::test
