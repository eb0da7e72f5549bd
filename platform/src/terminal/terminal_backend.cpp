// The ncursesw back end: shows the virtual screen at the top-left of the
// terminal and turns what the terminal sends into key and mouse events.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "backends.h"
#include "deskutils/program.h"
#include "key_decoder.h"
#include "quiet_libraries.h"
#include "signals.h"
#include "terminal_type.h"
#include "wrap_text.h"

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

  // False, with the reason, when there is no terminal to run on.
  bool start(std::string& reason);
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
  std::string size_back() const;
  bool take_window_change();
  bool read_input(int timeout_ms, EventQueue& queue);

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
  Screen* last_screen_ = nullptr;  // the console's, which outlives this
  // Libraries' messages would land on the screen while it is up.
  std::optional<QuietLibraries> quiet_;
  // The size the terminal had, where it was asked to grow.
  int old_rows_ = 0;
  int old_columns_ = 0;
};

// Writes bytes straight to the terminal (what ncurses does not send for us).
void Send(const std::string& bytes) {
  std::fflush(stdout);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Buttons, drags and all motion, reported in the SGR form that has no
// limit on the column.
constexpr const char* kMouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l\033[?1015l";

// Asks the terminal to take this size.
std::string SizeRequest(int rows, int columns) {
  return "\033[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

bool TerminalBackend::start(std::string& reason) {
  std::string name;
  if (!ChooseTerminal(name, reason)) return false;
  // The user's character set decides what the terminal can show; numbers
  // keep the C conventions whatever the locale.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

  if (tcgetattr(STDIN_FILENO, &shell_modes_) != 0) {
    reason = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  // Before ncurses starts, so it leaves these signals (SIGWINCH too) to us.
  InstallSignalHandlers();
  term_ = newterm(name.c_str(), stdout, stdin);
  if (!term_) {
    reason = "TERM=" + name + " cannot be opened";
    return false;
  }
  active_ = true;
  quiet_.emplace();
  set_term(term_);
  raw();
  noecho();
  nonl();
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

  // The keys and the mouse are read as bytes and decoded here; the keypad
  // in application mode, so its keys can be told from the others.
  KeyDecoder::Options options;
  options.utf8 = utf8_;
  options.rows = rows_;
  options.columns = Screen::kColumns;
  decoder_ = KeyDecoder(options);
  Send(TermString("smkx") + kMouseOn);

  // A terminal too small for the screen is asked to grow, and given its
  // size back at the end.
  if (!fits()) {
    old_rows_ = LINES;
    old_columns_ = COLS;
    Send(SizeRequest(std::max(rows_, LINES), std::max(static_cast<int>(Screen::kColumns), COLS)));
  }

  arm_emergency_restore();

  shown_.assign(static_cast<std::size_t>(rows_) * Screen::kColumns, Shown{});
  return true;
}

std::string TerminalBackend::size_back() const {
  return old_rows_ == 0 ? std::string() : SizeRequest(old_rows_, old_columns_);
}

// What a signal handler writes to give the terminal back: as endwin, the
// cursor goes to the bottom-left first, so that on a terminal without an
// alternate screen the shell goes on below the last picture.
void TerminalBackend::arm_emergency_restore() {
  std::string restore = kMouseOff;
  restore += TermString("sgr0");
  std::string cup = TermString("cup");
  if (!cup.empty()) {
    const char* bottom_left = tiparm(cup.c_str(), LINES - 1, 0);
    if (bottom_left) restore += bottom_left;
  }
  for (const char* cap : {"cnorm", "rmkx", "rmcup"}) restore += TermString(cap);
  restore += size_back();
  SetEmergencyRestore(restore, shell_modes_, STDIN_FILENO);
}

void TerminalBackend::shutdown() {
  if (!active_) return;
  active_ = false;
  std::string off = kMouseOff + TermString("rmkx");
  endwin();
  // endwin leaves the mouse, the keypad mode and the size as they are.
  Send(off + size_back());
  ClearEmergencyRestore();
  delscreen(term_);
  term_ = nullptr;
  quiet_.reset();
}

void TerminalBackend::show_size_request() {
  erase();
  char line[120];
  std::snprintf(line, sizeof line, "Please enlarge the terminal to %d x %d (it is %d x %d).",
                Screen::kColumns, rows_, COLS, LINES);
  int row = 0;
  for (const std::string& part : WrapText(line, COLS)) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, part.c_str(), COLS);
  }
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

// Only what changed is written, so a present with nothing new costs
// nothing; what a program wrote is on the terminal before it waits.
void TerminalBackend::present(Screen& screen) {
  if (!active_) return;
  last_screen_ = &screen;
  bool changed = resized_ || screen.cursor_dirty();
  for (int r = 0; r < screen.rows() && !changed; ++r) changed = screen.row_dirty(r);
  if (changed) draw(screen);
}

// True when the terminal's size changed; the screen is then drawn afresh.
bool TerminalBackend::take_window_change() {
  if (!TakeWindowChange()) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  resized_ = true;
  arm_emergency_restore();
  return true;
}

// Reads what the terminal has sent, waiting at most timeout_ms (-1:
// without end). False when nothing came. A terminal that has gone away
// (end of file, an error, a hang-up) ends the program as SIGHUP would.
bool TerminalBackend::read_input(int timeout_ms, EventQueue& queue) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&fd, 1, timeout_ms);
  if (ready < 0) {
    if (errno == EINTR || errno == EAGAIN) return false;
    EndAsHangup();
  }
  if (ready == 0) return false;
  if (!(fd.revents & POLLIN)) EndAsHangup();
  char buffer[4096];
  ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) EndAsHangup();
  decoder_.add_bytes(std::string_view(buffer, static_cast<std::size_t>(n)), NowMs());
  for (const auto& event : decoder_.take()) queue.push(event);
  return true;
}

void TerminalBackend::wait_input(EventQueue& queue, int timeout_ms) {
  if (!active_) return;
  // Waits come in short slices so a break sent as a signal is seen soon.
  int64_t deadline = timeout_ms < 0 ? -1 : NowMs() + timeout_ms;
  bool got = false;
  bool size_changed = false;
  for (;;) {
    size_changed = take_window_change();
    if (size_changed) break;
    int slice = 50;
    if (deadline >= 0) slice = static_cast<int>(std::min<int64_t>(50, std::max<int64_t>(0, deadline - NowMs())));
    got = read_input(slice, queue);
    if (got || BreakPending()) break;
    if (deadline >= 0 && NowMs() >= deadline) break;
  }
  // Take the rest of what is ready, then settle a lone Esc.
  while (got && read_input(0, queue)) {
  }
  while (decoder_.waiting()) {
    int left = static_cast<int>(std::max<int64_t>(0, decoder_.deadline_ms() - NowMs()));
    if (!read_input(left, queue)) {
      decoder_.tick(NowMs());
      for (const auto& event : decoder_.take()) queue.push(event);
    }
  }
  size_changed = take_window_change() || size_changed;
  if (size_changed && last_screen_) draw(*last_screen_);
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(int rows, std::string& reason) {
  auto backend = std::make_unique<TerminalBackend>(rows);
  if (!backend->start(reason)) return nullptr;
  return backend;
}

}  // namespace du
