// The menu bar of a form and its drop-downs (internal to the platform).
#pragma once

#include <vector>

#include "deskutils/forms/form.h"
#include "deskutils/input.h"
#include "deskutils/screen.h"

namespace du::forms {

struct MenuTitleLayout {
  Control* title = nullptr;
  int col = 0;    // screen column of the title's cell
  int width = 0;  // the caption and a blank on each side
  std::vector<Control*> items;
};

// Menu bar row on the screen and the titles laid out along it.
int MenuBarRow(const LoadedForm& form);
std::vector<MenuTitleLayout> MenuBarLayout(const LoadedForm& form);

void DrawMenuBar(const LoadedForm& form, Screen& screen);
// The open drop-down, over everything else.
void DrawDropDown(Screen& screen);

// Opens a title's drop-down with its first item highlighted.
void OpenMenu(LoadedForm& form, Control* title);
void CloseMenu();
// Alt+letter on a title's access letter; true when one opened.
bool OpenMenuByLetter(LoadedForm& form, char letter);
// A press on the menu bar row; true when it hit a title.
bool MenuBarPress(LoadedForm& form, int row, int col);

// Input while a drop-down is open.
void MenuKey(const KeyEvent& key);
void MenuMouse(const MouseEvent& event);

}  // namespace du::forms
