/*
 * Joins a screen, an event queue and a display back end, and keeps one console current for the
 * whole process. TheConsole returns the current one or builds it from the settings on first use.
 * From there pump lets the display fill the queue, next_event takes from it, and present shows the
 * screen. A graphics_display, when set, stands in for the back end in both pump and present, while
 * shutdown still goes to the back end.
 */
#include "deskutils/console.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "backends.h"
#include "deskutils/program.h"

namespace du {

namespace {
// Does not own what it points to; only a console built by TheConsole is owned here, through
// g_program_console.
Console* g_current = nullptr;
std::unique_ptr<Console> g_program_console;

// Any value other than 43 or 50 gives 25 rows.
int RowsSetting() {
  std::string rows = Setting("DESKUTILS_ROWS", "25");
  if (rows == "43") return 43;
  if (rows == "50") return 50;
  return 25;
}
}  // namespace

void HeadlessBackend::wait_input(EventQueue& queue, int timeout_ms) {
  if (waits_ && timeout_ms > 0 && queue.empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
}

Console::Console(std::unique_ptr<Backend> backend, int rows)
    : screen_(rows), backend_(std::move(backend)) {}

Console::~Console() {
  if (backend_) backend_->shutdown();
}

void Console::present() { (graphics_display ? *graphics_display : *backend_).present(screen_); }

void Console::pump(int timeout_ms) {
  (graphics_display ? *graphics_display : *backend_).wait_input(events_, timeout_ms);
}

std::optional<InputEvent> Console::next_event() {
  auto event = events_.pop();
  if (!event) return event;
  if (const auto* key = std::get_if<KeyEvent>(&*event)) {
    // The break key ends the program where break does; elsewhere it is a
    // key like any other.
    if (break_enabled && key->ch == 3) {
      // Input queued behind the break key is dropped, so it is not read after the exception is
      // caught.
      events_.clear();
      throw BreakRequest{};
    }
    if (key_filter) key_filter(*key);
  }
  return event;
}

Console* Console::current() { return g_current; }
void Console::set_current(Console* console) { g_current = console; }

Console& TheConsole() {
  if (g_current) return *g_current;
  int rows = RowsSetting();
  std::unique_ptr<Backend> backend;
  if (Setting("DESKUTILS_DISPLAY", "terminal") == "headless") {
    backend = std::make_unique<HeadlessBackend>(/*waits=*/true);
  } else {
    std::string reason;
    backend = MakeTerminalBackend(rows, reason);
    // Neither run unseen nor report success without running.
    if (!backend) {
      std::fprintf(stderr, "%s: no terminal to run on (%s)\n", ProgramName().c_str(), reason.c_str());
      // _Exit runs no destructors or exit handlers, so the streams are flushed by hand first.
      std::fflush(nullptr);
      std::_Exit(1);
    }
  }
  g_program_console = std::make_unique<Console>(std::move(backend), rows);
  g_current = g_program_console.get();
  return *g_current;
}

std::unique_ptr<Console> MakeHeadlessConsole(int rows) {
  return std::make_unique<Console>(std::make_unique<HeadlessBackend>(), rows);
}

}  // namespace du
