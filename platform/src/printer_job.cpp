#include "printer_job.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "deskutils/errors.h"
#include "deskutils/program.h"

extern char** environ;

namespace du {

namespace {

using Clock = std::chrono::steady_clock;

// A stalled printer is waited for in slices, so that the break key still
// ends the program while it waits.
constexpr int kBreakSliceMs = 50;

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// A write into a pipe whose reader is gone must come back as EPIPE rather
// than end the program: SIGPIPE is held back for the one call, and a
// SIGPIPE that the call raised is taken off again.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
  sigset_t pipe_set, old_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  sigset_t pending;
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t n = write(fd, data, size);
  int saved = errno;
  if (n < 0 && saved == EPIPE && !was_pending) {
    timespec zero{0, 0};
    while (sigtimedwait(&pipe_set, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  errno = saved;
  return n;
}

// Where the printer goes, for the report of a job that failed.
std::string PrinterDetail(const std::string& target) {
  return "the printer LPT1: is " + (target.empty() ? std::string("not set") : target) + " (DESKUTILS_LPT1)";
}

pid_t StartSpooler(const std::string& command, int read_end) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end, 0);
  // The spooler's own messages would land on the program's screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  // A group of its own, so that a spooler that hangs can be ended whole.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  pid_t pid = 0;
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : 0;
}

}  // namespace

std::unique_ptr<PrinterJob> PrinterJob::Open(const std::string& target,
                                             std::chrono::milliseconds timeout) {
  if (!target.empty() && target[0] == '|') {
    std::string command = target.substr(1);
    if (command.find_first_not_of(" \t") == std::string::npos) RaiseError(err::kDeviceFault, PrinterDetail(target));
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) RaiseError(err::kDeviceFault, PrinterDetail(target));
    pid_t pid = StartSpooler(command, ends[0]);
    close(ends[0]);
    if (pid == 0) {
      close(ends[1]);
      RaiseError(err::kDeviceFault, PrinterDetail(target));
    }
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<PrinterJob>(new PrinterJob(ends[1], pid, timeout, target));
  }
  // Non-blocking, so that a device or FIFO that takes nothing cannot hang
  // the program: the waits below are bounded instead.
  int fd = target.empty() ? -1
                          : open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) RaiseError(err::kDeviceFault, PrinterDetail(target));
  return std::unique_ptr<PrinterJob>(new PrinterJob(fd, 0, timeout, target));
}

PrinterJob::~PrinterJob() { Abandon(); }

void PrinterJob::Write(std::string_view bytes) {
  if (fd_ < 0) RaiseError(err::kDeviceIOError);
  const char* data = bytes.data();
  size_t left = bytes.size();
  auto deadline = Clock::now() + timeout_;
  while (left > 0) {
    ssize_t n = WriteWithoutSigpipe(fd_, data, left);
    if (n > 0) {
      data += n;
      left -= static_cast<size_t>(n);
      deadline = Clock::now() + timeout_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      int ready = poll(&p, 1, std::min(RemainingMs(deadline), kBreakSliceMs));
      if (ready == 0 && Clock::now() >= deadline) Fail(err::kDeviceTimeout);
      CheckBreakOrAbandon();
      continue;
    }
    if (n < 0 && errno == EPIPE && spooler_ != 0) {
      // The spooler stopped reading: one that failed is a device fault, one
      // that ended well without taking the whole job an I/O error.
      int status = WaitForSpooler(timeout_);
      if (status < 0) Fail(err::kDeviceTimeout);
      Fail(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? err::kDeviceIOError : err::kDeviceFault);
    }
    Fail(err::kDeviceIOError);
  }
}

void PrinterJob::Finish() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  bool closed = close(fd) == 0 || errno == EINTR;
  if (spooler_ == 0) {
    if (!closed) RaiseError(err::kDeviceIOError, PrinterDetail(target_));
    return;
  }
  int status = WaitForSpooler(timeout_);
  if (status < 0) {
    KillSpooler();
    RaiseError(err::kDeviceTimeout, PrinterDetail(target_));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) RaiseError(err::kDeviceFault, PrinterDetail(target_));
  if (!closed) RaiseError(err::kDeviceIOError, PrinterDetail(target_));
}

void PrinterJob::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (spooler_ != 0 && WaitForSpooler(std::chrono::milliseconds(0)) < 0) KillSpooler();
}

void PrinterJob::Release(std::string_view bytes) {
  if (fd_ >= 0) {
    while (!bytes.empty()) {
      ssize_t n = WriteWithoutSigpipe(fd_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    close(fd_);
    fd_ = -1;
  }
  spooler_ = 0;
}

int PrinterJob::WaitForSpooler(std::chrono::milliseconds limit) {
  if (spooler_ == 0) return 0;
  auto deadline = Clock::now() + limit;
  long pause_ns = 1000000;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(spooler_, &status, WNOHANG);
    if (r == spooler_ || (r < 0 && errno != EINTR)) {
      spooler_ = 0;
      // A child that cannot be waited for is not known to have succeeded.
      return r == -1 ? (1 << 8) : status;
    }
    if (Clock::now() >= deadline) return -1;
    CheckBreakOrAbandon();
    timespec pause{0, pause_ns};
    nanosleep(&pause, nullptr);
    if (pause_ns < 20000000) pause_ns *= 2;
  }
}

void PrinterJob::CheckBreakOrAbandon() {
  try {
    CheckBreak();
  } catch (const BreakRequest&) {
    // The job ends where it stands; a spooler still waiting is ended too.
    Abandon();
    throw;
  }
}

void PrinterJob::KillSpooler() {
  if (spooler_ == 0) return;
  kill(-spooler_, SIGKILL);
  int status;
  while (waitpid(spooler_, &status, 0) < 0 && errno == EINTR) {
  }
  spooler_ = 0;
}

void PrinterJob::Fail(int number) {
  Abandon();
  RaiseError(number, PrinterDetail(target_));
}

}  // namespace du
