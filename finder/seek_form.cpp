/*
 * Connects the search form's controls and runs a search from the button press to the finished
 * result list. The drive list sets the directory list, which in turn sets the file list, and
 * SearchDir depends on that chain while it walks. The captions of the two buttons serve as state:
 * they decide whether a press searches or resets, and whether it exits or cancels. A cancelled or
 * failed search reloads the form to get the designed layout back.
 */
#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "deskutils/program.h"
#include "deskutils/text.h"
#include "seek.h"

namespace finder {

using namespace du;

// The handlers hold this pointer, so the module must stay at one address for as long as the form
// can raise events.
SeekModule::SeekModule()
    : frmSeek_(SeekFormDesign(),
               {
                   {ctl::kTxtSearchSpec, Event::Change, [this](EventArgs&) { txtSearchSpec_Change(); }},
                   {ctl::kDrvList, Event::Change, [this](EventArgs&) { drvList_Change(); }},
                   {ctl::kDirList, Event::Change, [this](EventArgs&) { dirList_Change(); }},
                   {ctl::kDirList, Event::Click, [this](EventArgs&) { dirList_Click(); }},
                   {ctl::kCmdSearch, Event::Click, [this](EventArgs&) { cmdSearch_Click(); }},
                   {ctl::kCmdExit, Event::Click, [this](EventArgs&) { cmdExit_Click(); }},
                   {ctl::kTxtSearchSpec, Event::GotFocus, [this](EventArgs&) { txtSearchSpec_GotFocus(); }},
                   {0, Event::Load, [this](EventArgs&) { frmSeek_Load(); }},
               }) {}

void SeekModule::txtSearchSpec_Change() {
  SetTextProperty(control(ctl::kFilList), "Pattern", GetTextProperty(control(ctl::kTxtSearchSpec), "Text"));
}

void SeekModule::drvList_Change() {
  // A drive that cannot be opened puts the drive list back to the drive of
  // the directory still shown, without a word.
  try {
    SetTextProperty(control(ctl::kDirList), "Path", GetTextProperty(control(ctl::kDrvList), "Drive"));
  } catch (const RuntimeError&) {
    SetTextProperty(control(ctl::kDrvList), "Drive", GetTextProperty(control(ctl::kDirList), "Path"));
  }
}

// SearchDir changes only the path of dirList and then reads filList, so it relies on this handler
// to make the file list follow.
void SeekModule::dirList_Change() {
  SetTextProperty(control(ctl::kFilList), "Path", GetTextProperty(control(ctl::kDirList), "Path"));
  DirClicked = 0;
}

// Remembers that an entry is highlighted but not opened, which makes the next press of Search open
// it.
void SeekModule::dirList_Click() { DirClicked = 1; }

// One button does three jobs, tested in this order: reset after a finished search, open a
// highlighted directory, or start the search.
void SeekModule::cmdSearch_Click() {
  ControlRef form = control(0);
  // Unloading and showing the form again restores the designed captions, places and visibility, so
  // nothing has to be undone by hand.
  if (CompareText(GetTextProperty(control(ctl::kCmdSearch), "Caption"), "Reset") == 0) {
    UnloadForm(frmSeek_);
    ShowForm(frmSeek_);
    return;
  }
  if (DirClicked == 1) {
    ControlRef dir = control(ctl::kDirList);
    // This press only opens the directory. A second press is needed to search it.
    SetTextProperty(dir, "Path", GetListItem(dir, GetIntegerProperty(dir, "SelectedIndex")));
    DirClicked = 0;
    return;
  }

  // The result layout, in this order.
  SetIntegerProperty(form, "Visible", 0);
  SetIntegerProperty(form, "Width", 70);
  // Uses the width just set: on a screen of 80 columns the form starts at (80 - 70) / 2 = 5.
  SetIntegerProperty(form, "Left", (GetScreenSize(37) - GetIntegerProperty(form, "Width")) / 2);
  for (int index : {ctl::kTxtSearchSpec, ctl::kDrvList, ctl::kDirList, ctl::kFilList,
                    ctl::kLblCriteria, ctl::kCmdSearch})
    SetIntegerProperty(control(index), "Visible", 0);
  // SearchDir reads this caption as a number and adds one for each file, so it must be numeric
  // before the walk starts.
  SetTextProperty(control(ctl::kLblCount), "Caption", "0");
  SetIntegerProperty(control(ctl::kLblFound), "Visible", -1);
  SetIntegerProperty(control(ctl::kLblCount), "Visible", -1);
  SetIntegerProperty(control(ctl::kLblCount), "Top", 1);
  SetIntegerProperty(control(ctl::kLblCount), "Left", 16);
  SetIntegerProperty(control(ctl::kLblFound), "Top", 1);
  SetIntegerProperty(control(ctl::kLblFound), "Left", 2);
  // Must be changed before the walk, because cmdExit_Click goes by the caption: with "Exit" still
  // there, a press would leave the program instead of stopping the search.
  SetTextProperty(control(ctl::kCmdExit), "Caption", "Cancel");
  SetIntegerProperty(control(ctl::kCmdExit), "Left", 28);
  ControlRef found = control(ctl::kLstFoundFiles);
  SetIntegerProperty(found, "Left", 1);
  SetIntegerProperty(found, "Top", 2);
  // The interior width is read after the form was widened, so the list fills the new width.
  SetIntegerProperty(found, "Width", GetIntegerProperty(form, "InteriorWidth") - 2);
  SetIntegerProperty(found, "Visible", -1);
  SetIntegerProperty(form, "Visible", -1);

  SetTextProperty(control(ctl::kFilList), "Pattern", GetTextProperty(control(ctl::kTxtSearchSpec), "Text"));
  ControlRef dir = control(ctl::kDirList);
  int16_t result = SearchDir(GetTextProperty(dir, "Path"),
                             static_cast<int16_t>(GetIntegerProperty(dir, "ItemCount")), "");
  // A stopped walk may leave dirList deep in the tree and the layout half changed, so the form is
  // loaded afresh.
  if (result == -1) {
    UnloadForm(frmSeek_);
    ShowForm(frmSeek_);
    return;
  }
  // Sends the next press into the reset branch at the top of this method.
  SetTextProperty(control(ctl::kCmdSearch), "Caption", "Reset");
  SetIntegerProperty(control(ctl::kCmdSearch), "Left", 22);
  SetTextProperty(control(ctl::kCmdExit), "Caption", "Exit");
  SetIntegerProperty(control(ctl::kCmdExit), "Left", 34);
  SetIntegerProperty(control(ctl::kCmdSearch), "Visible", -1);
  // Comes last because the button was hidden during the walk and has to be visible again to take
  // the focus.
  GiveFocus(control(ctl::kCmdSearch));
}

void SeekModule::cmdExit_Click() {
  if (CompareText(GetTextProperty(control(ctl::kCmdExit), "Caption"), "Exit") == 0) {
    UnloadForm(frmSeek_);
    StartProgram("utils");
  } else {
    // The caption reads "Cancel": a walk runs and sees this at its next step.
    ContinueSearch = 0;
  }
}

// Selects the whole text, so that typing replaces the old pattern.
void SeekModule::txtSearchSpec_GotFocus() {
  ControlRef spec = control(ctl::kTxtSearchSpec);
  SetIntegerProperty(spec, "SelectionStart", 0);
  SetIntegerProperty(spec, "SelectionLength", TextLength(GetTextProperty(spec, "Text")));
}

void SeekModule::frmSeek_Load() {
  SetScreenColour(9, 3);
  SetScreenColour(11, 4);
  SetScreenColour(12, 15);
  SetScreenColour(5, 1);
  SetScreenColour(0, 14);
  SetScreenColour(17, 14);
}

// The module lives in this function's frame, which stays in place while the form runs because
// RunStartupForm does not return here.
void SeekMain() {
  SeekModule seek;
  RunStartupForm(seek.frmSeek());
}

}  // namespace finder
