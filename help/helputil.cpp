/*
 * Builds the one dialog that serves both search and history. For the history, the caller fills the
 * list, sets the caption and shows the form. OK copies the chosen text into the form's Tag, Cancel
 * empties the Tag, and both hide the form, so that the caller can read the Tag before unloading.
 * The caption doubles as the mode: it tells cmdOK_Click which list to read. Colours come from
 * HelpState each time the load handler runs.
 */
#include "helputil.h"

#include "help_state.h"

namespace help {

namespace {

// Control indexes of frmHelpUtils.
constexpr int kForm = 0;
// Same order as the pushes in Design. The numbers must also stay consecutive, since
// frmHelpUtils_Load loops from kCopyArea to kSelectTopic.
constexpr int kCopyArea = 1;
constexpr int kOK = 2;
constexpr int kCancel = 3;
constexpr int kSelectText = 4;
constexpr int kSearchList = 5;
constexpr int kHistoryList = 6;
constexpr int kSelectTopic = 7;

du::ControlDesign Control(const char* name, const char* kind, int top, int left, int height,
                          int width, const char* caption, bool visible, bool in_tab_order,
                          int tab_position) {
  du::ControlDesign c = du::PlaceControl(name, kind, top, left, height, width);
  c.caption = caption;
  c.visible = visible;
  c.in_tab_order = in_tab_order;
  c.tab_position = tab_position;
  c.background = 7;
  c.foreground = 0;
  return c;
}

du::FormDesign Design() {
  du::FormDesign d;
  // The design is the search layout: caption Search, the search list visible and the history list
  // hidden in the same place. ShowHistory switches all three.
  du::ControlDesign form = Control("frmHelpUtils", du::kind::kForm, 3, 14, 18, 55, "Search",
                                   true, false, 0);
  form.border = 1;
  form.extras = {du::Extra("Maximizable", 0)};
  d.controls.push_back(form);

  du::ControlDesign copy = Control("txtCopyArea", du::kind::kTextBox, 2, 1, 14, 45, "", false,
                                   true, 0);
  copy.border = 1;
  copy.extras = {du::Extra("MultipleLines", 1), du::Extra("TextScrollBars", 3)};
  d.controls.push_back(copy);

  du::ControlDesign ok = Control("cmdOK", du::kind::kPushButton, 2, 40, 3, 12, "OK", true, true, 3);
  ok.default_button = true;
  d.controls.push_back(ok);
  du::ControlDesign cancel =
      Control("cmdCancel", du::kind::kPushButton, 5, 40, 3, 12, "Cancel", true, true, 4);
  cancel.cancel_button = true;
  d.controls.push_back(cancel);

  d.controls.push_back(Control("lblSelectText", du::kind::kLabel, 1, 1, 1, 38,
                               "Select text to copy to the Clipboard:", false, false, 5));
  du::ControlDesign search =
      Control("lstSearch", du::kind::kListBox, 2, 1, 14, 37, "", true, true, 1);
  // The history list goes without this setting, so that it keeps the newest-first order in which
  // ShowHistory adds its entries.
  search.extras = {du::Extra("Sorted", 1)};
  d.controls.push_back(search);
  d.controls.push_back(Control("lstHistory", du::kind::kListBox, 2, 1, 14, 37, "", false, true, 2));
  d.controls.push_back(Control("lblSelectTopic", du::kind::kLabel, 1, 1, 1, 26,
                               "Select topic to display:", true, false, 6));
  // The window-menu box on the frame; its Close unloads the dialog.
  d.controls.push_back(Control("boxWindowMenu", "windowmenubox", 0, 0, 1, 3, "", true, false, 7));
  return d;
}

std::vector<du::EventBinding> Bindings() {
  return {
      {kOK, du::Event::Click, [](du::EventArgs&) { cmdOK_Click(); }},
      {kCancel, du::Event::Click, [](du::EventArgs&) { cmdCancel_Click(); }},
      {kSearchList, du::Event::DoubleClick, [](du::EventArgs&) { lstSearch_DoubleClick(); }},
      {kHistoryList, du::Event::DoubleClick, [](du::EventArgs&) { lstHistory_DoubleClick(); }},
      {kForm, du::Event::Load, [](du::EventArgs&) { frmHelpUtils_Load(); }},
  };
}

du::ControlRef Ref(int index) { return du::ControlRef(frmHelpUtils(), index); }

}  // namespace

du::Form& frmHelpUtils() {
  static du::Form form(Design(), Bindings());
  return form;
}

void frmHelpUtils_Load() {
  const du::ControlRef form = Ref(kForm);
  du::SetIntegerProperty(form, "Left",
                         (du::GetScreenSize(37) - du::GetIntegerProperty(form, "Width")) / 2);
  du::SetIntegerProperty(form, "Top",
                         (du::GetScreenSize(28) - du::GetIntegerProperty(form, "Height")) / 2);

  const HelpState& h = TheHelp();
  du::SetIntegerProperty(form, "BackgroundColour", h.dialogBackgroundColour);
  // Covers indexes 1 to 7; the window-menu box at index 8 lies outside and keeps its design
  // background.
  for (int i = kCopyArea; i <= kSelectTopic; ++i)
    du::SetIntegerProperty(Ref(i), "BackgroundColour", h.dialogBackgroundColour);
  // The two push buttons keep their design foreground.
  du::SetIntegerProperty(form, "ForegroundColour", h.dialogForegroundColour);
  for (int i : {kCopyArea, kSelectText, kSearchList, kHistoryList, kSelectTopic})
    du::SetIntegerProperty(Ref(i), "ForegroundColour", h.dialogForegroundColour);
}

void cmdOK_Click() {
  const du::ControlRef form = Ref(kForm);
  const std::string caption = du::GetTextProperty(form, "Caption");
  // The caption must match exactly. With any other text the Tag keeps its earlier value, and the
  // dialog is hidden all the same.
  if (caption == "Search")
    du::SetTextProperty(form, "Tag", du::GetTextProperty(Ref(kSearchList), "Text"));
  else if (caption == "History")
    du::SetTextProperty(form, "Tag", du::GetTextProperty(Ref(kHistoryList), "Text"));
  // Hidden, not unloaded, because the caller has yet to read the Tag.
  du::HideForm(frmHelpUtils());
}

void cmdCancel_Click() {
  // ShowHistory takes an empty Tag as no choice and shows no new topic.
  du::SetTextProperty(Ref(kForm), "Tag", "");
  du::HideForm(frmHelpUtils());
}

// Same as OK: the caption, not the list that was clicked, decides which list is read.
void lstSearch_DoubleClick() { cmdOK_Click(); }
void lstHistory_DoubleClick() { cmdOK_Click(); }

}  // namespace help
