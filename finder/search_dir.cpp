/*
 * Walks a directory tree by moving the form's own directory list from place to place and copying
 * the names in its file list to the result list. The recursion keeps no tree of its own, so each
 * level must put the directory list back before its caller reads the next entry. A result of -1
 * passes straight up through all levels.
 */
#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "deskutils/numbers.h"
#include "deskutils/program.h"
#include "deskutils/text.h"
#include "seek.h"

namespace finder {

using namespace du;

int16_t SeekModule::SearchDir(const std::string& searchPath, int16_t passed_on,
                              const std::string& returnPath) {
  (void)searchPath;  // dirList shows it already; the walk reads the lists only
  int16_t result = 0;
  // Set before pending events are handled, so that a Cancel among them, which stores 0, is what
  // the test below sees.
  ContinueSearch = -1;
  ProcessPendingEvents();
  if (ContinueSearch == 0) return -1;

  try {
    ControlRef dir = control(ctl::kDirList);
    ControlRef files = control(ctl::kFilList);
    // Counts are kept whole: a directory of more than 32767 entries must not
    // wrap to a negative count and be skipped without a word.
    int subdirsLeft = GetIntegerProperty(dir, "ItemCount");
    // Entries are taken from the last to the first: with three subdirectories, indices 2, 1 and 0.
    while (subdirsLeft > 0 && ContinueSearch == -1) {
      std::string savedPath = GetTextProperty(dir, "Path");
      SetTextProperty(dir, "Path", GetListItem(dir, subdirsLeft - 1));
      int16_t nested = SearchDir(GetTextProperty(dir, "Path"), passed_on, savedPath);
      if (nested == -1) return -1;
      --subdirsLeft;
    }

    int count = GetIntegerProperty(files, "ItemCount");
    if (count != 0) {
      std::string path = GetTextProperty(dir, "Path");
      // A path of up to three characters is a root such as "C:\" and already ends in a backslash;
      // "C:\DOS" needs one added.
      std::string pathPrefix = TextLength(path) <= 3 ? path : JoinText(path, "\\");
      ControlRef found = control(ctl::kLstFoundFiles);
      ControlRef counter = control(ctl::kLblCount);
      for (int index = 0; index < count; ++index) {
        AddListItem(found, JoinText(pathPrefix, GetListItem(files, index)));
        SetTextProperty(counter, "Caption",
                        NumberToText(TextToNumber(GetTextProperty(counter, "Caption")) + 1.0));
      }
    }

    // Only the outermost call passes an empty path, and it has no caller's directory to restore.
    if (TextLength(returnPath) != 0) SetTextProperty(dir, "Path", returnPath);
  } catch (const RuntimeError& error) {
    SearchDirError(error.number());
    return -1;
  }
  return result;
}

// After a full list the program goes on, and the -1 from SearchDir makes cmdSearch_Click reload
// the form. Other errors end the program.
void SeekModule::SearchDirError(int number) {
  if (number == err::kOutOfMemory) {
    ShowMessageBox("Too many entries found to display in listbox.", 0);
    return;
  }
  ShowMessageBox(JoinText(ErrorText(number), ". Exiting program."), 0,
                 GetTextProperty(control(0), "Caption"));
  UnloadForm(frmSeek_);
  EndProgram();
}

}  // namespace finder
