#include "key_decoder.h"

#include <curses.h>

#include <algorithm>
#include <string>

#include "deskutils/screen.h"

namespace du {

namespace {

// PC scan codes of the keys ncurses names.
struct KeyScan {
  int code;
  uint8_t scan;
  uint8_t shift;
};

constexpr KeyScan kKeyScans[] = {
    {KEY_UP, scan::kUp, 0},       {KEY_DOWN, scan::kDown, 0},     {KEY_LEFT, scan::kLeft, 0},
    {KEY_RIGHT, scan::kRight, 0}, {KEY_HOME, scan::kHome, 0},     {KEY_END, scan::kEnd, 0},
    {KEY_PPAGE, scan::kPgUp, 0},  {KEY_NPAGE, scan::kPgDn, 0},    {KEY_DC, scan::kDelete, 0},
    {KEY_IC, scan::kInsert, 0},   {KEY_BTAB, scan::kShiftTab, kShiftKey},
    {KEY_B2, 76, 0},  // the keypad's centre key
};

// Function keys: F1-F10 (59-68), F11 and F12 (133, 134); the terminal
// numbers Shift+Fn as F(n+12), Ctrl+Fn as F(n+24) and Alt+Fn as F(n+48).
bool FunctionKey(int n, KeyEvent& key) {
  uint8_t shift = 0;
  int base = n;
  if (n > 48) {
    shift = kAltKey;
    base = n - 48;
  } else if (n > 24) {
    shift = kCtrlKey;
    base = n - 24;
  } else if (n > 12) {
    shift = kShiftKey;
    base = n - 12;
  }
  if (base < 1 || base > 12) return false;
  static constexpr uint8_t kFirst[] = {59, 84, 94, 104};  // plain, Shift, Ctrl, Alt F1
  static constexpr uint8_t kF11[] = {133, 135, 137, 139};
  int group = shift == kAltKey ? 3 : shift == kCtrlKey ? 2 : shift == kShiftKey ? 1 : 0;
  uint8_t sc = base <= 10 ? static_cast<uint8_t>(kFirst[group] + base - 1)
                          : static_cast<uint8_t>(kF11[group] + base - 11);
  key = ScanKey(sc, shift);
  return true;
}

bool IsAsciiAlnum(char32_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// The numbers of a CSI sequence's parameters ("1;5" gives 1 and 5); an
// omitted number counts as 0. Empty when a parameter is not a plain number
// (private sequences such as mouse reports).
std::vector<int> CsiNumbers(const std::string& params) {
  std::vector<int> numbers{0};
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1000);
    } else {
      return {};
    }
  }
  return numbers;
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

// The function key (1-12) of a "CSI number ~" sequence, or 0.
int TildeFunctionKey(int number) {
  static constexpr int kNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i)
    if (kNumbers[i] == number) return i + 1;
  return 0;
}

// The key of a final letter after CSI (with "1;modifier") or SS3: 0 when
// it names none. P to S are F1 to F4 and come back as 1 to 4 in function.
uint8_t LetterKeyScan(char32_t letter, int& function) {
  function = 0;
  switch (letter) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': function = static_cast<int>(letter - 'P') + 1; return 0;
    default: return 0;
  }
}

// The terminal's modifier number (1 + Shift 1, Alt 2, Ctrl 4) as the
// offset ncurses adds to a function key's number.
int FunctionOffset(int modifier) {
  switch (modifier) {
    case 0:
    case 1: return 0;
    case 2: return 12;
    case 5: return 24;
    case 6: return 36;
    case 3: return 48;
    default: return -1;
  }
}

}  // namespace

uint8_t UnicodeToCp437(char32_t ch) {
  if (ch < 128) return static_cast<uint8_t>(ch);
  for (int code = 128; code < 256; ++code)
    if (Cp437ToUnicode(static_cast<uint8_t>(code)) == ch) return static_cast<uint8_t>(code);
  return 0;
}

const std::vector<std::string>& KeyDecoder::known_sequences() {
  static const std::vector<std::string> kSequences = {
      "\x1b[Z",   "\x1b[H",    "\x1b[F",    "\x1bOH",    "\x1bOF",    "\x1b[1~",  "\x1b[4~",
      "\x1b[7~",  "\x1b[8~",   "\x1b[1;5H", "\x1b[1;5F", "\x1b[1;5~", "\x1b[4;5~", "\x1b[7^",
      "\x1b[8^",  "\x1b[2~",   "\x1b[3~",   "\x1b[5~",   "\x1b[6~",   "\x1bOM",
  };
  return kSequences;
}

std::optional<KeyEvent> KeyDecoder::key_of_sequence(const std::string& bytes) {
  KeyDecoder decoder;
  for (char c : bytes) decoder.add_char(static_cast<unsigned char>(c), 0);
  auto events = decoder.take();
  if (events.size() != 1 || !std::holds_alternative<KeyEvent>(events[0])) return std::nullopt;
  return std::get<KeyEvent>(events[0]);
}

std::vector<InputEvent> KeyDecoder::take() {
  std::vector<InputEvent> out;
  out.swap(events_);
  return out;
}

void KeyDecoder::tick(int64_t now_ms) {
  if (state_ == State::Idle || now_ms < deadline_ms()) return;
  // A lone Esc; an Esc "O" with nothing after it was Alt+Shift+O; what
  // waited after the start of any other sequence is dropped.
  if (state_ == State::Esc) emit(CharKey(27));
  if (state_ == State::Ss3) emit(AltKey('O'));
  state_ = State::Idle;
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

void KeyDecoder::add_char(char32_t ch, int64_t now_ms) {
  tick(now_ms);
  switch (state_) {
    case State::Idle:
      if (ch == 27) {
        state_ = State::Esc;
        esc_time_ = now_ms;
      } else {
        emit_char(ch);
      }
      return;
    case State::Esc:
      if (ch == 'O') {
        state_ = State::Ss3;  // a key sequence's start, unless nothing follows
      } else if (IsAsciiAlnum(ch)) {
        emit(AltKey(static_cast<char>(ch)));
        state_ = State::Idle;
      } else if (ch == 27) {
        emit(CharKey(27));  // Esc twice: the first is a key of its own
        esc_time_ = now_ms;
      } else if (ch == '[') {
        state_ = State::Csi;
        params_.clear();
      } else {
        state_ = State::Idle;  // Esc and anything else: nothing the suite reads
      }
      return;
    case State::Csi:
      // Parameters and intermediates run on; a final byte ends it.
      if (ch == '[' && params_.empty()) {
        state_ = State::LinuxFunction;
      } else if (ch >= 0x40 && ch <= 0x7E) {
        state_ = State::Idle;
        csi_key(ch);
      } else if (ch >= 0x20 && ch <= 0x3F) {
        if (params_.size() < 16) params_.push_back(static_cast<char>(ch));
      } else {
        state_ = State::Idle;
      }
      return;
    case State::Ss3: {
      state_ = State::Idle;
      int function = 0;
      if (uint8_t sc = LetterKeyScan(ch, function)) emit(ScanKey(sc));
      else if (function != 0) emit_function(function);
      else if (ch == 'M') emit(CharKey(13));  // the keypad's Enter
      return;
    }
    case State::LinuxFunction:
      // The Linux console's F1 to F5.
      state_ = State::Idle;
      if (ch >= 'A' && ch <= 'E') emit_function(static_cast<int>(ch - 'A') + 1);
      return;
  }
}

// Of the keys with a modifier only Ctrl+Home and Ctrl+End are read.
void KeyDecoder::emit_modified(uint8_t sc, int modifier) {
  if (modifier == 1) emit(ScanKey(sc));
  else if (modifier == 5 && sc == scan::kHome) emit(ScanKey(scan::kCtrlHome, kCtrlKey));
  else if (modifier == 5 && sc == scan::kEnd) emit(ScanKey(scan::kCtrlEnd, kCtrlKey));
}

void KeyDecoder::emit_function(int n) {
  KeyEvent key;
  if (FunctionKey(n, key)) emit(key);
}

// A key sequence ncurses passed on as characters because the terminal
// description does not name it (TERM=screen has no Ctrl+Home, xterm's
// Home is not what tmux or PuTTY send, the Linux console sends its own
// F1): the common xterm, VT220 and rxvt forms give their keys; anything
// else is dropped.
void KeyDecoder::csi_key(char32_t final) {
  std::vector<int> p = CsiNumbers(params_);
  params_.clear();
  if (p.empty() || p.size() > 2) return;
  int modifier = p.size() == 2 ? p[1] : 1;
  if (final == '~' || final == '^') {
    // rxvt marks Ctrl with "^" in place of "~".
    if (final == '^') {
      if (modifier != 1) return;
      modifier = 5;
    }
    if (uint8_t sc = TildeKeyScan(p[0])) {
      emit_modified(sc, modifier);
      return;
    }
    int function = TildeFunctionKey(p[0]);
    int offset = FunctionOffset(modifier);
    if (function != 0 && offset >= 0) emit_function(function + offset);
    return;
  }
  if (final == 'Z') {
    if (p.size() == 1 && p[0] == 0) emit(ScanKey(scan::kShiftTab, kShiftKey));
    return;
  }
  // Letters: no parameter, or 1 and the modifier.
  if (p[0] > 1) return;
  int function = 0;
  uint8_t sc = LetterKeyScan(final, function);
  if (function != 0) {
    int offset = FunctionOffset(modifier);
    if (offset >= 0) emit_function(function + offset);
  } else if (sc != 0) {
    emit_modified(sc, modifier);
  }
}

void KeyDecoder::add_key(int code, int64_t now_ms) {
  tick(now_ms);
  if (state_ == State::Esc) emit(CharKey(27));
  state_ = State::Idle;
  KeyEvent key;
  if (code == KEY_BACKSPACE) {
    key = CharKey(8);
  } else if (code == KEY_ENTER) {
    key = CharKey(13);
  } else if (code == KEY_BREAK) {
    key = CharKey(3, kCtrlKey);  // Ctrl+Break, where a terminal sends it, is the break key
  } else if (code >= 0 && code == options_.ctrl_home) {
    key = ScanKey(scan::kCtrlHome, kCtrlKey);
  } else if (code >= 0 && code == options_.ctrl_end) {
    key = ScanKey(scan::kCtrlEnd, kCtrlKey);
  } else if (code >= KEY_F(1) && code <= KEY_F(63)) {
    if (!FunctionKey(code - KEY_F0, key)) return;
  } else {
    bool known = false;
    for (const auto& k : kKeyScans) {
      if (k.code == code) {
        key = ScanKey(k.scan, k.shift);
        known = true;
        break;
      }
    }
    for (const auto& [sequence_code, sequence_key] : options_.sequence_codes) {
      if (!known && sequence_code == code) {
        key = sequence_key;
        known = true;
      }
    }
    if (!known) return;
  }
  emit(key);
}

void KeyDecoder::mouse_button(int button, bool press, const RawMouse& m, uint8_t shift,
                              int64_t now_ms) {
  MouseEvent ev;
  ev.row = m.row;
  ev.col = m.col;
  ev.button = button;
  ev.shift = shift;
  if (press) {
    bool twice = button == last_button_ && m.row == last_row_ && m.col == last_col_ &&
                 now_ms - last_press_ms_ <= options_.double_click_ms;
    ev.kind = twice ? MouseEvent::Kind::DoubleClick : MouseEvent::Kind::Press;
    // A third press starts afresh rather than making another double click.
    last_button_ = twice ? 0 : button;
    last_row_ = m.row;
    last_col_ = m.col;
    last_press_ms_ = now_ms;
    held_ |= button;
  } else {
    ev.kind = MouseEvent::Kind::Release;
    held_ &= ~button;
  }
  emit(ev);
}

void KeyDecoder::add_mouse(const RawMouse& m, int64_t now_ms) {
  tick(now_ms);
  if (state_ == State::Esc) emit(CharKey(27));
  state_ = State::Idle;
  const mmask_t b = static_cast<mmask_t>(m.bstate);
  uint8_t shift = 0;
  if (b & BUTTON_SHIFT) shift |= kShiftKey;
  if (b & BUTTON_CTRL) shift |= kCtrlKey;
  if (b & BUTTON_ALT) shift |= kAltKey;

  if (b & BUTTON4_PRESSED) {
    emit(MouseEvent{MouseEvent::Kind::WheelUp, m.row, m.col, 0, shift});
    return;
  }
  if (b & BUTTON5_PRESSED) {
    emit(MouseEvent{MouseEvent::Kind::WheelDown, m.row, m.col, 0, shift});
    return;
  }
  // ncurses' buttons 1, 2, 3 are left, middle, right; ours 1, 4, 2.
  struct Bits {
    int button;
    mmask_t pressed, released, clicked, double_clicked, triple_clicked;
  };
  static const Bits kButtons[] = {
      {1, BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED,
       BUTTON1_TRIPLE_CLICKED},
      {4, BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, BUTTON2_DOUBLE_CLICKED,
       BUTTON2_TRIPLE_CLICKED},
      {2, BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, BUTTON3_DOUBLE_CLICKED,
       BUTTON3_TRIPLE_CLICKED},
  };
  bool any = false;
  for (const auto& k : kButtons) {
    // Merged bits stand for the presses and releases they replace.
    int clicks = (b & k.triple_clicked) ? 3 : (b & k.double_clicked) ? 2 : (b & k.clicked) ? 1 : 0;
    for (int i = 0; i < clicks; ++i) {
      mouse_button(k.button, true, m, shift, now_ms);
      mouse_button(k.button, false, m, shift, now_ms);
    }
    if (b & k.pressed) mouse_button(k.button, true, m, shift, now_ms);
    if (b & k.released) mouse_button(k.button, false, m, shift, now_ms);
    any = any || clicks > 0 || (b & (k.pressed | k.released));
  }
  if (!any && (b & REPORT_MOUSE_POSITION)) {
    int button = (held_ & 1) ? 1 : (held_ & 2) ? 2 : (held_ & 4) ? 4 : 0;
    emit(MouseEvent{MouseEvent::Kind::Move, m.row, m.col, button, shift});
  }
}

}  // namespace du
