// The terminal a program starts on and ends with: a clear refusal where
// there is none to use, the end of the program when it goes away, the
// terminal given back on every ending signal, the size asked for and given
// back, and messages on stderr.
#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "harness/tmux.h"
#include "harness/tone_gate.h"

namespace du::test {
namespace {

std::string Probe(SuiteDir& d) {
  d.add_test_program("screen_probe", "probe");
  return d.path();
}

// Each way of starting without a usable terminal: one line on stderr, exit
// code 1, and nothing shown.
TEST(TerminalSession, NoUsableTerminalIsRefusedWithItsReason) {
  struct Case {
    const char* command;
    const char* reason;
  };
  const Case cases[] = {
      {"./probe </dev/null 2>err", "standard input is not a terminal"},
      {"./probe >/dev/null 2>err", "standard output is not a terminal"},
      {"env -u TERM ./probe 2>err", "TERM is not set"},
      {"TERM=dumb ./probe 2>err", "TERM=dumb cannot move the cursor"},
  };
  for (const auto& c : cases) {
    SuiteDir dir;
    TmuxSession t(c.command, Probe(dir));
    EXPECT_EQ(t.wait_exit(), 1) << c.command << "\n" << t.screen_text();
    EXPECT_EQ(dir.read_file("err"), std::string("probe: no terminal to run on (") + c.reason + ")\n")
        << c.command;
    EXPECT_EQ(t.screen_text().find("Probe ready"), std::string::npos) << c.command;
  }
}

TEST(TerminalSession, AnUnknownTerminalTypeRunsAsXterm) {
  SuiteDir dir;
  TmuxSession t("./probe", Probe(dir), {{"TERM", "xterm-made-up"}});
  ASSERT_TRUE(t.wait_for("Probe ready")) << t.screen_text();
  t.send_key("Home");
  EXPECT_TRUE(t.wait_for_row(5, "Key: 0 71 0")) << t.screen_text();
  t.type("q");
  EXPECT_EQ(t.wait_exit(), 0);
}

// A program in a session of its own gets no SIGHUP when its terminal goes:
// the end of its input must end it all the same.
TEST(TerminalSession, ATerminalThatGoesAwayEndsTheProgram) {
  SuiteDir dir;
  auto t = std::make_unique<TmuxSession>("setsid -w ./probe", Probe(dir));
  ASSERT_TRUE(t->wait_for("Probe ready")) << t->screen_text();
  int pid = t->program_pid();
  ASSERT_GT(pid, 0);
  t->kill_server();
  // Gone, or a zombie that nobody reaps here.
  auto ended = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    auto close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
  };
  bool gone = t->wait_until(ended, 10000);
  if (!gone) kill(pid, SIGKILL);
  EXPECT_TRUE(gone) << "the program still runs after its terminal went away";
}

TEST(TerminalSession, EverySignalThatEndsTheProgramRestoresTheTerminal) {
  for (int sig : {SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF}) {
    SuiteDir dir;
    TmuxSession t("./probe", Probe(dir));
    ASSERT_TRUE(t.wait_for("Probe ready")) << sig << t.screen_text();
    ASSERT_TRUE(t.signal(sig));
    EXPECT_EQ(t.wait_exit(), 128 + sig);
    std::string why;
    EXPECT_TRUE(t.terminal_restored(&why)) << strsignal(sig) << ": " << why;
  }
}

// tmux keeps its pane's size, so the request stays unanswered: the request
// to enlarge shows, wrapped to the pane, and the old size is asked back.
TEST(TerminalSession, ASmallTerminalIsAskedToResizeAndGivenItsSizeBack) {
  SuiteDir dir;
  std::string out = dir.file_path("out");
  TmuxSession t("until [ -e go ]; do sleep 0.01; done; ./probe break", Probe(dir), {}, 40, 12);
  ASSERT_TRUE(t.record_output(out));
  dir.write_file("go", "");
  ASSERT_TRUE(t.wait_for_row(1, "(it is 40 x 12).")) << t.screen_text();
  EXPECT_EQ(t.row(0).substr(0, 39), "Please enlarge the terminal to 80 x 25 ");
  EXPECT_NE(dir.read_file("out").find("\x1b[8;25;80t"), std::string::npos);
  t.send_key("C-c");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.wait_until([&] { return dir.read_file("out").find("\x1b[8;12;40t") != std::string::npos; }))
      << "the old size was not asked back";
}

// An error's message goes to stderr after the screen is given back, and
// says where the missing program was looked for.
TEST(TerminalSession, AnErrorsMessageGoesToStderr) {
  SuiteDir dir;
  TmuxSession t("./probe 2>err", Probe(dir));
  ASSERT_TRUE(t.wait_for("Probe ready")) << t.screen_text();
  t.type("s");
  EXPECT_EQ(t.wait_exit(), 255);
  EXPECT_EQ(dir.read_file("err"), "probe: File not found\nprobe: no program utils in " + std::filesystem::canonical(dir.path()).string() + "\n");
  EXPECT_EQ(t.screen_text().find("File not found"), std::string::npos) << t.screen_text();
}

// What a program writes before a tone is on the terminal while the tone
// sounds, not only at its next key read; with a sound device and with the
// bell alike.
TEST(TerminalSession, TheScreenIsShownBeforeATone) {
  for (const char* audio : {"dummy", "no-such-driver"}) {
    SuiteDir dir;
    ToneGate gate(dir.file_path("tones"));
    TmuxSession t("./probe", Probe(dir), {{"DESKUTILS_TONES", gate.path()}, {"SDL_AUDIODRIVER", audio}});
    ASSERT_TRUE(t.wait_for("Probe ready")) << t.screen_text();
    t.type("t");
    EXPECT_TRUE(t.wait_for_row(7, "Tones coming")) << audio << "\n" << t.screen_text();
    EXPECT_EQ(gate.take(), "440 2") << audio;
    EXPECT_EQ(gate.take(), "880 1") << audio;
    EXPECT_TRUE(t.wait_for_row(7, "Tones started")) << audio << "\n" << t.screen_text();
  }
}

}  // namespace
}  // namespace du::test
