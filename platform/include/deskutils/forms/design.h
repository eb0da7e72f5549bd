// Form designs as data: each form is a table of control designs in
// control-index order, plus its event bindings.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace du {

// Control kinds. A kind is a name so that other files can add kinds by
// registering a factory (RegisterControlKind) without touching this list.
namespace kind {
inline constexpr const char* kForm = "form";
inline constexpr const char* kMenuTitle = "menutitle";  // a menu bar title
inline constexpr const char* kMenuItem = "menuitem";    // an item of the drop-down above it
inline constexpr const char* kPushButton = "pushbutton";
inline constexpr const char* kLabel = "label";
inline constexpr const char* kTextBox = "textbox";
inline constexpr const char* kListBox = "listbox";
inline constexpr const char* kHScrollBar = "hscrollbar";
inline constexpr const char* kVScrollBar = "vscrollbar";
inline constexpr const char* kPictureBox = "picturebox";
inline constexpr const char* kDriveList = "drivelist";
inline constexpr const char* kDirList = "dirlist";
inline constexpr const char* kFileList = "filelist";
}  // namespace kind

enum class Event {
  Change,
  Click,
  DoubleClick,
  GotFocus,
  KeyPress,
  KeyUp,
  Load,
  MouseUp,
  Resize,
  Unload,
};

// The arguments a handler receives by reference. Which fields mean
// something depends on the event:
//   every event of an array element: element (else -1);
//   Unload: cancel (non-zero keeps the form);
//   KeyPress: key_code is the character code (a handler may change it;
//             0 swallows the key);
//   KeyUp: key_code is the key code (9 Tab, 13 Enter, 27 Esc, 33 PgUp,
//          34 PgDn, 35 End, 36 Home, 37 Left, 38 Up, 39 Right, 40 Down,
//          112.. F1.., letters and digits their upper-case codes,
//          punctuation the code of its key on a US keyboard),
//          shift the shift state (1 Shift, 2 Ctrl, 4 Alt);
//   MouseUp: button (1 left, 2 right, 4 middle), shift, and x, y in
//            character cells of the control's interior.
struct EventArgs {
  int element = -1;
  int cancel = 0;
  int key_code = 0;
  int shift = 0;
  int button = 0;
  double x = 0;
  double y = 0;
};

using Handler = std::function<void(EventArgs&)>;

// A handler bound to one control index and one event of a form. Control
// index 0 is the form itself. The first binding of a pair wins.
struct EventBinding {
  int control = 0;
  Event event = Event::Click;
  Handler handler = {};
};

// A design value of a kind of its own (Pattern, Sorted, Maximizable,
// AutoRedraw, Value, Minimum, Maximum, PageStep, LineStep, OnFrame,
// ShowHidden, Separator, MultipleLines ...): a number or a text.
struct DesignValue {
  std::string name = {};
  int number = 0;
  std::string text = {};
  bool is_text = false;
};

inline DesignValue Extra(std::string name, int number) {
  return DesignValue{std::move(name), number, {}, false};
}
inline DesignValue Extra(std::string name, std::string text) {
  return DesignValue{std::move(name), 0, std::move(text), true};
}
inline DesignValue Extra(std::string name, const char* text) {
  return Extra(std::move(name), std::string(text));
}

// The design values of one control (or of the form, the first entry).
// Positions: a form's Top and Left count cells from the screen's top-left
// cell; a control's from the top-left cell of its form's interior.
struct ControlDesign {
  // Every member has a default, so a design may name only the values it sets.
  std::string name = {};
  std::string kind = kind::kLabel;
  int element = -1;  // element number in a control array; -1: no array
  int top = 0;
  int left = 0;
  int height = 1;
  int width = 1;
  std::string caption = {};  // Caption, or Text for a text box
  int border = 0;       // form: 0 none, 1 single, 2 sizable, 3 double; control: 0 or 1
  int tab_position = 0;
  bool in_tab_order = false;
  bool visible = true;
  bool enabled = true;
  int background = 7;
  int foreground = 0;
  bool default_button = false;
  bool cancel_button = false;
  std::vector<DesignValue> extras = {};

  // The extra design value of that name (case ignored), or null.
  const DesignValue* extra(const std::string& name) const;
  int extra_number(const std::string& name, int fallback = 0) const;
  std::string extra_text(const std::string& name, const std::string& fallback = {}) const;
};

// A design row that names a control, its kind and its place; every other
// value keeps its default.
inline ControlDesign PlaceControl(std::string name, std::string kind, int top, int left,
                                  int height, int width) {
  ControlDesign c;
  c.name = std::move(name);
  c.kind = std::move(kind);
  c.top = top;
  c.left = left;
  c.height = height;
  c.width = width;
  return c;
}

// A form's design: controls[0] is the form (kind "form"), then its controls
// in control-index order. The elements of a control array are consecutive
// entries with the same name and element numbers; they share one control
// index. Form extras: "Maximizable", "AutoRedraw", "DisplayState", "Tag".
struct FormDesign {
  std::vector<ControlDesign> controls = {};
};

}  // namespace du
