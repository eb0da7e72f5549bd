// Keyboard and mouse events, as the terminal, a window or a test queues them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <variant>

namespace du {

enum ShiftState : uint8_t { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

// A key press: a character code, or character 0 and a PC scan code for keys
// without a character (arrows, function keys, Alt+letter).
struct KeyEvent {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t shift = 0;
  bool operator==(const KeyEvent&) const = default;
};

// Mouse events at a cell. The second press of a button on the same cell
// within half a second comes as DoubleClick in place of Press; its release
// follows as usual. Terminals report no key releases: nothing queues a key
// up, and whoever needs one takes it to follow each key press at once.
struct MouseEvent {
  enum class Kind : uint8_t { Press, Release, DoubleClick, Move, WheelUp, WheelDown };
  Kind kind = Kind::Press;
  int row = 0;  // 0-based screen cell
  int col = 0;
  int button = 1;  // 1 left, 2 right, 4 middle
  uint8_t shift = 0;
  bool operator==(const MouseEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent>;

class EventQueue {
 public:
  void push(const InputEvent& event) { events_.push_back(event); }
  void push_front(const InputEvent& event) { events_.push_front(event); }
  std::optional<InputEvent> pop();
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  void clear() { events_.clear(); }
  // True when a key of this character waits (the break check looks for 3).
  bool has_key_char(uint8_t ch) const {
    for (const auto& event : events_) {
      const auto* key = std::get_if<KeyEvent>(&event);
      if (key && key->ch == ch) return true;
    }
    return false;
  }

 private:
  std::deque<InputEvent> events_;
};

// PC scan codes of the keys the suite reads.
namespace scan {
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kF1 = 59;
constexpr uint8_t kF4 = 62;
constexpr uint8_t kF10 = 68;
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPgUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPgDn = 81;
constexpr uint8_t kInsert = 82;
constexpr uint8_t kDelete = 83;
constexpr uint8_t kCtrlF4 = 97;
constexpr uint8_t kAltF4 = 107;
constexpr uint8_t kCtrlEnd = 117;
constexpr uint8_t kCtrlHome = 119;
}  // namespace scan

// Alt+letter and Alt+digit scan codes; 0 where the character has none.
uint8_t AltScanFor(char letter_or_digit);
// The upper-case letter or digit of an Alt scan code; 0 if it is none.
char CharForAltScan(uint8_t scan);

inline KeyEvent CharKey(uint8_t ch, uint8_t shift = 0) { return KeyEvent{ch, 0, shift}; }
inline KeyEvent ScanKey(uint8_t sc, uint8_t shift = 0) { return KeyEvent{0, sc, shift}; }
KeyEvent AltKey(char letter);

}  // namespace du
