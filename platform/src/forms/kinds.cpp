// The kinds the runtime brings along.
#include "deskutils/forms/form.h"
#include "form_control.h"
#include "runtime.h"

namespace du::forms {

// Each kind's source file defines its own function, so the control classes can stay private to
// those files.
void RegisterMenuKinds();
void RegisterPushButtonKind();
void RegisterLabelKind();
void RegisterTextBoxKind();
void RegisterListBoxKind();

void RegisterBuiltinKinds() {
  // A static initializer runs once, so repeated calls from MakeControl() cost only a check.
  // Calling the functions by name also makes the linker keep those files in a static library.
  static const bool done = [] {
    RegisterControlKind(kind::kForm, [](LoadedForm& form, const ControlDesign& design, int index) {
      return std::make_unique<FormControl>(form, design, index);
    });
    RegisterMenuKinds();
    RegisterPushButtonKind();
    RegisterLabelKind();
    RegisterTextBoxKind();
    RegisterListBoxKind();
    return true;
  }();
  (void)done;
}

}  // namespace du::forms
