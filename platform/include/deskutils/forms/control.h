// The base of every control kind of the forms runtime, and the registry
// through which a file adds a kind of its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "deskutils/console.h"
#include "deskutils/forms/canvas.h"
#include "deskutils/forms/design.h"
#include "deskutils/input.h"

namespace du {

class LoadedForm;

// A control of a loaded form. It is built from its design values, keeps
// the common properties here, and a kind adds its own by overriding the
// virtual members (and calling the base for names it does not know).
class Control {
 public:
  Control(LoadedForm& form, const ControlDesign& design, int index);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  LoadedForm& form() const { return form_; }
  const ControlDesign& design() const { return design_; }
  const std::string& name() const { return design_.name; }
  const std::string& kind() const { return design_.kind; }
  int index() const { return index_; }
  int element() const { return design_.element; }

  // Common properties. Geometry counts cells from the top-left cell of the
  // form's interior (the form itself: from the screen's top-left cell).
  Rect bounds() const { return bounds_; }
  std::string caption;  // Caption, or Text where the kind has no text of its own
  int tab_position = 0;
  bool in_tab_order = false;
  bool visible = true;
  bool enabled = true;
  int background = 7;
  int foreground = 0;
  bool default_button = false;
  bool cancel_button = false;
  int border = 0;
  std::string tag;

  // Where the control lies on the screen now, and the part of it not
  // hidden by its form's frame. Empty when the form is not on screen.
  Rect screen_bounds() const;

  // --- Drawing ---
  // Draws the control into its own rectangle. focused: it has the focus.
  virtual void draw(Canvas& canvas, bool focused) = 0;
  // Controls that lie on the form's frame (the scroll bars with their
  // on-frame flag) are clipped to the whole form instead of its interior.
  virtual bool on_frame() const { return false; }
  // Drawn over the other controls of its form, and the first to take the
  // mouse there, while this holds (an open drop-down).
  virtual bool raised() const { return false; }

  // --- Input --- (row and col count from the control's top-left cell)
  // A key while the control has the focus; true when it used the key.
  virtual bool key(const KeyEvent& key);
  // A mouse event on the control; true when it used it.
  virtual bool mouse(const MouseEvent& event, int row, int col);
  // Takes the focus (with Tab, a click, GiveFocus) while visible and enabled.
  virtual bool focusable() const { return false; }
  // Takes Enter and Esc itself, so neither default nor cancel button sees them.
  virtual bool takes_enter_and_esc() const { return false; }
  // Focus arrives or leaves; the base fires GotFocus on arrival.
  virtual void focus_changed(bool has_focus);
  // A click from Enter, Space, an access key or code; the base fires Click.
  virtual void click();
  // Alt plus the letter the caption marks; the base clicks push buttons
  // and moves the focus past a label to the next control in tab order.
  virtual void access_key();
  virtual char access_letter() const;
  // Geometry changed (MoveControl, a property set, a resize of the form).
  virtual void moved() {}

  // --- Properties by name (exact spelling, case ignored) ---
  // nullopt / false: the kind does not have the property (error 422);
  // an unusable value raises 380 itself. The base covers the common ones:
  // Left Top Width Height Visible Enabled BackgroundColour ForegroundColour
  // TabPosition InTabOrder Border (integers) and Caption Text Tag (texts).
  virtual std::optional<int> integer_property(std::string_view name) const;
  virtual bool set_integer_property(std::string_view name, int value);
  virtual std::optional<std::string> text_property(std::string_view name) const;
  virtual bool set_text_property(std::string_view name, const std::string& value);

  // --- Lists (list box, drive, directory and file lists) ---
  // The base raises 422: the control has no items.
  virtual int list_count() const;
  virtual std::string list_item(int n) const;  // n from 0; out of range: 380
  virtual void add_list_item(const std::string& text);

  // Where the text operations (PrintLine ...) write after SelectPrintTarget;
  // null when the kind takes no printing.
  virtual TextTarget* print_target() { return nullptr; }

  // --- For kinds ---
  // Sets the geometry (no events); kinds call moved() through MoveControl.
  void set_bounds(Rect bounds);
  // Runs the handler bound to this control's index and the event, giving
  // the element number of an array member.
  void fire(Event event);
  void fire(Event event, EventArgs& args);
  // Something on screen changed; the runtime redraws before it next waits.
  void invalidate();
  bool has_focus() const;
  // The access-key and other screen colours (SetScreenColour entries).
  static uint8_t ScreenColour(int entry);

 private:
  LoadedForm& form_;
  const ControlDesign& design_;
  int index_;
  Rect bounds_;
};

// How a kind is made: the form being loaded, the control's design values
// and its control index.
using ControlFactory =
    std::function<std::unique_ptr<Control>(LoadedForm& form, const ControlDesign& design, int index)>;

// Registers a kind; the result lets a static initialiser call it. The
// platform is a static library, so a kind's object file is linked only when
// something refers to it: a kind added in its own file declares its
// registration function in a header under deskutils/forms/ together with
//   inline const bool kMyKindRegistered = RegisterMyKind();
// and the programs that use the kind include that header.
bool RegisterControlKind(const std::string& kind, ControlFactory factory);

// Raises 380 unless low <= value <= high; the property setters' common check.
void CheckPropertyRange(int value, int low, int high);

}  // namespace du
