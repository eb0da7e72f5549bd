/*
 * Indexes the topics of a help text file and shows one topic at a time in a window with scroll
 * bars, five buttons and a highlighted link. HelpRegister opens the file and fills the topic
 * tables in the shared HelpState; HelpShowTopic finds a name there, seeks to its stored place,
 * reads its lines into the state, sets the bars and has the page drawn. The file stays open
 * between topics, and a helpFileNumber of 0 means that none is open. Showing and searching then
 * first register the last good path again, while HelpSetOptions refuses. Topic tables, history,
 * lines and columns all count from 1.
 */
#include "help.h"

#include <new>

#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "deskutils/text.h"
#include "deskutils/textscreen.h"
#include "help_state.h"
#include "helpf.h"
#include "helputil.h"
#include "line_source.h"
#include "tab_expansion.h"

namespace help {

namespace {

const char kTitle[] = "Help";

// Being a local static, the hook is built on first use, so it can be set at any point of the
// program's start.
ResizeHook& TableResizeHook() {
  static ResizeHook hook;
  return hook;
}

void Message(const std::string& text) { du::ShowMessageBox(text, 0, kTitle); }

du::ControlRef Picture() { return du::ControlRef(frmHelpMain(), "PCTBACKGROUND"); }
du::ControlRef VerticalBar() { return du::ControlRef(frmHelpMain(), "VSCHELP"); }
du::ControlRef HorizontalBar() { return du::ControlRef(frmHelpMain(), "HSCHELP"); }
du::ControlRef Button(int element) { return du::ControlRef(frmHelpMain(), "CMDBUTTONBAR", element); }

int GetInt(const du::ControlRef& target, const char* property) {
  return du::GetIntegerProperty(target, property);
}
void SetInt(const du::ControlRef& target, const char* property, int value) {
  du::SetIntegerProperty(target, property, value);
}

// The name as given when it holds a backslash, else behind the current
// directory as it is now.
std::string FullPath(const std::string& fileName) {
  if (fileName.find('\\') != std::string::npos) return fileName;
  std::string dir = du::CurrentDirectory();
  // A root directory already ends in a backslash: "C:\" gives "C:\HELP.TXT", while "C:\DOCS" needs
  // one added to give "C:\DOCS\HELP.TXT".
  if (!dir.empty() && dir.back() == '\\') return dir + fileName;
  return dir + "\\" + fileName;
}

void RegisterFileNotFound(HelpState& h, const std::string& fileName) {
  // No file is open under the number picked for it; a later display must
  // not take it for the open help file.
  h.helpFileNumber = 0;
  Message("Help file " + FullPath(fileName) + " not found.");
  CloseHelp();
}

void RegisterNoMemory(HelpState& h) {
  Message("Insufficient memory to display Help.");
  CloseHelp();
  // Before the window is loaded its unload handler cannot close the file.
  if (h.helpFileNumber != 0) {
    du::CloseFiles(h.helpFileNumber);
    h.helpFileNumber = 0;
  }
}

// HelpSetOptions skips a colour outside 0 to 15, so a caller can pass -1 to keep the present one.
bool IsColour(int value) { return value >= 0 && value <= 15; }

std::string Upper(const std::string& text) { return du::UpperCase(text); }

}  // namespace

int MaxInt(int a, int b) { return a > b ? a : b; }
int MinInt(int a, int b) { return a > b ? b : a; }

void SetTableResizeHook(ResizeHook hook) { TableResizeHook() = std::move(hook); }

void HelpRegister(const std::string& fileName, int& ok) {
  HelpState& h = TheHelp();
  // ok stays 0 on every early return and turns -1 only when all steps have succeeded.
  ok = 0;
  h.buttonBarHeight = 3;
  h.highlightColour = du::GetScreenColour(du::colour::kAccessKey);
  h.dialogBackgroundColour = 7;
  h.dialogForegroundColour = 0;

  SizeTablesAfresh(h.tables, kTableStep);

  h.helpFileNumber = du::NextFreeFileNumber();
  try {
    du::OpenFile(fileName, h.helpFileNumber, du::kDefaultRecordLength, du::FileMode::Input);
  } catch (const du::RuntimeError&) {
    RegisterFileNotFound(h, fileName);
    return;
  }

  int count = 0;
  // Only a lack of table memory is caught here; a read error or a count overflow in the scan
  // leaves HelpRegister as a RuntimeError.
  try {
    NumberedFileSource source(h.helpFileNumber);
    count = ScanTopics(source, h.tables, TableResizeHook());
  } catch (const TablesOutOfMemory&) {
    RegisterNoMemory(h);
    return;
  }

  if (count == 0) {
    Message(fileName + " is not a valid Help file.");
    du::CloseFiles(h.helpFileNumber);
    h.helpFileNumber = 0;
    return;
  }

  try {
    // Cutting the tables to the number of topics found makes UpperBound() equal to it, so the
    // loops over the tables meet no unused entries.
    ResizeTablesKeep(h.tables, count, TableResizeHook());
  } catch (const TablesOutOfMemory&) {
    RegisterNoMemory(h);
    return;
  }

  h.historyCount = 0;
  // The first touch of the window loads it (its load handler runs) without
  // showing it.
  SetInt(Button(0), "Enabled", -1);
  SetInt(Button(1), "Enabled", -1);

  h.historyMax = 20;
  try {
    // Entries 1 to 20 are used and entry 0 stays empty, hence the one extra string.
    h.history.assign(h.historyMax + 1, std::string());
  } catch (const std::bad_alloc&) {
    RegisterNoMemory(h);
    return;
  }

  h.blankLine = std::string(du::GetScreenSize(37), ' ');

  ok = -1;
  // Stored only on success, so a failed attempt keeps the last good path for EnsureRegistered. A
  // bare name is completed now, so a later change of directory does not matter.
  h.helpFilePath = FullPath(fileName);
}

void CloseHelp() {
  // Set before the unload, so that the flag already holds while the form's unload handler runs.
  TheHelp().closingHelp = true;
  du::UnloadForm(frmHelpMain());
}

void HelpSetOptions(int textBackground, int textForeground, int dialogBackground,
                    int dialogForeground, int barBackground, int linkHighlight, int optionFlags) {
  HelpState& h = TheHelp();
  if (h.helpFileNumber == 0) {
    Message(
        "You must call the HelpRegister procedure before calling HelpSetOptions.  Proposed "
        "settings ignored.");
    return;
  }
  if (IsColour(textBackground)) SetInt(Picture(), "BackgroundColour", textBackground);
  if (IsColour(textForeground)) SetInt(Picture(), "ForegroundColour", textForeground);
  if (IsColour(linkHighlight)) h.highlightColour = linkHighlight;
  if (IsColour(dialogBackground)) h.dialogBackgroundColour = dialogBackground;
  if (IsColour(dialogForeground)) h.dialogForegroundColour = dialogForeground;
  if (IsColour(barBackground)) {
    SetInt(du::ControlRef(frmHelpMain()), "BackgroundColour", barBackground);
    for (int j = 0; j <= 4; ++j) SetInt(Button(j), "BackgroundColour", barBackground);
  }

  // Bits 3 to 7 hide buttons 0 to 4, and k counts the visible ones so that they close up to the
  // left. With optionFlags 16, button 1 is hidden and buttons 0, 2, 3 and 4 stand at columns 0,
  // 13, 26 and 39. With 248 all five are hidden and the bar height becomes 0.
  int k = 0;
  for (int j = 0; j <= 4; ++j) {
    if ((optionFlags & (1 << (j + 3))) == 0) {
      SetInt(Button(j), "Left", 13 * k);
      SetInt(Button(j), "Visible", -1);
      ++k;
    } else {
      SetInt(Button(j), "Visible", 0);
    }
  }
  h.buttonBarHeight = k > 0 ? 3 : 0;
  h.escClosesHelp = optionFlags & 1;
  h.unloadOnClose = optionFlags & 2;
}

void DrawHelpPage(int firstLine, int firstColumn) {
  HelpState& h = TheHelp();
  const int last = static_cast<int>(h.topicLines.size());
  const int rows = GetInt(Picture(), "InteriorHeight");
  const int columns = GetInt(Picture(), "InteriorWidth");
  // A start past the last line draws nothing and leaves the stored view as it was; this also
  // covers a topic without lines.
  if (last < firstLine) return;

  SetInt(Picture(), "PrintRow", 0);
  for (int r = 0; r < rows; ++r) {
    int n = firstLine + r;
    du::SelectPrintTarget(Picture());
    if (n <= last) {
      const std::string& line = h.topicLines[n - 1];
      std::string row;
      // substr throws when it starts beyond the end, so a line ending left of firstColumn gives an
      // empty row. The padding to full width then overwrites what the former view left there.
      if (static_cast<int>(line.size()) >= firstColumn)
        row = line.substr(firstColumn - 1, columns);
      row.resize(columns, ' ');
      du::PrintLine(row);
    } else {
      du::PrintLine(h.blankLine);
    }
  }
  // Stored before the bars are set below, so a change handler started by that finds the new place,
  // and the highlight is worked out from it.
  h.topLine = firstLine;
  h.leftColumn = firstColumn;

  if (h.selectedLine > 0 && h.selectedLine >= h.topLine &&
      h.selectedLine <= MinInt(h.topLine + rows - 1, last)) {
    std::string text;
    int column = -1;
    // The last column of the selected name, which shows whether a name starting left of the view
    // still reaches into it. With "Contents" at column 3 and the view starting at column 5, the
    // name ends at 10, so "ntents" is printed at column 0. Had it ended before 5, column would
    // stay -1 and nothing would be highlighted.
    const int name_end = h.selectedColumn + static_cast<int>(h.selectedTopic.size()) - 1;
    if (h.leftColumn <= h.selectedColumn && h.selectedColumn <= h.leftColumn + columns - 1) {
      text = h.selectedTopic;
      column = h.selectedColumn - h.leftColumn;
    } else if (h.selectedColumn < h.leftColumn && name_end >= h.leftColumn) {
      text = h.selectedTopic.substr(h.leftColumn - h.selectedColumn);
      column = 0;
    }
    if (column >= 0) {
      SetInt(Picture(), "PrintRow", h.selectedLine - h.topLine);
      SetInt(Picture(), "PrintColumn", column);
      // The highlight is printed in the picture's own foreground colour, so that is put back
      // afterwards, or the next page would be drawn in the highlight colour.
      int saved = GetInt(Picture(), "ForegroundColour");
      SetInt(Picture(), "ForegroundColour", h.highlightColour);
      du::SelectPrintTarget(Picture());
      du::PrintLine(text);
      SetInt(Picture(), "ForegroundColour", saved);
    }
  }

  SetInt(VerticalBar(), "Value", h.topLine);
  SetInt(HorizontalBar(), "Value", h.leftColumn);
  du::ShowForm(frmHelpMain());
}

namespace {

// A topic without text lines: its page is blank.
void DrawEmptyPage() {
  HelpState& h = TheHelp();
  const int rows = GetInt(Picture(), "InteriorHeight");
  SetInt(Picture(), "PrintRow", 0);
  for (int r = 0; r < rows; ++r) {
    du::SelectPrintTarget(Picture());
    du::PrintLine(h.blankLine);
  }
  h.topLine = 1;
  h.leftColumn = 1;
  SetInt(VerticalBar(), "Value", 1);
  SetInt(HorizontalBar(), "Value", 1);
  du::ShowForm(frmHelpMain());
}

// Reads the topic's lines at its stored place; false when they could not
// be held (the caller reports it).
bool ReadTopicLines(HelpState& h, int n) {
  // Reads from the current file position, so the caller must seek first. A read error gives false
  // just as a lack of memory does, and the caller shows the same message for both.
  try {
    h.topicLines.assign(n, std::string());
    // Asks for the memory of a longer former topic to be given back, which assign alone does not
    // do.
    h.topicLines.shrink_to_fit();
    h.longestLine = 0;
    for (int j = 0; j < n; ++j) {
      // Tabs only lengthen a line, so one too long as read is known before
      // it is read whole.
      du::LinePart part = du::ReadLinePart(h.helpFileNumber, kMaxLineLength);
      if (!part.whole) return false;
      std::string line = ExpandTabs(part.text);
      // A second test is needed because expanding tabs can push a line over the limit that it met
      // as read.
      if (line.size() > kMaxLineLength) return false;
      h.longestLine = MaxInt(h.longestLine, static_cast<int>(line.size()));
      h.topicLines[j] = std::move(line);
    }
  } catch (const du::RuntimeError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// With no file open, registers the last file again; false, after the
// message, when there is none or it fails.
bool EnsureRegistered(HelpState& h, const char* message) {
  if (h.helpFileNumber != 0) return true;
  // The path outlives the closing of the file. If registering fails again, HelpRegister has shown
  // its own message before the one below.
  if (!h.helpFilePath.empty()) {
    int ok = 0;
    HelpRegister(h.helpFilePath, ok);
    if (ok) return true;
  }
  Message(message);
  return false;
}

}  // namespace

// The name is taken by value because a caller may pass an entry of the topic tables, which
// registering again rebuilds.
void HelpShowTopic(std::string topic) {
  HelpState& h = TheHelp();
  if (topic.empty()) {
    Message("A Help topic must be supplied");
    return;
  }
  if (!EnsureRegistered(h, "You must call the HelpRegister procedure before calling HelpShowTopic."))
    return;

  // Names are compared in upper case, so "contents" finds "Contents"; of two equal names the first
  // in the file wins.
  const std::string key = Upper(topic);
  int found = 0;
  for (int i = 1; i <= h.tables.UpperBound(); ++i) {
    if (Upper(h.tables.topicNames[i]) == key) {
      found = i;
      break;
    }
  }
  if (found == 0) {
    Message("Help topic '" + topic + "' not found.");
    return;
  }

  du::SetFilePosition(h.helpFileNumber, h.tables.topicIndex[found].filePos);
  const int n = h.tables.topicIndex[found].lineCount;
  if (!ReadTopicLines(h, n)) {
    Message("Insufficient memory to display Help.");
    CloseHelp();
    return;
  }

  // The new topic is viewed from its start. The bars' change handlers run
  // while the ranges are set; drawing at the old place, which may lie past
  // the new topic's last line and right of its new horizontal maximum,
  // would set a bar outside its range.
  h.topLine = 1;
  h.leftColumn = 1;

  const int columns = GetInt(Picture(), "InteriorWidth");
  const int rows = GetInt(Picture(), "InteriorHeight");
  SetInt(HorizontalBar(), "Value", 1);
  SetInt(HorizontalBar(), "Minimum", 1);
  // The maximum is the last start that still fills the view: 100 characters in 78 columns give 23,
  // showing columns 23 to 100. A topic that fits would give 0 or less, so 1 is the floor; the
  // vertical bar follows the same rule.
  SetInt(HorizontalBar(), "Maximum", MaxInt(h.longestLine - columns + 1, 1));
  SetInt(VerticalBar(), "Maximum", MaxInt(n - rows + 1, 1));
  SetInt(VerticalBar(), "Value", 1);
  SetInt(VerticalBar(), "Minimum", 1);

  du::SetTextProperty(du::ControlRef(frmHelpMain()), "Caption", "Help: " + topic);

  if (GetInt(du::ControlRef(frmHelpMain()), "InteriorHeight") > 3)
    SetInt(VerticalBar(), "PageStep", rows);

  ++h.historyCount;
  // When full, the oldest entry drops out: entries 2 to 20 move to 1 to 19 and the new topic takes
  // entry 20.
  if (h.historyCount > h.historyMax) {
    for (int k = 2; k <= h.historyMax; ++k) h.history[k - 1] = h.history[k];
    h.historyCount = h.historyMax;
  }
  h.history[h.historyCount] = h.tables.topicNames[found];

  // The topic now shown is itself the newest entry, so two entries mean one earlier topic and
  // three mean two.
  SetInt(Button(2), "Enabled", h.historyCount >= 2 ? -1 : 0);
  SetInt(Button(3), "Enabled", h.historyCount >= 3 ? -1 : 0);

  // Cleared before drawing, or DrawHelpPage would print the former topic's selected link over the
  // new text.
  h.selectedLine = 0;
  h.selectedColumn = 0;

  // DrawHelpPage returns at once without lines, which would leave the former topic's text in place
  // and a new window unshown.
  if (n == 0)
    DrawEmptyPage();
  else
    DrawHelpPage(1, 1);
}

void HelpSearch() {
  HelpState& h = TheHelp();
  if (!EnsureRegistered(h, "Help Search can only be used after registering a valid Help file."))
    return;
  du::Form& dialog = frmHelpUtils();
  const du::ControlRef list(dialog, "LSTSEARCH");
  for (int k = 1; k <= h.tables.UpperBound(); ++k) du::AddListItem(list, h.tables.topicNames[k]);
  SetInt(list, "SelectedIndex", 0);
  du::ShowForm(dialog, 1);
  // Copied before the unload discards the dialog; an empty Tag leaves the present topic as it is.
  // Unloading also lets the next search fill a fresh list instead of adding the names twice.
  std::string result = du::GetTextProperty(du::ControlRef(dialog), "Tag");
  du::UnloadForm(dialog);
  // loaded() comes first because instance() is dereferenced, and only a window already on the
  // screen is given the focus.
  if (frmHelpMain().loaded() && frmHelpMain().instance()->shown) du::GiveFocus(Picture());
  if (!result.empty()) HelpShowTopic(result);
}

void HelpMain() {
  du::SetScreenColour(du::colour::kActiveTitleBackground, 5);
  du::SetScreenColour(du::colour::kDesktopBackground, 1);
  // Set before HelpRegister, which copies this colour as the first link highlight; the options
  // below then replace it with 11.
  du::SetScreenColour(du::colour::kAccessKey, 4);
  int ok = 0;
  HelpRegister("HELP.TXT", ok);
  if (ok) {
    // The flags value 2 sets unloadOnClose and has none of the hiding bits, so all five buttons
    // show.
    HelpSetOptions(3, 0, 7, 0, 7, 11, 2);
    HelpShowTopic("Contents");
    // Without its first topic the window was never shown; the viewer ends
    // as after a failed registration rather than wait with no window.
    if (frmHelpMain().loaded() && !frmHelpMain().instance()->shown) CloseHelp();
  }
  du::FinishProgram();
}

}  // namespace help
