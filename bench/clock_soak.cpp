// Runs the clock for a while (argument: seconds, default 600) with one
// format file that stays open between updates and one that is closed at
// each, and checks that its file handles do not grow.
#include <algorithm>
#include <cstdio>

#include "clock_run.h"

int main(int argc, char** argv) {
  double seconds = bench::SecondsArgument(argc, argv, 600);
  bench::ClockRun clock("1", "2");
  if (!clock.running()) {
    std::fprintf(stderr, "clock_soak: the clock did not start (tmux, build/suite/monitor)\n");
    return 1;
  }
  bench::Sleep(2);
  int first = clock.open_handles();
  int most = first, last = first;
  for (double waited = 0; waited < seconds && clock.running(); waited += 1) {
    bench::Sleep(1);
    last = clock.open_handles();
    most = std::max(most, last);
  }
  bool alive = clock.running();
  std::printf("clock_soak: %d file handles after %.0f s, at most %d; reference, at the start: %d%s\n", last,
              seconds, most, first, alive ? "" : " (the clock ended early)");
  return alive && most <= first + 1 && last <= first + 1 ? 0 : 1;
}
