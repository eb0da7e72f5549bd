// The console a program runs on: the virtual screen, the input queue and
// the back end that shows the one and fills the other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "deskutils/input.h"
#include "deskutils/screen.h"

namespace du {

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows what changed on the screen since the last call.
  virtual void present(Screen& screen) = 0;
  // Queues the input that is ready, waiting at most timeout_ms for some.
  virtual void wait_input(EventQueue& queue, int timeout_ms) = 0;
  // Leaves full-screen mode; safe to call more than once.
  virtual void shutdown() {}
  // A short beep (single-line text boxes at Enter and Esc).
  virtual void beep() {}
  // True when a person could see and type into it (not headless).
  virtual bool interactive() const { return false; }
  // True when the screen shows colours (a monochrome terminal does not).
  virtual bool colour() const { return true; }
};

// Keeps every cell and takes input only from what a test queues.
class HeadlessBackend : public Backend {
 public:
  // A program's own headless console has no one to queue input, so its
  // waits really wait; a test's returns at once.
  explicit HeadlessBackend(bool waits = false) : waits_(waits) {}
  void present(Screen&) override { ++presents_; }
  void wait_input(EventQueue& queue, int timeout_ms) override;
  void beep() override { ++beeps_; }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }

 private:
  bool waits_;
  int beeps_ = 0;
  int presents_ = 0;
};

// Where the text-screen operations write. The text screen is the default;
// graphics mode puts its own target in place.
class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual int rows() const = 0;
  virtual int columns() const = 0;
  virtual void put_char(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) = 0;
  virtual void clear(uint8_t fg, uint8_t bg) = 0;
};

class Console {
 public:
  Console(std::unique_ptr<Backend> backend, int rows);
  ~Console();

  Screen& screen() { return screen_; }
  EventQueue& events() { return events_; }
  Backend& backend() { return *backend_; }

  // Text-screen state of the PRINT-style operations (1-based in their API).
  uint8_t text_fg = 7;
  uint8_t text_bg = 0;
  TextTarget* text_target = nullptr;  // null: the text screen
  // Set once a text-screen operation has written on the screen itself.
  bool text_screen_used = false;
  // While graphics mode shows its frame (a window, a frame file), present
  // and pump go here; it passes on to the back end what it does not take
  // itself. Not owned.
  Backend* graphics_display = nullptr;

  // Ctrl+C (character 3) and SIGINT end the program where this is set.
  bool break_enabled = false;

  // Shows the screen now (the back end writes only changed cells).
  void present();
  // Pulls input from the back end into the queue, waiting at most timeout_ms.
  void pump(int timeout_ms);
  // Takes the next event, running the break check on keys.
  std::optional<InputEvent> next_event();

  // Called with each key taken from the queue before anyone sees it;
  // the break check lives here.
  std::function<void(const KeyEvent&)> key_filter;

  static Console* current();
  static void set_current(Console* console);

 private:
  Screen screen_;
  EventQueue events_;
  std::unique_ptr<Backend> backend_;
};

// Makes a console current for a scope (tests build headless ones).
class ConsoleScope {
 public:
  explicit ConsoleScope(Console& console) : previous_(Console::current()) {
    Console::set_current(&console);
  }
  ~ConsoleScope() { Console::set_current(previous_); }
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;

 private:
  Console* previous_;
};

// The current console; the program's (built from the settings) if none
// was set yet.
Console& TheConsole();

// A headless console of the given rows, for tests.
std::unique_ptr<Console> MakeHeadlessConsole(int rows = 25);

}  // namespace du
