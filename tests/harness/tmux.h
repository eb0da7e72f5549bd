// End-to-end driver: runs a program in a detached tmux pane of 80 x 25 and
// reads the pane back.
//
//   du::test::SuiteDir dir;                    // a temporary suite folder
//   dir.add_suite_program("utils");            // from SUITE_DIR (symlink)
//   dir.add_test_program("screen_probe", "UTILS.EXE");  // a fixture program
//   dir.add_suite_file("HELP.TXT");            // copied data file
//   du::test::TmuxSession t("./utils", dir.path(), {{"DESKUTILS_ROWS", "25"}});
//   ASSERT_TRUE(t.wait_for("Contents"));       // fails with the screen attached
//   t.send_keys({"Tab", "Enter"});             // tmux key names: M-f, F10, C-c ...
//   t.type("abc");                             // literal text (send-keys -l)
//   t.click(5, 10);                            // X10 mouse press + release, 0-based
//   EXPECT_EQ(t.cell(0, 0).fg, 15);            // colours in the suite's numbering
//   EXPECT_EQ(t.wait_exit(), 0);
//   EXPECT_TRUE(t.terminal_restored());
//
// Every session has its own tmux server (its own socket), so tests run in
// parallel. The command runs under /bin/sh in the given directory, with
// TERM=tmux-256color, LC_ALL=C.UTF-8 unless the environment given says
// otherwise, and no DESKUTILS_* setting but those given. When the command
// ends the pane keeps its last screen; the exit code is kept for
// wait_exit(). Rows and columns count from 0 everywhere here.
//
// Every wait here is for a state the test can see (text on the pane, the
// exit code), up to kWaitMs, and one that times out carries the screen in
// its failure message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/wait.h"

// The folders the tests are built with (compile definitions of each test
// binary; this header expands them in the test's own file).
#ifdef SUITE_DIR
#define DU_HARNESS_SUITE_DIR SUITE_DIR
#else
#define DU_HARNESS_SUITE_DIR ""
#endif
#ifdef TEST_PROGRAMS_DIR
#define DU_HARNESS_PROGRAMS_DIR TEST_PROGRAMS_DIR
#else
#define DU_HARNESS_PROGRAMS_DIR ""
#endif

namespace du::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// One cell of the pane: its character (UTF-8) and colours. Colours are the
// suite's text colour numbers 0-15 (red and blue as the programs number
// them), or -1 for the terminal's default.
struct PaneCell {
  std::string ch = " ";
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
};

class TmuxSession {
 public:
  TmuxSession(const std::string& command, const std::string& directory = "",
              const Environment& environment = {}, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // False when tmux could not start the session.
  bool started() const { return started_; }

  // Keys by tmux name ("Tab", "BTab", "Enter", "Escape", "M-f", "F10",
  // "C-c", "Home", "C-Home", "Up", "PPage", "BSpace", ...), one call each.
  void send_keys(const std::vector<std::string>& keys);
  void send_key(const std::string& key) { send_keys({key}); }
  // Literal text, typed as it stands.
  void type(const std::string& text);
  // Raw bytes into the pane (send-keys -H).
  void send_bytes(const std::string& bytes);

  // Mouse input in the encoding the program enabled: X10 under
  // tmux-256color (the default here), SGR 1006 for xterm-style terminals.
  // button: 1 left, 2 middle, 3 right.
  void mouse_x10(int row, int col, bool press, int button = 1);
  // The bytes of one X10 report: button code (0-2 press, 3 release, 32 +
  // button drag, 64/65 wheel) and the cell.
  static std::string x10_report(int code, int row, int col);
  void mouse_sgr(int row, int col, bool press, int button = 1);
  void click(int row, int col);         // X10 press then release
  void double_click(int row, int col);  // two clicks in one write
  void wheel_x10(int row, int col, bool up);

  // Makes the pane this size (the program sees SIGWINCH).
  void resize(int columns, int rows);
  // Appends everything the program writes to the pane from now on to a
  // file (pipe-pane), escape sequences included.
  bool record_output(const std::string& path);
  // Ends the tmux server now: the pane's terminal goes away under the
  // program, with no SIGHUP for a program in a session of its own.
  void kill_server();

  // The pane's rows as UTF-8, trailing blanks kept (each is `columns` wide
  // in characters).
  std::vector<std::string> capture() const;
  // The rows joined by newlines, trailing blanks cut: for failure messages.
  std::string screen_text() const;
  std::string row(int r) const;
  // Cells with their colours (capture-pane -e).
  std::vector<std::vector<PaneCell>> cells() const;
  PaneCell cell(int row, int col) const;
  // The cursor as tmux sees it.
  std::pair<int, int> cursor() const;
  bool cursor_visible() const;

  // True when the text shows anywhere on the pane now (no waiting): for
  // checks that something is absent once a later state has been seen.
  bool shows(const std::string& text) const;

  // Waits until the text shows anywhere on the pane (or on the given row).
  ::testing::AssertionResult wait_for(const std::string& text, int timeout_ms = kWaitMs) const;
  ::testing::AssertionResult wait_for_row(int row, const std::string& text, int timeout_ms = kWaitMs) const;
  // Waits until the text no longer shows.
  ::testing::AssertionResult wait_gone(const std::string& text, int timeout_ms = kWaitMs) const;
  // Waits until the predicate holds, polling every 20 ms.
  ::testing::AssertionResult wait_until(const std::function<bool()>& pred, int timeout_ms = kWaitMs) const;

  // Waits until the pane's terminal holds at least `bytes` bytes of input
  // the program has not read: for a program held where it reads nothing,
  // so that what was sent is there when it next reads (tmux writes to the
  // terminal after send-keys has returned).
  ::testing::AssertionResult wait_input_unread(std::size_t bytes, int timeout_ms = kWaitMs) const;

  // The command's exit code (128 + signal for a signal death), or nullopt
  // (and a test failure showing the screen) when it has not ended within
  // the timeout.
  std::optional<int> wait_exit(int timeout_ms = kWaitMs) const;
  bool exited() const;
  // The running program's process id (the shell's child), or -1.
  int program_pid() const;
  // Sends a signal to the running program.
  bool signal(int sig) const;

  // After the command ended: the terminal modes match those before it
  // started (stty), and the pane is (or, once tmux has read the program's
  // last output, comes) off the alternate screen, with mouse reporting and
  // keypad mode off and the cursor shown.
  bool terminal_restored(std::string* why = nullptr) const;

  // A tmux display-message format of the pane (e.g. "#{alternate_on}").
  std::string format(const std::string& fmt) const;

 private:
  std::pair<int, std::string> tmux(std::vector<std::string> args) const;
  ::testing::AssertionResult waited(bool ok, const std::string& what, int timeout_ms) const;

  std::string socket_;
  std::string work_dir_;  // holds the config and the exit-code file
  int columns_;
  int rows_;
  bool started_ = false;
};

// A temporary folder laid out like the suite folder; removed with
// everything in it when the object goes.
class SuiteDir {
 public:
  explicit SuiteDir(std::string suite_dir = DU_HARNESS_SUITE_DIR,
                    std::string programs_dir = DU_HARNESS_PROGRAMS_DIR);
  ~SuiteDir();
  SuiteDir(const SuiteDir&) = delete;
  SuiteDir& operator=(const SuiteDir&) = delete;

  const std::string& path() const { return path_; }
  // A program of SUITE_DIR under the given name (default: its own). A
  // symbolic link unless copy is set (a copy can be chmod-ed alone).
  void add_suite_program(const std::string& name, const std::string& as = "", bool copy = false);
  // A fixture program of TEST_PROGRAMS_DIR under the given name.
  void add_test_program(const std::string& name, const std::string& as = "", bool copy = false);
  // A data file of SUITE_DIR, copied.
  void add_suite_file(const std::string& name, const std::string& as = "");
  // Any file, copied or linked.
  void add_file(const std::string& source, const std::string& as, bool copy = true);
  void write_file(const std::string& name, const std::string& content);
  std::string read_file(const std::string& name) const;
  std::string file_path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string suite_dir_;
  std::string programs_dir_;
};

}  // namespace du::test
