/*
 * Builds the menu form and runs it as the startup form. Loading the form fills its list from one
 * table; a double-click in the list or a click on Open then looks the selected index up in that
 * same table to find the program to start.
 */
#include "main_menu.h"

#include <string>

#include "deskutils/errors.h"
#include "deskutils/program.h"

namespace menu {

namespace {

using du::EventArgs;

// The list's entries in order and the programs they start ("" for Quit).
struct MenuEntry {
  const char* caption;
  const char* program;
};

// An entry's place here is its list index, counted from 0: index 2, "File finder", starts "seek".
constexpr MenuEntry kEntries[] = {
    {"Unit converter", "prevod"}, {"Calendar printer", "yearplan"}, {"File finder", "seek"},
    {"Help", "help"},             {"Clock", "monitor"},             {"Quit", ""},
};

// Positions in the controls of MenuDesign, where the form itself is 0; they must change with the
// order there.
constexpr int kList = 1;
constexpr int kOpen = 2;

du::FormDesign MenuDesign() {
  du::FormDesign design;
  design.controls = {
      {.name = "frmUtils", .kind = du::kind::kForm, .top = 5, .left = 25, .height = 15, .width = 30,
       .caption = "MAIN MENU", .border = 3},
      {.name = "lstPrograms", .kind = du::kind::kListBox, .top = 1, .left = 2, .height = 8, .width = 24,
       .border = 1, .tab_position = 0, .in_tab_order = true},
      {.name = "cmdOpen", .kind = du::kind::kPushButton, .top = 9, .left = 9, .height = 3, .width = 10,
       .caption = "&Open", .tab_position = 1, .in_tab_order = true, .default_button = true},
  };
  return design;
}

void frmUtils_Load(EventArgs&) {
  for (const MenuEntry& entry : kEntries) du::AddListItem({frmUtils(), kList}, entry.caption);
  du::SetIntegerProperty({frmUtils(), kList}, "SelectedIndex", 0);
}

// Starts the chosen program; one that cannot be started is reported and
// the menu stays.
void OpenChosen(EventArgs&) {
  int chosen = du::GetIntegerProperty({frmUtils(), kList}, "SelectedIndex");
  // A negative index has no entry in kEntries, so the event is ignored.
  if (chosen < 0) return;
  const MenuEntry& entry = kEntries[chosen];
  if (std::string(entry.program).empty()) du::EndProgram();
  // Only numbered run-time errors become a message; other exceptions leave the handler.
  try {
    du::StartProgram(entry.program);
  } catch (const du::RuntimeError& error) {
    du::ShowMessageBox(error.what(), 0, entry.caption);
  }
}

}  // namespace

du::Form& frmUtils() {
  // Built on the first call; the handlers' own calls get this same form.
  static du::Form form(MenuDesign(), {{0, du::Event::Load, frmUtils_Load},
                                      {kList, du::Event::DoubleClick, OpenChosen},
                                      {kOpen, du::Event::Click, OpenChosen}});
  return form;
}

void UtilsMain() { du::RunStartupForm(frmUtils()); }

}  // namespace menu
