#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/textscreen.h"

namespace du {
namespace {

// SDL's disk driver writes what the device plays to a file: the tones must
// come one after another as square waves of their frequency and length.
TEST(Speaker, PlaysSquareWavesInOrderAndRecordsThem) {
  std::string base = "/tmp/du-speaker-" + std::to_string(getpid());
  std::string raw = base + ".raw", log = base + ".tones";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("DESKUTILS_TONES", log.c_str(), 1);
  auto console = MakeHeadlessConsole();
  ConsoleScope scope(*console);

  // Each call returns once its own tone has started: the second waits for
  // the first (2 ticks, 110 ms) to end.
  auto before = std::chrono::steady_clock::now();
  PlayTone(440, 2);
  PlayTone(1000, 2);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(80));
  PlayTone(0, 0);  // started at once, sounds nothing
  // The device plays in real time: wait for the two tones and a little
  // silence after them to reach the file.
  const int rate = 44100;
  const std::size_t tone_samples = static_cast<std::size_t>(2 / 18.2 * rate + 0.5);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream probe(raw, std::ios::binary | std::ios::ate);
    if (probe && static_cast<std::size_t>(probe.tellg()) >= 2 * (2 * tone_samples + rate / 5)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  std::ifstream tones(log);
  std::string recorded((std::istreambuf_iterator<char>(tones)), std::istreambuf_iterator<char>());
  EXPECT_EQ(recorded, "440 2\n1000 2\n0 0\n");

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // Each tone begins high; count its rising edges and its length.
  std::size_t i = 0;
  while (i < samples.size() && samples[i] == 0) ++i;
  ASSERT_GE(samples.size(), i + 2 * tone_samples) << "the device wrote too little";
  auto rising = [&](std::size_t from, std::size_t to) {
    int edges = 0;
    for (std::size_t k = from + 1; k < to; ++k) edges += samples[k - 1] < 0 && samples[k] > 0;
    return edges;
  };
  EXPECT_NEAR(rising(i, i + tone_samples), 440 * 2 / 18.2, 1.0);
  EXPECT_NEAR(rising(i + tone_samples, i + 2 * tone_samples), 1000 * 2 / 18.2, 1.0);
  std::size_t end = i + 2 * tone_samples;
  ASSERT_GT(samples.size(), end + 10);
  EXPECT_NE(samples[end - 1], 0);
  EXPECT_EQ(samples[end + 1], 0);
  std::remove(raw.c_str());
  std::remove(log.c_str());
  unsetenv("DESKUTILS_TONES");
}

}  // namespace
}  // namespace du
