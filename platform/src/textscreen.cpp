#include "deskutils/textscreen.h"

#include "deskutils/console.h"
#include "deskutils/program.h"

namespace du {

namespace {

// The text screen as a TextTarget, used when no graphics mode is active.
class ScreenTarget : public TextTarget {
 public:
  explicit ScreenTarget(Screen& screen) : screen_(screen) {}
  int rows() const override { return screen_.rows(); }
  int columns() const override { return screen_.columns(); }
  void put_char(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) override {
    screen_.put(row, col, Cell{ch, fg, bg});
  }
  void clear(uint8_t fg, uint8_t bg) override { screen_.fill(Cell{' ', fg, bg}); }

 private:
  Screen& screen_;
};

struct Target {
  Console& console;
  ScreenTarget screen_target;
  TextTarget& target;
  explicit Target(Console& c)
      : console(c), screen_target(c.screen()), target(c.text_target ? *c.text_target : screen_target) {
    if (!c.text_target) c.text_screen_used = true;
  }
};

// The PRINT cursor is kept on the screen's cursor, 0-based; it may stand
// one past the last column after a write fills the row.
void NewLine(Target& t) {
  Screen& s = t.console.screen();
  int row = s.cursor_row() + 1;
  if (row >= t.target.rows()) row = t.target.rows() - 1;
  s.set_cursor(row, 0);
}

void WriteChars(Target& t, const std::string& text) {
  Screen& s = t.console.screen();
  int row = s.cursor_row();
  int col = s.cursor_col();
  for (unsigned char ch : text) {
    if (col < t.target.columns()) t.target.put_char(row, col, ch, t.console.text_fg, t.console.text_bg);
    if (col < t.target.columns()) ++col;
  }
  s.set_cursor(row, col);
}

int empty_polls = 0;

}  // namespace

void ClearScreen() {
  Target t(TheConsole());
  t.target.clear(t.console.text_fg, t.console.text_bg);
  t.console.screen().set_cursor(0, 0);
}

void PlaceCursor(int row, int column, int visible) {
  Console& c = TheConsole();
  c.screen().set_cursor(row - 1, column - 1);
  if (visible == 0) c.screen().set_cursor_visible(false);
  if (visible > 0) c.screen().set_cursor_visible(true);
}

void SetTextColours(int foreground, int background) {
  Console& c = TheConsole();
  if (foreground >= 0) c.text_fg = static_cast<uint8_t>(foreground & 15);
  if (background >= 0) c.text_bg = static_cast<uint8_t>(background & 15);
}

void PrintText(const std::string& text) {
  Target t(TheConsole());
  WriteChars(t, text);
}

void PrintLine(const std::string& text) {
  CheckBreak();
  Target t(TheConsole());
  WriteChars(t, text);
  NewLine(t);
}

void PrintTab(int column) {
  Target t(TheConsole());
  int target_col = column - 1;
  if (target_col < 0) target_col = 0;
  if (t.console.screen().cursor_col() > target_col) NewLine(t);
  int count = target_col - t.console.screen().cursor_col();
  if (count > 0) WriteChars(t, std::string(static_cast<std::size_t>(count), ' '));
}

void PrintSpaces(int count) {
  if (count <= 0) return;
  Target t(TheConsole());
  WriteChars(t, std::string(static_cast<std::size_t>(count), ' '));
}

int CursorRow() { return TheConsole().screen().cursor_row() + 1; }
int CursorColumn() { return TheConsole().screen().cursor_col() + 1; }

std::string ReadKeyNoWait() {
  Console& c = TheConsole();
  CheckBreak();
  c.present();
  // A program that polls with nothing pending must not burn a core: after a
  // few empty polls in a row, wait a little for input.
  c.pump(empty_polls > 8 ? 10 : 0);
  while (auto event = c.next_event()) {
    if (const auto* key = std::get_if<KeyEvent>(&*event)) {
      empty_polls = 0;
      if (key->ch != 0) return std::string(1, static_cast<char>(key->ch));
      return std::string{'\0', static_cast<char>(key->scan)};
    }
  }
  CheckBreak();
  ++empty_polls;
  return std::string();
}

}  // namespace du
