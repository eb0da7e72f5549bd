// Keeps the libraries under SDL quiet (internal).
#pragma once

namespace du {

// X11, Wayland, ALSA and Mesa report their troubles on stderr, which is the
// terminal the screen is on, in words that name nothing a user can act on
// (a missing sound device, an unset XDG_RUNTIME_DIR). While one of these
// lives, stderr goes to /dev/null; from the first one on, SDL's own log
// goes nowhere. Our own messages, written after the terminal is restored,
// find stderr as it was.
class QuietLibraries {
 public:
  QuietLibraries();
  ~QuietLibraries();
  QuietLibraries(const QuietLibraries&) = delete;
  QuietLibraries& operator=(const QuietLibraries&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace du
