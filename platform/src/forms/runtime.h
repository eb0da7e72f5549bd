// The state of the forms runtime (internal to the platform).
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <memory>
#include <vector>

#include "deskutils/forms.h"

namespace du::forms {

// The open drop-down of a form's menu bar.
struct MenuState {
  LoadedForm* form = nullptr;
  int title = -1;  // control index of the open title
  int item = -1;   // control index of the highlighted item, -1: none
};

class Runtime {
 public:
  static Runtime& Get();

  std::array<int, colour::kEntries> colours{};
  // Shown forms from bottom to top; the top one is active.
  std::vector<LoadedForm*> shown;
  // Every loaded form variable, in load order.
  std::vector<Form*> loaded;
  // What a message box shown over a plain text screen draws on instead of
  // the desktop.
  std::optional<std::vector<Cell>> backdrop;
  // Forms freed while a handler ran; destroyed between events.
  std::vector<std::unique_ptr<LoadedForm>> graveyard;
  // Modal forms, innermost last.
  std::vector<Form*> modal;
  MenuState menu;
  // A drag of a sizable frame by its corner.
  LoadedForm* resizing = nullptr;
  // The control that took the last mouse press; it gets the release.
  Control* mouse_capture = nullptr;
  // Forms whose unload event is running (UnloadForm there raises 365).
  std::vector<Form*> unloading;
  int handler_depth = 0;
  bool dirty = true;
  // When the screen was last shown; a handler that yields often (a
  // directory walk) shows it no faster than the frame rate.
  std::chrono::steady_clock::time_point last_present{};

  void reset();
  LoadedForm* active() const { return shown.empty() ? nullptr : shown.back(); }
  void show(LoadedForm& form);
  void hide(LoadedForm& form);
  // Forgets every pointer into the form before it is freed.
  void forget(LoadedForm& form);

  // Draws every shown form over the desktop when something changed, then
  // shows the screen.
  void redraw_if_dirty();
  void draw_all();

  // One input event to the forms.
  void dispatch(const InputEvent& event);
  // Runs the loop until done() holds; on a headless console with no input
  // left it throws InputExhausted.
  void run_loop(const std::function<bool()>& done);
  // Takes what is pending and dispatches it; no waiting.
  void process_pending();
  // Frees the forms in the graveyard when no handler runs.
  void bury();

 private:
  Runtime();
  void key(const KeyEvent& key);
  void mouse(const MouseEvent& event);
};

// Runs a form's handler for (control, event), counting handler depth.
void Fire(Form& form, int control, Event event, EventArgs& args);

// The key code a key-up event reports for a key press.
int KeyCodeFor(const KeyEvent& key);

// Colour of a screen colour table entry as a cell colour.
uint8_t Colour(int entry);

// A control of a registered kind.
std::unique_ptr<Control> MakeControl(LoadedForm& form, const ControlDesign& design, int index);

// Built-in kinds, registered by the runtime on first use.
void RegisterBuiltinKinds();

}  // namespace du::forms
