/*
 * Builds the help window and turns its events into calls on the engine. Design lists the controls,
 * Bindings ties events to handlers, and frmHelpMain makes the form from both on first use. Arrow,
 * page, Home and End keys only move the scroll bars; the bars' change handlers redraw with the new
 * value and take the other axis from HelpState. Tab selects a link in that state, Enter follows
 * it, and a mouse release on a link follows it at once. Several handlers give focus back to the
 * picture box, because the key handlers are bound there alone.
 */
#include "helpf.h"

#include <cmath>

#include "deskutils/files.h"
#include "deskutils/program.h"
#include "help.h"
#include "help_state.h"
#include "helputil.h"
#include "link_search.h"

namespace help {

namespace {

// Control indexes of frmHelpMain.
constexpr int kForm = 0;
// These indexes follow the order of the pushes in Design; the five buttons share index 4 and are
// told apart by element. Changing one side alone would bind handlers to the wrong controls.
constexpr int kHorizontalBar = 1;
constexpr int kVerticalBar = 2;
constexpr int kPicture = 3;
constexpr int kButtonBar = 4;

// Key codes of the key-up event.
constexpr int kTab = 9;
constexpr int kPgUp = 33;
constexpr int kPgDn = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

du::ControlDesign Bar(const char* name, const char* kind, int top, int left, int height,
                      int width, int page_step, int tab_position) {
  // On the frame the runtime places the bar itself; these are its screen
  // cells at the design place.
  du::ControlDesign c = du::PlaceControl(name, kind, top, left, height, width);
  c.tab_position = tab_position;
  // Value and Minimum are 1 so that a bar's value serves directly as a 1-based line or column. The
  // Maximum is provisional until frmHelpMain_Resize computes it.
  c.extras = {du::Extra("Value", 1),       du::Extra("PageStep", page_step),
              du::Extra("LineStep", 1),    du::Extra("Maximum", 32767),
              du::Extra("Minimum", 1),     du::Extra("OnFrame", 1)};
  return c;
}

du::FormDesign Design() {
  du::FormDesign d;
  du::ControlDesign form = du::PlaceControl("frmHelpMain", du::kind::kForm, 2, 7, 19, 66);
  form.caption = "Help";
  form.border = 2;
  form.background = 7;
  form.foreground = 0;
  form.extras = {du::Extra("Maximizable", 1), du::Extra("AutoRedraw", 1),
                 du::Extra("DisplayState", 0)};
  d.controls.push_back(form);

  d.controls.push_back(Bar("hscHelp", du::kind::kHScrollBar, 20, 8, 1, 63, 20, 6));
  d.controls.push_back(Bar("vscHelp", du::kind::kVScrollBar, 3, 72, 16, 1, 1, 7));

  du::ControlDesign picture = du::PlaceControl("pctBackground", du::kind::kPictureBox, 3, 0, 14, 64);
  picture.background = 7;
  picture.foreground = 0;
  picture.border = 0;
  picture.in_tab_order = true;
  picture.tab_position = 0;
  picture.extras = {du::Extra("AutoRedraw", 1)};
  d.controls.push_back(picture);

  const char* captions[] = {"&Contents", "&Search...", "&Back", "His&tory...", "C&lose Help"};
  for (int e = 0; e <= 4; ++e) {
    // Width 12 at a step of 13 leaves one blank column between buttons; element 4 starts at 52 and
    // ends level with the 64-column picture.
    du::ControlDesign b = du::PlaceControl("cmdButtonBar", du::kind::kPushButton, 0, 13 * e, 3, 12);
    b.element = e;
    b.caption = captions[e];
    b.background = 7;
    b.foreground = 0;
    // Only Close Help starts enabled; the letter keys respect this too, through ButtonUsable.
    b.enabled = e == 4;
    b.in_tab_order = false;
    b.tab_position = e + 1;
    d.controls.push_back(b);
  }
  return d;
}

std::vector<du::EventBinding> Bindings() {
  using du::Event;
  using du::EventArgs;
  return {
      {kForm, Event::Load, [](EventArgs&) { frmHelpMain_Load(); }},
      {kForm, Event::Resize, [](EventArgs&) { frmHelpMain_Resize(); }},
      {kForm, Event::Unload, [](EventArgs& a) { frmHelpMain_Unload(a.cancel); }},
      {kHorizontalBar, Event::Change, [](EventArgs&) { hscHelp_Change(); }},
      {kVerticalBar, Event::Change, [](EventArgs&) { vscHelp_Change(); }},
      {kButtonBar, Event::Click, [](EventArgs& a) { cmdButtonBar_Click(a.element); }},
      {kPicture, Event::KeyPress, [](EventArgs& a) { pctBackground_KeyPress(a.key_code); }},
      {kPicture, Event::KeyUp, [](EventArgs& a) { pctBackground_KeyUp(a.key_code, a.shift); }},
      {kPicture, Event::MouseUp,
       [](EventArgs& a) { pctBackground_MouseUp(a.button, a.shift, a.x, a.y); }},
  };
}

du::ControlRef Ref(int index, int element = -1) {
  return du::ControlRef(frmHelpMain(), index, element);
}
int Get(int index, const char* property, int element = -1) {
  return du::GetIntegerProperty(Ref(index, element), property);
}
void Set(int index, const char* property, int value, int element = -1) {
  du::SetIntegerProperty(Ref(index, element), property, value);
}

// The letter keys act without a click on the button itself, so a hidden or disabled button has to
// be ruled out here.
bool ButtonUsable(int element) {
  return Get(kButtonBar, "Visible", element) != 0 && Get(kButtonBar, "Enabled", element) != 0;
}

void ShowHistory() {
  HelpState& h = TheHelp();
  du::Form& dialog = frmHelpUtils();
  const du::ControlRef list(dialog, "LSTHISTORY");
  // Newest entry first. The history counts from 1, so entry 0 is never listed.
  for (int k = h.historyCount; k >= 1; --k) du::AddListItem(list, h.history[k]);
  du::SetTextProperty(du::ControlRef(dialog), "Caption", "History");
  du::SetIntegerProperty(list, "SelectedIndex", 1);
  du::SetIntegerProperty(list, "Visible", -1);
  du::SetIntegerProperty(du::ControlRef(dialog, "LSTSEARCH"), "Visible", 0);
  du::ShowForm(dialog, 1);
  // OK and Cancel only hide the dialog, so the choice is still in its Tag; unloading has to wait
  // until it is read.
  std::string result = du::GetTextProperty(du::ControlRef(dialog), "Tag");
  du::UnloadForm(dialog);
  du::GiveFocus(Ref(kPicture));
  if (!result.empty()) HelpShowTopic(result);
}

// Tab and Shift+Tab: the next or previous link, brought into view.
void SelectLink(bool forward) {
  HelpState& h = TheHelp();
  // The search starts beside the selection: for a name at column 11 its marker is at 10, so
  // forward starts at 12 and backward at 9. It wraps round the topic, so a lone link finds itself
  // again.
  auto marker = FindLinkMarker(h.topicLines, h.selectedLine, h.selectedColumn, forward);
  if (!marker) return;
  auto name = LinkNameAt(h.topicLines[marker->line - 1], marker->pos);
  if (!name) {
    // Nothing has been stored yet, so the earlier selection and view stay as they were.
    du::ShowMessageBox("No topic end marker found.", 0, "Help");
    return;
  }
  h.selectedTopic = *name;
  const int start = marker->pos + 1;
  View view = ViewForLink(View{h.topLine, h.leftColumn}, Get(kPicture, "InteriorHeight"),
                          Get(kPicture, "InteriorWidth"), marker->line, start,
                          static_cast<int>(name->size()));
  h.topLine = view.topLine;
  h.leftColumn = view.leftColumn;
  h.selectedLine = marker->line;
  h.selectedColumn = start;
  DrawHelpPage(h.topLine, h.leftColumn);
}

}  // namespace

du::Form& frmHelpMain() {
  // Design and Bindings run while this static is being built, so neither may call frmHelpMain()
  // directly; the lambdas do so only when an event arrives.
  static du::Form form(Design(), Bindings());
  return form;
}

void cmdButtonBar_Click(int element) {
  HelpState& h = TheHelp();
  switch (element) {
    case 0:
      du::GiveFocus(Ref(kPicture));
      HelpShowTopic("Contents");
      break;
    case 1:
      HelpSearch();
      break;
    case 2: {
      // Takes two entries off the count, then shows the first of them: from three, the count
      // becomes 1 and entry 2 is shown. Needs at least two entries, or the index would fall below
      // 1.
      h.historyCount -= 2;
      du::GiveFocus(Ref(kPicture));
      std::string previous = h.history[h.historyCount + 1];
      HelpShowTopic(previous);
      break;
    }
    case 3:
      ShowHistory();
      break;
    case 4:
      du::StartProgram("utils");
  }
}

void frmHelpMain_Load() {
  HelpState& h = TheHelp();
  // Sets the page's upper bound to 50 lines; added entries are empty, and text already in the
  // first 50 is kept.
  h.topicLines.resize(50);
  h.topLine = 1;
  h.leftColumn = 1;
  Set(kHorizontalBar, "Value", 1);
  Set(kVerticalBar, "Value", 1);
  // Centres the window: for a screen measure of 80, width 66 gives a left of 7.
  Set(kForm, "Left", (du::GetScreenSize(37) - Get(kForm, "Width")) / 2);
  Set(kForm, "Top", (du::GetScreenSize(28) - Get(kForm, "Height")) / 2);
}

void frmHelpMain_Resize() {
  HelpState& h = TheHelp();
  const int interior_height = Get(kForm, "InteriorHeight");
  // At the default bar height of 3 this leaves the picture at least one row; in a lower window its
  // size and the bar ranges stay unchanged.
  if (interior_height > 3) {
    // The picture is moved first because both maxima below are computed from its inner size.
    du::MoveControl(Ref(kPicture), 0, h.buttonBarHeight, Get(kForm, "InteriorWidth"),
                    interior_height - h.buttonBarHeight);
    Set(kVerticalBar, "PageStep", interior_height - h.buttonBarHeight);
    Set(kHorizontalBar, "Maximum",
        MaxInt(h.longestLine - Get(kPicture, "InteriorWidth") + 1, 1));
    Set(kVerticalBar, "Maximum",
        MaxInt(static_cast<int>(h.topicLines.size()) - Get(kPicture, "InteriorHeight") + 1, 1));
  }
  DrawHelpPage(h.topLine, h.leftColumn);
  du::GiveFocus(Ref(kPicture));
}

// Leaves cancel alone when help is really closing, so the unload goes ahead; otherwise cancels it
// and hides the window, with the file still open.
void frmHelpMain_Unload(int& cancel) {
  HelpState& h = TheHelp();
  if (h.closingHelp || h.unloadOnClose != 0) {
    // After a failed open no file is held under any number.
    if (h.helpFileNumber != 0) du::CloseFiles(h.helpFileNumber);
    // Zero marks the file as closed, so a second unload does not close that number again.
    h.helpFileNumber = 0;
    return;
  }
  cancel = -1;
  du::HideForm(frmHelpMain());
}

void hscHelp_Change() {
  int value = Get(kHorizontalBar, "Value");
  DrawHelpPage(TheHelp().topLine, value);
  du::RefreshControl(Ref(kPicture));
  du::GiveFocus(Ref(kPicture));
}

void vscHelp_Change() {
  int value = Get(kVerticalBar, "Value");
  DrawHelpPage(value, TheHelp().leftColumn);
  du::RefreshControl(Ref(kPicture));
  du::GiveFocus(Ref(kPicture));
}

void pctBackground_KeyPress(int& code) {
  HelpState& h = TheHelp();
  switch (code) {
    case 13:
      if (!h.selectedTopic.empty()) HelpShowTopic(h.selectedTopic);
      break;
    case 27:
      if (h.escClosesHelp != 0) {
        if (h.unloadOnClose != 0) {
          CloseHelp();
        } else {
          // Here unloadOnClose is 0, so unless closingHelp is set the call just hides the window.
          // No unload event is under way, so the cancel value is dropped.
          int cancel = 0;
          frmHelpMain_Unload(cancel);
        }
      }
      break;
    // The letters are those marked with & in the captions, hence T for History and L for Close
    // Help.
    case 'C': case 'c':
      if (ButtonUsable(0)) cmdButtonBar_Click(0);
      break;
    case 'S': case 's':
      if (ButtonUsable(1)) cmdButtonBar_Click(1);
      break;
    case 'B': case 'b':
      if (ButtonUsable(2)) cmdButtonBar_Click(2);
      break;
    case 'T': case 't':
      if (ButtonUsable(3)) cmdButtonBar_Click(3);
      break;
    case 'L': case 'l':
      if (ButtonUsable(4)) du::StartProgram("utils");
      break;
    default:
      break;
  }
}

void pctBackground_KeyUp(int& key, int& shift) {
  const int h_value = Get(kHorizontalBar, "Value");
  const int v_value = Get(kVerticalBar, "Value");
  switch (key) {
    case kRight:
      if (h_value < Get(kHorizontalBar, "Maximum")) Set(kHorizontalBar, "Value", h_value + 1);
      break;
    case kLeft:
      if (h_value > 1) Set(kHorizontalBar, "Value", h_value - 1);
      break;
    case kDown:
      if (v_value < Get(kVerticalBar, "Maximum")) Set(kVerticalBar, "Value", v_value + 1);
      break;
    case kUp:
      if (v_value > 1) Set(kVerticalBar, "Value", v_value - 1);
      break;
    case kHome:
      // With this bit set Home goes to the first line, otherwise to the first column; End does the
      // same with the maxima.
      if (shift & 2)
        Set(kVerticalBar, "Value", 1);
      else
        Set(kHorizontalBar, "Value", 1);
      break;
    case kEnd:
      if (shift & 2)
        Set(kVerticalBar, "Value", Get(kVerticalBar, "Maximum"));
      else
        Set(kHorizontalBar, "Value", Get(kHorizontalBar, "Maximum"));
      break;
    case kPgUp:
      Set(kVerticalBar, "Value", MaxInt(v_value - Get(kVerticalBar, "PageStep"), 1));
      break;
    case kPgDn:
      Set(kVerticalBar, "Value",
          MinInt(v_value + Get(kVerticalBar, "PageStep"), Get(kVerticalBar, "Maximum")));
      break;
    case kTab:
      SelectLink((shift & 1) == 0);
      break;
    default:
      break;
  }
}

void pctBackground_MouseUp(int&, int&, double& x, double& y) {
  HelpState& h = TheHelp();
  const int lines = static_cast<int>(h.topicLines.size());
  // Tested before rounding: a sum no greater than the line count cannot round above it, so row - 1
  // stays inside topicLines.
  if (h.topLine + y > lines) return;
  // In the default rounding mode halves go to the even number: 1.5 and 2.5 both give row 2.
  const int row = static_cast<int>(std::nearbyint(h.topLine + y));
  const int col = static_cast<int>(std::nearbyint(h.leftColumn + x));
  // A release left of or above the text area names no cell of the topic.
  if (row < 1 || col < 1) return;
  auto name = LinkNameUnderCell(h.topicLines[row - 1], col);
  if (!name) {
    // Enter then has nothing to follow, but selectedLine and selectedColumn stay as the starting
    // point for the next Tab.
    h.selectedTopic.clear();
    return;
  }
  h.selectedTopic = *name;
  HelpShowTopic(h.selectedTopic);
}

}  // namespace help
