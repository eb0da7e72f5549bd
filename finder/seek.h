// The file finder's one module: the form frmSeek with its handlers, the
// directory walk SearchDir and the two program-wide flags.
#pragma once

#include <cstdint>
#include <string>

#include "deskutils/forms.h"
#include "deskutils/forms/drive_lists.h"

namespace finder {

// Control indices of frmSeek, in the order of its design.
namespace ctl {
constexpr int kDrvList = 1;
constexpr int kDirList = 2;
constexpr int kFilList = 3;
constexpr int kTxtSearchSpec = 4;
constexpr int kLstFoundFiles = 5;
constexpr int kCmdSearch = 6;
constexpr int kCmdExit = 7;
constexpr int kLblFound = 8;
constexpr int kLblCount = 9;
constexpr int kLblCriteria = 10;
}  // namespace ctl

du::FormDesign SeekFormDesign();

class SeekModule {
 public:
  SeekModule();
  SeekModule(const SeekModule&) = delete;
  SeekModule& operator=(const SeekModule&) = delete;

  du::Form& frmSeek() { return frmSeek_; }

  // -1 while a walk may go on, 0 once Cancel has been pressed.
  int16_t ContinueSearch = 0;
  // 1 after an entry of dirList was highlighted and not opened since.
  int16_t DirClicked = 0;

  void txtSearchSpec_Change();
  void drvList_Change();
  void dirList_Change();
  void dirList_Click();
  void cmdSearch_Click();
  void cmdExit_Click();
  void txtSearchSpec_GotFocus();
  void frmSeek_Load();

  // Walks the tree below searchPath (which dirList shows), depth first,
  // adding every file that filList shows to lstFoundFiles; -1 when
  // cancelled or the list is full, else 0. The integer is handed on and
  // never read.
  int16_t SearchDir(const std::string& searchPath, int16_t passed_on, const std::string& returnPath);

 private:
  du::ControlRef control(int index) { return du::ControlRef(frmSeek_, index); }
  void SearchDirError(int number);

  du::Form frmSeek_;
};

// The module's start: the form runs until it is unloaded.
[[noreturn]] void SeekMain();

}  // namespace finder
