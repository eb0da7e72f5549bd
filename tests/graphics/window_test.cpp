#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "deskutils/console.h"
#include "deskutils/graphics.h"
#include "deskutils/input.h"
#include "deskutils/textscreen.h"

namespace du {
namespace {

// Keys and the closing of the window reach the program's key reads.
TEST(Window, KeysAndClosingArriveAsKeys) {
  const char* display = std::getenv("DISPLAY_FOR_TESTS");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY_FOR_TESTS given";
  setenv("DISPLAY", display, 1);
  auto console = MakeHeadlessConsole();
  ConsoleScope console_scope(*console);
  GraphicsDevice device(GraphicsKind::Window);
  GraphicsScope scope(device);
  SetScreenMode(12);
  ReadKeyNoWait();

  auto key_down = [](SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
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
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  std::vector<std::string> keys;
  for (int i = 0; i < 50 && keys.size() < 6; ++i) {
    std::string key = ReadKeyNoWait();
    if (!key.empty()) keys.push_back(key);
  }
  const std::vector<std::string> expected = {"a",    std::string("\0\x48", 2), "\r",
                                             "\x03", std::string("\0\x44", 2), std::string("\0\x6B", 2)};
  EXPECT_EQ(keys, expected);
  SetScreenMode(0);
}

}  // namespace
}  // namespace du
