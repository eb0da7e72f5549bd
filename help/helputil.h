// Module HELPUTIL: the topic dialog frmHelpUtils, serving search and history.
#pragma once

#include "deskutils/forms.h"
#include "deskutils/forms/window_menu_box.h"

namespace help {

du::Form& frmHelpUtils();

void frmHelpUtils_Load();
void cmdOK_Click();
void cmdCancel_Click();
void lstSearch_DoubleClick();
void lstHistory_DoubleClick();

}  // namespace help
