// One-line text boxes: a caret, a selection and the editing keys. Enter and
// Esc reach the box only when the form has no default or cancel button to
// click; then they only beep.
#include <algorithm>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/forms/form.h"
#include "names.h"
#include "runtime.h"

namespace du::forms {

namespace {

// The text lives in the inherited caption field. The selection runs between anchor_ and caret_ in
// either order and is empty when they are equal; both stay between 0 and the text length. Edits
// pass through edit() and set_text(), which fires Change.
class TextBox : public Control {
 public:
  TextBox(LoadedForm& form, const ControlDesign& design, int index) : Control(form, design, index) {}

  bool focusable() const override { return true; }

  void draw(Canvas& canvas, bool focused) override {
    uint8_t fg = enabled ? static_cast<uint8_t>(foreground) : Colour(colour::kDisabledText);
    uint8_t bg = static_cast<uint8_t>(background);
    canvas.fill(' ', fg, bg);
    bool framed = border != 0 && canvas.height() >= 3 && canvas.width() >= 3;
    if (framed) canvas.frame(FrameStyle::Single, fg, bg);
    // A box too small for a frame uses its top row from edge to edge instead.
    Canvas line = framed ? canvas.sub(Rect{1, 1, 1, canvas.width() - 2}) : canvas.sub(Rect{0, 0, 1, canvas.width()});
    int room = std::max(1, line.width());
    int caret = caret_;
    // Scrolls just far enough to keep the caret in view: with 10 cells and no scrolling yet, a
    // caret at 12 makes the first character shown number 3. As this happens while drawing, moving
    // the caret never needs to touch scroll_.
    if (caret < scroll_) scroll_ = caret;
    if (caret >= scroll_ + room) scroll_ = caret - room + 1;
    int sel_from = std::min(anchor_, caret_);
    int sel_to = std::max(anchor_, caret_);
    for (int i = 0; i < room; ++i) {
      int at = scroll_ + i;
      if (at >= static_cast<int>(caption.size())) break;
      // The selection shows only while the box has the focus, but it is kept when the focus
      // leaves.
      bool selected = focused && at >= sel_from && at < sel_to;
      line.put(0, i, static_cast<uint8_t>(caption[at]),
               selected ? Colour(colour::kSelectedText) : fg,
               selected ? Colour(colour::kSelectedBackground) : bg);
    }
    // The caret may stand one past the last character, a cell the loop above leaves blank.
    if (focused) line.show_cursor(0, caret - scroll_);
  }

  bool key(const KeyEvent& key) override {
    bool shift = key.shift & kShiftKey;
    int length = static_cast<int>(caption.size());
    if (key.ch == 13 || key.ch == 27) {
      TheConsole().backend().beep();
    } else if (key.ch == 8) {
      // Backspace and Delete both remove a selection if there is one, and otherwise a single
      // character, before or after the caret. At the matching end of the text they do nothing, so
      // no Change fires.
      if (anchor_ != caret_)
        replace_selection("");
      else if (caret_ > 0)
        edit(caret_ - 1, 1, "");
    } else if (key.ch >= 32) {
      replace_selection(std::string(1, static_cast<char>(key.ch)));
    } else if (key.ch == 0) {
      switch (key.scan) {
        // May ask for -1 or one past the end; move_caret clamps. Without shift the anchor follows,
        // which drops the selection.
        case scan::kLeft: move_caret(caret_ - 1, shift); break;
        case scan::kRight: move_caret(caret_ + 1, shift); break;
        case scan::kHome:
        case scan::kCtrlHome: move_caret(0, shift); break;
        case scan::kEnd:
        case scan::kCtrlEnd: move_caret(length, shift); break;
        case scan::kDelete:
          if (anchor_ != caret_)
            replace_selection("");
          else if (caret_ < length)
            edit(caret_, 1, "");
          break;
        // Tells the caller that the box has no use for this key.
        default: return false;
      }
    }
    // Other control characters are taken and dropped: a text box takes every character.
    return true;
  }

  bool mouse(const MouseEvent& event, int row, int col) override {
    if (event.kind == MouseEvent::Kind::Press || event.kind == MouseEvent::Kind::DoubleClick) {
      // Skips the left frame column, so that the first text cell counts as 0.
      int inside = border != 0 && bounds().height >= 3 ? col - 1 : col;
      // Adds the scroll position left by the last draw. A click beyond the text puts the caret at
      // its end: with "hello" unscrolled, cell 9 gives 5.
      move_caret(std::clamp(scroll_ + inside, 0, static_cast<int>(caption.size())), false);
      return true;
    }
    return Control::mouse(event, row, col);
  }

  std::optional<int> integer_property(std::string_view name) const override {
    if (SameName(name, "SelectionStart")) return std::min(anchor_, caret_);
    if (SameName(name, "SelectionLength")) return std::abs(caret_ - anchor_);
    return Control::integer_property(name);
  }

  bool set_integer_property(std::string_view name, int value) override {
    int length = static_cast<int>(caption.size());
    if (SameName(name, "SelectionStart")) {
      CheckPropertyRange(value, 0, 32767);
      // Setting the start empties the selection, so a caller must set SelectionStart before
      // SelectionLength. A start past the text is moved to its end.
      anchor_ = caret_ = std::min(value, length);
    } else if (SameName(name, "SelectionLength")) {
      CheckPropertyRange(value, 0, 32767);
      int start = std::min(anchor_, caret_);
      anchor_ = start;
      // The selection is cut off at the end of the text: in "hello" with start 3, a length of 10
      // puts the caret at 5 and selects "lo".
      caret_ = std::min(start + value, length);
    } else {
      return Control::set_integer_property(name, value);
    }
    invalidate();
    return true;
  }

  std::optional<std::string> text_property(std::string_view name) const override {
    if (SameName(name, "Text")) return caption;
    if (SameName(name, "SelectedText")) {
      int from = std::min(anchor_, caret_);
      return caption.substr(from, std::abs(caret_ - anchor_));
    }
    // The text is held in the caption field but offered only as Text, so Caption is kept from
    // reaching the base class, here and in the setter.
    if (SameName(name, "Caption")) return std::nullopt;
    return Control::text_property(name);
  }

  bool set_text_property(std::string_view name, const std::string& value) override {
    if (SameName(name, "Text")) {
      // Reset before set_text(), so a Change handler already sees the caret at the start. This
      // happens even if the new text equals the old.
      anchor_ = caret_ = 0;
      scroll_ = 0;
      set_text(value);
      return true;
    }
    if (SameName(name, "SelectedText")) {
      // With an empty selection this inserts the text at the caret.
      replace_selection(value);
      return true;
    }
    if (SameName(name, "Caption")) return false;
    return Control::set_text_property(name, value);
  }

 private:
  void move_caret(int to, bool extend) {
    // Clamped here, so callers can pass a position outside the text.
    caret_ = std::clamp(to, 0, static_cast<int>(caption.size()));
    if (!extend) anchor_ = caret_;
    invalidate();
  }

  void replace_selection(const std::string& text) {
    int from = std::min(anchor_, caret_);
    edit(from, std::abs(caret_ - anchor_), text);
  }

  // Expects at to lie within the text, which the callers ensure. In "hello" with characters 1 to 3
  // selected, typing X replaces 3 characters at 1, giving "hXo" with the caret at 2.
  void edit(int at, int count, const std::string& text) {
    // Works on a copy, because set_text() compares the new text with the old caption to decide
    // whether to fire Change.
    std::string changed = caption;
    changed.replace(at, count, text);
    anchor_ = caret_ = at + static_cast<int>(text.size());
    set_text(changed);
  }

  void set_text(const std::string& text) {
    bool changed = text != caption;
    caption = text;
    caret_ = std::min(caret_, static_cast<int>(caption.size()));
    anchor_ = std::min(anchor_, static_cast<int>(caption.size()));
    invalidate();
    // Last of all, so the handler finds text, caret and selection in agreement and may change them
    // again. Replacing a selection with the same text moves the caret but fires nothing.
    if (changed) fire(Event::Change);
  }

  int caret_ = 0;
  int anchor_ = 0;  // the other end of the selection
  int scroll_ = 0;  // first character shown
};

}  // namespace

// Must run before a form with a text box is built, since controls are made by looking up their
// kind.
void RegisterTextBoxKind() {
  RegisterControlKind(kind::kTextBox, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<TextBox>(form, design, index);
  });
}

}  // namespace du::forms
