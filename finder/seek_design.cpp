/*
 * Describes the search form and its controls as they stand before a search. The order in which
 * controls are added gives them their indices, which must match the constants in ctl, with the
 * form itself at 0. The results list, its label and the counter start hidden, and cmdSearch_Click
 * moves and shows them when a search begins. Reloading the form brings this layout back.
 */
#include "seek.h"

namespace finder {

using du::ControlDesign;

namespace {
// Adds the tab position to the plain placement. Tab positions are independent of the order of
// addition: txtSearchSpec is added fourth but has position 1.
ControlDesign Control(const char* name, const char* kind, int top, int left, int height, int width,
                      int tab_position) {
  ControlDesign c = du::PlaceControl(name, kind, top, left, height, width);
  c.tab_position = tab_position;
  return c;
}
}  // namespace

du::FormDesign SeekFormDesign() {
  namespace kind = du::kind;
  du::FormDesign design;

  ControlDesign form = Control("frmSeek", kind::kForm, 3, 19, 19, 38, 0);
  form.caption = "File search";
  form.border = 1;
  design.controls.push_back(form);

  ControlDesign drv = Control("drvList", kind::kDriveList, 2, 1, 1, 16, 3);
  drv.in_tab_order = true;
  design.controls.push_back(drv);

  ControlDesign dir = Control("dirList", kind::kDirList, 4, 1, 8, 16, 4);
  dir.in_tab_order = true;
  dir.border = 1;
  design.controls.push_back(dir);

  ControlDesign fil = Control("filList", kind::kFileList, 3, 18, 10, 17, 2);
  fil.in_tab_order = true;
  fil.border = 1;
  // The starting pattern equals the starting text of txtSearchSpec below. The two must agree,
  // because the pattern is copied from the text box only when the text changes or a search starts.
  fil.extras = {du::Extra("Pattern", "*.*"),    du::Extra("ShowReadOnly", -1),
                du::Extra("ShowArchive", -1),   du::Extra("ShowNormal", -1),
                du::Extra("ShowHidden", 0),     du::Extra("ShowSystem", 0)};
  design.controls.push_back(fil);

  ControlDesign spec = Control("txtSearchSpec", kind::kTextBox, 1, 18, 1, 17, 1);
  spec.in_tab_order = true;
  spec.border = 1;
  spec.caption = "*.*";
  spec.extras = {du::Extra("MultipleLines", 0), du::Extra("TextScrollBars", 0)};
  design.controls.push_back(spec);

  ControlDesign found = Control("lstFoundFiles", kind::kListBox, 17, 13, 12, 31, 7);
  found.in_tab_order = true;
  found.border = 1;
  // Its designed place overlaps the bottom edge of the 19-row form; cmdSearch_Click gives it a new
  // place and width before showing it.
  found.visible = false;
  found.extras = {du::Extra("Sorted", 0)};
  design.controls.push_back(found);

  ControlDesign search = Control("cmdSearch", kind::kPushButton, 14, 7, 3, 10, 8);
  search.in_tab_order = true;
  search.caption = "Search";
  // As the default button it answers Enter, so a pattern can be typed and searched for without
  // leaving the text box.
  search.default_button = true;
  design.controls.push_back(search);

  ControlDesign exit = Control("cmdExit", kind::kPushButton, 14, 19, 3, 10, 9);
  exit.in_tab_order = true;
  exit.caption = "Exit";
  design.controls.push_back(exit);

  ControlDesign found_label = Control("lblFound", kind::kLabel, 17, 1, 1, 12, 5);
  found_label.caption = "&Files Found:";
  found_label.visible = false;
  design.controls.push_back(found_label);

  ControlDesign count = Control("lblCount", kind::kLabel, 18, 1, 1, 8, 6);
  // A placeholder that is not a number. cmdSearch_Click sets it to "0" before the walk, which adds
  // to the number in this caption.
  count.caption = "Count";
  count.visible = false;
  design.controls.push_back(count);

  ControlDesign criteria = Control("lblCriteria", kind::kLabel, 1, 1, 1, 17, 0);
  criteria.caption = "File to search:  ";
  design.controls.push_back(criteria);

  return design;
}

}  // namespace finder
