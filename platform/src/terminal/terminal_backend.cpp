// The ncursesw back end: shows the virtual screen at the top-left of the
// terminal and turns what the terminal sends into key and mouse events.
#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backends.h"
#include "deskutils/program.h"
#include "key_decoder.h"
#include "signals.h"

namespace du {

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The PC numbers red 4 and blue 1; curses the other way round.
short CursesColour(int i) { return static_cast<short>(((i & 1) << 2) | (i & 2) | ((i & 4) >> 2) | (i & 8)); }

// A terminal string of the terminal description, or empty.
std::string TermString(const char* cap) {
  char* s = tigetstr(const_cast<char*>(cap));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

int KeyCodeOf(const char* cap) {
  std::string s = TermString(cap);
  if (s.empty()) return -1;
  int code = key_defined(s.c_str());
  return code > 0 ? code : -1;
}

// Look-alikes for a terminal that cannot show Unicode.
char AsciiLookAlike(uint8_t code) {
  static const char kLow[] = " OO*****#o#mf!!*><|!PS_|^v><L-^v";
  static_assert(sizeof kLow == 33);
  static const char kHigh[] =
      "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
      "aiounNao?--24!<>"
      "###||||++||+++++"
      "++++-++||++==|=+"
      "+++++++++++#####"
      "aBGpSsmtFTOd8fen"
      "=+><||/=o..Vn2# ";
  static_assert(sizeof kHigh == 129);
  if (code == 0) return ' ';
  if (code < 32) return kLow[code];
  if (code == 127) return '^';
  if (code < 128) return static_cast<char>(code);
  // Boxes: straight lines as lines, every corner and crossing as "+".
  if (code == 0xB3 || code == 0xBA) return '|';
  if (code == 0xC4) return '-';
  if (code == 0xCD) return '=';
  // The light shade is the track of every scroll bar: it must differ from
  // the solid thumb drawn on it.
  if (code == 0xB0) return ':';
  if ((code >= 0xB1 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF)) return '#';
  if (code >= 0xB4 && code <= 0xDA) return '+';
  return kHigh[code - 128];
}

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(int rows) : rows_(rows) {}
  ~TerminalBackend() override { shutdown(); }

  bool start();
  void present(Screen& screen) override;
  void wait_input(EventQueue& queue, int timeout_ms) override;
  void shutdown() override;
  void beep() override {
    if (active_) ::beep();
  }
  bool interactive() const override { return true; }
  bool colour() const override { return colours_ != 0; }

 private:
  struct Shown {
    uint8_t ch = 0;
    uint8_t fg = 0;
    uint8_t bg = 0;
    bool valid = false;
  };

  void draw(Screen& screen);
  void draw_cell(int row, int col, const Cell& cell);
  bool fits() const { return LINES >= rows_ && COLS >= Screen::kColumns; }
  void show_size_request();
  void arm_emergency_restore();
  bool read_one(int timeout_ms, EventQueue& queue);

  int rows_;
  termios shell_modes_{};  // the terminal's modes before the program
  bool active_ = false;
  SCREEN* term_ = nullptr;
  bool utf8_ = true;
  int colours_ = 0;  // 16, 8 or 0
  KeyDecoder decoder_;
  std::vector<Shown> shown_;
  int cursor_state_ = -1;  // the curs_set value last given
  bool resized_ = true;    // the whole screen must be drawn afresh
  bool pending_frame_ = false;
  Screen* last_screen_ = nullptr;  // the console's, which outlives this
  int64_t last_frame_ms_ = 0;
};

bool TerminalBackend::start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  // The user's character set decides what the terminal can show; numbers
  // keep the C conventions whatever the locale.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

  if (tcgetattr(STDIN_FILENO, &shell_modes_) != 0) return false;
  // Before ncurses starts, so it leaves these signals to us.
  InstallSignalHandlers();
  term_ = newterm(nullptr, stdout, stdin);
  if (!term_) return false;
  active_ = true;
  set_term(term_);
  set_escdelay(25);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  intrflush(stdscr, FALSE);

  if (has_colors() && start_color() == OK) {
    assume_default_colors(0, 0);
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
      colours_ = 16;
      for (int bg = 0; bg < 16; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          if (bg * 16 + fg != 0) init_pair(static_cast<short>(bg * 16 + fg), CursesColour(fg), CursesColour(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colours_ = 8;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (bg * 8 + fg != 0) init_pair(static_cast<short>(bg * 8 + fg), CursesColour(fg), CursesColour(bg));
    }
  }

  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);

  KeyDecoder::Options options;
  options.ctrl_home = KeyCodeOf("kHOM5");
  options.ctrl_end = KeyCodeOf("kEND5");
  // Sequences the description names by keys the decoder does not take
  // (KEY_FIND for xterm's "ESC [ 1 ~", an extended code for the Linux
  // console's "ESC [ Z") still mean the keys a person pressed.
  for (const std::string& sequence : KeyDecoder::known_sequences()) {
    int code = key_defined(sequence.c_str());
    auto key = KeyDecoder::key_of_sequence(sequence);
    if (code > 0 && key) options.sequence_codes.emplace_back(code, *key);
  }
  decoder_ = KeyDecoder(options);

  arm_emergency_restore();

  shown_.assign(static_cast<std::size_t>(rows_) * Screen::kColumns, Shown{});
  return true;
}

// What a signal handler writes to give the terminal back: as endwin, the
// cursor goes to the bottom-left first, so that on a terminal without an
// alternate screen the shell goes on below the last picture.
void TerminalBackend::arm_emergency_restore() {
  std::string restore = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l\033[?1015l";
  restore += TermString("sgr0");
  std::string cup = TermString("cup");
  if (!cup.empty()) {
    const char* bottom_left = tiparm(cup.c_str(), LINES - 1, 0);
    if (bottom_left) restore += bottom_left;
  }
  for (const char* cap : {"cnorm", "rmkx", "rmcup"}) restore += TermString(cap);
  SetEmergencyRestore(restore, shell_modes_, STDIN_FILENO);
}

void TerminalBackend::shutdown() {
  if (!active_) return;
  if (pending_frame_ && last_screen_) draw(*last_screen_);
  active_ = false;
  mousemask(0, nullptr);
  endwin();
  // endwin leaves the keypad transmit mode as it is; turn it off.
  std::string rmkx = TermString("rmkx");
  if (!rmkx.empty()) {
    std::fputs(rmkx.c_str(), stdout);
    std::fflush(stdout);
  }
  ClearEmergencyRestore();
  delscreen(term_);
  term_ = nullptr;
}

void TerminalBackend::show_size_request() {
  erase();
  char line[120];
  std::snprintf(line, sizeof line, "Please enlarge the terminal to %d x %d (it is %d x %d).",
                Screen::kColumns, rows_, COLS, LINES);
  mvaddnstr(0, 0, line, COLS);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::draw_cell(int row, int col, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (colours_ == 16) {
    pair = static_cast<short>(cell.bg * 16 + cell.fg);
  } else if (colours_ == 8) {
    pair = static_cast<short>((cell.bg & 7) * 8 + (cell.fg & 7));
    if (cell.fg & 8) attrs |= A_BOLD;
    if (cell.bg & 8) attrs |= A_BLINK;
  } else if ((cell.bg & 7) != 0 && (cell.fg & 7) == 0) {
    attrs |= A_REVERSE;  // no colours: dark on light shows reversed
  }
  wchar_t text[2] = {0, 0};
  text[0] = utf8_ ? static_cast<wchar_t>(Cp437ToUnicode(cell.ch))
                  : static_cast<wchar_t>(static_cast<unsigned char>(AsciiLookAlike(cell.ch)));
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // The bottom-right cell gives ERR yet draws: nothing to do about it.
  mvadd_wch(row, col, &cc);
}

void TerminalBackend::draw(Screen& screen) {
  pending_frame_ = false;
  last_frame_ms_ = NowMs();
  if (!fits()) {
    show_size_request();
    resized_ = true;
    return;
  }
  if (resized_) {
    erase();
    for (auto& s : shown_) s.valid = false;
    screen.mark_all_dirty();
    cursor_state_ = -1;
    resized_ = false;
  }
  int rows = std::min(screen.rows(), rows_);
  for (int r = 0; r < rows; ++r) {
    if (!screen.row_dirty(r)) continue;
    for (int c = 0; c < Screen::kColumns; ++c) {
      const Cell& cell = screen.at(r, c);
      Shown& s = shown_[static_cast<std::size_t>(r) * Screen::kColumns + c];
      if (s.valid && s.ch == cell.ch && s.fg == cell.fg && s.bg == cell.bg) continue;
      draw_cell(r, c, cell);
      s = Shown{cell.ch, cell.fg, cell.bg, true};
    }
  }
  int want = screen.cursor_visible() ? 1 : 0;
  if (want != cursor_state_) {
    curs_set(want);
    cursor_state_ = want;
  }
  int crow = std::clamp(screen.cursor_row(), 0, rows_ - 1);
  int ccol = std::clamp(screen.cursor_col(), 0, Screen::kColumns - 1);
  wmove(stdscr, crow, ccol);
  screen.clear_dirty();
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::present(Screen& screen) {
  if (!active_) return;
  last_screen_ = &screen;
  bool changed = resized_ || screen.cursor_dirty();
  for (int r = 0; r < screen.rows() && !changed; ++r) changed = screen.row_dirty(r);
  if (!changed) return;
  // At most one frame every 10 ms; a frame held back is drawn before the
  // next wait for input.
  if (NowMs() - last_frame_ms_ < 10) {
    pending_frame_ = true;
    return;
  }
  draw(screen);
}

// Reads one item of input, waiting at most timeout_ms (-1: without end).
// False when nothing came.
bool TerminalBackend::read_one(int timeout_ms, EventQueue& queue) {
  wtimeout(stdscr, timeout_ms);
  wint_t ch = 0;
  int status = wget_wch(stdscr, &ch);
  if (status == ERR) return false;
  int64_t now = NowMs();
  if (status == KEY_CODE_YES) {
    if (ch == KEY_MOUSE) {
      MEVENT ev;
      while (getmouse(&ev) == OK) {
        if (ev.y < 0 || ev.y >= rows_ || ev.x < 0 || ev.x >= Screen::kColumns) continue;
        decoder_.add_mouse(RawMouse{ev.y, ev.x, static_cast<unsigned long>(ev.bstate)}, now);
      }
    } else if (ch == KEY_RESIZE) {
      resized_ = true;
      arm_emergency_restore();
    } else {
      decoder_.add_key(static_cast<int>(ch), now);
    }
  } else {
    decoder_.add_char(static_cast<char32_t>(ch), now);
  }
  for (const auto& event : decoder_.take()) queue.push(event);
  return true;
}

void TerminalBackend::wait_input(EventQueue& queue, int timeout_ms) {
  if (!active_) return;
  if (pending_frame_ && last_screen_) draw(*last_screen_);
  // Waits come in short slices so a break sent as a signal is seen soon.
  int64_t deadline = timeout_ms < 0 ? -1 : NowMs() + timeout_ms;
  bool got = false;
  for (;;) {
    int slice = 50;
    if (deadline >= 0) slice = static_cast<int>(std::min<int64_t>(50, std::max<int64_t>(0, deadline - NowMs())));
    got = read_one(slice, queue);
    if (got || BreakPending() || resized_) break;
    if (deadline >= 0 && NowMs() >= deadline) break;
  }
  // Take the rest of what is ready, then settle a lone Esc.
  while (got && read_one(0, queue)) {
  }
  while (decoder_.waiting()) {
    int left = static_cast<int>(std::max<int64_t>(0, decoder_.deadline_ms() - NowMs()));
    if (!read_one(left, queue)) {
      decoder_.tick(NowMs());
      for (const auto& event : decoder_.take()) queue.push(event);
    }
  }
  if (resized_ && last_screen_) draw(*last_screen_);
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(int rows) {
  auto backend = std::make_unique<TerminalBackend>(rows);
  if (!backend->start()) return nullptr;
  return backend;
}

}  // namespace du
