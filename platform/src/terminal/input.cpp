/*
 * Hands out queued events oldest first and translates between characters and their Alt scan codes,
 * with one letter table serving both directions.
 */
#include "deskutils/input.h"

#include <cctype>

namespace du {

std::optional<InputEvent> EventQueue::pop() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

namespace {
// Scan codes of the letter keys A to Z on a PC keyboard.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

// Letters match in either case: 'a' and 'A' both give 30. '1' to '9' give 120 to 128, and a
// character without a code gives 0.
uint8_t AltScanFor(char ch) {
  unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(ch)));
  if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  return 0;
}

// Letters come back as capitals; 122 gives '3', and an unknown code gives 0.
char CharForAltScan(uint8_t sc) {
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == sc) return static_cast<char>('A' + i);
  if (sc >= 120 && sc <= 128) return static_cast<char>('1' + (sc - 120));
  if (sc == 129) return '0';
  return 0;
}

KeyEvent AltKey(char letter) { return KeyEvent{0, AltScanFor(letter), kAltKey}; }

}  // namespace du
