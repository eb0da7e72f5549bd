/*
 * Runs a program in a tmux server of its own, so that a test can type at it, click in it and read
 * its screen back. The session's constructor starts a shell script in a detached pane; the later
 * calls reach that server by its socket name, one tmux client process after another through Run().
 * No screen is kept here: capture() and cells() ask tmux again at each call, and the waits poll
 * them. The program's end is learnt from files the script leaves in the working directory, in an
 * order exited() and terminal_restored() rely on. A second class fills a temporary directory with
 * links, copies and written files.
 */
#include "tmux.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace du::test {

namespace fs = std::filesystem;

namespace {

// Together with the process id this gives each session its own socket name, so sessions alive at
// once, also in test processes run side by side, reach different servers.
std::atomic<int> g_sessions{0};

// A file that cannot be opened reads as an empty string, the same as an empty file; program_pid()
// and terminal_restored() count on that.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// The environment tmux (and so its server) starts with: the test's own,
// less any DESKUTILS_ setting and any enclosing tmux, in a UTF-8 locale.
std::vector<std::string> TmuxEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // rfind with position 0 matches only at the start of the entry. "TMUX" has no equals sign, so
    // TMUX_PANE and its like go too. The two locale names are dropped because they are added again
    // below, and would otherwise stand twice.
    if (entry.rfind("DESKUTILS_", 0) == 0 || entry.rfind("TMUX", 0) == 0 ||
        entry.rfind("LC_ALL=", 0) == 0 || entry.rfind("LANG=", 0) == 0 ||
        entry.rfind("ESCDELAY=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("LC_ALL=C.UTF-8");
  env.push_back("LANG=C.UTF-8");
  return env;
}

// Runs a program with the given arguments; returns its exit status and
// standard output.
std::pair<int, std::string> Run(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {-1, {}};
  // Strings and pointer arrays are made before the fork, leaving the child little to do but system
  // calls. argv and envp point into args and env_strings, so neither may change before the exec.
  std::vector<std::string> env_strings = TmuxEnvironment();
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return {-1, {}};
  }
  if (pid == 0) {
    dup2(out[1], 1);
    // Only standard output is collected: tmux's error messages are dropped, and it cannot read
    // from the test's own input.
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 2);
    }
    close(out[0]);
    close(out[1]);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when the exec failed; 127 is the shell's code for a command not found. _exit
    // skips the exit handlers and stdio buffers copied from the test, which would otherwise run or
    // be written twice.
    _exit(127);
  }
  // While the parent holds a write end itself, the read below would never see the end of the
  // output.
  close(out[1]);
  std::string text;
  char buf[4096];
  // The output is read to its end before the wait: a child that fills the pipe would block, and a
  // parent already in waitpid would never empty it.
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal gives -1, like one that could not be started.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Inside single quotes the shell takes all but the quote itself literally, so a quote closes the
// string, adds an escaped one and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// Number of UTF-8 characters in a string.
std::size_t Utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Red and blue trade places between the PC's colour numbers and ANSI's; the
// swap is its own inverse.
int SwapRedBlue(int i) { return ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2) | (i & 8); }

// The attributes in force while the captured text is read; -1 stands for the terminal's default
// colour.
struct SgrState {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
};

// Only the first sixteen colours are swapped: ANSI 1 (red) becomes 4, and bright red 9 becomes 12.
// Numbers from 16 up pass unchanged.
int AnsiColour(int n) { return n < 16 ? SwapRedBlue(n) : n; }

// Applies one sequence's parameters, left to right, on top of the state so far. "1;34" sets bold,
// then takes 34 - 30 = 4, ANSI blue, and stores it as 1.
void ApplySgr(SgrState& st, const std::string& params) {
  std::vector<int> codes;
  std::stringstream ss(params);
  std::string part;
  while (std::getline(ss, part, ';')) codes.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
  // An empty parameter string yields no parts at all, yet it means a reset, just as 0 does.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    if (c == 0) {
      st = SgrState{};
    } else if (c == 1) {
      st.bold = true;
    } else if (c == 22) {
      st.bold = false;
    } else if (c == 5) {
      st.blink = true;
    } else if (c == 25) {
      st.blink = false;
    } else if (c >= 30 && c <= 37) {
      st.fg = AnsiColour(c - 30);
    } else if (c == 39) {
      st.fg = -1;
    } else if (c >= 40 && c <= 47) {
      st.bg = AnsiColour(c - 40);
    } else if (c == 49) {
      st.bg = -1;
    } else if (c >= 90 && c <= 97) {
      st.fg = AnsiColour(c - 90 + 8);
    } else if (c >= 100 && c <= 107) {
      st.bg = AnsiColour(c - 100 + 8);
    } else if ((c == 38 || c == 48) && i + 1 < codes.size()) {
      // The index must move past the colour's own numbers, or the 5 and 1 of "38;5;1" would be
      // taken for blink and bold. A colour given as red, green and blue has no palette number and
      // leaves -1.
      int value = -1;
      if (codes[i + 1] == 5 && i + 2 < codes.size()) {
        value = AnsiColour(codes[i + 2]);
        i += 2;
      } else if (codes[i + 1] == 2 && i + 4 < codes.size()) {
        i += 4;
      }
      (c == 38 ? st.fg : st.bg) = value;
    }
  }
}

}  // namespace

TmuxSession::TmuxSession(const std::string& command, const std::string& directory,
                         const Environment& environment, int columns, int rows)
    : columns_(columns), rows_(rows) {
  socket_ = "du-" + std::to_string(getpid()) + "-" + std::to_string(g_sessions++);
  char templ[] = "/tmp/du-tmux-XXXXXX";
  if (!mkdtemp(templ)) return;
  work_dir_ = templ;
  {
    std::ofstream conf(work_dir_ + "/tmux.conf");
    // Without the status line the pane has the full height asked for. An escape-time of 0 keeps
    // tmux from holding back an Esc to see whether more of a key sequence follows.
    conf << "set -g default-terminal tmux-256color\n"
            "set -g default-shell /bin/sh\n"
            "set -g status off\n"
            "set -g remain-on-exit on\n"
            "set -g escape-time 0\n"
            "set -g exit-empty off\n";
  }
  // The shell records the terminal modes around the command and its exit
  // code, then keeps the pane (and its last screen) alive.
  std::string w = ShellQuote(work_dir_);
  // tmux sets TERM itself, after the environment given.
  std::string term;
  for (const auto& [name, value] : environment)
    if (name == "TERM") term = "TERM=" + ShellQuote(value) + "; export TERM; ";
  // The parentheses keep an "exit" in the command from ending the script, and the newline ends a
  // comment the command may finish with. The modes are written before the exit code, and rc is
  // moved into place complete, so whoever sees rc can read all three files.
  std::string script = term + "stty -g >" + w + "/stty.before 2>/dev/null; (" + command +
                       "\n); rc=$?; stty -g >" + w + "/stty.after 2>/dev/null; echo $rc >" + w +
                       "/rc.tmp; mv " + w + "/rc.tmp " + w + "/rc; exec sleep 100000";
  std::vector<std::string> args = {"tmux", "-L", socket_, "-f", work_dir_ + "/tmux.conf",
                                   "new-session", "-d", "-s", "t", "-x", std::to_string(columns),
                                   "-y", std::to_string(rows)};
  if (!directory.empty()) {
    args.push_back("-c");
    args.push_back(directory);
  }
  bool has_locale = false;
  for (const auto& [name, value] : environment) {
    args.push_back("-e");
    args.push_back(name + "=" + value);
    if (name == "LC_ALL") has_locale = true;
  }
  if (!has_locale) {
    args.push_back("-e");
    args.push_back("LC_ALL=C.UTF-8");
  }
  args.push_back(script);
  // This says only that tmux made the session; a command that cannot be run shows up later, in the
  // exit code.
  started_ = Run(args).first == 0;
}

TmuxSession::~TmuxSession() {
  // The server goes first, since the script in its pane writes into the directory removed next.
  if (!socket_.empty()) Run({"tmux", "-L", socket_, "kill-server"});
  if (!work_dir_.empty()) {
    std::error_code ec;
    fs::remove_all(work_dir_, ec);
  }
}

std::pair<int, std::string> TmuxSession::tmux(std::vector<std::string> args) const {
  args.insert(args.begin(), {"tmux", "-L", socket_});
  return Run(args);
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  for (const auto& key : keys) tmux({"send-keys", "-t", "t", key});
}

// With -l the text goes as it stands: "Enter" arrives as five letters, where send_keys() would
// press the key.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", "t", "-l", text}); }

void TmuxSession::send_bytes(const std::string& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "t", "-H"};
  char hex[4];
  // As a signed char, a byte from 0x80 up would be widened with its sign and print as more than
  // the two digits hex has room for.
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.push_back(hex);
  }
  tmux(args);
}

// The column comes before the row, each as one byte of 33 plus the zero-based position: code 0 at
// row 4, column 9 gives the bytes 32, 42, 37. Columns beyond 222 do not fit in a byte.
std::string TmuxSession::x10_report(int code, int row, int col) {
  std::string bytes = "\x1b[M";
  bytes.push_back(static_cast<char>(32 + code));
  bytes.push_back(static_cast<char>(33 + col));
  bytes.push_back(static_cast<char>(33 + row));
  return bytes;
}

void TmuxSession::mouse_x10(int row, int col, bool press, int button) {
  // In this protocol a release is code 3 whichever button it was; presses count buttons from 0.
  send_bytes(x10_report(press ? button - 1 : 3, row, col));
}

void TmuxSession::mouse_sgr(int row, int col, bool press, int button) {
  // Here positions are decimal numbers from 1, and a release keeps its button and differs in the
  // last letter: a press of button 1 at row 4, column 9 ends in "<0;10;5M".
  std::string seq = "\x1b[<" + std::to_string(button - 1) + ";" + std::to_string(col + 1) + ";" +
                    std::to_string(row + 1) + (press ? "M" : "m");
  type(seq);
}

void TmuxSession::click(int row, int col) {
  mouse_x10(row, col, true);
  mouse_x10(row, col, false);
}

// Both clicks in one write, so they arrive together however busy the
// machine is: well inside the double-click time.
void TmuxSession::double_click(int row, int col) {
  std::string click = x10_report(0, row, col) + x10_report(3, row, col);
  send_bytes(click + click);
}

void TmuxSession::wheel_x10(int row, int col, bool up) { send_bytes(x10_report(up ? 64 : 65, row, col)); }

void TmuxSession::resize(int columns, int rows) {
  // capture() and cells() cut and pad to these sizes, so they must follow the window.
  columns_ = columns;
  rows_ = rows;
  tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool TmuxSession::record_output(const std::string& path) {
  return tmux({"pipe-pane", "-O", "-t", "t", "cat >>" + ShellQuote(path)}).first == 0;
}

void TmuxSession::kill_server() { tmux({"kill-server"}); }

std::vector<std::string> TmuxSession::capture() const {
  std::string text = tmux({"capture-pane", "-p", "-N", "-t", "t"}).second;
  std::vector<std::string> rows;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line) && static_cast<int>(rows.size()) < rows_) {
    std::size_t len = Utf8Length(line);
    // Padding counts characters, not bytes: 80 double lines take 240 bytes and need none. For the
    // same reason a byte offset in a row is its column only while the text before it is ASCII.
    if (len < static_cast<std::size_t>(columns_)) line.append(columns_ - len, ' ');
    rows.push_back(line);
  }
  while (static_cast<int>(rows.size()) < rows_) rows.push_back(std::string(columns_, ' '));
  return rows;
}

std::string TmuxSession::screen_text() const {
  std::string all;
  for (const auto& r : capture()) all += Trim(r) + "\n";
  return "\n" + all;
}

std::string TmuxSession::row(int r) const {
  auto rows = capture();
  if (r < 0 || r >= static_cast<int>(rows.size())) return {};
  return rows[r];
}

std::vector<std::vector<PaneCell>> TmuxSession::cells() const {
  std::string text = tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"}).second;
  std::vector<std::vector<PaneCell>> grid;
  std::vector<PaneCell> line;
  // Kept across cells and rows, because tmux writes a sequence only where the attributes change.
  SgrState st;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      // Looks for the sequence's final byte. For ESC[1;34m at i = 0 that is j = 6, the parameters
      // are the 4 characters from 2, and reading goes on at 7.
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) ++j;
      if (j < text.size() && text[j] == 'm') ApplySgr(st, text.substr(i + 2, j - i - 2));
      i = j + 1;
    } else if (c == 0x1b) {
      i += 2;  // any other escape: skip its one-character body
    } else if (c == '\n') {
      grid.push_back(std::move(line));
      line.clear();
      ++i;
    } else {
      // The lead byte tells the character's length: 0xE2 shifted right by 4 is 14, so three bytes.
      std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      PaneCell cell{text.substr(i, len), st.fg, st.bg, st.bold, st.blink};
      line.push_back(cell);
      i += len;
    }
  }
  if (!line.empty()) grid.push_back(std::move(line));
  // The grid gets its full size even when tmux returned less, or nothing; cell() indexes it after
  // checking only against rows_ and columns_.
  grid.resize(static_cast<std::size_t>(rows_));
  for (auto& row : grid) row.resize(static_cast<std::size_t>(columns_));
  return grid;
}

PaneCell TmuxSession::cell(int row, int col) const {
  auto grid = cells();
  if (row < 0 || row >= rows_ || col < 0 || col >= columns_) return {};
  return grid[row][col];
}

std::string TmuxSession::format(const std::string& fmt) const {
  return Trim(tmux({"display-message", "-p", "-t", "t", fmt}).second);
}

std::pair<int, int> TmuxSession::cursor() const {
  std::string s = format("#{cursor_y} #{cursor_x}");
  int r = -1, c = -1;
  std::sscanf(s.c_str(), "%d %d", &r, &c);
  return {r, c};
}

bool TmuxSession::cursor_visible() const { return format("#{cursor_flag}") == "1"; }

// Looks at one row at a time, so a text that wraps onto the next row is not found.
bool TmuxSession::shows(const std::string& text) const {
  for (const auto& r : capture())
    if (r.find(text) != std::string::npos) return true;
  return false;
}

::testing::AssertionResult TmuxSession::waited(bool ok, const std::string& what, int timeout_ms) const {
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waited " << timeout_ms << " ms for " << what << "; the screen:"
                                       << screen_text();
}

::testing::AssertionResult TmuxSession::wait_for(const std::string& text, int timeout_ms) const {
  return waited(Eventually([&] { return shows(text); }, timeout_ms), "\"" + text + "\"", timeout_ms);
}

::testing::AssertionResult TmuxSession::wait_for_row(int r, const std::string& text, int timeout_ms) const {
  return waited(Eventually([&] { return row(r).find(text) != std::string::npos; }, timeout_ms),
                "\"" + text + "\" on row " + std::to_string(r), timeout_ms);
}

::testing::AssertionResult TmuxSession::wait_gone(const std::string& text, int timeout_ms) const {
  return waited(Eventually([&] { return !shows(text); }, timeout_ms), "\"" + text + "\" to go", timeout_ms);
}

::testing::AssertionResult TmuxSession::wait_until(const std::function<bool()>& pred, int timeout_ms) const {
  return waited(Eventually(pred, timeout_ms), "the condition", timeout_ms);
}

::testing::AssertionResult TmuxSession::wait_input_unread(std::size_t bytes, int timeout_ms) const {
  std::string tty = format("#{pane_tty}");
  // The terminal is opened only to ask how much input waits in it; nothing is read, so the program
  // loses no bytes. O_NOCTTY keeps it from becoming the test's controlling terminal.
  int fd = tty.empty() ? -1 : open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int unread = 0;
  bool there = fd >= 0 && Eventually(
                              [&] {
                                return ioctl(fd, FIONREAD, &unread) == 0 &&
                                       static_cast<std::size_t>(unread) >= bytes;
                              },
                              timeout_ms);
  if (fd >= 0) close(fd);
  return waited(there, std::to_string(bytes) + " bytes of input unread on " + (tty.empty() ? "the pane's terminal" : tty) +
                           " (" + std::to_string(unread) + " there)",
                timeout_ms);
}

bool TmuxSession::exited() const { return fs::exists(work_dir_ + "/rc"); }

std::optional<int> TmuxSession::wait_exit(int timeout_ms) const {
  if (!Eventually([&] { return exited(); }, timeout_ms)) {
    ADD_FAILURE() << "the program did not end within " << timeout_ms << " ms; the screen:" << screen_text();
    return std::nullopt;
  }
  // For a program ended by a signal the shell records 128 plus its number, so SIGTERM (15) gives
  // 143.
  return std::atoi(ReadWholeFile(work_dir_ + "/rc").c_str());
}

int TmuxSession::program_pid() const {
  std::string shell = format("#{pane_pid}");
  if (shell.empty()) return -1;
  // Lists the direct children of the pane's process, of which atoi takes the first. Once the
  // script has become sleep there are none, and the empty text ends as -1.
  std::string children = ReadWholeFile("/proc/" + shell + "/task/" + shell + "/children");
  int pid = std::atoi(children.c_str());
  return pid > 0 ? pid : -1;
}

bool TmuxSession::signal(int sig) const {
  int pid = program_pid();
  // The test for a positive pid matters: kill() with -1 would signal every process the test is
  // allowed to reach.
  return pid > 0 && kill(pid, sig) == 0;
}

bool TmuxSession::terminal_restored(std::string* why) const {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!exited()) return fail("the program is still running");
  std::string before = ReadWholeFile(work_dir_ + "/stty.before");
  std::string after = ReadWholeFile(work_dir_ + "/stty.after");
  // Two empty files would compare equal, so a missing first record counts as a failure.
  if (before.empty() || before != after) return fail("terminal modes differ: " + before + " / " + after);
  // tmux may not have read the program's last bytes when the shell after
  // it has written the exit code.
  std::string flags;
  // The result is not needed: flags keeps the last answer, which is checked below and reported if
  // it is wrong.
  Eventually([&] {
    flags = format("#{alternate_on} #{mouse_any_flag} #{keypad_cursor_flag} #{cursor_flag}");
    return flags == "0 0 0 1";
  });
  if (flags != "0 0 0 1") return fail("alternate, mouse, keypad, cursor flags: " + flags);
  return true;
}

SuiteDir::SuiteDir(std::string suite_dir, std::string programs_dir)
    : suite_dir_(std::move(suite_dir)), programs_dir_(std::move(programs_dir)) {
  char templ[] = "/tmp/du-suite-XXXXXX";
  if (mkdtemp(templ)) path_ = templ;
}

SuiteDir::~SuiteDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // Links are removed as links; the files they point to stay.
  fs::remove_all(path_, ec);
}

void SuiteDir::add_file(const std::string& source, const std::string& as, bool copy) {
  fs::path target = fs::path(path_) / as;
  std::error_code ec;
  // An old entry has to go first: a link cannot be made over an existing name, and a copy onto a
  // link would write into the file it points to.
  fs::remove(target, ec);
  if (copy) {
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  } else {
    fs::create_symlink(source, target, ec);
  }
}

void SuiteDir::add_suite_program(const std::string& name, const std::string& as, bool copy) {
  add_file(suite_dir_ + "/" + name, as.empty() ? name : as, copy);
}

void SuiteDir::add_test_program(const std::string& name, const std::string& as, bool copy) {
  add_file(programs_dir_ + "/" + name, as.empty() ? name : as, copy);
}

void SuiteDir::add_suite_file(const std::string& name, const std::string& as) {
  // Always a copy, so a program that changes the file leaves the suite's own untouched.
  add_file(suite_dir_ + "/" + name, as.empty() ? name : as, true);
}

void SuiteDir::write_file(const std::string& name, const std::string& content) {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << content;
}

std::string SuiteDir::read_file(const std::string& name) const { return ReadWholeFile(path_ + "/" + name); }

}  // namespace du::test
