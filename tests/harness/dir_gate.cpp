#include "dir_gate.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace du::test {

namespace {

// One byte down the FIFO; a program gone from its end meanwhile gives an
// error here, not a SIGPIPE that would end the test.
bool WriteByte(int fd) {
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  bool sent = write(fd, "g", 1) == 1;
  if (!sent) {
    timespec now{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return sent;
}

}  // namespace

DirGate::DirGate(std::string fifo_path, std::string directory_name)
    : path_(std::move(fifo_path)), name_(std::move(directory_name)) {
  mkfifo(path_.c_str(), 0600);
}

DirGate::~DirGate() {
  // A program held, or on its way into the gate, is let go before the
  // FIFO goes; without it nothing waits any more.
  if (fd_ >= 0) close(fd_);
  int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) close(fd);
  unlink(path_.c_str());
}

Environment DirGate::environment(Environment settings) const {
  std::string preload = DIR_GATE_LIBRARY;
  if (const char* more = std::getenv("LD_PRELOAD"); more && *more) preload += std::string(":") + more;
  settings.emplace_back("LD_PRELOAD", preload);
  settings.emplace_back("DU_GATE_DIR", name_);
  settings.emplace_back("DU_GATE_FIFO", path_);
  return settings;
}

::testing::AssertionResult DirGate::wait_held(const TmuxSession& t, int timeout_ms) {
  if (fd_ >= 0) return ::testing::AssertionSuccess();
  // Without waiting, the write end opens only while the program has the
  // read end open, and that it has only inside the gate.
  bool held = Eventually(
      [&] {
        fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd_ >= 0;
      },
      timeout_ms);
  if (held) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waited " << timeout_ms << " ms for the program to be held opening \""
                                       << name_ << "\"; the screen:" << t.screen_text();
}

::testing::AssertionResult DirGate::release(const TmuxSession& t, int timeout_ms) {
  if (fd_ < 0) return ::testing::AssertionFailure() << "released \"" << name_ << "\" without holding it";
  bool sent = WriteByte(fd_);
  // The program takes the byte and closes its end: the test's end then has
  // no reader, which poll reports as an error.
  bool left = sent && Eventually(
                          [&] {
                            pollfd p{fd_, 0, 0};
                            return poll(&p, 1, 0) == 1 && (p.revents & POLLERR);
                          },
                          timeout_ms);
  close(fd_);
  fd_ = -1;
  if (left) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waited " << timeout_ms << " ms for the program to leave the gate at \""
                                       << name_ << "\"; the screen:" << t.screen_text();
}

}  // namespace du::test
