// Holds a program each time it opens a directory of a given name, just
// before the open: a library preloaded into the program (dir_gate_preload.c)
// waits at a FIFO until the test lets it go. A directory walk so stands
// still at a known directory, for as long as the test takes to act.
//
//   du::test::DirGate gate(dir.file_path("gate"), "hold");
//   du::test::TmuxSession t("./seek", dir.path(), gate.environment({{"DESKUTILS_DRIVES", ...}}));
//   ... start the walk ...
//   ASSERT_TRUE(gate.wait_held(t));   // about to open .../hold
//   ... act: a key, a click, a rename ...
//   ASSERT_TRUE(gate.release(t));     // the open goes on
//
// Declare the gate before the session: a program still held when the test
// ends is let go, and the gate taken down, after the session.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness/tmux.h"
#include "harness/wait.h"

namespace du::test {

class DirGate {
 public:
  DirGate(std::string fifo_path, std::string directory_name);
  ~DirGate();
  DirGate(const DirGate&) = delete;
  DirGate& operator=(const DirGate&) = delete;

  // The settings given and those that put the gate into the program.
  Environment environment(Environment settings = {}) const;

  // Waits until the program is held at an open of the directory; fails
  // with the screen when it is not within the timeout.
  ::testing::AssertionResult wait_held(const TmuxSession& t, int timeout_ms = kWaitMs);
  // Lets the held program go on, and waits until it has left the gate: a
  // later wait_held() then sees a later open.
  ::testing::AssertionResult release(const TmuxSession& t, int timeout_ms = kWaitMs);

 private:
  std::string path_;
  std::string name_;
  int fd_ = -1;  // the test's end while the program is held
};

}  // namespace du::test
