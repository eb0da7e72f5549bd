/*
 * Ties a form variable to its loaded instance. Form::touch() builds the LoadedForm from the design
 * when there is none, lists it with the runtime and fires Load; discard() takes it off again. The
 * LoadedForm owns the controls and answers for lookup, layout, focus and tab order. Design and
 * event bindings stay in the Form, so they outlast a single load.
 */
#include "deskutils/forms/form.h"

#include <strings.h>

#include <algorithm>

#include "deskutils/errors.h"
#include "runtime.h"

namespace du {

LoadedForm::LoadedForm(Form& variable, const FormDesign& design) : variable_(variable) {
  int index = 0;
  const ControlDesign* previous = nullptr;
  for (const ControlDesign& control : design.controls) {
    // Neighbouring designs with the same name and an element number form a control array and share
    // one index. A form followed by Opt(0), Opt(1) and Ok gets indexes 0, 1, 1 and 2, so the
    // elements of an array must stand next to each other.
    bool same_array = previous && control.element >= 0 && previous->element >= 0 &&
                      strcasecmp(previous->name.c_str(), control.name.c_str()) == 0;
    if (previous && !same_array) ++index;
    controls_.push_back(forms::MakeControl(*this, control, index));
    previous = &control;
  }
}

LoadedForm::~LoadedForm() = default;

Control* LoadedForm::control(int index, int element) const {
  for (const auto& control : controls_)
    if (control->index() == index && control->element() == element) return control.get();
  return nullptr;
}

Control* LoadedForm::control_named(std::string_view name, int element) const {
  for (const auto& control : controls_) {
    const std::string& own = control->name();
    if (own.size() == name.size() && strncasecmp(own.data(), name.data(), name.size()) == 0 &&
        control->element() == element)
      return control.get();
  }
  return nullptr;
}

bool LoadedForm::has_menu() const {
  return std::any_of(controls_.begin(), controls_.end(),
                     [](const auto& c) { return c->kind() == kind::kMenuTitle && c->visible; });
}

Rect LoadedForm::interior() const {
  Rect b = form_control().bounds();
  int inset = form_control().border != 0 ? 1 : 0;
  int menu = has_menu() ? 1 : 0;
  // In screen cells, without frame and menu row: a framed 25 by 80 form at 0,0 with a menu leaves
  // top 2, left 1, height 22, width 78. Very small forms give 0, not a negative size.
  return Rect{b.top + inset + menu, b.left + inset, std::max(0, b.height - 2 * inset - menu),
              std::max(0, b.width - 2 * inset)};
}

void LoadedForm::set_focus(Control* control) {
  if (control == focus_) return;
  Control* old = focus_;
  // Switched before either control is told, so has_focus() is already right when a GotFocus
  // handler runs.
  focus_ = control;
  if (old) old->focus_changed(false);
  if (control) control->focus_changed(true);
}

std::vector<Control*> LoadedForm::tab_order() const {
  std::vector<Control*> order;
  for (const auto& control : controls_)
    if (control->in_tab_order && control->visible && control->enabled && control->focusable())
      order.push_back(control.get());
  // A stable sort keeps design order among equal tab positions.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->tab_position < b->tab_position;
  });
  return order;
}

Form::Form(FormDesign design, std::vector<EventBinding> bindings)
    : design_(std::move(design)), bindings_(std::move(bindings)) {
  // The runtime must outlive every form variable, static ones included.
  forms::Runtime::Get();
}

Form::~Form() {
  // A form variable that goes away (a message box, a test's form) takes its
  // loaded form with it.
  forms::Runtime& runtime = forms::Runtime::Get();
  // These lists hold plain pointers to the form, which would dangle if left in.
  std::erase(runtime.modal, this);
  std::erase(runtime.unloading, this);
  if (instance_) runtime.forget(*instance_);
}

LoadedForm& Form::touch() {
  if (instance_) return *instance_;
  // The instance is stored and listed before Load fires, so a handler that touches the form gets
  // this instance and does not load it a second time.
  instance_ = std::make_unique<LoadedForm>(*this, design_);
  forms::Runtime::Get().loaded.push_back(this);
  EventArgs args;
  forms::Fire(*this, 0, Event::Load, args);
  // A load handler that unloads its own form leaves nothing to touch.
  if (!instance_) RaiseError(err::kIllegalFunctionCall);
  return *instance_;
}

const Handler* Form::handler(int control, Event event) const {
  for (const EventBinding& binding : bindings_)
    if (binding.control == control && binding.event == event) return &binding.handler;
  return nullptr;
}

void Form::discard() {
  if (!instance_) return;
  forms::Runtime& runtime = forms::Runtime::Get();
  // forget() needs the instance, so it comes before the move.
  runtime.forget(*instance_);
  // The graveyard takes ownership, since an event handler of this very form may be what unloads it
  // and its controls are still on the call stack. instance_ is now null, so the next touch() loads
  // afresh from the design.
  runtime.graveyard.push_back(std::move(instance_));
  runtime.dirty = true;
}

}  // namespace du
