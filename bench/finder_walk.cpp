// The finder's directory walk against find(1) on the same generated tree:
// 100,000 files in 5,000 directories, walked for "*.*" (until the found-files
// list is full) and for a pattern that matches 1% of the files. Then the
// peak memory of a walk through a deep chain of directories against a
// shallow tree of as many directories.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "deskutils/console.h"
#include "deskutils/drives.h"
#include "deskutils/forms.h"
#include "deskutils/forms/drive_lists.h"
#include "seek.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Touch(const std::string& path) { std::ofstream(path).put('x'); }

// 50 directories of 99 subdirectories each: 5,000 directories, 20 files in
// every one; each hundredth file is a ".log".
void MakeWideTree(const std::string& root) {
  int file = 0;
  auto fill = [&](const std::string& dir) {
    for (int i = 0; i < 20; ++i, ++file)
      Touch(dir + "/f" + std::to_string(file) + (file % 100 == 0 ? ".log" : ".dat"));
  };
  for (int top = 0; top < 50; ++top) {
    std::string t = root + "/top" + std::to_string(top);
    fs::create_directories(t);
    fill(t);
    for (int sub = 0; sub < 99; ++sub) {
      std::string s = t + "/sub" + std::to_string(sub);
      fs::create_directory(s);
      fill(s);
    }
  }
}

void MakeDeepTree(const std::string& root, int depth) {
  std::string dir = root;
  for (int i = 0; i < depth; ++i) {
    dir += "/d";
    fs::create_directory(dir);
    Touch(dir + "/f.log");
  }
}

void MakeShallowTree(const std::string& root, int count) {
  for (int i = 0; i < count; ++i) {
    std::string dir = root + "/d" + std::to_string(i);
    fs::create_directory(dir);
    Touch(dir + "/f.log");
  }
}

// Feeds Enter to a waiting message box; the walk's own yields get nothing.
class BenchBackend : public du::Backend {
 public:
  void present(du::Screen&) override { ++presents; }
  void wait_input(du::EventQueue& queue, int timeout_ms) override {
    if (timeout_ms <= 0) return;
    if (on_message_box) on_message_box();
    queue.push(du::CharKey(13));
  }
  std::function<void()> on_message_box;
  int presents = 0;
};

struct WalkResult {
  double ms = 0;
  int found = 0;
  int presents = 0;
};

// One search of the finder from the drive's root, through its form.
WalkResult Walk(const std::string& root, const std::string& pattern) {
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
  du::SetTextProperty(du::ControlRef(seek.frmSeek(), finder::ctl::kTxtSearchSpec), "Text", pattern);
  b->presents = 0;
  WalkResult result;
  du::ControlRef search(seek.frmSeek(), finder::ctl::kCmdSearch);
  du::ControlRef list(seek.frmSeek(), finder::ctl::kLstFoundFiles);
  // A full list is counted when its message shows, before the reload.
  Clock::time_point stop{};
  b->on_message_box = [&] {
    stop = Clock::now();
    result.found = du::GetIntegerProperty(list, "ItemCount");
  };
  auto start = Clock::now();
  search.resolve().click();
  if (stop == Clock::time_point{}) {
    stop = Clock::now();
    result.found = du::GetIntegerProperty(list, "ItemCount");
  }
  result.ms = std::chrono::duration<double, std::milli>(stop - start).count();
  result.presents = b->presents;
  du::ResetFormsRuntime();
  return result;
}

double TimeCommand(const std::string& command) {
  auto start = Clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  return MsSince(start);
}

// Peak resident memory (KiB) of a walk run in a child process.
long PeakKiB(const std::function<void()>& work) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    work();
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/bench-finder-XXXXXX";
  std::string base = mkdtemp(tmpl);
  std::string wide = base + "/wide";
  fs::create_directory(wide);
  MakeWideTree(wide);
  // Warm the cache for both sides, and let the tree come to rest: listings
  // of directories changed in the last seconds are not kept.
  TimeCommand("find " + wide + " > /dev/null");
  sleep(4);

  std::printf("finder walk over 100000 files in 5000 directories\n");
  for (int round = 0; round < 2; ++round) {
    WalkResult one = Walk(wide, "*.LOG");
    double find_one = TimeCommand("find " + wide + " -iname '*.log' > /dev/null");
    std::printf("  *.LOG (1%%): seek %.1f ms (%d found, %d presents)  find -iname %.1f ms  ratio %.2f\n",
                one.ms, one.found, one.presents, find_one, one.ms / find_one);
  }
  WalkResult all = Walk(wide, "*.*");
  double find_all = TimeCommand("find " + wide + " -type f > /dev/null");
  double find_first = TimeCommand("find " + wide + " -type f | head -n " + std::to_string(all.found) +
                                  " > /dev/null");
  std::printf("  *.*: seek %.1f ms until the list was full at %d entries  find -type f: the same "
              "number %.1f ms, the whole tree %.1f ms\n",
              all.ms, all.found, find_first, find_all);

  // Each level of a walk keeps its own path texts (the directory and the
  // one to return to), so only they may grow with the depth.
  std::string deep100 = base + "/deep100", deep = base + "/deep", shallow = base + "/shallow";
  for (const auto& d : {deep100, deep, shallow}) fs::create_directory(d);
  MakeDeepTree(deep100, 100);
  MakeDeepTree(deep, 1000);
  MakeShallowTree(shallow, 1000);
  sleep(4);
  long deep100_kib = PeakKiB([&] { Walk(deep100, "*.LOG"); });
  long deep_kib = PeakKiB([&] { Walk(deep, "*.LOG"); });
  long shallow_kib = PeakKiB([&] { Walk(shallow, "*.LOG"); });
  long idle_kib = PeakKiB([] {});
  std::printf("peak memory: walk of 1000 directories side by side %ld KiB; nested 100 deep %ld KiB, "
              "1000 deep (paths of 2000 characters) %ld KiB; process without a walk %ld KiB\n",
              shallow_kib, deep100_kib, deep_kib, idle_kib);
  fs::remove_all(base);
  return 0;
}
