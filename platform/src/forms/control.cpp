/*
 * Behaviour shared by the controls of a form: place on screen, properties by name, focus and
 * events. Setters that change the look end in invalidate(), which draws nothing and only marks the
 * runtime dirty. Events pass through fire(), which adds the array element and hands them to
 * forms::Fire with the control's index. Derived kinds handle their own keys and property names
 * first and fall back to these versions. MakeControl() builds controls through a registry that
 * maps a kind's name to its factory.
 */
#include "deskutils/forms/control.h"

#include <map>

#include "deskutils/errors.h"
#include "deskutils/forms/form.h"
#include "names.h"
#include "runtime.h"

namespace du {

using forms::SameName;

namespace {
// True is -1, all bits set, so that a bitwise NOT turns it into 0 and back.
int Flag(bool value) { return value ? -1 : 0; }
}  // namespace

Control::Control(LoadedForm& form, const ControlDesign& design, int index)
    : caption(design.caption),
      tab_position(design.tab_position),
      in_tab_order(design.in_tab_order),
      visible(design.visible),
      enabled(design.enabled),
      background(design.background),
      foreground(design.foreground),
      default_button(design.default_button),
      cancel_button(design.cancel_button),
      border(design.border),
      tag(design.extra_text("Tag")),
      form_(form),
      design_(design),
      index_(index),
      bounds_{design.top, design.left, design.height, design.width} {}

Rect Control::screen_bounds() const {
  // The form itself (index 0) already has its bounds in screen cells. Other controls are placed
  // relative to the interior: with the interior at row 3, column 5, a control at top 2, left 1
  // lands on row 5, column 6.
  if (index_ == 0) return bounds_;
  Rect interior = form_.interior();
  return Rect{interior.top + bounds_.top, interior.left + bounds_.left, bounds_.height,
              bounds_.width};
}

bool Control::key(const KeyEvent&) { return false; }

bool Control::mouse(const MouseEvent& event, int row, int col) {
  // Only a release is used here; for other kinds false reports the event as not handled.
  if (event.kind != MouseEvent::Kind::Release) return false;
  EventArgs args;
  args.button = event.button;
  // Keeps the three modifier keys and drops other bits. Note that x is the column and y the row.
  args.shift = event.shift & (kShiftKey | kCtrlKey | kAltKey);
  args.x = col;
  args.y = row;
  fire(Event::MouseUp, args);
  return true;
}

void Control::focus_changed(bool has_focus) {
  invalidate();
  // Losing the focus only asks for a redraw; no event is raised for it here.
  if (has_focus) fire(Event::GotFocus);
}

void Control::click() { fire(Event::Click); }

char Control::access_letter() const { return AccessLetter(caption); }

void Control::access_key() {
  if (focusable()) {
    form_.set_focus(this);
    return;
  }
  // A label hands its access key to the control after it in tab order.
  for (Control* next : form_.tab_order()) {
    // The list is sorted by tab position and holds only controls that can take the focus now, so
    // the first greater position is the nearest one. If there is none, the focus stays where it
    // is.
    if (next->tab_position > tab_position) {
      form_.set_focus(next);
      return;
    }
  }
}

// An empty result means the name is unknown, which is different from a property whose value is 0.
std::optional<int> Control::integer_property(std::string_view name) const {
  if (SameName(name, "Left")) return bounds_.left;
  if (SameName(name, "Top")) return bounds_.top;
  if (SameName(name, "Width")) return bounds_.width;
  if (SameName(name, "Height")) return bounds_.height;
  if (SameName(name, "Visible")) return Flag(visible);
  if (SameName(name, "Enabled")) return Flag(enabled);
  if (SameName(name, "BackgroundColour")) return background;
  if (SameName(name, "ForegroundColour")) return foreground;
  if (SameName(name, "TabPosition")) return tab_position;
  if (SameName(name, "InTabOrder")) return Flag(in_tab_order);
  if (SameName(name, "Border")) return border;
  if (SameName(name, "DefaultButton")) return Flag(default_button);
  if (SameName(name, "CancelButton")) return Flag(cancel_button);
  return std::nullopt;
}

// Returns false for an unknown name and raises an error for a value out of range. The four place
// properties change a copy of the bounds and meet at the end; the others return from their own
// branch.
bool Control::set_integer_property(std::string_view name, int value) {
  Rect b = bounds_;
  if (SameName(name, "Left")) {
    b.left = value;
  } else if (SameName(name, "Top")) {
    b.top = value;
  } else if (SameName(name, "Width")) {
    CheckPropertyRange(value, 0, 32767);
    b.width = value;
  } else if (SameName(name, "Height")) {
    CheckPropertyRange(value, 0, 32767);
    b.height = value;
  } else if (SameName(name, "Visible") || SameName(name, "Enabled")) {
    bool& flag = SameName(name, "Visible") ? visible : enabled;
    flag = value != 0;
    // A hidden or disabled control must not keep the focus, or keys would still belong to it.
    if (!flag && has_focus()) form_.set_focus(nullptr);
    invalidate();
    return true;
  } else if (SameName(name, "BackgroundColour") || SameName(name, "ForegroundColour")) {
    CheckPropertyRange(value, 0, 15);
    (SameName(name, "BackgroundColour") ? background : foreground) = value;
    invalidate();
    return true;
  } else if (SameName(name, "TabPosition")) {
    CheckPropertyRange(value, 0, 32767);
    tab_position = value;
    return true;
  } else if (SameName(name, "InTabOrder")) {
    in_tab_order = value != 0;
    return true;
  } else {
    return false;
  }
  // Writing the value already held has no effect. Otherwise the new bounds are stored before
  // moved() runs, because overrides of moved() read them.
  if (!(b.left == bounds_.left && b.top == bounds_.top && b.width == bounds_.width &&
        b.height == bounds_.height)) {
    set_bounds(b);
    moved();
  }
  return true;
}

std::optional<std::string> Control::text_property(std::string_view name) const {
  if (SameName(name, "Caption")) return caption;
  if (SameName(name, "Tag")) return tag;
  return std::nullopt;
}

bool Control::set_text_property(std::string_view name, const std::string& value) {
  if (SameName(name, "Caption")) {
    caption = value;
  } else if (SameName(name, "Tag")) {
    tag = value;
  } else {
    return false;
  }
  invalidate();
  return true;
}

// The list methods raise an error by default; a kind that has a list overrides them.
int Control::list_count() const { RaiseError(err::kPropertyNotFound); }
std::string Control::list_item(int) const { RaiseError(err::kPropertyNotFound); }
void Control::add_list_item(const std::string&) { RaiseError(err::kPropertyNotFound); }

void Control::set_bounds(Rect bounds) {
  bounds_ = bounds;
  invalidate();
}

void Control::fire(Event event) {
  EventArgs args;
  fire(event, args);
}

void Control::fire(Event event, EventArgs& args) {
  // Set here so that handlers of a control array can tell which element raised the event,
  // whichever overload was called.
  args.element = element();
  forms::Fire(form_.variable(), index_, event, args);
}

void Control::invalidate() { forms::Runtime::Get().dirty = true; }

bool Control::has_focus() const { return form_.focus() == this; }

uint8_t Control::ScreenColour(int entry) { return forms::Colour(entry); }

namespace {
// A static inside a function is built on first use, so a kind can register during static
// initialization without depending on the order of source files.
std::map<std::string, ControlFactory>& Registry() {
  static std::map<std::string, ControlFactory> registry;
  return registry;
}
}  // namespace

// Registering a name again replaces its factory. The constant result lets the call initialize a
// variable at namespace scope.
bool RegisterControlKind(const std::string& kind, ControlFactory factory) {
  Registry()[kind] = std::move(factory);
  return true;
}

namespace forms {
std::unique_ptr<Control> MakeControl(LoadedForm& form, const ControlDesign& design, int index) {
  // Must come before the lookup, or the first form loaded would find no built-in kinds.
  RegisterBuiltinKinds();
  auto found = Registry().find(design.kind);
  if (found == Registry().end())
    throw std::logic_error("control kind not registered: " + design.kind +
                           " (include the header that registers it)");
  return found->second(form, design, index);
}
}  // namespace forms

// Both ends are allowed: 0 to 15 accepts sixteen colours.
void CheckPropertyRange(int value, int low, int high) {
  if (value < low || value > high) RaiseError(err::kInvalidPropertyValue);
}

}  // namespace du
