/*
 * Draws a form's frame, title and maximize button and manages its size. Maximizing, dragging the
 * corner and setting a place property all store new bounds and then call moved(), which compares
 * them with the last known size and passes on only real changes. The display state and the shown
 * flag live in the LoadedForm, so the matching properties are read from there.
 */
#include "form_control.h"

#include <algorithm>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/forms/form.h"
#include "names.h"
#include "runtime.h"

namespace du::forms {

namespace {
// The smallest frame a drag leaves: room for the title and one row inside.
constexpr int kMinHeight = 4;
constexpr int kMinWidth = 12;
constexpr uint8_t kArrowUp = 24;
constexpr uint8_t kArrowUpDown = 18;
}  // namespace

// The last known size starts as the design's, so that a first moved() without a size change raises
// no Resize.
FormControl::FormControl(LoadedForm& form, const ControlDesign& design, int index)
    : Control(form, design, index),
      maximizable_(design.extra_number("Maximizable") != 0),
      restore_(bounds()),
      last_height_(design.height),
      last_width_(design.width) {}

void FormControl::draw(Canvas& canvas, bool active) {
  uint8_t fg = static_cast<uint8_t>(foreground);
  uint8_t bg = static_cast<uint8_t>(background);
  canvas.fill(' ', fg, bg);
  // Without a border there is no title and no maximize button either.
  if (border == 0) return;
  canvas.frame(border == 3 ? FrameStyle::Double : FrameStyle::Single, fg, bg);
  int w = canvas.width();
  if (!caption.empty()) {
    std::string title = " " + caption + " ";
    // Leaves out the two corners and, if there is one, space for the button. At width 20 with a
    // button, room is 14; "Report" with its two blanks takes 8 and starts at column 6.
    int room = w - 2 - (maximizable_ ? 4 : 0);
    if (static_cast<int>(title.size()) > room) title.resize(std::max(0, room));
    int col = (w - static_cast<int>(title.size())) / 2;
    uint8_t tfg = Colour(active ? colour::kActiveTitleForeground : colour::kInactiveTitleForeground);
    uint8_t tbg = Colour(active ? colour::kActiveTitleBackground : colour::kInactiveTitleBackground);
    canvas.text(0, col, title, tfg, tbg);
  }
  if (maximizable_ && w >= 6) {
    canvas.put(0, w - 4, '[', fg, bg);
    canvas.put(0, w - 3, form().display_state == 2 ? kArrowUpDown : kArrowUp, fg, bg);
    canvas.put(0, w - 2, ']', fg, bg);
  }
}

bool FormControl::maximize_button_at(int row, int col) const {
  Rect b = bounds();
  // The same three cells that draw() uses, but on the screen: with the right edge at 80 they are
  // columns 76 to 78.
  return maximizable_ && border != 0 && row == b.top && col >= b.right() - 4 && col <= b.right() - 2;
}

bool FormControl::corner_at(int row, int col) const {
  Rect b = bounds();
  return sizable() && row == b.bottom() - 1 && col == b.right() - 1;
}

void FormControl::set_display_state(int state) {
  // Without this return, maximizing twice would save the full-screen bounds as the place to go
  // back to.
  if (state == form().display_state) return;
  if (state == 2) {
    restore_ = bounds();
    Screen& screen = TheConsole().screen();
    set_bounds(Rect{0, 0, screen.rows(), screen.columns()});
  } else {
    set_bounds(restore_);
  }
  // Set before moved(), so that a Resize handler reads the new DisplayState.
  form().display_state = state;
  moved();
}

void FormControl::drag_corner_to(int row, int col) {
  Rect b = bounds();
  Screen& screen = TheConsole().screen();
  // The corner cell belongs to the form, hence the 1 added. With top 5, a drag to row 6 asks for
  // height 2 and gets the minimum of 4; the upper limit keeps the corner on the screen.
  int height = std::clamp(row - b.top + 1, kMinHeight, screen.rows() - b.top);
  int width = std::clamp(col - b.left + 1, kMinWidth, screen.columns() - b.left);
  if (height == b.height && width == b.width) return;
  // A form sized by hand no longer counts as maximized.
  form().display_state = 0;
  set_bounds(Rect{b.top, b.left, height, width});
  moved();
}

void FormControl::moved() {
  Rect b = bounds();
  // A move without a size change ends here: the other controls are placed relative to the form and
  // follow by themselves.
  if (b.height == last_height_ && b.width == last_width_) return;
  // Recorded before the event, so that a Resize handler that sets the same size again does not
  // start another round.
  last_height_ = b.height;
  last_width_ = b.width;
  for (const auto& control : form().controls())
    if (control.get() != this) control->moved();
  fire(Event::Resize);
}

bool FormControl::mouse(const MouseEvent& event, int row, int col) {
  // A click on the form's own interior (no control there) clicks the form.
  bool was_release = event.kind == MouseEvent::Kind::Release;
  Control::mouse(event, row, col);
  // row and col are relative to the form while interior() is in screen cells, so the form's origin
  // is added. MouseUp has already been raised by now, before Click.
  if (was_release && form().interior().contains(bounds().top + row, bounds().left + col)) click();
  return true;
}

std::optional<int> FormControl::integer_property(std::string_view name) const {
  if (SameName(name, "InteriorWidth")) return form().interior().width;
  if (SameName(name, "InteriorHeight")) return form().interior().height;
  if (SameName(name, "DisplayState")) return form().display_state;
  if (SameName(name, "Maximizable")) return maximizable_ ? -1 : 0;
  // Taken before the base class, which would report the control's own flag instead of whether the
  // form is shown.
  if (SameName(name, "Visible")) return form().shown ? -1 : 0;
  return Control::integer_property(name);
}

bool FormControl::set_integer_property(std::string_view name, int value) {
  if (SameName(name, "DisplayState")) {
    if (value != 0 && value != 2) RaiseError(err::kInvalidPropertyValue);
    set_display_state(value);
    return true;
  }
  if (SameName(name, "Visible")) {
    if (value != 0)
      ShowForm(form().variable());
    else
      HideForm(form().variable());
    return true;
  }
  // These can only be read. Raising here keeps them from being reported as unknown names.
  if (SameName(name, "InteriorWidth") || SameName(name, "InteriorHeight") || SameName(name, "Maximizable"))
    RaiseError(err::kInvalidPropertyValue);
  return Control::set_integer_property(name, value);
}

}  // namespace du::forms
