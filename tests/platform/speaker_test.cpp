#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/textscreen.h"
#include "harness/wait.h"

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
  // The device plays in real time: wait until the file holds the two tones
  // and a little silence after them.
  const int rate = 44100;
  const std::size_t tone_samples = static_cast<std::size_t>(2 / 18.2 * rate + 0.5);
  std::vector<int16_t> samples;
  std::size_t i = 0;  // the first tone's first sample
  auto played = [&] {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples.resize(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    i = 0;
    while (i < samples.size() && samples[i] == 0) ++i;
    return i < samples.size() && samples.size() >= i + 2 * tone_samples + rate / 5;
  };
  ASSERT_TRUE(du::test::Eventually(played)) << "the device wrote " << samples.size() << " samples";

  std::string recorded;
  EXPECT_TRUE(du::test::Eventually([&] {
    std::ifstream tones(log);
    recorded.assign(std::istreambuf_iterator<char>(tones), std::istreambuf_iterator<char>());
    return recorded == "440 2\n1000 2\n0 0\n";
  })) << recorded;

  // Each tone begins high; count its rising edges and its length.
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
