// The finder's search against find(1) over the same trees, in the same run:
// a wide directory of 5,000 and one of 20,000 subdirectories, 100,000 files
// in 5,000 directories nested 50 x 100, and a chain of 1,000 directories.
// Each search runs "*.TXT" (1% of the files) from Enter to "Reset" on the
// screen, headless in a child process and in a real terminal (tmux), with
// the peak resident memory of each.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/drives.h"
#include "deskutils/forms.h"
#include "deskutils/forms/drive_lists.h"
#include "seek.h"
#ifdef BENCH_TMUX
#include "harness/tmux.h"
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every hundredth file matches the search.
void Files(const std::string& dir, int count, int& serial) {
  for (int i = 0; i < count; ++i, ++serial)
    std::ofstream(dir + "/f" + std::to_string(serial) + (serial % 100 == 0 ? ".txt" : ".dat")).put('x');
}

void Wide(const std::string& root, int directories, int files_each) {
  int serial = 0;
  for (int i = 0; i < directories; ++i) {
    std::string d = root + "/d" + std::to_string(i);
    fs::create_directory(d);
    Files(d, files_each, serial);
  }
}

void Nested(const std::string& root) {
  int serial = 0;
  for (int top = 0; top < 50; ++top) {
    std::string t = root + "/top" + std::to_string(top);
    fs::create_directory(t);
    Files(t, 20, serial);
    for (int sub = 0; sub < 99; ++sub) {
      std::string s = t + "/sub" + std::to_string(sub);
      fs::create_directory(s);
      Files(s, 20, serial);
    }
  }
}

// One file a level; every hundredth level's matches, so the found paths of
// up to 2,000 characters stay within what the found-files list holds.
void Deep(const std::string& root) {
  std::string dir = root;
  for (int i = 1; i <= 1000; ++i) {
    dir += "/d";
    fs::create_directory(dir);
    std::ofstream(dir + (i % 100 == 0 ? "/f.txt" : "/f.dat")).put('x');
  }
}

struct Shape {
  const char* name;
  std::string root;
  std::function<void(const std::string&)> make;
};

// Runs find over the tree; its time (ms) and the number of names it gave.
std::pair<double, int> Find(const std::string& root) {
  int out[2];
  if (pipe(out) != 0) return {0, 0};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {"find", root, "-iname", "*.txt"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0) return {0, 0};
  close(out[1]);
  int lines = 0;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) lines += static_cast<int>(std::count(buf, buf + n, '\n'));
  int status;
  waitpid(pid, &status, 0);
  double ms = MsBetween(start, Clock::now());
  close(out[0]);
  posix_spawn_file_actions_destroy(&actions);
  return {ms, lines};
}

// Counts presents and notes the first that shows "Reset"; answers a
// message box with Enter, so a full list cannot stop the run.
class BenchBackend : public du::Backend {
 public:
  void present(du::Screen& screen) override {
    if (!reset_shown && screen.row_text(19).find("Reset") != std::string::npos) reset_shown = Clock::now();
  }
  void wait_input(du::EventQueue& queue, int timeout_ms) override {
    if (timeout_ms > 0) queue.push(du::CharKey(13));
  }
  std::optional<Clock::time_point> reset_shown;
};

struct Run {
  double ms = 0;
  int found = 0;
  long peak_kib = 0;
};

// One search of the finder, from the root of a drive over the tree.
Run Headless(const std::string& root) {
  auto backend = std::make_unique<BenchBackend>();
  BenchBackend* b = backend.get();
  du::Console console(std::move(backend), 25);
  du::ConsoleScope scope(console);
  du::ResetFormsRuntime();
  du::DriveTable drives = du::DriveTable::FromMap("C=" + root, root);
  du::RegisterDriveListKinds([&]() -> const du::DriveTable& { return drives; });
  finder::SeekModule seek;
  du::ShowForm(seek.frmSeek());
  du::ProcessPendingEvents();
  du::SetTextProperty(du::ControlRef(seek.frmSeek(), finder::ctl::kTxtSearchSpec), "Text", "*.TXT");
  du::ControlRef search(seek.frmSeek(), finder::ctl::kCmdSearch);
  auto start = Clock::now();
  search.resolve().click();
  du::ProcessPendingEvents();
  Run run;
  run.ms = b->reset_shown ? MsBetween(start, *b->reset_shown) : -1;
  run.found = du::GetIntegerProperty(du::ControlRef(seek.frmSeek(), finder::ctl::kLstFoundFiles), "ItemCount");
  du::ResetFormsRuntime();
  return run;
}

// The search in a child process, for the child's peak memory.
Run HeadlessInChild(const std::string& root) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    Run run = Headless(root);
    (void)!write(pipe_fds[1], &run, sizeof run);
    std::_Exit(0);
  }
  close(pipe_fds[1]);
  Run run;
  if (read(pipe_fds[0], &run, sizeof run) != sizeof run) run.ms = -1;
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peak_kib = usage.ru_maxrss;
  return run;
}

#ifdef BENCH_TMUX
long PeakKiBOf(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The search in seek in a tmux pane: from the Enter that starts it until
// "Reset" shows on the pane.
Run InTmux(const std::string& root) {
  Run run;
  run.ms = -1;
  du::test::TmuxSession t("exec " SUITE_DIR "/seek", root, {{"DESKUTILS_DRIVES", "C=" + root}});
  if (!t.started() || !t.wait_for("File to search:", 10000)) return run;
  t.type("*.txt");
  if (!t.wait_for("*.txt", 10000)) return run;
  auto start = Clock::now();
  t.send_key("Enter");
  auto deadline = start + std::chrono::seconds(120);
  std::vector<std::string> rows;
  while (Clock::now() < deadline) {
    rows = t.capture();
    if (rows.size() > 19 && rows[19].find("Reset") != std::string::npos) {
      run.ms = MsBetween(start, Clock::now());
      break;
    }
  }
  if (rows.size() > 5) {
    auto at = rows[5].find("Files Found:");
    if (at != std::string::npos) run.found = std::atoi(rows[5].c_str() + at + 12);
  }
  run.peak_kib = PeakKiBOf(t.program_pid());
  return run;
}
#endif

}  // namespace

int main() {
  char tmpl[] = "/tmp/bench-finder-XXXXXX";
  std::string base = mkdtemp(tmpl);
  std::vector<Shape> shapes = {
      {"wide 5,000 dirs x 20 files", base + "/wide5k", [](const std::string& r) { Wide(r, 5000, 20); }},
      {"wide 20,000 dirs x 5 files", base + "/wide20k", [](const std::string& r) { Wide(r, 20000, 5); }},
      {"nested 50 x 100 dirs, 100,000 files", base + "/nested", Nested},
      {"deep chain of 1,000 dirs", base + "/deep", Deep},
  };
  for (auto& s : shapes) {
    fs::create_directory(s.root);
    s.make(s.root);
  }
  // Warm the cache for both sides, and let the trees come to rest: the
  // listings of directories changed in the last seconds are not kept.
  for (auto& s : shapes) Find(s.root);
  sleep(4);

  std::printf("finder search \"*.TXT\" from Enter to \"Reset\" shown, against find -iname '*.txt'\n");
  std::printf("(best of 3; ratio = the slower seek / find; target: within 1.5x of find, or within\n"
              " 50 ms of it where find takes under 100 ms; peak = largest resident set, target 64 MB)\n");
  std::printf("%-38s %13s %12s %10s %7s %9s  %-7s %s\n", "shape", "seek headless", "seek tmux", "find",
              "ratio", "peak MB", "target", "found (headless, tmux) / find's");
  for (auto& s : shapes) {
    Run headless{1e18, 0, 0}, tmux{1e18, 0, 0};
    double find_ms = 1e18;
    int find_count = 0;
    for (int round = 0; round < 3; ++round) {
      Run h = HeadlessInChild(s.root);
      if (h.ms >= 0 && h.ms < headless.ms) headless = Run{h.ms, h.found, std::max(headless.peak_kib, h.peak_kib)};
      headless.peak_kib = std::max(headless.peak_kib, h.peak_kib);
#ifdef BENCH_TMUX
      Run t = InTmux(s.root);
      if (t.ms >= 0 && t.ms < tmux.ms) tmux = Run{t.ms, t.found, std::max(tmux.peak_kib, t.peak_kib)};
      tmux.peak_kib = std::max(tmux.peak_kib, t.peak_kib);
#endif
      auto [ms, count] = Find(s.root);
      find_ms = std::min(find_ms, ms);
      find_count = count;
    }
    bool have_tmux = tmux.ms < 1e17;
    double slower = std::max(headless.ms, have_tmux ? tmux.ms : 0.0);
    char tmux_text[32] = "n/a";
    if (have_tmux) std::snprintf(tmux_text, sizeof tmux_text, "%.1f ms", tmux.ms);
    double peak_mb = static_cast<double>(std::max(headless.peak_kib, tmux.peak_kib)) / 1024.0;
    bool fast = slower <= 1.5 * find_ms || (find_ms < 100 && slower <= find_ms + 50);
    bool met = fast && peak_mb < 64 && headless.found == find_count && (!have_tmux || tmux.found == find_count);
    std::printf("%-38s %10.1f ms %12s %7.1f ms %6.2fx %9.1f  %-7s %d, %d / %d\n", s.name, headless.ms, tmux_text,
                find_ms, slower / find_ms, peak_mb, met ? "met" : "MISSED", headless.found, tmux.found,
                find_count);
  }
  fs::remove_all(base);
  return 0;
}
