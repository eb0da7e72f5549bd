#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "clock_face.h"
#include "deskutils/console.h"
#include "deskutils/datetime.h"
#include "deskutils/graphics.h"
#include "graphics/frame_png.h"
#include "harness/tmux.h"

namespace du::test {
namespace {

constexpr const char* kStart = "1995-09-30T10:00:05";
// Updates replayed: one a second for longer than any wait for a frame.
constexpr int kReplayed = kWaitMs / 1000 + 10;

// A suite folder with the clock, its format files and stand-ins for the
// programs it starts, which say that they ran.
struct ClockDir {
  ClockDir() {
    dir.add_suite_program("monitor");
    dir.add_suite_file("casform.idx");
    dir.add_suite_file("datform.idx");
    for (const char* name : {"utils", "bio"}) {
      std::string upper = name;
      // The printed word is the name in capitals, so "bio" prints "BIO STARTED", the text the
      // tests wait for.
      for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
      dir.write_file(name, "#!/bin/sh\necho " + upper + " STARTED\n");
      // Without the execute permission the clock could not start the script.
      chmod(dir.file_path(name).c_str(), 0755);
    }
  }
  SuiteDir dir;
};

// The frames the clock shows from the start instant, computed in-process
// with the same code: the dial alone after the set-up (index 0), then the
// frame after each of its first updates.
std::vector<Frame> ReplayFrames(const std::string& directory, int updates) {
  auto previous = std::filesystem::current_path();
  // The program runs with the suite folder as its working directory, so the replay moves there too
  // and goes back before it returns.
  std::filesystem::current_path(directory);
  auto console = MakeHeadlessConsole();
  ConsoleScope console_scope(*console);
  GraphicsDevice device(GraphicsKind::Offscreen);
  GraphicsScope graphics_scope(device);
  LocalMicroseconds now = 0;
  ParseInstant(kStart, now);
  // The lambda holds now by reference, so adding to it below moves the replayed clock on without
  // any waiting.
  TimeSourceScope time_scope([&now] { return now; });
  monitor::ClockFace face;
  face.SetUp();
  std::vector<Frame> frames{device.frame()};
  for (int i = 0; i < updates; ++i) {
    EXPECT_TRUE(face.Pass());
    frames.push_back(device.frame());
    // One second in microseconds. Frame 1 therefore shows 10:00:05, frame 2 shows 10:00:06 and
    // frame 12 shows 10:00:16.
    now += 1000000;
  }
  std::filesystem::current_path(previous);
  return frames;
}

// The index of the replayed frame the image shows exactly, or -1.
int MatchingFrame(const RgbImage& image, const std::vector<Frame>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (DifferingPixels(image, frames[i]) == 0) return static_cast<int>(i);
  return -1;
}

TEST(ClockEndToEnd, WithoutGraphicsExplainsAndAnyKeyStartsBio) {
  for (const char* key : {"x", "Up"}) {
    ClockDir c;
    TmuxSession t("./monitor", c.dir.path(), {{"DESKUTILS_GRAPHICS", "none"}});
    ASSERT_TRUE(t.wait_for("Press any key to exit."));
    EXPECT_EQ(t.row(0), std::string("NO VGA MONITOR DETECTED").append(57, ' '));
    EXPECT_EQ(t.row(1).substr(0, 58), "This module requires VGA colour high-resolution graphics. ");
    EXPECT_EQ(t.row(2).substr(0, 40), "Cannot continue. Press any key to exit. ");
    EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{2, 39}; }))
        << "the cursor is at " << t.cursor().first << ", " << t.cursor().second;
    t.send_key(key);
    EXPECT_TRUE(t.wait_for("BIO STARTED")) << key;
    EXPECT_EQ(t.wait_exit(), 0);
    EXPECT_TRUE(t.terminal_restored());
  }
}

TEST(ClockEndToEnd, BreakWhileWaitingForTheKeyStartsNothing) {
  ClockDir c;
  TmuxSession t("./monitor", c.dir.path(), {{"DESKUTILS_GRAPHICS", "none"}});
  ASSERT_TRUE(t.wait_for("Press any key to exit."));
  t.send_key("C-c");
  EXPECT_TRUE(t.wait_for("*Break*"));
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.screen_text().find("BIO STARTED"), std::string::npos);
  EXPECT_TRUE(t.terminal_restored());
}

TEST(ClockEndToEnd, OffscreenFrameFollowsTheTimeAndAKeyStartsUtils) {
  ClockDir c;
  std::string frame = c.dir.file_path("frame.png");
  TmuxSession t("./monitor", c.dir.path(),
                {{"DESKUTILS_GRAPHICS", "offscreen"}, {"DESKUTILS_FRAME", frame}, {"DESKUTILS_NOW", kStart}});
  auto frames = ReplayFrames(c.dir.path(), kReplayed);
  // Two different updates seen in the file, each exactly as replayed. The
  // dial alone is written at the first key test, before the first update,
  // and may be seen on a busy machine.
  std::set<int> seen;
  bool unknown = false;
  Eventually([&] {
    RgbImage image;
    if (ReadPng(frame, image)) {
      int match = MatchingFrame(image, frames);
      unknown = match < 0;
      if (match > 0) seen.insert(match);
    }
    return unknown || seen.size() >= 2;
  });
  EXPECT_FALSE(unknown) << "the frame file shows no replayed update";
  EXPECT_EQ(seen.size(), 2u);
  t.send_key("Enter");
  EXPECT_TRUE(t.wait_for("UTILS STARTED"));
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.terminal_restored());
}

TEST(ClockEndToEnd, MissingFormatFileEndsWithItsErrorAtTheFirstUpdate) {
  ClockDir c;
  std::filesystem::remove(c.dir.file_path("datform.idx"));
  TmuxSession t("./monitor", c.dir.path(), {{"DESKUTILS_GRAPHICS", "offscreen"}, {"DESKUTILS_NOW", kStart}});
  EXPECT_EQ(t.wait_exit(), 255);
  EXPECT_TRUE(t.wait_for("File not found"));
  EXPECT_EQ(t.screen_text().find("UTILS STARTED"), std::string::npos);
  EXPECT_TRUE(t.terminal_restored());
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An X server of the test's own, so that it can be taken away under the
// clock. Empty display() when Xvfb did not start.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Xvfb writes its display number on fd 3 once it takes clients.
      if (fds[1] != 3) dup2(fds[1], 3);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char ch;
    while (pid_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~PrivateXServer() { stop(); }
  const std::string& display() const { return display_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The display's root window as a screenshot shows something but black.
bool ScreenShowsAnything(const std::string& display, const std::string& shot) {
  std::string grab = "import -display " + display + " -window root " + shot + " 2>/dev/null";
  RgbImage image;
  if (std::system(grab.c_str()) != 0 || !ReadPng(shot, image)) return false;
  for (uint8_t value : image.rgb)
    if (value != 0) return true;
  return false;
}

TEST(ClockEndToEnd, LosingTheDisplayEndsWithAMessageOnARestoredTerminal) {
  PrivateXServer x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start";
  ClockDir c;
  std::string err = c.dir.file_path("err.txt");
  TmuxSession t("./monitor 2>" + err, c.dir.path(),
                {{"DISPLAY", x.display()}, {"DESKUTILS_GRAPHICS", "window"}});
  ASSERT_TRUE(t.wait_until([&] { return ScreenShowsAnything(x.display(), c.dir.file_path("shot.png")); }, 10000))
      << "the clock's window never showed\n" << t.screen_text();
  x.stop();
  EXPECT_EQ(t.wait_exit(10000), 1) << t.screen_text();
  EXPECT_EQ(FileText(err), "monitor: lost the display (DISPLAY=" + x.display() + ")\n");
  EXPECT_EQ(t.screen_text().find("UTILS STARTED"), std::string::npos);
  EXPECT_TRUE(t.terminal_restored());
}

// With no display at all, SDL probes X11 and Wayland; what those libraries
// say about it stays off the terminal and stderr.
TEST(ClockEndToEnd, NoDisplayLeavesStderrEmpty) {
  ClockDir c;
  std::string err = c.dir.file_path("err.txt");
  TmuxSession t("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ./monitor 2>" + err, c.dir.path());
  ASSERT_TRUE(t.wait_for("Press any key to exit.")) << t.screen_text();
  t.send_key("x");
  EXPECT_TRUE(t.wait_for("BIO STARTED")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(FileText(err), "");
}

// The real window on an X display, against the offscreen frame.
TEST(ClockEndToEnd, WindowShowsTheSameFrameAsOffscreen) {
  const char* display = std::getenv("DISPLAY_FOR_TESTS");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY_FOR_TESTS given";
  ClockDir c;
  TmuxSession t("./monitor", c.dir.path(),
                {{"DISPLAY", display}, {"DESKUTILS_GRAPHICS", "window"}, {"DESKUTILS_NOW", kStart}});
  auto frames = ReplayFrames(c.dir.path(), kReplayed);
  std::string shot = c.dir.file_path("shot.png");
  std::string grab = std::string("import -display ") + display + " -window root " + shot + " 2>/dev/null";
  int match = -1;
  RgbImage image;
  Eventually([&] {
    if (std::system(grab.c_str()) != 0 || !ReadPng(shot, image)) return false;
    // The window stands centred on a larger screen.
    if (image.width > kFrameWidth || image.height > kFrameHeight) {
      RgbImage window;
      window.width = kFrameWidth;
      window.height = kFrameHeight;
      int left = (image.width - kFrameWidth) / 2, top = (image.height - kFrameHeight) / 2;
      for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
          Rgb p = image.at(left + x, top + y);
          window.rgb.insert(window.rgb.end(), {p.r, p.g, p.b});
        }
      image = window;
    }
    match = MatchingFrame(image, frames);
    return match >= 1;
  });
  EXPECT_GE(match, 1) << "no screenshot matched a replayed update; differing pixels from the first: "
                      << DifferingPixels(image, frames[1]) << "\n"
                      << t.screen_text();
  t.send_key("Space");
  EXPECT_TRUE(t.wait_for("UTILS STARTED"));
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
}  // namespace du::test
