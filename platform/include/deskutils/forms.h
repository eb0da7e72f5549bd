// The forms runtime: forms and controls loaded from design tables, the
// event loop, properties by name, the message box and the screen colours.
//
// Declaring a form: a FormDesign (controls[0] the form, then its controls
// in control-index order) and its EventBindings, in one Form variable.
// Handlers reach controls by ControlRef: form + control index, or form +
// name (in capitals, case ignored), each with an element number for arrays.
#pragma once

#include <cstddef>
#include <string>

#include "deskutils/forms/canvas.h"
#include "deskutils/forms/control.h"
#include "deskutils/forms/design.h"
#include "deskutils/forms/form.h"

namespace du {

// A control of a form, named as the handlers name it. Resolving it loads
// the form if it is not loaded.
struct ControlRef {
  ControlRef(Form& f) : form(&f) {}  // NOLINT: a form names its control index 0
  ControlRef(Form& f, int control_index, int element_number = -1)
      : form(&f), index(control_index), element(element_number) {}
  ControlRef(Form& f, std::string control_name, int element_number = -1)
      : form(&f), name(std::move(control_name)), element(element_number) {}
  ControlRef(Form& f, const char* control_name, int element_number = -1)
      : ControlRef(f, std::string(control_name), element_number) {}

  Form* form;
  int index = 0;
  std::string name;  // when set, used instead of index
  int element = -1;

  // The control, loading its form first; a control the form does not have
  // raises 5 "Illegal function call".
  Control& resolve() const;
};

// Entries of the screen colour table.
namespace colour {
constexpr int kAccessKey = 0;
constexpr int kDesktopForeground = 1;
constexpr int kDisabledText = 2;
constexpr int kMenuText = 3;
constexpr int kDesktopFill = 4;  // the desktop's fill character
constexpr int kDesktopBackground = 5;
constexpr int kInactiveTitleBackground = 6;
constexpr int kInactiveTitleForeground = 7;
constexpr int kShadow = 8;
constexpr int kMenuBackground = 9;
constexpr int kScrollBar = 10;
constexpr int kSelectedBackground = 11;
constexpr int kSelectedText = 12;
constexpr int kShadowsShown = 13;  // flag: forms cast a shadow
constexpr int kBrightBackgrounds = 14;  // flag: kept for programs that set it
constexpr int kMenuDisabledText = 15;
constexpr int kActiveTitleBackground = 16;
constexpr int kActiveTitleForeground = 17;
constexpr int kEntries = 18;
}  // namespace colour

// Bytes of item text one list holds, each item counting its length plus
// one; AddListItem beyond it raises 7 "Out of memory".
inline constexpr std::size_t kListTextCapacity = 65536;

// Thrown by the event loop on a headless console whose queue ran dry while
// a modal form or a message box still waits for input; a test catches it
// instead of hanging. RunStartupForm and FinishProgram end the program
// (ProgramExit, code 0) instead.
struct InputExhausted {};

// Loads the form, shows it if its design Visible is set, runs the event
// loop until no form is loaded, then ends the program (exit code 0).
[[noreturn]] void RunStartupForm(Form& form);
// At the end of the main code: the event loop while a form is loaded, then
// the end of the program (exit code 0).
[[noreturn]] void FinishProgram();

// Loads if needed and shows. modal 1: returns once the form is hidden or
// unloaded (400 when it is already shown).
void ShowForm(Form& form, int modal = 0);
void HideForm(Form& form);
// Nothing when not loaded; else the unload event with its cancel flag, and
// unless cancelled the form is hidden and freed. 365 inside the form's own
// unload handler.
void UnloadForm(Form& form);

int GetIntegerProperty(const ControlRef& target, const std::string& property);
void SetIntegerProperty(const ControlRef& target, const std::string& property, int value);
std::string GetTextProperty(const ControlRef& target, const std::string& property);
void SetTextProperty(const ControlRef& target, const std::string& property,
                     const std::string& value);

// Item n (from 0) of a list; AddListItem appends, or inserts in order
// (case ignored) when the list is Sorted.
std::string GetListItem(const ControlRef& list, int n);
void AddListItem(const ControlRef& list, const std::string& text);

void MoveControl(const ControlRef& target, int left, int top, int width, int height);
// Redraws the control now and shows the screen.
void RefreshControl(const ControlRef& target);
void GiveFocus(const ControlRef& target);
// The text operations (PrintLine ...) write into this control (a picture box).
void SelectPrintTarget(const ControlRef& target);

// Runs the handlers of the pending events, then returns.
void ProcessPendingEvents();

// A modal message box; lines split at CR, LF and CR LF. Style 0: one "OK".
void ShowMessageBox(const std::string& text, int style = 0, const std::string& title = "");

void SetScreenColour(int entry, int value);
int GetScreenColour(int entry);
// 28: screen rows; 37: screen columns.
int GetScreenSize(int what);

// For tests: drops every loaded form and sets the colour table back to its
// defaults, so each test starts from a clean runtime.
void ResetFormsRuntime();

}  // namespace du
