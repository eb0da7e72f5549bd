// What one conversion costs on the terminal: the bytes the converter writes
// for the keystroke that converts, and the time from that key to the last
// byte of the frame. The converter runs on a pseudo-terminal of its own
// (the ncurses back end); the figures are printed beside the bytes of its
// first, full frame and the echo time of `cat` on a pseudo-terminal.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "deskutils/program.h"
#include "prevod.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 40;
constexpr int kQuietMs = 60;  // no output for this long ends a frame

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Burst {
  std::size_t bytes = 0;
  double first_ms = -1;  // first byte after the key
  double last_ms = -1;   // last byte of the frame
};

// Reads until the terminal has been quiet for kQuietMs (or timeout_ms).
Burst ReadBurst(int fd, Clock::time_point since, int timeout_ms = 3000) {
  Burst burst;
  char buffer[65536];
  auto deadline = since + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int wait = burst.bytes == 0 ? static_cast<int>(std::max(0.0, Ms(deadline - Clock::now()))) : kQuietMs;
    if (poll(&p, 1, wait) <= 0) break;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    auto now = Clock::now();
    if (burst.bytes == 0) burst.first_ms = Ms(now - since);
    burst.last_ms = Ms(now - since);
    burst.bytes += static_cast<std::size_t>(n);
  }
  return burst;
}

void Send(int fd, const std::string& keys) {
  if (write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::exit(1);
}

Burst Key(int fd, const std::string& keys) {
  auto t0 = Clock::now();
  Send(fd, keys);
  return ReadBurst(fd, t0);
}

pid_t StartOnPty(int& master, const std::function<void()>& child) {
  winsize size{25, 80, 0, 0};
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    child();
    std::_Exit(0);
  }
  return pid;
}

void Stop(pid_t pid, int master) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  // The converter, driven to the kilometres form with 100 typed in.
  int master = -1;
  pid_t pid = StartOnPty(master, [] {
    std::_Exit(du::RunProgram({}, [] { converter::PREVOD_module_code(); }));
  });
  Burst first = ReadBurst(master, Clock::now(), 5000);
  Key(master, "\x1b[21~");  // F10
  Key(master, "\x1bOC");    // Right (keypad mode): LENGTH
  Key(master, "k");         // Kilometers/Miles
  Key(master, "\x1bOF");    // End
  Key(master, "100");
  Key(master, "\t");  // to "Convert to kilometres"
  std::vector<double> last, first_byte;
  std::vector<double> bytes;
  for (int round = 0; round < kRounds; ++round) {
    // Alternate the two buttons so that every conversion changes the output.
    Burst convert = Key(master, "\r");
    bytes.push_back(static_cast<double>(convert.bytes));
    last.push_back(convert.last_ms);
    first_byte.push_back(convert.first_ms);
    Key(master, round % 2 == 0 ? "\t" : "\x1b[Z");
  }
  Stop(pid, master);

  // The reference: a byte echoed by cat through a pseudo-terminal.
  pid = StartOnPty(master, [] { execlp("cat", "cat", static_cast<char*>(nullptr)); });
  std::vector<double> echo;
  ReadBurst(master, Clock::now(), 200);
  for (int round = 0; round < kRounds; ++round) echo.push_back(Key(master, "x").first_ms);
  Stop(pid, master);

  std::printf("converter_redraw: one conversion writes %.0f bytes (median; full first frame %zu bytes)\n",
              Median(bytes), first.bytes);
  std::printf("converter_redraw: key to first byte %.2f ms, to flushed frame %.2f ms median, %.2f ms max "
              "(cat echo on a pty %.2f ms; budget 16 ms)\n",
              Median(first_byte), Median(last), *std::max_element(last.begin(), last.end()), Median(echo));
  return 0;
}
