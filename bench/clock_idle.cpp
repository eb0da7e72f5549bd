// CPU the clock uses between its once-a-second updates, against the same
// loop polling the time without a wait. Argument: seconds to measure
// (default 10).
#include <time.h>

#include <cstdio>
#include <string>

#include "clock_run.h"
#include "deskutils/datetime.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The loop as written, key test aside: read the time, compare the second.
double PollingShare(double seconds) {
  auto start = std::chrono::steady_clock::now();
  double cpu = ThreadCpuSeconds();
  std::string last;
  long updates = 0;
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
    std::string t = du::CurrentTimeText();
    if (t.compare(6, 2, last) != 0) {
      last = t.substr(6, 2);
      ++updates;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return updates > 0 ? 100 * (ThreadCpuSeconds() - cpu) / wall : 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = bench::SecondsArgument(argc, argv, 10);
  bench::ClockRun clock("2", "2");
  if (!clock.running()) {
    std::fprintf(stderr, "clock_idle: the clock did not start (tmux, build/suite/monitor)\n");
    return 1;
  }
  bench::Sleep(2);  // past the set-up
  double cpu = clock.cpu_seconds();
  auto start = std::chrono::steady_clock::now();
  bench::Sleep(seconds);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double share = 100 * (clock.cpu_seconds() - cpu) / wall;
  double reference = PollingShare(2);
  std::printf(
      "clock_idle: %.2f %% of one core over %.0f s (target < 3 %%); reference, the loop polling "
      "without a wait: %.1f %%\n",
      share, wall, reference);
  return share < 3 ? 0 : 1;
}
