#include "key_decoder.h"

#include <algorithm>
#include <string>

#include "deskutils/screen.h"
#include "utf8.h"

namespace du {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;

bool IsAsciiAlnum(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// The numbers of a sequence's parameters ("1;5" gives 1 and 5); an omitted
// number counts as 0. Empty when a parameter is not a plain number.
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> numbers{0};
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
    } else {
      return {};
    }
  }
  return numbers;
}

// The terminal's modifier number (1 + Shift 1, Alt 2, Ctrl 4, Meta 8) as
// the suite's shift state.
uint8_t ShiftOfModifier(int modifier) {
  int bits = std::max(modifier, 1) - 1;
  uint8_t shift = 0;
  if (bits & 1) shift |= kShiftKey;
  if (bits & 4) shift |= kCtrlKey;
  if (bits & (2 | 8)) shift |= kAltKey;
  return shift;
}

// The key of a "CSI number ~" sequence: 0 when it names none.
uint8_t TildeKeyScan(int number) {
  switch (number) {
    case 1:
    case 7: return scan::kHome;
    case 4:
    case 8: return scan::kEnd;
    case 2: return scan::kInsert;
    case 3: return scan::kDelete;
    case 5: return scan::kPgUp;
    case 6: return scan::kPgDn;
    default: return 0;
  }
}

// The function key (1-12) of a "CSI number ~" sequence, or 0; rxvt sends
// Shift+F3 to Shift+F10 as 25 to 34 (its Shift+F1 and F2 are F11 and F12).
int TildeFunctionKey(int number, uint8_t& shift) {
  static constexpr int kNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i)
    if (kNumbers[i] == number) return i + 1;
  static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i)
    if (kShifted[i] == number) {
      shift |= kShiftKey;
      return i + 3;
    }
  return 0;
}

// The key of a final letter after CSI or SS3: 0 when it names none. P to
// S are F1 to F4 and come back as 1 to 4 in function.
uint8_t LetterKeyScan(uint8_t letter, int& function) {
  function = 0;
  switch (letter) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'E': return 76;  // the keypad's centre key
    case 'P':
    case 'Q':
    case 'R':
    case 'S': function = letter - 'P' + 1; return 0;
    default: return 0;
  }
}

// rxvt ends a Shift key "CSI number $", where "$" would otherwise be an
// intermediate byte.
bool RxvtShiftFinal(const std::string& params) {
  return !params.empty() && std::all_of(params.begin(), params.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// rxvt's arrows with Shift (after CSI) or Ctrl (after SS3): a to d.
uint8_t RxvtArrowScan(uint8_t letter) {
  switch (letter) {
    case 'a': return scan::kUp;
    case 'b': return scan::kDown;
    case 'c': return scan::kRight;
    case 'd': return scan::kLeft;
    default: return 0;
  }
}

// The character of a keypad key in application mode ("ESC O q" is 1), or 0.
uint8_t KeypadChar(uint8_t final) {
  if (final >= 'p' && final <= 'y') return static_cast<uint8_t>('0' + (final - 'p'));
  switch (final) {
    case 'k': return '+';
    case 'm': return '-';
    case 'j': return '*';
    case 'o': return '/';
    case 'n': return '.';
    case 'l': return ',';
    case 'X': return '=';
    case 'M': return 13;
    case 'I': return 9;
    default: return 0;
  }
}

}  // namespace

std::vector<InputEvent> KeyDecoder::take() {
  std::vector<InputEvent> out;
  out.swap(events_);
  return out;
}

void KeyDecoder::tick(int64_t now_ms) {
  if (state_ == State::Idle || now_ms < deadline_ms()) return;
  // A lone Esc; an Esc "O" or "P" with nothing after it was Alt with that
  // letter; whatever else waited (a cut-off sequence, half a character) is
  // dropped.
  if (state_ == State::Esc) emit(CharKey(27));
  if (state_ == State::Ss3 && params_.empty()) emit(AltKey('O'));
  if (state_ == State::String && string_start_ == 'P' && string_length_ == 0) emit(AltKey('P'));
  state_ = State::Idle;
}

void KeyDecoder::add_bytes(std::string_view bytes, int64_t now_ms) {
  for (char c : bytes) add_byte(static_cast<uint8_t>(c), now_ms);
}

void KeyDecoder::emit_char(char32_t ch) {
  if (ch == 127) ch = 8;  // the Backspace key of most terminals
  uint8_t code = UnicodeToCp437(ch);
  if (code == 0) return;  // Ctrl+Space, or nothing code page 437 can show
  uint8_t shift = 0;
  if (code >= 'A' && code <= 'Z') shift = kShiftKey;
  if (code >= 1 && code <= 26 && code != 8 && code != 9 && code != 13) shift = kCtrlKey;
  emit(CharKey(code, shift));
}

void KeyDecoder::idle_byte(uint8_t b, int64_t now_ms) {
  if (b == kEsc) {
    state_ = State::Esc;
    since_ms_ = now_ms;
    return;
  }
  if (b < 0x80 || !options_.utf8) {
    emit_char(b);
    return;
  }
  Utf8Lead lead = LeadOf(b);
  if (lead.continuation == 0) return;  // not UTF-8: this byte alone is dropped
  utf8_left_ = lead.continuation;
  utf8_value_ = lead.value;
  utf8_min_next_ = lead.min_next;
  utf8_max_next_ = lead.max_next;
  state_ = State::Utf8;
  since_ms_ = now_ms;
}

void KeyDecoder::add_byte(uint8_t b, int64_t now_ms) {
  tick(now_ms);
  now_ms_ = now_ms;
  switch (state_) {
    case State::Idle:
      idle_byte(b, now_ms);
      return;

    case State::Utf8:
      if (b < utf8_min_next_ || b > utf8_max_next_) {
        // The character was cut off: it is dropped, this byte starts afresh.
        state_ = State::Idle;
        idle_byte(b, now_ms);
        return;
      }
      utf8_min_next_ = 0x80;
      utf8_max_next_ = 0xBF;
      utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
      if (--utf8_left_ == 0) {
        state_ = State::Idle;
        emit_char(utf8_value_);
      }
      return;

    case State::Esc:
      params_.clear();
      params_overflow_ = false;
      if (b == 'O') {
        state_ = State::Ss3;  // a key sequence's start, unless nothing follows
      } else if (b == '[') {
        state_ = State::Csi;
      } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
        state_ = State::String;
        string_start_ = b;
        string_length_ = 0;
      } else if (IsAsciiAlnum(b)) {
        emit(AltKey(static_cast<char>(b)));
        state_ = State::Idle;
      } else if (b == kEsc) {
        emit(CharKey(27));  // Esc twice: the first is a key of its own
        since_ms_ = now_ms;
      } else {
        state_ = State::Idle;  // Esc and anything else: nothing the suite reads
      }
      return;

    case State::Csi:
      // Parameters and intermediates run on; a final byte ends it.
      if (b == '[' && params_.empty()) {
        state_ = State::LinuxFunction;
      } else if ((b >= 0x40 && b <= 0x7E) || (b == '$' && RxvtShiftFinal(params_))) {
        state_ = State::Idle;
        csi_final(b);
      } else if (b >= 0x20 && b <= 0x3F) {
        if (params_.size() < 32) params_.push_back(static_cast<char>(b));
        else params_overflow_ = true;
      } else {
        state_ = State::Idle;
        if (b == kEsc) idle_byte(b, now_ms);
      }
      return;

    case State::Ss3:
      if (b >= '0' && b <= ';') {
        if (params_.size() < 32) params_.push_back(static_cast<char>(b));
        else params_overflow_ = true;
      } else {
        state_ = State::Idle;
        if (b >= 0x40 && b <= 0x7E) ss3_final(b);
        else if (b == kEsc) idle_byte(b, now_ms);
      }
      return;

    case State::LinuxFunction:
      // The Linux console's F1 to F5.
      state_ = State::Idle;
      if (b >= 'A' && b <= 'E') emit_function(b - 'A' + 1, 0);
      return;

    case State::String:
      // Consumed whole, up to BEL or ST (Esc \), however long.
      since_ms_ = now_ms;
      if (b == kBel) state_ = State::Idle;
      else if (b == kEsc) state_ = State::StringEsc;
      else ++string_length_;
      return;

    case State::StringEsc:
      state_ = State::Idle;
      // Esc and anything but "\" cut the string short and begin anew.
      if (b != '\\') {
        idle_byte(kEsc, now_ms);
        add_byte(b, now_ms);
      }
      return;

    case State::X10Mouse:
      x10_[x10_count_++] = b;
      if (x10_count_ == 3) {
        state_ = State::Idle;
        int code = x10_[0] - 32;
        mouse_report(code, x10_[2] - 33, x10_[1] - 33, (code & 3) == 3 && !(code & 64));
      }
      return;
  }
}

void KeyDecoder::emit_modified(uint8_t sc, int modifier) {
  uint8_t shift = ShiftOfModifier(modifier);
  if (shift & kCtrlKey) {
    if (sc == scan::kHome) sc = scan::kCtrlHome;
    if (sc == scan::kEnd) sc = scan::kCtrlEnd;
  }
  emit(ScanKey(sc, shift));
}

// F1-F10 are scan codes 59-68, F11 and F12 133 and 134; with Shift, Ctrl
// or Alt each has codes of its own (Alt before Ctrl before Shift).
void KeyDecoder::emit_function(int n, uint8_t shift) {
  if (n < 1 || n > 12) return;
  static constexpr uint8_t kFirst[] = {59, 84, 94, 104};  // plain, Shift, Ctrl, Alt F1
  static constexpr uint8_t kF11[] = {133, 135, 137, 139};
  int group = (shift & kAltKey) ? 3 : (shift & kCtrlKey) ? 2 : (shift & kShiftKey) ? 1 : 0;
  uint8_t sc = n <= 10 ? static_cast<uint8_t>(kFirst[group] + n - 1)
                       : static_cast<uint8_t>(kF11[group] + n - 11);
  emit(ScanKey(sc, shift));
}

// The common xterm, VT220, rxvt and Linux console forms give their keys,
// with any modifier; anything else (a report the terminal sends of
// itself) is dropped.
void KeyDecoder::csi_final(uint8_t final) {
  if (params_overflow_) return;
  if (!params_.empty() && params_[0] == '<') {
    // An SGR mouse report: button code; column; row, M pressed, m released.
    std::vector<int> p = Numbers(params_.substr(1));
    if ((final == 'M' || final == 'm') && p.size() == 3)
      mouse_report(p[0], p[2] - 1, p[1] - 1, final == 'm');
    return;
  }
  if (final == 'M' && params_.empty()) {
    state_ = State::X10Mouse;  // three bytes follow: button, column, row
    x10_count_ = 0;
    return;
  }
  std::vector<int> p = Numbers(params_);
  if (p.empty() || p.size() > 2) return;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    int modifier = p.size() == 2 ? p[1] : 1;
    // rxvt marks Ctrl, Shift and both with its own final byte.
    if (final != '~') {
      if (p.size() == 2) return;
      modifier = final == '^' ? 5 : final == '$' ? 2 : 6;
    }
    if (uint8_t sc = TildeKeyScan(p[0])) {
      emit_modified(sc, modifier);
      return;
    }
    uint8_t shift = ShiftOfModifier(modifier);
    if (int function = TildeFunctionKey(p[0], shift)) emit_function(function, shift);
    return;
  }
  if (final == 'Z') {
    if (p.size() == 1 && p[0] == 0) emit(ScanKey(scan::kShiftTab, kShiftKey));
    return;
  }
  if (p.size() == 1 && p[0] == 0) {
    if (uint8_t sc = RxvtArrowScan(final)) {
      emit(ScanKey(sc, kShiftKey));
      return;
    }
  }
  // Letters: no parameter, or 1 and the modifier.
  if (p[0] > 1) return;
  int modifier = p.size() == 2 ? p[1] : 1;
  int function = 0;
  uint8_t sc = LetterKeyScan(final, function);
  if (function != 0) emit_function(function, ShiftOfModifier(modifier));
  else if (sc != 0) emit_modified(sc, modifier);
}

// Cursor keys in application mode, F1-F4, the keypad in application mode
// (its digits, operators and Enter), and rxvt's Ctrl+arrows.
void KeyDecoder::ss3_final(uint8_t final) {
  if (params_overflow_) return;
  std::vector<int> p = Numbers(params_);
  if (p.empty() || p.size() > 2) return;
  int modifier = p.back();  // "ESC O 5 A" and "ESC O 1 ; 5 A" alike
  if (params_.empty()) {
    if (uint8_t sc = RxvtArrowScan(final)) {
      emit(ScanKey(sc, kCtrlKey));
      return;
    }
  }
  int function = 0;
  if (uint8_t sc = LetterKeyScan(final, function)) {
    emit_modified(sc, modifier);
  } else if (function != 0) {
    emit_function(function, ShiftOfModifier(modifier));
  } else if (uint8_t ch = KeypadChar(final)) {
    emit_char(ch);
  }
}

void KeyDecoder::mouse_button(int button, bool press, int row, int col, uint8_t shift) {
  MouseEvent ev;
  ev.row = row;
  ev.col = col;
  ev.button = button;
  ev.shift = shift;
  if (press) {
    bool twice = button == last_button_ && row == last_row_ && col == last_col_ &&
                 now_ms_ - last_press_ms_ <= options_.double_click_ms;
    ev.kind = twice ? MouseEvent::Kind::DoubleClick : MouseEvent::Kind::Press;
    // A third press starts afresh rather than making another double click.
    last_button_ = twice ? 0 : button;
    last_row_ = row;
    last_col_ = col;
    last_press_ms_ = now_ms_;
    held_ |= button;
  } else {
    ev.kind = MouseEvent::Kind::Release;
    held_ &= ~button;
  }
  emit(ev);
}

// One report of the terminal's mouse (xterm's button code: 0-2 the
// buttons, 3 a release in the old form, +4 Shift, +8 Alt, +16 Ctrl, +32
// motion, +64 the wheel) at a 0-based cell.
void KeyDecoder::mouse_report(int code, int row, int col, bool release) {
  uint8_t shift = 0;
  if (code & 4) shift |= kShiftKey;
  if (code & 8) shift |= kAltKey;
  if (code & 16) shift |= kCtrlKey;
  bool inside = row >= 0 && row < options_.rows && col >= 0 && col < options_.columns;
  int clamped_row = std::clamp(row, 0, options_.rows - 1);
  int clamped_col = std::clamp(col, 0, options_.columns - 1);
  int held = (held_ & 1) ? 1 : (held_ & 2) ? 2 : (held_ & 4) ? 4 : 0;

  if (code & 64) {
    if (!inside || release) return;
    if ((code & 3) == 0) emit(MouseEvent{MouseEvent::Kind::WheelUp, row, col, 0, shift});
    if ((code & 3) == 1) emit(MouseEvent{MouseEvent::Kind::WheelDown, row, col, 0, shift});
    return;
  }
  // Terminal buttons 0, 1, 2 are left, middle, right; ours 1, 4, 2.
  static constexpr int kButtons[] = {1, 4, 2, 0};
  int button = kButtons[code & 3];
  if (code & 32) {
    // Motion: outside the screen only a drag goes on, at the edge.
    if (!inside && held == 0) return;
    emit(MouseEvent{MouseEvent::Kind::Move, clamped_row, clamped_col, held, shift});
    return;
  }
  if (release) {
    // The old form does not say which button: the one held.
    if (button == 0) button = held != 0 ? held : 1;
    if (!inside && !(held_ & button)) return;
    mouse_button(button, false, clamped_row, clamped_col, shift);
    return;
  }
  if (!inside || button == 0) return;
  mouse_button(button, true, row, col, shift);
}

}  // namespace du
