// The clock itself: the dial in 640 x 480 graphics, the three hands, the
// time and date text in the formats of "casform.idx" and "datform.idx",
// and the loop that updates them once a second until a key is pressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monitor {

class ClockFace {
 public:
  static constexpr int HandColour = 14;
  static constexpr int SecondColour = 12;

  // Graphics mode, world coordinates, hour numbers, frame and minute dots.
  void SetUp();
  // One pass of the loop: the key test, then an update when the second is
  // new. True when it updated. A key ends the clock into "utils".
  bool Pass();

 private:
  void Update(const std::string& t);

  int16_t LastSecond = 0;
  int16_t LastMinute = 0;
  float MinAngle = 0, HourAngle = 0, SecAngle = 0;
  float TimeFormat = 0, DateFormat = 0;
  bool first_update_ = true;
  // How many cells the time and the date text covered when last written.
  int time_length_ = 0;
  int date_length_ = 0;
};

// The angles of the 61 minute dots: from 0 while not above 6.28 in steps
// of 0.104666, all in single precision.
std::vector<float> MinuteDotAngles();

// Runs the clock until a key is pressed, then starts "utils".
[[noreturn]] void RunClock();

}  // namespace monitor
