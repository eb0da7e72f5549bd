// The first byte of a UTF-8 character, shared by the key decoder (which
// takes bytes one at a time) and the drive names (whole strings).
#pragma once

#include <cstdint>

namespace du {

struct Utf8Lead {
  int continuation = 0;  // bytes still to come; 0: the byte leads no character
  char32_t value = 0;    // the bits the lead byte gives
  // The range of the next byte, which keeps out overlong forms, surrogates
  // and values past U+10FFFF; every later byte is 0x80-0xBF.
  uint8_t min_next = 0x80, max_next = 0xBF;
};

// For a byte of 0x80 and up.
inline Utf8Lead LeadOf(uint8_t b) {
  Utf8Lead lead;
  if (b >= 0xC2 && b <= 0xDF) {
    lead.continuation = 1;
    lead.value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    lead.continuation = 2;
    lead.value = b & 0x0F;
    if (b == 0xE0) lead.min_next = 0xA0;
    if (b == 0xED) lead.max_next = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    lead.continuation = 3;
    lead.value = b & 0x07;
    if (b == 0xF0) lead.min_next = 0x90;
    if (b == 0xF4) lead.max_next = 0x8F;
  }
  return lead;
}

}  // namespace du
