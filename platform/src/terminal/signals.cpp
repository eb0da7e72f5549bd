#include "signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "deskutils/program.h"

namespace du {

namespace {

// Filled while nothing can interrupt (before the flag is set); the handler
// only reads it.
char g_restore_bytes[512];
std::size_t g_restore_length = 0;
termios g_restore_modes;
int g_restore_fd = -1;
std::atomic<bool> g_restore_armed{false};
std::atomic<bool> g_installed{false};
std::atomic<bool> g_window_changed{false};

void RestoreTerminal() {
  if (!g_restore_armed.exchange(false)) return;
  std::size_t done = 0;
  while (done < g_restore_length) {
    ssize_t n = write(g_restore_fd, g_restore_bytes + done, g_restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(g_restore_fd, TCSAFLUSH, &g_restore_modes);
}

void OnBreak(int) { RequestBreak(); }

void OnWindowChange(int) { g_window_changed = true; }

// Gives the terminal back, then lets the signal take its default course
// (the exit status then tells which signal ended the program).
void OnFatal(int sig) {
  RestoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  if (g_installed.exchange(true)) return;
  // No SA_RESTART: a wait for input ends early so the break is seen.
  Install(SIGINT, OnBreak, 0);
  Install(SIGWINCH, OnWindowChange, 0);
  // Every signal whose default action ends the program (SIGKILL and
  // SIGSTOP aside, which cannot be caught).
  for (int sig : {SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ,
                  SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
    Install(sig, OnFatal, SA_RESETHAND | SA_NODEFER);
}

void SetEmergencyRestore(const std::string& bytes, const termios& modes, int fd) {
  g_restore_armed = false;
  g_restore_length = bytes.size() < sizeof g_restore_bytes ? bytes.size() : sizeof g_restore_bytes;
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
  g_restore_modes = modes;
  g_restore_fd = fd;
  g_restore_armed = true;
}

void ClearEmergencyRestore() { g_restore_armed = false; }

bool TakeWindowChange() { return g_window_changed.exchange(false); }

void EndAsHangup() {
  RestoreTerminal();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(129);  // SIGHUP blocked: end anyway
}

}  // namespace du
