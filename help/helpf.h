// Module HELPF: the help window frmHelpMain and its handlers.
#pragma once

#include "deskutils/forms.h"
#include "deskutils/forms/picture_box.h"
#include "deskutils/forms/scroll_bar.h"

namespace help {

du::Form& frmHelpMain();

void cmdButtonBar_Click(int element);
void frmHelpMain_Load();
void frmHelpMain_Resize();
void frmHelpMain_Unload(int& cancel);
void hscHelp_Change();
void vscHelp_Change();
void pctBackground_KeyPress(int& code);
void pctBackground_KeyUp(int& key, int& shift);
void pctBackground_MouseUp(int& button, int& shift, double& x, double& y);

}  // namespace help
