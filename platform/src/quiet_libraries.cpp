/*
 * Points the process's stderr at /dev/null in the constructor and puts it back in the destructor;
 * a negative saved_ means there is nothing to restore.
 */
#include "quiet_libraries.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace du {

namespace {
void Discard(void*, int, SDL_LogPriority, const char*) {}
}  // namespace

QuietLibraries::QuietLibraries() {
  SDL_LogSetOutputFunction(&Discard, nullptr);
  // Text already buffered must leave before the descriptor changes, or it would go to /dev/null.
  std::fflush(stderr);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0) dup2(null, STDERR_FILENO);
  close(null);
}

QuietLibraries::~QuietLibraries() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace du
