/*
 * Shows the selected drive in a closed row and lends the keyboard and mouse to a RowList while the
 * drop-down is open. The drop-down is part of the control itself: open() enlarges the bounds and
 * close() restores them. Its highlight is separate from selected_, so moving through the rows
 * selects nothing until choose() passes a row to set_drive, which fires Change.
 */
#include "drive_list.h"

#include <algorithm>

#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "forms/names.h"

namespace du::lists {

namespace {
constexpr int kMaxDropRows = 8;
constexpr uint8_t kArrowDown = 25;
}  // namespace

// A current drive that is not among the letters falls back to index 0. With no letters at all that
// index is out of range, which drive_text answers with an empty string.
DriveListControl::DriveListControl(LoadedForm& form, const ControlDesign& design, int index,
                                   const DriveTable& drives)
    : Control(form, design, index), drives_(drives), letters_(drives.letters()) {
  auto current = std::find(letters_.begin(), letters_.end(), drives_.current_drive());
  selected_ = current == letters_.end() ? 0 : static_cast<int>(current - letters_.begin());
}

std::string DriveListControl::drive_text(int n) const {
  if (n < 0 || n >= list_count()) return {};
  return std::string{letters_[static_cast<std::size_t>(n)], ':'};
}

std::string DriveListControl::list_item(int n) const {
  if (n < 0 || n >= list_count()) RaiseError(err::kInvalidPropertyValue);
  return drive_text(n);
}

// The text is checked against the letters already held, and a letter not among them raises an
// error before anything changes. Empty text is looked up as character 0. Naming the selected drive
// again neither rereads the letters nor fires Change.
void DriveListControl::set_drive(const std::string& text) {
  char letter = text.empty() ? 0 : DosUpper(text.substr(0, 1))[0];
  auto found = std::find(letters_.begin(), letters_.end(), letter);
  if (found == letters_.end()) RaiseError(err::kDeviceUnavailable);
  int n = static_cast<int>(found - letters_.begin());
  if (n == selected_) return;
  letters_ = drives_.letters();
  // The index is looked up again because the reread letters may have shifted: if A, C became A, B,
  // C, drive C moves from 1 to 2.
  selected_ = static_cast<int>(std::find(letters_.begin(), letters_.end(), letter) - letters_.begin());
  invalidate();
  fire(Event::Change);
}

int DriveListControl::drop_rows() const { return std::min(list_count(), kMaxDropRows); }

// The height in use before opening is kept for close() and also marks where the drop-down starts.
// With a closed height of 1 and 5 drives the control becomes 1 + 5 + 2 = 8 rows high, the 2 being
// the frame.
void DriveListControl::open() {
  if (open_) return;
  open_ = true;
  Rect b = bounds();
  closed_height_ = b.height;
  b.height = closed_height_ + drop_rows() + 2;
  set_bounds(b);
  drop_.selected = selected_;
  drop_.top = 0;
  drop_.show_selected(list_count(), drop_rows());
}

void DriveListControl::close() {
  if (!open_) return;
  open_ = false;
  Rect b = bounds();
  b.height = closed_height_;
  set_bounds(b);
}

// Closes before selecting, so the bounds are already restored when Change fires or set_drive
// raises an error. A row outside the list just closes it.
void DriveListControl::choose(int n) {
  close();
  if (n >= 0 && n < list_count()) set_drive(drive_text(n));
}

void DriveListControl::focus_changed(bool has_focus) {
  if (!has_focus) close();
  Control::focus_changed(has_focus);
}

void DriveListControl::draw(Canvas& canvas, bool focused) {
  uint8_t fg = static_cast<uint8_t>(foreground), bg = static_cast<uint8_t>(background);
  int w = canvas.width();
  std::string text = drive_text(selected_);
  text.resize(static_cast<std::size_t>(std::max(0, w - 1)), ' ');
  uint8_t text_fg = focused ? ScreenColour(colour::kSelectedText) : fg;
  uint8_t text_bg = focused ? ScreenColour(colour::kSelectedBackground) : bg;
  canvas.text(0, 0, text, text_fg, text_bg);
  // The arrow takes the last column in swapped colours, which is why the text is cut or padded to
  // one column less than the width.
  canvas.put(0, w - 1, kArrowDown, bg, fg);
  if (!open_) return;
  Canvas drop = canvas.sub(Rect{closed_height_, 0, drop_rows() + 2, w});
  RowColours colours{fg, bg, ScreenColour(colour::kSelectedText),
                     ScreenColour(colour::kSelectedBackground)};
  drop_.draw(drop, list_count(), true, colours, [&](int row) { return drive_text(row); });
}

// While the list is open, keys other than choosing, closing and movement keys are left unhandled,
// so a drive's letter selects only when the list is closed.
bool DriveListControl::key(const KeyEvent& key) {
  if (open_) {
    if (key.ch == 13 || key.ch == ' ') {
      choose(drop_.selected);
      return true;
    }
    if (key.ch == 27) {
      close();
      return true;
    }
    if (auto to = drop_.moved_by(key, list_count(), drop_rows())) {
      drop_.selected = *to;
      drop_.show_selected(list_count(), drop_rows());
      invalidate();
      return true;
    }
    return false;
  }
  if (key.ch == ' ' || (key.ch == 0 && (key.scan == scan::kDown || key.scan == scan::kUp ||
                                       key.scan == scan::kF4))) {
    open();
    return true;
  }
  // A drive's letter selects it at once.
  char letter = DosUpper(std::string(1, static_cast<char>(key.ch)))[0];
  if (key.ch != 0 && std::find(letters_.begin(), letters_.end(), letter) != letters_.end()) {
    set_drive(std::string(1, letter));
    return true;
  }
  return false;
}

// A press on the closed part toggles the drop-down. Rows below it are passed on less
// closed_height_, so that row 0 is the drop-down's top frame line.
bool DriveListControl::mouse(const MouseEvent& event, int row, int col) {
  using Kind = MouseEvent::Kind;
  if (row < closed_height_ || !open_) {
    if (event.kind != Kind::Press && event.kind != Kind::DoubleClick)
      return Control::mouse(event, row, col);
    if (open_)
      close();
    else
      open();
    return true;
  }
  auto hit = drop_.mouse(event, row - closed_height_, col, drop_rows() + 2, bounds().width,
                         list_count());
  if (!hit) return Control::mouse(event, row, col);
  // A hit without a row came from scrolling or a blank row: the list stays open and is redrawn.
  if (hit->row >= 0) choose(hit->row);
  invalidate();
  return true;
}

std::optional<int> DriveListControl::integer_property(std::string_view name) const {
  if (forms::SameName(name, "ItemCount")) return list_count();
  return Control::integer_property(name);
}

std::optional<std::string> DriveListControl::text_property(std::string_view name) const {
  if (forms::SameName(name, "Drive")) return drive_text(selected_);
  return Control::text_property(name);
}

bool DriveListControl::set_text_property(std::string_view name, const std::string& value) {
  if (forms::SameName(name, "Drive")) {
    set_drive(value);
    return true;
  }
  return Control::set_text_property(name, value);
}

}  // namespace du::lists
