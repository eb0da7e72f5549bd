#include "tone_gate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace du::test {

ToneGate::ToneGate(std::string path) : path_(std::move(path)) { mkfifo(path_.c_str(), 0600); }

ToneGate::~ToneGate() {
  // A program still held at a tone is let go, so nothing waits for ever.
  int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd >= 0) close(fd);
  unlink(path_.c_str());
}

std::optional<std::string> ToneGate::take(int timeout_ms) {
  // Open without waiting for the writer; the read end waits instead, and
  // its end of file comes once the program has written its line.
  int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string line;
  bool got_any = false;
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char buffer[256];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      line.append(buffer, static_cast<std::size_t>(n));
      got_any = true;
    } else if (n == 0 && got_any) {
      break;  // the program closed its end: the line is whole
    }
  }
  close(fd);
  if (!got_any) return std::nullopt;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace du::test
