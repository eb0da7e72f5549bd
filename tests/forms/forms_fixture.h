// A headless console and a clean forms runtime for each test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "deskutils/input.h"

// A headless back end that also hands out scripted input whenever a loop
// has drawn and waits, keeping a copy of the screen it waited on.
class ScriptedBackend : public du::Backend {
 public:
  void present(du::Screen&) override { ++presents; }
  void wait_input(du::EventQueue& queue, int) override {
    if (script.empty()) return;
    frames.push_back(du::Console::current()->screen());
    queue.push(script.front());
    script.pop_front();
  }
  void beep() override { ++beeps; }

  std::deque<du::InputEvent> script;
  std::vector<du::Screen> frames;
  int beeps = 0;
  int presents = 0;
};

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() {
    auto backend = std::make_unique<ScriptedBackend>();
    backend_ = backend.get();
    console_ = std::make_unique<du::Console>(std::move(backend), 25);
    scope_ = std::make_unique<du::ConsoleScope>(*console_);
    du::ResetFormsRuntime();
  }
  ~FormsTest() override { du::ResetFormsRuntime(); }

  void Press(const du::KeyEvent& key) { console_->events().push(key); }
  void Press(char ch) { Press(du::CharKey(static_cast<uint8_t>(ch))); }
  void Scan(uint8_t code, uint8_t shift = 0) { Press(du::ScanKey(code, shift)); }
  void Type(const std::string& text) {
    for (char ch : text) Press(ch);
  }
  void Click(int row, int col) {
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Press, row, col, 1, 0});
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Release, row, col, 1, 0});
  }
  void Mouse(du::MouseEvent::Kind kind, int row, int col) {
    console_->events().push(du::MouseEvent{kind, row, col, 1, 0});
  }
  // Input a loop gets only after it drew and found nothing else to do.
  void Later(const du::InputEvent& event) { backend_->script.push_back(event); }
  void LaterClick(int row, int col) {
    Later(du::MouseEvent{du::MouseEvent::Kind::Press, row, col, 1, 0});
    Later(du::MouseEvent{du::MouseEvent::Kind::Release, row, col, 1, 0});
  }
  // Runs what is queued and draws.
  void Run() { du::ProcessPendingEvents(); }

  const du::Cell& At(int row, int col) const { return console_->screen().at(row, col); }
  std::string Row(int row) const { return console_->screen().row_text(row); }
  // count characters from (row, col) on.
  std::string Text(int row, int col, int count) const { return Row(row).substr(col, count); }
  int Beeps() const { return backend_->beeps; }
  // The screens the loops waited on, oldest first.
  const std::vector<du::Screen>& Frames() const { return backend_->frames; }

  du::Console& console() { return *console_; }

 private:
  ScriptedBackend* backend_ = nullptr;
  std::unique_ptr<du::Console> console_;
  std::unique_ptr<du::ConsoleScope> scope_;
};

// A control design in one line, for the small forms of the tests.
inline du::ControlDesign Design(std::string name, const char* kind, int top, int left, int height,
                                int width, std::string caption = "") {
  du::ControlDesign design;
  design.name = std::move(name);
  design.kind = kind;
  design.top = top;
  design.left = left;
  design.height = height;
  design.width = width;
  design.caption = std::move(caption);
  return design;
}

// The row of a screen that holds the text, or -1.
inline int RowWith(const du::Screen& screen, const std::string& text) {
  for (int r = 0; r < screen.rows(); ++r)
    if (screen.row_text(r).find(text) != std::string::npos) return r;
  return -1;
}

// The number of the run-time error the call raises, 0 for none.
inline int ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const du::RuntimeError& error) {
    return error.number();
  }
  return 0;
}
