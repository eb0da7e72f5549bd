// Idle CPU of a program polling the keyboard with no key pending: the
// terminal back end must wait a little between empty polls. The poller
// runs on a pseudo-terminal of its own; its CPU use is printed beside a
// busy loop's and sleep's, measured in the same run.
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "deskutils/console.h"
#include "deskutils/textscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// In the child on the pseudo-terminal: poll for the given time, report
// the CPU share and the polls made.
void Poll(double seconds, int report_fd) {
  du::TheConsole();
  du::ClearScreen();
  du::PrintText("polling");
  double cpu0 = CpuSeconds(RUSAGE_SELF);
  auto t0 = Clock::now();
  long polls = 0;
  while (Seconds(Clock::now() - t0) < seconds) {
    if (!du::ReadKeyNoWait().empty()) break;
    ++polls;
  }
  double wall = Seconds(Clock::now() - t0);
  double cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
  std::string line = std::to_string(100.0 * cpu / wall) + " " + std::to_string(polls / wall) + "\n";
  if (write(report_fd, line.data(), line.size()) < 0) std::_Exit(1);
}

double BusyLoopShare(double seconds) {
  double cpu0 = CpuSeconds(RUSAGE_SELF);
  auto t0 = Clock::now();
  volatile unsigned long spin = 0;
  while (Seconds(Clock::now() - t0) < seconds) spin = spin + 1;
  return 100.0 * (CpuSeconds(RUSAGE_SELF) - cpu0) / Seconds(Clock::now() - t0);
}

double SleepShare() {
  double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
  auto t0 = Clock::now();
  if (std::system("sleep 1") != 0) return -1;
  return 100.0 * (CpuSeconds(RUSAGE_CHILDREN) - cpu0) / Seconds(Clock::now() - t0);
}

}  // namespace

int main() {
  const double seconds = 3.0;
  int report[2];
  if (pipe(report) != 0) return 1;
  int master = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    close(report[0]);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("DESKUTILS_DISPLAY");
    Poll(seconds, report[1]);
    return 0;
  }
  close(report[1]);
  // Take what the poller draws so it never blocks on a full terminal.
  char buf[4096];
  while (read(master, buf, sizeof buf) > 0) {
  }
  int status = 0;
  waitpid(pid, &status, 0);
  char line[128] = {0};
  ssize_t n = read(report[0], line, sizeof line - 1);
  if (n <= 0) {
    std::fprintf(stderr, "idle_poll: the poller reported nothing\n");
    return 1;
  }
  double share = 0, polls = 0;
  std::sscanf(line, "%lf %lf", &share, &polls);
  double busy = BusyLoopShare(0.5);
  double sleeping = SleepShare();
  std::printf("idle_poll: ReadKeyNoWait with no key for %.0f s: %.2f%% of one core, %.0f polls/s "
              "(target < 2%%); reference: busy loop %.1f%%, sleep %.2f%%\n",
              seconds, share, polls, busy, sleeping);
  return share < 2.0 ? 0 : 2;
}
