// Labels: a caption, framed when Border is 1 (the caption then on the row
// inside the frame).
#include "deskutils/forms/form.h"
#include "names.h"
#include "runtime.h"

namespace du::forms {

namespace {

class Label : public Control {
 public:
  using Control::Control;

  void draw(Canvas& canvas, bool) override {
    uint8_t fg = enabled ? static_cast<uint8_t>(foreground) : Colour(colour::kDisabledText);
    uint8_t bg = static_cast<uint8_t>(background);
    canvas.fill(' ', fg, bg);
    // A frame needs three rows to leave one for the caption; a smaller label shows its caption
    // unframed.
    if (border != 0 && canvas.height() >= 3 && canvas.width() >= 2) {
      canvas.frame(FrameStyle::Single, fg, bg);
      // The smaller canvas clips a long caption before it can overwrite the right side of the
      // frame.
      Canvas inside = canvas.sub(Rect{1, 1, canvas.height() - 2, canvas.width() - 2});
      inside.caption(0, 0, caption, fg, bg, Colour(colour::kAccessKey));
    } else {
      canvas.caption(0, 0, caption, fg, bg, Colour(colour::kAccessKey));
    }
  }

  bool set_text_property(std::string_view name, const std::string& value) override {
    // Compared before the base class stores the value; afterwards the two would be equal.
    bool changed = SameName(name, "Caption") && value != caption;
    if (!Control::set_text_property(name, value)) return false;
    // Raised after the new caption is stored, so the handler reads the new text, and not at all
    // when the same text is set again.
    if (changed) fire(Event::Change);
    return true;
  }
};

}  // namespace

void RegisterLabelKind() {
  RegisterControlKind(kind::kLabel, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<Label>(form, design, index);
  });
}

}  // namespace du::forms
