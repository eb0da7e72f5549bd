#include <SDL.h>
#include <errno.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "deskutils/input.h"
#include "graphics/displays.h"
#include "graphics/lost_display.h"
#include "quiet_libraries.h"

namespace du {

namespace {

// Without a display SDL quietly settles on a driver that shows nothing, so
// only these count as a window a person can see.
bool RealVideoDriver(const char* name) {
  if (!name) return false;
  return std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0 ||
         std::strcmp(name, "kmsdrm") == 0;
}

// Keys without a character and their PC scan codes.
struct ScanKeyOf {
  SDL_Keycode sym;
  uint8_t scan;
};
constexpr ScanKeyOf kScanKeys[] = {
    {SDLK_UP, scan::kUp},         {SDLK_DOWN, scan::kDown},         {SDLK_LEFT, scan::kLeft},
    {SDLK_RIGHT, scan::kRight},   {SDLK_PAGEUP, scan::kPgUp},       {SDLK_PAGEDOWN, scan::kPgDn},
    {SDLK_INSERT, scan::kInsert}, {SDLK_DELETE, scan::kDelete},
};
constexpr ScanKeyOf kKeypadScanKeys[] = {
    {SDLK_KP_8, scan::kUp},     {SDLK_KP_2, scan::kDown},   {SDLK_KP_4, scan::kLeft},
    {SDLK_KP_6, scan::kRight},  {SDLK_KP_9, scan::kPgUp},   {SDLK_KP_3, scan::kPgDn},
    {SDLK_KP_7, scan::kHome},   {SDLK_KP_1, scan::kEnd},    {SDLK_KP_0, scan::kInsert},
    {SDLK_KP_PERIOD, scan::kDelete},
};

// Keys that give no text: PC scan codes, or a control character.
std::optional<KeyEvent> KeyFromKeyDown(const SDL_Keysym& key) {
  uint8_t shift = 0;
  if (key.mod & KMOD_SHIFT) shift |= kShiftKey;
  if (key.mod & KMOD_CTRL) shift |= kCtrlKey;
  if (key.mod & KMOD_LALT) shift |= kAltKey;  // AltGr types characters
  bool ctrl = (shift & kCtrlKey) != 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return CharKey(13, shift);
    case SDLK_ESCAPE:
      return CharKey(27, shift);
    case SDLK_BACKSPACE:
      return CharKey(8, shift);
    case SDLK_TAB:
      return (shift & kShiftKey) ? ScanKey(scan::kShiftTab, shift) : CharKey(9, shift);
    case SDLK_HOME:
      return ScanKey(ctrl ? scan::kCtrlHome : scan::kHome, shift);
    case SDLK_END:
      return ScanKey(ctrl ? scan::kCtrlEnd : scan::kEnd, shift);
    default:
      break;
  }
  for (const ScanKeyOf& k : kScanKeys)
    if (key.sym == k.sym) return ScanKey(k.scan, shift);
  // Without Num Lock the keypad moves, as its arrows say.
  if (!(key.mod & KMOD_NUM))
    for (const ScanKeyOf& k : kKeypadScanKeys)
      if (key.sym == k.sym) return ScanKey(k.scan, shift);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
    return ScanKey(static_cast<uint8_t>(scan::kF1 + (key.sym - SDLK_F1)), shift);
  bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
  bool digit = key.sym >= SDLK_0 && key.sym <= SDLK_9;
  if ((shift & kAltKey) && (letter || digit)) return AltKey(static_cast<char>(key.sym));
  if (ctrl && letter) return CharKey(static_cast<uint8_t>(key.sym - SDLK_a + 1), shift);
  return std::nullopt;
}

// Shows the frame scaled to the window with its aspect kept, and turns the
// window's keys, and its closing, into key events.
class WindowDisplay : public Backend {
 public:
  WindowDisplay(const Frame& frame, Backend& inner) : frame_(frame), inner_(inner) {}
  ~WindowDisplay() override {
    QuietLibraries quiet;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The frame is drawn in software; shown through X's own images it needs
    // no OpenGL, whose drivers start threads and talk on stderr.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    QuietLibraries quiet;
    window_ = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kFrameWidth, kFrameHeight, SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) EndProgramOnLostDisplay();
    // The software renderer shows the colours exactly as the frame has them.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_RenderSetLogicalSize(renderer_, kFrameWidth, kFrameHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kFrameWidth, kFrameHeight);
    if (!texture_) return false;
    SDL_StartTextInput();
    return true;
  }

  void present(Screen& screen) override {
    inner_.present(screen);
    if (frame_.generation() == shown_ && !exposed_) return;
    std::vector<uint32_t> argb(frame_.pixels().size());
    std::transform(frame_.pixels().begin(), frame_.pixels().end(), argb.begin(), [](uint8_t index) {
      Rgb c = PaletteColour(index);
      return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    });
    SDL_UpdateTexture(texture_, nullptr, argb.data(), kFrameWidth * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    shown_ = frame_.generation();
    exposed_ = false;
  }

  // Waits on the window in short slices, looking at the console's own input
  // between them, so keys typed in either place arrive.
  void wait_input(EventQueue& queue, int timeout_ms) override {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
      inner_.wait_input(queue, 0);
      take_events(queue);
      if (!queue.empty()) return;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(left, 50)))) handle(event, queue);
      if (exposed_) return;  // the caller presents next
    }
  }

  void shutdown() override { inner_.shutdown(); }
  void beep() override { inner_.beep(); }
  bool interactive() const override { return true; }
  bool colour() const override { return inner_.colour(); }

 private:
  void take_events(EventQueue& queue) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, queue);
  }

  void handle(const SDL_Event& event, EventQueue& queue) {
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window is the key that closes a window.
        queue.push(ScanKey(scan::kAltF4, kAltKey));
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          exposed_ = true;
        break;
      case SDL_KEYDOWN:
        if (auto key = KeyFromKeyDown(event.key.keysym)) queue.push(*key);
        break;
      case SDL_TEXTINPUT: {
        // Control and Alt combinations came as key presses already.
        if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) break;
        for (const char* p = event.text.text; *p; ++p) {
          auto ch = static_cast<unsigned char>(*p);
          if (ch >= 32 && ch < 127) queue.push(CharKey(ch));
        }
        break;
      }
      default:
        break;
    }
  }

  const Frame& frame_;
  Backend& inner_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint64_t shown_ = ~uint64_t{0};
  bool exposed_ = false;
};

}  // namespace

bool WindowAvailable() {
  static const bool available = [] {
    // The break key's SIGINT handling stays the platform's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Probing Wayland with no XDG_RUNTIME_DIR, for one, complains.
    QuietLibraries quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (RealVideoDriver(SDL_GetCurrentVideoDriver())) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }();
  return available;
}

std::unique_ptr<Backend> MakeWindowDisplay(const Frame& frame, Backend& inner) {
  if (!WindowAvailable()) return nullptr;
  auto display = std::make_unique<WindowDisplay>(frame, inner);
  if (!display->open()) return nullptr;
  return display;
}

}  // namespace du
