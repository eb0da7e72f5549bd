#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

// The decoder is internal to the platform; its header sits with the sources.
#include "../platform/src/terminal/key_decoder.h"

namespace du {
namespace {

constexpr int kCtrlHomeCode = 600;
constexpr int kCtrlEndCode = 601;

KeyDecoder MakeDecoder() {
  KeyDecoder::Options options;
  options.ctrl_home = kCtrlHomeCode;
  options.ctrl_end = kCtrlEndCode;
  options.escape_delay_ms = 25;
  return KeyDecoder(options);
}

// One item of terminal input at a time in milliseconds: a character, a key
// code, or only time passing.
struct Input {
  enum Kind { Char, Key, Tick } kind;
  int value;
  int64_t at;
};
Input Ch(int c, int64_t at = 0) { return {Input::Char, c, at}; }
Input Code(int k, int64_t at = 0) { return {Input::Key, k, at}; }
Input Tick(int64_t at) { return {Input::Tick, 0, at}; }

std::vector<InputEvent> Decode(const std::vector<Input>& inputs) {
  KeyDecoder d = MakeDecoder();
  for (const auto& in : inputs) {
    if (in.kind == Input::Char) d.add_char(static_cast<char32_t>(in.value), in.at);
    if (in.kind == Input::Key) d.add_key(in.value, in.at);
    if (in.kind == Input::Tick) d.tick(in.at);
  }
  return d.take();
}

std::vector<InputEvent> Keys(std::initializer_list<KeyEvent> keys) {
  return std::vector<InputEvent>(keys.begin(), keys.end());
}

TEST(KeyDecoder, KeysTable) {
  struct Case {
    const char* name;
    std::vector<Input> in;
    std::vector<InputEvent> out;
  };
  const Case cases[] = {
      {"letter", {Ch('a')}, Keys({CharKey('a')})},
      {"capital carries Shift", {Ch('A')}, Keys({CharKey('A', kShiftKey)})},
      {"Enter", {Ch(13)}, Keys({CharKey(13)})},
      {"keypad Enter", {Code(KEY_ENTER)}, Keys({CharKey(13)})},
      {"Tab", {Ch(9)}, Keys({CharKey(9)})},
      {"Shift+Tab", {Code(KEY_BTAB)}, Keys({ScanKey(scan::kShiftTab, kShiftKey)})},
      {"Backspace as DEL", {Ch(127)}, Keys({CharKey(8)})},
      {"Backspace key", {Code(KEY_BACKSPACE)}, Keys({CharKey(8)})},
      {"break key is character 3", {Ch(3)}, Keys({CharKey(3, kCtrlKey)})},
      {"Ctrl+Break too", {Code(KEY_BREAK)}, Keys({CharKey(3, kCtrlKey)})},
      {"Ctrl+Space gives nothing", {Ch(0)}, {}},
      {"arrows", {Code(KEY_UP), Code(KEY_DOWN), Code(KEY_LEFT), Code(KEY_RIGHT)},
       Keys({ScanKey(scan::kUp), ScanKey(scan::kDown), ScanKey(scan::kLeft), ScanKey(scan::kRight)})},
      {"paging", {Code(KEY_HOME), Code(KEY_END), Code(KEY_PPAGE), Code(KEY_NPAGE), Code(KEY_DC)},
       Keys({ScanKey(scan::kHome), ScanKey(scan::kEnd), ScanKey(scan::kPgUp), ScanKey(scan::kPgDn),
             ScanKey(scan::kDelete)})},
      {"Ctrl+Home and Ctrl+End by their run-time codes", {Code(kCtrlHomeCode), Code(kCtrlEndCode)},
       Keys({ScanKey(scan::kCtrlHome, kCtrlKey), ScanKey(scan::kCtrlEnd, kCtrlKey)})},
      {"function keys", {Code(KEY_F(1)), Code(KEY_F(10)), Code(KEY_F(12))},
       Keys({ScanKey(scan::kF1), ScanKey(scan::kF10), ScanKey(134)})},
      {"Ctrl+F4 and Alt+F4", {Code(KEY_F(28)), Code(KEY_F(52))},
       Keys({ScanKey(scan::kCtrlF4, kCtrlKey), ScanKey(scan::kAltF4, kAltKey)})},
      {"unknown key code dropped", {Code(KEY_SUSPEND), Ch('b')}, Keys({CharKey('b')})},
      {"typed Unicode to code page 437", {Ch(0xE9), Ch(0x2603)}, Keys({CharKey(0x82)})},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.name;
}

TEST(KeyDecoder, EscapeAltAndUnknownSequencesByTime) {
  struct Case {
    const char* name;
    std::vector<Input> in;
    std::vector<InputEvent> out;
  };
  const Case cases[] = {
      {"Esc waits for its delay", {Ch(27, 0), Tick(24)}, {}},
      {"Esc alone after the delay", {Ch(27, 0), Tick(25)}, Keys({CharKey(27)})},
      {"Esc then a letter at once: Alt", {Ch(27, 0), Ch('f', 1)}, Keys({AltKey('f')})},
      {"Alt+capital is the same key", {Ch(27, 0), Ch('F', 0)}, Keys({AltKey('F')})},
      {"Alt+digit", {Ch(27, 0), Ch('1', 0)}, Keys({AltKey('1')})},
      {"Esc then a letter later: two keys", {Ch(27, 0), Ch('f', 30)}, Keys({CharKey(27), CharKey('f')})},
      {"Esc twice", {Ch(27, 0), Ch(27, 1), Tick(40)}, Keys({CharKey(27), CharKey(27)})},
      {"Esc then a key code", {Ch(27, 0), Code(KEY_UP, 1)}, Keys({CharKey(27), ScanKey(scan::kUp)})},
      {"unknown CSI sequence dropped",
       {Ch(27, 0), Ch('[', 0), Ch('1', 0), Ch(';', 0), Ch('9', 0), Ch('Z', 0), Ch('a', 0)},
       Keys({CharKey('a')})},
      {"Esc O with nothing after it: Alt+O", {Ch(27, 0), Ch('O', 0), Tick(25)}, Keys({AltKey('O')})},
      {"unknown SS3 sequence dropped", {Ch(27, 0), Ch('O', 0), Ch('x', 0), Ch('b', 0)}, Keys({CharKey('b')})},
      {"Esc and punctuation dropped", {Ch(27, 0), Ch('.', 0), Ch('c', 0)}, Keys({CharKey('c')})},
      {"cut-off sequence forgotten after the delay", {Ch(27, 0), Ch('[', 0), Tick(30), Ch('d', 31)},
       Keys({CharKey('d')})},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.name;
}

// Sequences the terminal description does not name reach the decoder as
// characters (tmux sends its own keys whatever TERM says inside it).
std::vector<Input> Sequence(const std::string& bytes) {
  std::vector<Input> in;
  for (char c : bytes) in.push_back(Ch(static_cast<unsigned char>(c)));
  return in;
}

TEST(KeyDecoder, KeySequencesTheTerminalDescriptionLacks) {
  struct Case {
    const char* bytes;
    std::vector<InputEvent> out;
  };
  const Case cases[] = {
      {"\x1b[1;5H", Keys({ScanKey(scan::kCtrlHome, kCtrlKey)})},
      {"\x1b[1;5F", Keys({ScanKey(scan::kCtrlEnd, kCtrlKey)})},
      {"\x1b[1;5~\x1b[4;5~", Keys({ScanKey(scan::kCtrlHome, kCtrlKey), ScanKey(scan::kCtrlEnd, kCtrlKey)})},
      {"\x1b[7^\x1b[8^", Keys({ScanKey(scan::kCtrlHome, kCtrlKey), ScanKey(scan::kCtrlEnd, kCtrlKey)})},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1b[H\x1b[F\x1bOH\x1bOF",
       Keys({ScanKey(scan::kHome), ScanKey(scan::kEnd), ScanKey(scan::kHome), ScanKey(scan::kEnd),
             ScanKey(scan::kHome), ScanKey(scan::kEnd), ScanKey(scan::kHome), ScanKey(scan::kEnd)})},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       Keys({ScanKey(scan::kInsert), ScanKey(scan::kDelete), ScanKey(scan::kPgUp), ScanKey(scan::kPgDn)})},
      {"\x1b[A\x1b[B\x1bOC\x1bOD",
       Keys({ScanKey(scan::kUp), ScanKey(scan::kDown), ScanKey(scan::kRight), ScanKey(scan::kLeft)})},
      {"\x1b[Z", Keys({ScanKey(scan::kShiftTab, kShiftKey)})},
      {"\x1bOP\x1b[[A\x1b[[E\x1b[21~\x1b[24~",
       Keys({ScanKey(scan::kF1), ScanKey(scan::kF1), ScanKey(63), ScanKey(scan::kF10), ScanKey(134)})},
      {"\x1b[1;2P\x1b[21;5~\x1b[1;3S", Keys({ScanKey(84, kShiftKey), ScanKey(103, kCtrlKey), ScanKey(scan::kAltF4, kAltKey)})},
      {"\x1bOM", Keys({CharKey(13)})},
      // Keys the suite does not read, and what is no key at all, give nothing.
      {"\x1b[1;5A\x1b[3;2~\x1b[9~\x1b[2Z\x1b[<0;5;5M\x1b[?1;2c\x1b[[Zx", Keys({CharKey('x')})},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(Sequence(c.bytes)), c.out) << c.bytes + 1;
}

// A description may name such a sequence by a key the suite does not read
// (xterm's "ESC [ 1 ~" is KEY_FIND, the Linux console's "ESC [ Z" an
// extended key): the back end hands the decoder those codes.
TEST(KeyDecoder, CodesGivenToItsOwnSequencesMeanTheirKeys) {
  for (const std::string& sequence : KeyDecoder::known_sequences())
    EXPECT_TRUE(KeyDecoder::key_of_sequence(sequence).has_value()) << sequence.substr(1);
  KeyDecoder::Options options;
  options.sequence_codes = {{KEY_FIND, *KeyDecoder::key_of_sequence("\x1b[1~")},
                            {700, *KeyDecoder::key_of_sequence("\x1b[Z")}};
  KeyDecoder d(options);
  d.add_key(KEY_FIND, 0);
  d.add_key(700, 0);
  d.add_key(701, 0);
  EXPECT_EQ(d.take(), Keys({ScanKey(scan::kHome), ScanKey(scan::kShiftTab, kShiftKey)}));
}

TEST(KeyDecoder, WaitingAndDeadlineTellTheBackEndWhenToTick) {
  KeyDecoder d = MakeDecoder();
  EXPECT_FALSE(d.waiting());
  d.add_char(27, 100);
  EXPECT_TRUE(d.waiting());
  EXPECT_EQ(d.deadline_ms(), 125);
  d.tick(125);
  EXPECT_FALSE(d.waiting());
}

MouseEvent M(MouseEvent::Kind kind, int row, int col, int button = 1, uint8_t shift = 0) {
  return MouseEvent{kind, row, col, button, shift};
}

TEST(KeyDecoder, MouseTable) {
  using K = MouseEvent::Kind;
  struct Report {
    unsigned long bstate;
    int row, col;
    int64_t at;
  };
  struct Case {
    const char* name;
    std::vector<Report> in;
    std::vector<InputEvent> out;
  };
  const Case cases[] = {
      {"press and release", {{BUTTON1_PRESSED, 5, 10, 0}, {BUTTON1_RELEASED, 5, 10, 50}},
       {M(K::Press, 5, 10), M(K::Release, 5, 10)}},
      {"second press soon on the same cell: double click",
       {{BUTTON1_PRESSED, 5, 10, 0}, {BUTTON1_RELEASED, 5, 10, 50}, {BUTTON1_PRESSED, 5, 10, 200},
        {BUTTON1_RELEASED, 5, 10, 250}},
       {M(K::Press, 5, 10), M(K::Release, 5, 10), M(K::DoubleClick, 5, 10), M(K::Release, 5, 10)}},
      {"a third press starts afresh",
       {{BUTTON1_PRESSED, 1, 1, 0}, {BUTTON1_PRESSED, 1, 1, 100}, {BUTTON1_PRESSED, 1, 1, 200}},
       {M(K::Press, 1, 1), M(K::DoubleClick, 1, 1), M(K::Press, 1, 1)}},
      {"second press too late", {{BUTTON1_PRESSED, 5, 10, 0}, {BUTTON1_PRESSED, 5, 10, 600}},
       {M(K::Press, 5, 10), M(K::Press, 5, 10)}},
      {"second press elsewhere", {{BUTTON1_PRESSED, 5, 10, 0}, {BUTTON1_PRESSED, 5, 11, 100}},
       {M(K::Press, 5, 10), M(K::Press, 5, 11)}},
      {"merged click split", {{BUTTON1_CLICKED, 2, 3, 0}}, {M(K::Press, 2, 3), M(K::Release, 2, 3)}},
      {"merged double click split", {{BUTTON1_DOUBLE_CLICKED, 2, 3, 0}},
       {M(K::Press, 2, 3), M(K::Release, 2, 3), M(K::DoubleClick, 2, 3), M(K::Release, 2, 3)}},
      {"right and middle buttons", {{BUTTON3_PRESSED, 0, 0, 0}, {BUTTON2_PRESSED, 0, 1, 0}},
       {M(K::Press, 0, 0, 2), M(K::Press, 0, 1, 4)}},
      {"wheel", {{BUTTON4_PRESSED, 3, 3, 0}, {BUTTON5_PRESSED, 3, 3, 0}},
       {M(K::WheelUp, 3, 3, 0), M(K::WheelDown, 3, 3, 0)}},
      {"drag reports the held button",
       {{BUTTON1_PRESSED, 4, 4, 0}, {REPORT_MOUSE_POSITION, 4, 6, 10}, {BUTTON1_RELEASED, 4, 6, 20},
        {REPORT_MOUSE_POSITION, 4, 7, 30}},
       {M(K::Press, 4, 4), M(K::Move, 4, 6, 1), M(K::Release, 4, 6), M(K::Move, 4, 7, 0)}},
      {"modifiers", {{BUTTON1_PRESSED | BUTTON_SHIFT | BUTTON_CTRL, 0, 0, 0}},
       {M(K::Press, 0, 0, 1, kShiftKey | kCtrlKey)}},
  };
  for (const auto& c : cases) {
    KeyDecoder d = MakeDecoder();
    for (const auto& r : c.in) d.add_mouse(RawMouse{r.row, r.col, r.bstate}, r.at);
    EXPECT_EQ(d.take(), c.out) << c.name;
  }
}

TEST(KeyDecoder, MouseReportEndsAWaitingEsc) {
  KeyDecoder d = MakeDecoder();
  d.add_char(27, 0);
  d.add_mouse(RawMouse{1, 2, BUTTON1_PRESSED}, 1);
  EXPECT_EQ(d.take(), (std::vector<InputEvent>{CharKey(27), M(MouseEvent::Kind::Press, 1, 2)}));
}

}  // namespace
}  // namespace du
