// The help viewer on large help files, run as a person runs it: the suite's
// `help` on a pseudo-terminal of its own, timed from its start to the first
// page on the terminal.
// - 43 MB, 32,000 topics: the time less a tiny file's start, within 2 times
//   `grep -c` counting the topic markers of the same file in the same run.
// - 500 MB whose Contents text is one single line: "Insufficient memory to
//   display Help." within a second, peak memory under 64 MB.
// Then, in process: showing a topic reads only that topic's lines (bytes
// read as the kernel counts them, /proc/self/io).
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "deskutils/console.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "help.h"
#include "help_state.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTopics = 32000;
constexpr long kTargetBytes = 43L * 1000 * 1000;
constexpr long kLongLineBytes = 500L * 1000 * 1000;
constexpr int kRuns = 7;
// The first text line of every Contents topic: seen on the terminal, the
// first page is there.
constexpr char kPageMark[] = "Contents-page-of-the-bench";
constexpr char kNoMemory[] = "Insufficient memory to display Help.";

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

std::string ContentsTopic() { return std::string(".TOPIC:\r\nContents\r\n") + kPageMark + "\r\n"; }

// Topics of about 1,340 bytes: lines of ordinary text, some with tabs and
// links; Contents first.
void WriteHelpFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << ContentsTopic();
  const long per_topic = kTargetBytes / kTopics;
  std::string text;
  for (int t = 2; t <= kTopics; ++t) {
    text = ".TOPIC:\r\nTopic " + std::to_string(t) + "\r\n";
    int line = 0;
    while (static_cast<long>(text.size()) < per_topic) {
      ++line;
      if (line % 7 == 0)
        text += "See also \x11Topic " + std::to_string(t % kTopics + 1) + "\x10 for more.\r\n";
      else if (line % 5 == 0)
        text += "\tIndented\tline with tabs and a few words of text here.\r\n";
      else
        text += "Line " + std::to_string(line) + " of the topic, a sentence of ordinary help text.\r\n";
    }
    out << text;
  }
}

void WriteLongLineFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << ".TOPIC:\r\nContents\r\n";
  const std::string block(1 << 20, 'x');
  for (long left = kLongLineBytes; left > 0; left -= static_cast<long>(block.size()))
    out.write(block.data(), std::min<long>(left, static_cast<long>(block.size())));
  out << "\r\n";
}

struct Run {
  double seconds = -1;  // start to the awaited text on the terminal; -1: never
  long peak_kb = 0;
};

// Starts the suite's help in dir on a pseudo-terminal and waits (at most a
// minute) until text shows in its output; then ends it.
Run RunHelp(const fs::path& help, const fs::path& dir, const std::string& text) {
  Run run;
  auto start = Clock::now();
  int master = -1;
  winsize size{25, 80, 0, 0};
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return run;
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) std::_Exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("DESKUTILS_DISPLAY");
    execl(help.c_str(), "help", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  std::string seen;
  char buffer[65536];
  while (Seconds(start) < 60) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(text) != std::string::npos) {
      run.seconds = Seconds(start);
      break;
    }
    // Only a tail that could hold the start of the text is kept.
    if (seen.size() > text.size()) seen.erase(0, seen.size() - text.size());
  }
  kill(pid, SIGTERM);
  // Taking its output lets it restore the terminal and end; one that does
  // not end in 10 s is killed.
  for (auto stop = Clock::now();;) {
    pollfd p{master, POLLIN, 0};
    if (Seconds(stop) > 10) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&p, 1, 100) > 0 && read(master, buffer, sizeof buffer) <= 0) break;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  close(master);
  run.peak_kb = usage.ru_maxrss;
  return run;
}

// One run of grep counting the markers; 1e9 when it fails.
double GrepSeconds(const std::string& path) {
  auto start = Clock::now();
  // Read through a pipe: grep writing to /dev/null would stop at the
  // first match.
  std::string command = "grep -c '^.TOPIC:' '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 1e9;
  long count = 0;
  if (std::fscanf(pipe, "%ld", &count) != 1) count = 0;
  if (pclose(pipe) != 0 || count != kTopics) return 1e9;
  return Seconds(start);
}

// Bytes a display reads against its topic's size, in process.
bool DisplayReadsItsTopic(const std::string& path, long size) {
  auto console = du::MakeHeadlessConsole();
  du::ConsoleScope scope(*console);
  int ok = 0;
  help::HelpRegister(path, ok);
  if (!ok) {
    std::fprintf(stderr, "help_register: registration failed\n");
    return false;
  }
  help::HelpState& h = help::TheHelp();
  const int topic = kTopics / 2;
  const long topic_bytes = h.tables.topicIndex[topic + 1].filePos - h.tables.topicIndex[topic].filePos;
  long before = BytesRead();
  help::HelpShowTopic("Topic " + std::to_string(topic));
  const long read_by_display = BytesRead() - before;
  du::ResetFormsRuntime();
  du::CloseAllFiles();
  // The file layer reads in blocks of 256 KiB; a display may read one
  // block more than its topic, never the file.
  const long limit = topic_bytes + 256 * 1024;
  std::printf("help_show_topic: %ld bytes read for a topic of %ld bytes (target <= %ld: one read "
              "block); the file is %ld bytes\n",
              read_by_display, topic_bytes, limit, size);
  return read_by_display <= limit;
}

}  // namespace

int main() {
  const fs::path help = fs::canonical("/proc/self/exe").parent_path().parent_path() / "suite" / "help";
  const fs::path root = fs::temp_directory_path() / ("bench_help_" + std::to_string(getpid()));
  const fs::path tiny = root / "tiny", large = root / "large", long_line = root / "long";
  for (const fs::path& dir : {tiny, large, long_line}) fs::create_directories(dir);
  std::ofstream(tiny / "HELP.TXT", std::ios::binary) << ContentsTopic();
  WriteHelpFile(large / "HELP.TXT");
  const long size = static_cast<long>(fs::file_size(large / "HELP.TXT"));

  // Best of several runs each, interleaved, so that a busy machine weighs
  // on all alike.
  double grep = 1e9, start = 1e9, whole = 1e9;
  long peak_kb = 0;
  for (int run = 0; run < kRuns; ++run) {
    grep = std::min(grep, GrepSeconds(large / "HELP.TXT"));
    Run small = RunHelp(help, tiny, kPageMark);
    Run big = RunHelp(help, large, kPageMark);
    if (small.seconds < 0 || big.seconds < 0) {
      std::fprintf(stderr, "help_register: the Contents page never showed\n");
      fs::remove_all(root);
      return 1;
    }
    start = std::min(start, small.seconds);
    whole = std::min(whole, big.seconds);
    peak_kb = std::max(peak_kb, big.peak_kb);
  }
  const double registering = std::max(whole - start, 0.0);
  const double ratio = registering / grep;
  std::printf("help_register: %.3f s to the first page for %.1f MB, %d topics, less %.3f s of a tiny "
              "file's start: %.3f s (%.2f x grep -c, target <= 2); reference grep -c: %.3f s; "
              "peak RSS %.1f MB\n",
              whole, size / 1e6, kTopics, start, registering, ratio, grep, peak_kb / 1024.0);
  bool pass = grep < 1e9 && ratio <= 2;

  pass = DisplayReadsItsTopic(large / "HELP.TXT", size) && pass;
  fs::remove_all(large);

  WriteLongLineFile(long_line / "HELP.TXT");
  Run refused = RunHelp(help, long_line, kNoMemory);
  fs::remove_all(root);
  if (refused.seconds < 0) {
    std::fprintf(stderr, "help_register: no message for a %ld MB line\n", kLongLineBytes / 1000000);
    return 1;
  }
  std::printf("help_long_line: \"%s\" after %.3f s for a topic of one %ld MB line (target < 1 s); "
              "peak RSS %.1f MB (target < 64 MB)\n",
              kNoMemory, refused.seconds, kLongLineBytes / 1000000, refused.peak_kb / 1024.0);
  pass = pass && refused.seconds < 1 && refused.peak_kb < 64 * 1024;
  return pass ? 0 : 1;
}
