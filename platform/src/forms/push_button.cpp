// Push buttons: three rows high, the caption centred, the access letter in
// the access-key colour, a double frame while focused.
#include <algorithm>

#include "deskutils/forms/form.h"
#include "runtime.h"

namespace du::forms {

namespace {

class PushButton : public Control {
 public:
  using Control::Control;

  bool focusable() const override { return true; }

  void draw(Canvas& canvas, bool focused) override {
    uint8_t fg = enabled ? static_cast<uint8_t>(foreground) : Colour(colour::kDisabledText);
    uint8_t bg = static_cast<uint8_t>(background);
    canvas.fill(' ', fg, bg);
    int h = canvas.height();
    int w = canvas.width();
    // Below three rows there is no room for a frame around the caption, so focus is shown by
    // arrows at both ends instead.
    if (h >= 3) canvas.frame(focused ? FrameStyle::Double : FrameStyle::Single, fg, bg);
    // The caption stays inside the frame, centred, clipped when too long.
    int side = h >= 3 ? 1 : 0;
    // For a button 8 wide and 3 high this is row 1 with 6 columns. "OK" then starts at (6 - 2) / 2
    // = 2 inside it, which is column 3 of the button.
    Canvas inside = canvas.sub(Rect{(h - 1) / 2, side, 1, w - 2 * side});
    int length = static_cast<int>(CaptionText(caption).size());
    uint8_t access = enabled ? Colour(colour::kAccessKey) : fg;
    inside.caption(0, std::max(0, (inside.width() - length) / 2), caption, fg, bg, access);
    if (focused && h < 3) {
      canvas.put(0, 0, 16, fg, bg);      // ►
      canvas.put(0, w - 1, 17, fg, bg);  // ◄
    }
  }

  bool key(const KeyEvent& key) override {
    if (key.ch == 13 || key.ch == ' ') {
      click();
      return true;
    }
    return false;
  }

  bool mouse(const MouseEvent& event, int row, int col) override {
    using Kind = MouseEvent::Kind;
    if (event.button != 1) return Control::mouse(event, row, col);
    if (event.kind == Kind::Press || event.kind == Kind::DoubleClick) {
      pressed_ = true;
      return true;
    }
    if (event.kind == Kind::Release) {
      // A click needs both halves: the press must have begun on this button and the release must
      // fall within it. Dragging off before letting go cancels it.
      bool inside = row >= 0 && col >= 0 && row < bounds().height && col < bounds().width;
      bool was_pressed = pressed_;
      // Cleared before any handler can run, so that one press gives at most one click.
      pressed_ = false;
      Control::mouse(event, row, col);
      if (inside && was_pressed && enabled) click();
      return true;
    }
    return false;
  }

  void access_key() override {
    // Focus moves first, so the click handler runs with this button focused, as it does after a
    // key press.
    form().set_focus(this);
    click();
  }

 private:
  bool pressed_ = false;
};

}  // namespace

void RegisterPushButtonKind() {
  RegisterControlKind(kind::kPushButton, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<PushButton>(form, design, index);
  });
}

}  // namespace du::forms
