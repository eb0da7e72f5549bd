// A form variable (design and bindings, loaded or not) and the form it
// holds while loaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deskutils/forms/canvas.h"
#include "deskutils/forms/control.h"
#include "deskutils/forms/design.h"

namespace du {

class Form;

// A loaded form: its controls built from the design values, in control-index
// order (an array's elements one after the other), and its focus.
class LoadedForm {
 public:
  LoadedForm(Form& variable, const FormDesign& design);
  ~LoadedForm();
  LoadedForm(const LoadedForm&) = delete;
  LoadedForm& operator=(const LoadedForm&) = delete;

  Form& variable() const { return variable_; }
  // Control index 0: the form's own properties (Caption, Top ... Tag).
  Control& form_control() const { return *controls_.front(); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  // By control index (and element number for an array; -1 otherwise).
  // Null when there is none.
  Control* control(int index, int element = -1) const;
  // By name, case ignored.
  Control* control_named(std::string_view name, int element = -1) const;

  bool shown = false;
  // 0 normal, 2 maximized (the help viewer's maximize button).
  int display_state = 0;

  // The form's interior on the screen: inside the frame, below the menu bar.
  Rect interior() const;
  bool has_menu() const;

  Control* focus() const { return focus_; }
  // Moves the focus, firing the got-focus event of the new holder.
  void set_focus(Control* control);
  // The controls Tab walks, in order of TabPosition.
  std::vector<Control*> tab_order() const;

 private:
  Form& variable_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
};

// The form variable a program declares, once, for each of its forms. It
// keeps the design and the bindings; the form is loaded from them on its
// first touch and freed by UnloadForm.
class Form {
 public:
  Form(FormDesign design, std::vector<EventBinding> bindings);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormDesign& design() const { return design_; }
  const std::string& name() const { return design_.controls.front().name; }
  bool loaded() const { return instance_ != nullptr; }
  // The loaded form, loading it (design values, load event) if needed.
  LoadedForm& touch();
  LoadedForm* instance() const { return instance_.get(); }

  // The first handler bound to (control index, event), or null.
  const Handler* handler(int control, Event event) const;

  // Used by the runtime: frees the loaded form.
  void discard();

 private:
  FormDesign design_;
  std::vector<EventBinding> bindings_;
  std::unique_ptr<LoadedForm> instance_;
};

}  // namespace du
