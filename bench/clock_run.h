// Runs the suite's clock in a tmux pane of its own, offscreen, in a
// temporary folder, and reads its process figures from /proc.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace bench {

// The session lives as long as the object: the constructor starts it, the destructor kills its
// tmux server and removes the folder. Copying is deleted because a copy's destructor would end a
// clock still in use.
class ClockRun {
 public:
  // casform and datform: the numbers written to the format files.
  ClockRun(const std::string& casform, const std::string& datform) {
    namespace fs = std::filesystem;
    // The suite folder is found from the running binary, not from the current directory:
    // build/bench/clock_idle leads to build/suite.
    fs::path suite = fs::canonical("/proc/self/exe").parent_path().parent_path() / "suite";
    // The process id in the folder and socket names keeps benches that run at the same time apart.
    dir_ = fs::temp_directory_path() / ("bench_clock_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::create_symlink(suite / "monitor", dir_ / "monitor");
    std::ofstream(dir_ / "casform.idx") << casform << "\r\n";
    std::ofstream(dir_ / "datform.idx") << datform << "\r\n";
    socket_ = "bench-clock-" + std::to_string(getpid());
    // The exec replaces the pane's shell, and env then becomes the monitor, so the pane_pid read
    // below is the clock's own process and not a shell's.
    std::string command =
        "tmux -L " + socket_ + " -f /dev/null new-session -d -x 80 -y 25 -c " + dir_.string() +
        " 'exec env DESKUTILS_GRAPHICS=offscreen DESKUTILS_FRAME=" + (dir_ / "frame.png").string() +
        " ./monitor'";
    // When tmux fails, pid_ stays -1 and running() reports false; callers test that instead of
    // catching an error.
    if (std::system(command.c_str()) != 0) return;
    std::string pid_command = "tmux -L " + socket_ + " list-panes -F '#{pane_pid}'";
    if (FILE* pipe = popen(pid_command.c_str(), "r")) {
      if (std::fscanf(pipe, "%d", &pid_) != 1) pid_ = -1;
      pclose(pipe);
    }
  }
  ~ClockRun() {
    std::system(("tmux -L " + socket_ + " kill-server 2>/dev/null").c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ClockRun(const ClockRun&) = delete;
  ClockRun& operator=(const ClockRun&) = delete;

  // Signal 0 delivers nothing and only tests that the process exists. The pid_ > 0 test must come
  // first, since kill with -1 addresses many processes.
  bool running() const { return pid_ > 0 && kill(pid_, 0) == 0; }

  // User and system CPU time of the clock, in seconds.
  double cpu_seconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or brackets, so fields are
    // counted from the last ')'. Two characters on begins field 3; fields 14 and 15 are user and
    // system ticks. At 100 ticks a second, 150 + 50 ticks give 2.0 s.
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoll(field);
      if (i == 15) stime = std::stoll(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // The clock's open file descriptors.
  int open_handles() const {
    int count = 0;
    if (DIR* fds = opendir(("/proc/" + std::to_string(pid_) + "/fd").c_str())) {
      // The test skips the "." and ".." entries; descriptor names are plain numbers.
      while (dirent* entry = readdir(fds))
        if (entry->d_name[0] != '.') ++count;
      closedir(fds);
    }
    return count;
  }

 private:
  std::filesystem::path dir_;
  std::string socket_;
  int pid_ = -1;
};

inline double SecondsArgument(int argc, char** argv, double fallback) {
  if (argc > 1) {
    // atof gives 0 for text that is no number, so such text, zero and negative values all end in
    // the fallback.
    double value = std::atof(argv[1]);
    if (value > 0) return value;
  }
  return fallback;
}

inline void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace bench
