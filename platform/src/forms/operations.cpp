// The forms operations the programs call.
#include <algorithm>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "deskutils/program.h"
#include "runtime.h"

namespace du {

using forms::Runtime;

// An empty name selects the control by index, otherwise the name decides; element is passed on in
// both cases. A control that isn't found raises an error, so callers need not test the result.
Control& ControlRef::resolve() const {
  LoadedForm& loaded = form->touch();
  Control* control = name.empty() ? loaded.control(index, element) : loaded.control_named(name, element);
  if (!control) RaiseError(err::kIllegalFunctionCall);
  return *control;
}

void RunStartupForm(Form& form) {
  LoadedForm& loaded = form.touch();
  // A startup form designed as invisible isn't shown here, but the event loop still runs after it.
  if (form.design().controls.front().visible) ShowForm(form);
  (void)loaded;
  FinishProgram();
}

void FinishProgram() {
  Runtime& runtime = Runtime::Get();
  try {
    // The loop ends when no form is loaded; hiding the last form isn't enough to end the program.
    runtime.run_loop([&runtime] { return runtime.loaded.empty(); });
  } catch (const InputExhausted&) {
    // A headless run ends when its queued input is used up.
  }
  EndProgram();
}

void ShowForm(Form& form, int modal) {
  Runtime& runtime = Runtime::Get();
  LoadedForm& loaded = form.touch();
  // Checked before anything changes: a form already on screen can't be turned modal, while a plain
  // show of it goes through.
  if (modal != 0 && loaded.shown) RaiseError(err::kFormAlreadyModal);
  runtime.show(loaded);
  if (modal == 0) return;
  // From here the mouse is the modal form's: a corner drag or a press held
  // on another form ends without its release, which would otherwise resize
  // or click that form behind the modal one.
  if (runtime.resizing && runtime.resizing != &loaded) runtime.resizing = nullptr;
  if (runtime.mouse_capture && &runtime.mouse_capture->form() != &loaded) runtime.mouse_capture = nullptr;
  runtime.modal.push_back(&form);
  // Takes the form off the modal list even when an exception ends the loop. It erases by value, so
  // it removes this form wherever it stands in the list.
  struct Pop {
    ~Pop() { std::erase(Runtime::Get().modal, form); }
    Form* form;
  } pop{&form};
  // Ends on hiding as well as unloading. loaded() is tested first because instance() is of use
  // only for a loaded form.
  runtime.run_loop([&form] { return !form.loaded() || !form.instance()->shown; });
}

void HideForm(Form& form) { Runtime::Get().hide(form.touch()); }

void UnloadForm(Form& form) {
  if (!form.loaded()) return;
  Runtime& runtime = Runtime::Get();
  // An Unload handler that unloads its own form again ends up here and gets an error instead of
  // endless recursion.
  if (std::find(runtime.unloading.begin(), runtime.unloading.end(), &form) != runtime.unloading.end())
    RaiseError(err::kUnableToUnload);
  EventArgs args;
  runtime.unloading.push_back(&form);
  {
    // The mark must go before the form is discarded, and also if the handler throws; otherwise
    // later unloads of this form would be refused.
    struct Pop {
      ~Pop() { std::erase(Runtime::Get().unloading, form); }
      Form* form;
    } pop{&form};
    forms::Fire(form, 0, Event::Unload, args);
  }
  // The handler can keep the form loaded by setting cancel.
  if (args.cancel != 0) return;
  form.discard();
}

int GetIntegerProperty(const ControlRef& target, const std::string& property) {
  // An empty result means the control doesn't know the property; the setters signal the same with
  // false.
  auto value = target.resolve().integer_property(property);
  if (!value) RaiseError(err::kPropertyNotFound);
  return *value;
}

void SetIntegerProperty(const ControlRef& target, const std::string& property, int value) {
  if (!target.resolve().set_integer_property(property, value)) RaiseError(err::kPropertyNotFound);
}

std::string GetTextProperty(const ControlRef& target, const std::string& property) {
  auto value = target.resolve().text_property(property);
  if (!value) RaiseError(err::kPropertyNotFound);
  return *value;
}

void SetTextProperty(const ControlRef& target, const std::string& property, const std::string& value) {
  if (!target.resolve().set_text_property(property, value)) RaiseError(err::kPropertyNotFound);
}

std::string GetListItem(const ControlRef& list, int n) { return list.resolve().list_item(n); }

void AddListItem(const ControlRef& list, const std::string& text) { list.resolve().add_list_item(text); }

void MoveControl(const ControlRef& target, int left, int top, int width, int height) {
  Control& control = target.resolve();
  // Only the size is checked; negative positions are allowed. Note that Rect takes top, left,
  // height, width, unlike the parameters here.
  if (width < 0 || height < 0) RaiseError(err::kInvalidPropertyValue);
  Rect old = control.bounds();
  Rect moved{top, left, height, width};
  // An unchanged rectangle returns early, so moved() runs only for a real change.
  if (old.top == moved.top && old.left == moved.left && old.height == moved.height &&
      old.width == moved.width)
    return;
  control.set_bounds(moved);
  control.moved();
}

void RefreshControl(const ControlRef& target) {
  // Called only for its error when the control doesn't exist; the redraw isn't limited to that
  // control.
  target.resolve();
  Runtime& runtime = Runtime::Get();
  runtime.dirty = true;
  runtime.redraw_if_dirty();
}

void GiveFocus(const ControlRef& target) {
  Control& control = target.resolve();
  if (!control.visible || !control.enabled || !control.focusable()) RaiseError(err::kIllegalFunctionCall);
  control.form().set_focus(&control);
}

void SelectPrintTarget(const ControlRef& target) {
  // Ask for the target before installing it: a picture box compares the console's current target
  // with its own to decide whether the cursor holds its print position. Installed first, it would
  // take over the previous target's cursor.
  TextTarget* print = target.resolve().print_target();
  if (!print) RaiseError(err::kIllegalFunctionCall);
  TheConsole().text_target = print;
}

void ProcessPendingEvents() { Runtime::Get().process_pending(); }

void SetScreenColour(int entry, int value) {
  if (entry < 0 || entry >= colour::kEntries) RaiseError(err::kIllegalFunctionCall);
  // Three entries aren't colours from 0 to 15: the desktop fill takes 0 to 255, and the other two
  // accept any number.
  bool is_colour = entry != colour::kDesktopFill && entry != colour::kShadowsShown &&
                   entry != colour::kBrightBackgrounds;
  if (is_colour && (value < 0 || value > 15)) RaiseError(err::kIllegalFunctionCall);
  if (entry == colour::kDesktopFill && (value < 0 || value > 255)) RaiseError(err::kIllegalFunctionCall);
  Runtime& runtime = Runtime::Get();
  runtime.colours[entry] = value;
  runtime.dirty = true;
  // With no form shown, the change is stored and drawn at a later redraw.
  if (!runtime.shown.empty()) runtime.redraw_if_dirty();
}

int GetScreenColour(int entry) {
  if (entry < 0 || entry >= colour::kEntries) RaiseError(err::kIllegalFunctionCall);
  return Runtime::Get().colours[entry];
}

int GetScreenSize(int what) {
  if (what == 28) return TheConsole().screen().rows();
  if (what == 37) return TheConsole().screen().columns();
  RaiseError(err::kIllegalFunctionCall);
}

void ResetFormsRuntime() { Runtime::Get().reset(); }

}  // namespace du
