// The form itself as control index 0: frame, title, maximize button and
// the sizable frame's corner (internal to the platform).
#pragma once

#include "deskutils/forms/control.h"

namespace du::forms {

class FormControl : public Control {
 public:
  FormControl(LoadedForm& form, const ControlDesign& design, int index);

  void draw(Canvas& canvas, bool active) override;
  void moved() override;
  bool mouse(const MouseEvent& event, int row, int col) override;
  std::optional<int> integer_property(std::string_view name) const override;
  bool set_integer_property(std::string_view name, int value) override;

  bool maximizable() const { return maximizable_; }
  bool sizable() const { return border == 2; }
  // Screen cells of the maximize button and of the corner that resizes.
  bool maximize_button_at(int row, int col) const;
  bool corner_at(int row, int col) const;
  // Maximized (2) fills the screen; normal (0) puts the old place back.
  void set_display_state(int state);
  // The sizable frame dragged so that its bottom-right corner is here.
  void drag_corner_to(int row, int col);

 private:
  bool maximizable_;
  Rect restore_;
  int last_height_;
  int last_width_;
};

}  // namespace du::forms
