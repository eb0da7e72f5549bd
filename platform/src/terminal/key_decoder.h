// Turns the bytes a terminal sends (UTF-8 text, key sequences, mouse
// reports, terminal strings) into the suite's key and mouse events. It
// reads nothing itself and takes the time as an argument, so telling Esc
// from Alt+letter is a matter of the times passed in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deskutils/input.h"

namespace du {

class KeyDecoder {
 public:
  struct Options {
    // How long an Esc (or a sequence cut off after it) waits for the rest.
    int escape_delay_ms = 25;
    // Two presses of a button on one cell within this time: a double click.
    int double_click_ms = 500;
    // Text arrives as UTF-8; otherwise each byte is a Latin-1 character.
    bool utf8 = true;
    // The screen mouse reports are taken on: presses outside it are
    // dropped, motion and releases clamped to its edge.
    int rows = 25;
    int columns = 80;
  };

  KeyDecoder() : KeyDecoder(Options{}) {}
  explicit KeyDecoder(Options options) : options_(options) {}

  void add_bytes(std::string_view bytes, int64_t now_ms);
  void add_byte(uint8_t byte, int64_t now_ms);
  // Time has passed with no input: an Esc that waited long enough is Esc.
  void tick(int64_t now_ms);

  // An Esc (or a sequence after it) waits for more; call tick() by
  // deadline_ms().
  bool waiting() const { return state_ != State::Idle; }
  int64_t deadline_ms() const { return since_ms_ + options_.escape_delay_ms; }

  // The events decoded so far, oldest first; the list is emptied.
  std::vector<InputEvent> take();

 private:
  enum class State { Idle, Utf8, Esc, Csi, Ss3, LinuxFunction, String, StringEsc, X10Mouse };

  void idle_byte(uint8_t byte, int64_t now_ms);
  void emit(const InputEvent& event) { events_.push_back(event); }
  void emit_char(char32_t ch);
  void emit_function(int n, uint8_t shift);  // F1-F12
  void emit_modified(uint8_t scan, int modifier);
  void csi_final(uint8_t final);
  void ss3_final(uint8_t final);
  void mouse_report(int code, int row, int col, bool release);
  void mouse_button(int button, bool press, int row, int col, uint8_t shift);

  Options options_;
  State state_ = State::Idle;
  std::string params_;  // of the CSI or SS3 sequence being read
  bool params_overflow_ = false;
  uint8_t string_start_ = 0;  // the letter that opened a terminal string
  long string_length_ = 0;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
  uint8_t utf8_min_next_ = 0x80, utf8_max_next_ = 0xBF;
  uint8_t x10_[3] = {0, 0, 0};
  int x10_count_ = 0;
  int64_t since_ms_ = 0;  // when the sequence being waited on began
  int64_t now_ms_ = 0;
  std::vector<InputEvent> events_;
  // The last press, for double clicks.
  int last_button_ = 0;
  int last_row_ = -1;
  int last_col_ = -1;
  int64_t last_press_ms_ = -1000000;
  // Buttons held down, for drags.
  int held_ = 0;
};

}  // namespace du
