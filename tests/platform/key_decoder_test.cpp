/*
 * Runs byte strings, stamped with made-up times, through a fresh KeyDecoder and compares the
 * complete list of key and mouse events with the expected one. Decode is the common path: bytes go
 * to add_bytes, passing time goes to tick, and take collects the result at the end. ExpectAll
 * serves the tables where one read is enough; the escape and mouse tables call Decode with several
 * timed inputs, because there the outcome depends on state kept between reads. No real clock or
 * terminal is involved, so a case gives the same result at any speed.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

// The decoder is internal to the platform; its header sits with the sources.
#include "../platform/src/terminal/key_decoder.h"

namespace du {
namespace {

// Bytes as the terminal sends them, in one read at a time in milliseconds,
// or only time passing (no bytes).
struct Input {
  std::string bytes;
  // A point on one clock shared by the inputs of a case, not the time since the previous input.
  int64_t at = 0;
};

// One decoder takes all the inputs, so a half-read sequence, a held button or the last press
// carries over from one input to the next. Events are taken only once, at the end: a case proves
// their order and content, but not which input produced them.
std::vector<InputEvent> Decode(const std::vector<Input>& inputs, KeyDecoder::Options options = {}) {
  KeyDecoder d(options);
  for (const auto& in : inputs) {
    if (in.bytes.empty()) d.tick(in.at);
    else d.add_bytes(in.bytes, in.at);
  }
  return d.take();
}

std::vector<InputEvent> Keys(std::initializer_list<KeyEvent> keys) {
  return std::vector<InputEvent>(keys.begin(), keys.end());
}

// Builds the events for typed text, with Shift on A to Z only, as the decoder reports capitals:
// "Ab" becomes 'A' with kShiftKey, then 'b' with 0.
std::vector<InputEvent> Text(const std::string& cp437) {
  std::vector<InputEvent> out;
  // Unsigned, so that codes from 0x80 up stay positive when they become a key's character.
  for (unsigned char c : cp437)
    out.push_back(CharKey(c, c >= 'A' && c <= 'Z' ? kShiftKey : 0));
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> out;
};

// Gives each case as a single read at time 0 with no tick after it. A sequence still incomplete at
// the end therefore yields nothing here; cases that depend on a delay belong in the timed table.
void ExpectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Decode({{c.bytes}}), c.out) << c.name;
}

// The Ctrl+Space case builds its string by length, since the literal "\0" would arrive as an empty
// string and Decode would turn it into a tick. In the Linux console form the last letter counts up
// from A for F1, so "\x1b[[E" is the fifth function key.
TEST(KeyDecoder, PlainKeys) {
  ExpectAll({
      {"letter", "a", Keys({CharKey('a')})},
      {"capital carries Shift", "A", Keys({CharKey('A', kShiftKey)})},
      {"Enter", "\r", Keys({CharKey(13)})},
      {"Tab", "\t", Keys({CharKey(9)})},
      {"Shift+Tab", "\x1b[Z", Keys({ScanKey(scan::kShiftTab, kShiftKey)})},
      {"Backspace as DEL and as BS", "\x7f\b", Keys({CharKey(8), CharKey(8)})},
      {"break key is character 3", "\x03", Keys({CharKey(3, kCtrlKey)})},
      {"Ctrl+Space gives nothing", std::string(1, '\0'), {}},
      {"arrows, normal and application mode", "\x1b[A\x1b[B\x1bOC\x1bOD",
       Keys({ScanKey(scan::kUp), ScanKey(scan::kDown), ScanKey(scan::kRight), ScanKey(scan::kLeft)})},
      {"Home and End in every common form", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1b[H\x1b[F\x1bOH\x1bOF",
       Keys({ScanKey(scan::kHome), ScanKey(scan::kEnd), ScanKey(scan::kHome), ScanKey(scan::kEnd),
             ScanKey(scan::kHome), ScanKey(scan::kEnd), ScanKey(scan::kHome), ScanKey(scan::kEnd)})},
      {"Insert, Delete, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       Keys({ScanKey(scan::kInsert), ScanKey(scan::kDelete), ScanKey(scan::kPgUp), ScanKey(scan::kPgDn)})},
      {"function keys: SS3, VT220, Linux console", "\x1bOP\x1b[11~\x1b[[A\x1b[[E\x1b[21~\x1b[24~",
       Keys({ScanKey(scan::kF1), ScanKey(scan::kF1), ScanKey(scan::kF1), ScanKey(63), ScanKey(scan::kF10),
             ScanKey(134)})},
  });
}

// The xterm modifier is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8: 6 means 5, Shift and
// Ctrl, while 9 means Meta, which is reported as Alt. Function keys change their scan code with
// the modifier: Shift+F1 is 84, so rxvt's Shift+F3 is 84 + 2 = 86 and its Shift+F10 is 84 + 9 =
// 93. Arrows keep the plain code and differ only in the shift state.
TEST(KeyDecoder, ModifiedKeysCarryTheirShiftState) {
  constexpr uint8_t kShiftCtrl = kShiftKey | kCtrlKey;
  ExpectAll({
      {"Shift+Home and Shift+End", "\x1b[1;2H\x1b[1;2F",
       Keys({ScanKey(scan::kHome, kShiftKey), ScanKey(scan::kEnd, kShiftKey)})},
      {"Ctrl+Home and Ctrl+End keep their own codes", "\x1b[1;5H\x1b[1;5F\x1b[1;5~\x1b[4;5~",
       Keys({ScanKey(scan::kCtrlHome, kCtrlKey), ScanKey(scan::kCtrlEnd, kCtrlKey),
             ScanKey(scan::kCtrlHome, kCtrlKey), ScanKey(scan::kCtrlEnd, kCtrlKey)})},
      {"arrows with Shift, Alt, Ctrl, Meta", "\x1b[1;2A\x1b[1;3B\x1b[1;5C\x1b[1;9D\x1b[1;6A",
       Keys({ScanKey(scan::kUp, kShiftKey), ScanKey(scan::kDown, kAltKey), ScanKey(scan::kRight, kCtrlKey),
             ScanKey(scan::kLeft, kAltKey), ScanKey(scan::kUp, kShiftCtrl)})},
      {"tilde keys with a modifier", "\x1b[5;2~\x1b[6;5~\x1b[2;3~\x1b[3;2~",
       Keys({ScanKey(scan::kPgUp, kShiftKey), ScanKey(scan::kPgDn, kCtrlKey), ScanKey(scan::kInsert, kAltKey),
             ScanKey(scan::kDelete, kShiftKey)})},
      {"function keys with a modifier", "\x1b[1;2P\x1b[21;5~\x1b[1;3S\x1b[24;2~",
       Keys({ScanKey(84, kShiftKey), ScanKey(103, kCtrlKey), ScanKey(scan::kAltF4, kAltKey),
             ScanKey(136, kShiftKey)})},
      {"old xterm modifier after SS3", "\x1bO2H\x1bO5P",
       Keys({ScanKey(scan::kHome, kShiftKey), ScanKey(94, kCtrlKey)})},
      {"rxvt: $ Shift, ^ Ctrl, @ both", "\x1b[7$\x1b[7^\x1b[8^\x1b[5@\x1b[13^",
       Keys({ScanKey(scan::kHome, kShiftKey), ScanKey(scan::kCtrlHome, kCtrlKey),
             ScanKey(scan::kCtrlEnd, kCtrlKey), ScanKey(scan::kPgUp, kShiftCtrl), ScanKey(96, kCtrlKey)})},
      {"rxvt: Shift arrows after CSI, Ctrl arrows after SS3", "\x1b[a\x1b[d\x1bOb\x1bOc",
       Keys({ScanKey(scan::kUp, kShiftKey), ScanKey(scan::kLeft, kShiftKey), ScanKey(scan::kDown, kCtrlKey),
             ScanKey(scan::kRight, kCtrlKey)})},
      {"rxvt: Shift+F3 and Shift+F10", "\x1b[25~\x1b[34~",
       Keys({ScanKey(86, kShiftKey), ScanKey(93, kShiftKey)})},
  });
}

// The letter after SS3 is the key's character plus 0x40: '0' (0x30) comes as 'p' (0x70), '+'
// (0x2B) as 'k' (0x6B) and Enter (0x0D) as 'M' (0x4D). The centre key does not follow this and
// gives a scan code.
TEST(KeyDecoder, KeypadInApplicationMode) {
  ExpectAll({
      {"digits", "\x1bOp\x1bOq\x1bOu\x1bOy", Text("0159")},
      {"operators and the point", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn", Text("+-*/.")},
      {"Enter", "\x1bOM", Keys({CharKey(13)})},
      {"centre key", "\x1bOE", Keys({ScanKey(76)})},
  });
}

// The first case types three characters but expects two events, as the snowman in the middle has
// no place in code page 437. Literals are split after a hex escape where the next letter is a hex
// digit: "\xffB" would be read as one escape. After a cut-off character the byte that broke it is
// decoded afresh, so "\xc3" is lost but the B behind it is kept.
TEST(KeyDecoder, Utf8TextAndBadBytes) {
  std::string long_paste(5000, 'x');
  ExpectAll({
      {"typed Unicode to code page 437", "\xc3\xa9\xe2\x98\x83\xe2\x96\x91", Keys({CharKey(0x82), CharKey(0xB0)})},
      {"a bad byte alone is dropped", "A\xff" "B", Text("AB")},
      {"a stray continuation byte", "A\x80" "B", Text("AB")},
      {"a cut-off character gives way to what follows", "A\xc3" "B", Text("AB")},
      {"overlong and surrogate forms", "\xc0\xaf\xed\xa0\x80" "C", Text("C")},
      {"a bad byte before a long paste loses nothing", "A\xff" + long_paste, Text("A" + long_paste)},
  });
}

// The letters around each string show that decoding resumes exactly after its end. Esc inside a
// string ends it only together with a backslash; followed by '[' it abandons the string, and the
// "[A" is read as an arrow. In the last case the final x would vanish if an unknown sequence took
// one byte too many.
TEST(KeyDecoder, TerminalStringsAreNeverTyped) {
  std::string long_title = "\x1b]0;" + std::string(10000, 't') + "\x07";
  ExpectAll({
      {"OSC ended by BEL", "A\x1b]0;title\x07" "B", Text("AB")},
      {"DCS ended by ST", "A\x1bP1$q\x1b\\B", Text("AB")},
      {"APC and PM", "A\x1b_x\x1b\\\x1b^y\x1b\\B", Text("AB")},
      {"a long string", "A" + long_title + "B", Text("AB")},
      {"Esc inside a string starts a key", "\x1b]0;t\x1b[A", Keys({ScanKey(scan::kUp)})},
      {"terminal reports and unknown sequences", "\x1b[?1;2c\x1b[1;9Z\x1b[9~\x1b[2Zx", Text("x")},
  });
}

// Covers input that has two meanings until time decides: Esc O may begin a keypad or function key
// and Esc P a DCS string, yet both are Alt keys if nothing follows within the delay.
TEST(KeyDecoder, EscapeAltAndCutOffSequencesByTime) {
  struct TimedCase {
    const char* name;
    std::vector<Input> in;
    std::vector<InputEvent> out;
  };
  // The default delay is 25 ms and includes its end: 24 still waits, 25 gives the key. The letter
  // at 30 comes without a tick before it, so add_bytes must itself settle an overdue Esc first. In
  // the cut-off case the tick at 30 has to discard "\x1b[", otherwise the d would complete rxvt's
  // Shift+Left.
  const TimedCase cases[] = {
      {"Esc waits for its delay", {{"\x1b", 0}, {"", 24}}, {}},
      {"Esc alone after the delay", {{"\x1b", 0}, {"", 25}}, Keys({CharKey(27)})},
      {"Esc then a letter at once: Alt", {{"\x1b", 0}, {"f", 1}}, Keys({AltKey('f')})},
      {"Alt+capital and Alt+digit", {{"\x1b" "F\x1b" "1", 0}}, Keys({AltKey('F'), AltKey('1')})},
      {"Esc then a letter later: two keys", {{"\x1b", 0}, {"f", 30}}, Keys({CharKey(27), CharKey('f')})},
      {"Esc twice", {{"\x1b\x1b", 0}, {"", 40}}, Keys({CharKey(27), CharKey(27)})},
      {"Esc O with nothing after it: Alt+O", {{"\x1bO", 0}, {"", 25}}, Keys({AltKey('O')})},
      {"Esc P with nothing after it: Alt+P", {{"\x1bP", 0}, {"", 25}}, Keys({AltKey('P')})},
      {"Esc and punctuation dropped", {{"\x1b.c", 0}}, Text("c")},
      {"cut-off sequence forgotten after the delay", {{"\x1b[", 0}, {"", 30}, {"d", 31}}, Text("d")},
      {"a sequence split over two reads", {{"\x1b[1;", 0}, {"2H", 5}}, Keys({ScanKey(scan::kHome, kShiftKey)})},
      {"a character split over two reads", {{"\xc3", 0}, {"\xa9", 5}}, Keys({CharKey(0x82)})},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.name;
}

TEST(KeyDecoder, WaitingAndDeadlineTellTheBackEndWhenToTick) {
  KeyDecoder d;
  EXPECT_FALSE(d.waiting());
  d.add_byte(27, 100);
  EXPECT_TRUE(d.waiting());
  // A time on the caller's clock, 100 + 25, not the delay that remains; a tick at exactly this
  // time is enough.
  EXPECT_EQ(d.deadline_ms(), 125);
  d.tick(125);
  EXPECT_FALSE(d.waiting());
}

// Takes row before column, whereas Sgr and X10 take column before row as the reports do. Buttons
// are 1 left, 2 right and 4 middle, with 0 for the wheel and for motion with nothing held.
MouseEvent M(MouseEvent::Kind kind, int row, int col, int button = 1, uint8_t shift = 0) {
  return MouseEvent{kind, row, col, button, shift};
}

// SGR reports: button code, 1-based column and row; M press, m release.
std::string Sgr(int code, int col, int row, char end = 'M') {
  // Positions are passed 0-based and get their 1 added here: Sgr(0, 10, 5) gives "\x1b[<0;11;6M".
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + end;
}
// The old form: three bytes of 32 plus button code, column and row (1-based).
std::string X10(int code, int col, int row) {
  // The 33 is the offset 32 plus 1 for counting from one: column 10 is sent as byte 43 and row 5
  // as byte 38.
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

// These cases rest on what the decoder remembers: the last press with its cell and time, and the
// button held. A double click uses up the press before it, so a third press 100 ms later is a
// plain one again.
TEST(KeyDecoder, MouseTable) {
  using K = MouseEvent::Kind;
  struct MouseCase {
    const char* name;
    std::vector<Input> in;
    std::vector<InputEvent> out;
  };
  // In the button code 4 is Shift, 16 is Ctrl and 32 marks motion, so 32 is a drag with the left
  // button and 35 (32 + 3) is motion with none. The screen ends at column 79 and row 24: a drag to
  // 120, 45 is clamped to 79, 24. A release outside counts only if its press was accepted; after a
  // dropped press it is dropped too.
  const MouseCase cases[] = {
      {"press and release", {{Sgr(0, 10, 5), 0}, {Sgr(0, 10, 5, 'm'), 50}},
       {M(K::Press, 5, 10), M(K::Release, 5, 10)}},
      {"the old form, release naming no button", {{X10(0, 10, 5), 0}, {X10(3, 11, 5), 50}},
       {M(K::Press, 5, 10), M(K::Release, 5, 11)}},
      {"second press soon on the same cell: double click",
       {{Sgr(0, 10, 5), 0}, {Sgr(0, 10, 5, 'm'), 50}, {Sgr(0, 10, 5), 200}, {Sgr(0, 10, 5, 'm'), 250}},
       {M(K::Press, 5, 10), M(K::Release, 5, 10), M(K::DoubleClick, 5, 10), M(K::Release, 5, 10)}},
      {"a third press starts afresh", {{Sgr(0, 1, 1), 0}, {Sgr(0, 1, 1), 100}, {Sgr(0, 1, 1), 200}},
       {M(K::Press, 1, 1), M(K::DoubleClick, 1, 1), M(K::Press, 1, 1)}},
      {"second press too late or elsewhere", {{Sgr(0, 10, 5), 0}, {Sgr(0, 10, 5), 600}, {Sgr(0, 11, 5), 650}},
       {M(K::Press, 5, 10), M(K::Press, 5, 10), M(K::Press, 5, 11)}},
      {"right and middle buttons", {{Sgr(2, 0, 0) + Sgr(1, 1, 0), 0}},
       {M(K::Press, 0, 0, 2), M(K::Press, 0, 1, 4)}},
      {"wheel", {{Sgr(64, 3, 3) + Sgr(65, 3, 3), 0}}, {M(K::WheelUp, 3, 3, 0), M(K::WheelDown, 3, 3, 0)}},
      {"drag reports the held button, plain motion none",
       {{Sgr(0, 4, 4), 0}, {Sgr(32, 6, 4), 10}, {Sgr(0, 6, 4, 'm'), 20}, {Sgr(35, 7, 4), 30}},
       {M(K::Press, 4, 4), M(K::Move, 4, 6, 1), M(K::Release, 4, 6), M(K::Move, 4, 7, 0)}},
      {"modifiers", {{Sgr(0 + 4 + 16, 0, 0), 0}}, {M(K::Press, 0, 0, 1, kShiftKey | kCtrlKey)}},
      // A terminal larger than the screen: a drag ends where the button is
      // released, even outside it.
      {"drag out of the screen clamps motion and release",
       {{Sgr(0, 73, 22), 0}, {Sgr(32, 78, 24), 10}, {Sgr(32, 120, 45), 20}, {Sgr(0, 120, 45, 'm'), 30}},
       {M(K::Press, 22, 73), M(K::Move, 24, 78, 1), M(K::Move, 24, 79, 1), M(K::Release, 24, 79)}},
      {"presses, wheel and plain motion outside dropped",
       {{Sgr(0, 100, 5) + Sgr(64, 100, 5) + Sgr(35, 100, 30) + Sgr(0, 100, 5, 'm'), 0}}, {}},
      {"a mouse report ends a waiting Esc", {{"\x1b", 0}, {"", 30}, {Sgr(0, 2, 1), 31}},
       {CharKey(27), M(K::Press, 1, 2)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace du
