/*
 * Runs graphics mode 12 in a real SDL window and checks both directions: SDL events have to come
 * out as key strings, and the frame has to appear scaled on the window's surface. ReadKeyNoWait
 * drives both, which is why the tests call it repeatedly before they look at a result. The tests
 * run only where DISPLAY_FOR_TESTS names a display and are skipped elsewhere.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "deskutils/console.h"
#include "deskutils/graphics.h"
#include "deskutils/input.h"
#include "deskutils/textscreen.h"

namespace du {
namespace {

// Graphics mode 12 in a window on the test display.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY_FOR_TESTS");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY_FOR_TESTS given";
    // Has to come before the window device is made, since SDL's X11 driver takes the display from
    // this variable when it connects.
    setenv("DISPLAY", display, 1);
    console_scope_.emplace(*console_);
    device_.emplace(GraphicsKind::Window);
    graphics_scope_.emplace(*device_);
    SetScreenMode(12);
  }

  std::unique_ptr<Console> console_ = MakeHeadlessConsole();
  // Optional, so that a skipped test opens no window. Destruction runs upwards from the last
  // member, so each scope goes before its device or console.
  std::optional<ConsoleScope> console_scope_;
  std::optional<GraphicsDevice> device_;
  std::optional<GraphicsScope> graphics_scope_;
};

// Keys and the closing of the window reach the program's key reads.
TEST_F(WindowTest, KeysAndClosingArriveAsKeys) {
  ReadKeyNoWait();

  auto key_down = [](SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
  };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'a';
  SDL_PushEvent(&text);
  key_down(SDLK_UP, KMOD_NONE);
  key_down(SDLK_RETURN, KMOD_NONE);
  key_down(SDLK_c, KMOD_LCTRL);
  key_down(SDLK_F10, KMOD_NONE);
  key_down(SDLK_KP_2, KMOD_NONE);  // Num Lock off: the keypad's Down
  key_down(SDLK_KP_2, KMOD_NUM);   // on: the digit comes as text, not here
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  std::vector<std::string> keys;
  // Eight events give seven keys, since the keypad key with Num Lock on yields none. A read may
  // come back empty, hence the retries, and the limit of 50 keeps a lost key from hanging the
  // test.
  for (int i = 0; i < 50 && keys.size() < 7; ++i) {
    std::string key = ReadKeyNoWait();
    if (!key.empty()) keys.push_back(key);
  }
  // Extended keys are two bytes starting with zero. The explicit length is needed because a plain
  // C string would end at that zero. The last pair is what closing the window gives.
  const std::vector<std::string> expected = {"a",    std::string("\0\x48", 2), "\r",
                                             "\x03", std::string("\0\x44", 2), std::string("\0\x50", 2),
                                             std::string("\0\x6B", 2)};
  EXPECT_EQ(keys, expected);
  SetScreenMode(0);
}

// A resized window shows the whole frame scaled, its aspect kept: bars of
// black beside or above and below it.
TEST_F(WindowTest, ScalesTheFrameWithItsAspectKept) {
  SetWorldCoordinates(-100, 100, 100, -100);
  DrawLine({-100, 100}, {100, 100}, 3);
  DrawLine({100, -100}, 3);
  DrawLine({-100, -100}, 3);
  DrawLine({-100, 100}, 3);
  ReadKeyNoWait();
  SDL_Window* window = SDL_GetKeyboardFocus();
  // Without keyboard focus the window is looked up by number; SDL counts its windows from 1.
  if (!window) window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);

  struct Case {
    int width, height;
    int left, top, right, bottom;  // where the frame's outermost pixels land
  };
  // 400 x 400 scales by 400 / 640 = 0.625 to a height of 300, leaving bars of 50 rows. 640 x 300
  // scales by 300 / 480 = 0.625 to a width of 400, leaving bars of 120 columns.
  for (const Case& c : {Case{400, 400, 0, 50, 399, 349}, Case{640, 300, 120, 0, 519, 299}}) {
    SDL_SetWindowSize(window, c.width, c.height);
    SDL_Surface* surface = nullptr;
    for (int i = 0; i < 100; ++i) {
      ReadKeyNoWait();
      // Fetched anew on each round, because a resize invalidates the surface obtained earlier.
      surface = SDL_GetWindowSurface(window);
      if (surface && surface->w == c.width && surface->h == c.height) break;
    }
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, c.width);
    for (int i = 0; i < 20; ++i) ReadKeyNoWait();
    auto rgb = [surface](int x, int y) {
      Uint8 r, g, b;
      SDL_LockSurface(surface);
      // The pitch is the row length in bytes and may include padding, so it cannot be replaced by
      // width times pixel size.
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      SDL_UnlockSurface(surface);
      SDL_GetRGB(pixel, surface->format, &r, &g, &b);
      return Rgb{r, g, b};
    };
    const Rgb cyan = PaletteColour(3), black = PaletteColour(0);
    int mid_x = c.width / 2, mid_y = c.height / 2;
    EXPECT_EQ(rgb(mid_x, c.top), cyan) << c.width << "x" << c.height;
    EXPECT_EQ(rgb(mid_x, c.bottom), cyan) << c.width << "x" << c.height;
    EXPECT_EQ(rgb(c.left, mid_y), cyan) << c.width << "x" << c.height;
    EXPECT_EQ(rgb(c.right, mid_y), cyan) << c.width << "x" << c.height;
    // Only the side with bars is tested; with top 0 the pixel above would lie outside the surface.
    if (c.top > 0) {
      EXPECT_EQ(rgb(mid_x, c.top - 1), black);
    }
    if (c.left > 0) {
      EXPECT_EQ(rgb(c.left - 1, mid_y), black);
    }
    EXPECT_EQ(rgb(mid_x, mid_y), black);
  }
  SetScreenMode(0);
}

}  // namespace
}  // namespace du
