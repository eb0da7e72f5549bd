// Turns what ncurses reads (characters, key codes, mouse reports) into the
// suite's key and mouse events. It reads nothing itself and takes the time
// as an argument, so telling Esc from Alt+letter is a matter of the times
// passed in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "deskutils/input.h"

namespace du {

// One mouse report as getmouse() gives it: 0-based cell and ncurses'
// button-state bits.
struct RawMouse {
  int row = 0;
  int col = 0;
  unsigned long bstate = 0;
};

class KeyDecoder {
 public:
  struct Options {
    // Key codes of Ctrl+Home and Ctrl+End; the terminal description assigns
    // them at run time (-1: none).
    int ctrl_home = -1;
    int ctrl_end = -1;
    // How long an Esc waits for a letter that makes it Alt+letter.
    int escape_delay_ms = 25;
    // Two presses of a button on one cell within this time: a double click.
    int double_click_ms = 500;
    // Key codes the terminal description gives to sequences the decoder
    // reads itself (an extended "kcbt2" for Shift+Tab, KEY_FIND for Home).
    std::vector<std::pair<int, KeyEvent>> sequence_codes;
  };

  // The key sequences the decoder knows itself, and the key of one.
  static const std::vector<std::string>& known_sequences();
  static std::optional<KeyEvent> key_of_sequence(const std::string& bytes);

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options) : options_(options) {}

  // A character from wget_wch (a byte or a Unicode code point).
  void add_char(char32_t ch, int64_t now_ms);
  // A key code from wget_wch (KEY_CODE_YES), KEY_MOUSE and KEY_RESIZE aside.
  void add_key(int code, int64_t now_ms);
  void add_mouse(const RawMouse& mouse, int64_t now_ms);
  // Time has passed with no input: an Esc that waited long enough is Esc.
  void tick(int64_t now_ms);

  // An Esc (or a sequence after it) waits for more; call tick() by
  // deadline_ms().
  bool waiting() const { return state_ != State::Idle; }
  int64_t deadline_ms() const { return esc_time_ + options_.escape_delay_ms; }

  // The events decoded so far, oldest first; the list is emptied.
  std::vector<InputEvent> take();

 private:
  enum class State { Idle, Esc, Csi, Ss3, LinuxFunction };

  void emit(const InputEvent& event) { events_.push_back(event); }
  void emit_char(char32_t ch);
  void emit_function(int n);  // F(n) as ncurses numbers it
  void emit_modified(uint8_t scan, int modifier);
  void csi_key(char32_t final);
  void mouse_button(int button, bool press, const RawMouse& m, uint8_t shift, int64_t now_ms);

  Options options_;
  State state_ = State::Idle;
  std::string params_;  // of the CSI sequence being read
  int64_t esc_time_ = 0;
  std::vector<InputEvent> events_;
  // The last press, for double clicks.
  int last_button_ = 0;
  int last_row_ = -1;
  int last_col_ = -1;
  int64_t last_press_ms_ = -1000000;
  // Buttons held down, for drags.
  int held_ = 0;
};

// The code page 437 code of a Unicode character typed; 0 when it has none.
uint8_t UnicodeToCp437(char32_t ch);

}  // namespace du
