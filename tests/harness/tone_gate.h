// Holds a program at each tone it plays: DESKUTILS_TONES names a FIFO, and
// the program, having started a tone, waits to record its line until the
// test takes it. Between two tones the screen then stands still, so a test
// can read what the program showed while the tone sounded.
//
//   du::test::ToneGate gate(dir.file_path("tones"));
//   ... start the program with {"DESKUTILS_TONES", gate.path()} ...
//   ASSERT_TRUE(t.wait_for_row(9, "0"));          // held in the first tone
//   EXPECT_EQ(gate.take(), "400 3");             // lets it go on
#pragma once

#include <optional>
#include <string>

namespace du::test {

class ToneGate {
 public:
  explicit ToneGate(std::string path);
  ~ToneGate();
  ToneGate(const ToneGate&) = delete;
  ToneGate& operator=(const ToneGate&) = delete;

  const std::string& path() const { return path_; }
  // Takes the next tone's line (without its newline), letting the program
  // go on; nullopt when no tone came within the timeout.
  std::optional<std::string> take(int timeout_ms = 10000);

 private:
  std::string path_;
};

}  // namespace du::test
