// Preloaded into a program under test (LD_PRELOAD) by du::test::DirGate:
// each time the program opens a directory whose last name is DU_GATE_DIR,
// it first waits at the FIFO DU_GATE_FIFO, then opens the directory as
// asked. Opening the FIFO waits until the test opens its end (which tells
// the test the program is held); a byte from the test, or the test closing
// its end, lets the open go on. Without the FIFO nothing waits.
//
// C rather than C++: the library goes into every process of the session
// (the shell, stty ...), and needs nothing but libc.
#undef _FORTIFY_SOURCE  // its inline open() would clash with the ones here
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);
typedef int (*CheckedOpenFn)(const char*, int);
typedef int (*CheckedOpenAtFn)(int, const char*, int);

static void* next_symbol(const char* name) { return dlsym(RTLD_NEXT, name); }

static int is_gated(const char* path, int flags) {
  if (!(flags & O_DIRECTORY) || !path) return 0;
  const char* want = getenv("DU_GATE_DIR");
  if (!want || !*want) return 0;
  size_t end = strlen(path);
  while (end > 1 && path[end - 1] == '/') --end;
  size_t start = end;
  while (start > 0 && path[start - 1] != '/') --start;
  return end - start == strlen(want) && memcmp(path + start, want, end - start) == 0;
}

static void wait_at_gate(const char* path, int flags) {
  if (!is_gated(path, flags)) return;
  const char* fifo = getenv("DU_GATE_FIFO");
  if (!fifo || !*fifo) return;
  static OpenFn real_open;
  if (!real_open) real_open = (OpenFn)next_symbol("open");
  if (!real_open) return;
  int saved = errno;
  int fd;
  // The program's signal handlers do not restart calls: a break or a new
  // window size must not let the program through.
  do fd = real_open(fifo, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    char byte;
    while (read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    close(fd);
  }
  errno = saved;
}

static int mode_of(int flags, va_list args) { return __OPEN_NEEDS_MODE(flags) ? va_arg(args, int) : 0; }

#define GATED_OPEN(name)                                   \
  int name(const char* path, int flags, ...) {             \
    va_list args;                                          \
    va_start(args, flags);                                 \
    int mode = mode_of(flags, args);                       \
    va_end(args);                                          \
    wait_at_gate(path, flags);                             \
    static OpenFn next;                                    \
    if (!next) next = (OpenFn)next_symbol(#name);          \
    if (!next) return errno = ENOSYS, -1;                  \
    return next(path, flags, mode);                        \
  }

#define GATED_OPENAT(name)                                 \
  int name(int dir, const char* path, int flags, ...) {    \
    va_list args;                                          \
    va_start(args, flags);                                 \
    int mode = mode_of(flags, args);                       \
    va_end(args);                                          \
    wait_at_gate(path, flags);                             \
    static OpenAtFn next;                                  \
    if (!next) next = (OpenAtFn)next_symbol(#name);        \
    if (!next) return errno = ENOSYS, -1;                  \
    return next(dir, path, flags, mode);                   \
  }

// What a program built with _FORTIFY_SOURCE calls instead.
#define GATED_CHECKED_OPEN(name)                           \
  int name(const char* path, int flags) {                  \
    wait_at_gate(path, flags);                             \
    static CheckedOpenFn next;                             \
    if (!next) next = (CheckedOpenFn)next_symbol(#name);   \
    if (!next) return errno = ENOSYS, -1;                  \
    return next(path, flags);                              \
  }

#define GATED_CHECKED_OPENAT(name)                         \
  int name(int dir, const char* path, int flags) {         \
    wait_at_gate(path, flags);                             \
    static CheckedOpenAtFn next;                           \
    if (!next) next = (CheckedOpenAtFn)next_symbol(#name); \
    if (!next) return errno = ENOSYS, -1;                  \
    return next(dir, path, flags);                         \
  }

GATED_OPEN(open)
GATED_OPEN(open64)
GATED_OPENAT(openat)
GATED_OPENAT(openat64)
GATED_CHECKED_OPEN(__open_2)
GATED_CHECKED_OPEN(__open64_2)
GATED_CHECKED_OPENAT(__openat_2)
GATED_CHECKED_OPENAT(__openat64_2)
