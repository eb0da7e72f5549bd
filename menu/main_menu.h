// The suite's main menu: a small form listing the five programs and a way
// to quit; the chosen program is started in its place.
#pragma once

#include "deskutils/forms.h"

namespace menu {

du::Form& frmUtils();

// The program's entry: runs the menu form; never returns.
[[noreturn]] void UtilsMain();

}  // namespace menu
