// Module PREVOD: the conversion menu form and the converter's start.
#pragma once

#include "deskutils/forms.h"

namespace converter {

// The conversion menu form; its menu bar leads to every conversion form.
du::Form& frmprevedto();

// The program's entry: runs the conversion menu form; never returns.
[[noreturn]] void PREVOD_module_code();

// The design of frmprevedto: the form, then its 38 menu records.
du::FormDesign PrevodDesign();

}  // namespace converter
