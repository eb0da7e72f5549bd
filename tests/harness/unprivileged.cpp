#include "unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace du::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kNotDropped = 255;

}  // namespace

int RunUnprivileged(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Groups first: they can only be dropped while still root.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(kNotDropped);
    int result = body();
    // _exit: the child must not run the test framework's exit handlers.
    _exit(result >= 0 && result < kNotDropped ? result : kNotDropped);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kNotDropped) return -1;
  return WEXITSTATUS(status);
}

}  // namespace du::test
