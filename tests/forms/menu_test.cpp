// Menu bars: keys and mouse open, walk and choose.
#include <gtest/gtest.h>

#include <vector>

#include "forms_fixture.h"

using namespace du;

namespace {

// Two titles: FILE (New, separator, Open) and EDIT (Cut, Paste).
FormDesign MenuForm() {
  FormDesign design;
  design.controls.push_back(Design("frmMenu", kind::kForm, 2, 10, 12, 40, "MENU"));
  design.controls.back().border = 3;
  design.controls.push_back(Design("mnuFile", kind::kMenuTitle, 0, 0, 1, 1, "FILE"));
  design.controls.push_back(Design("mnuNew", kind::kMenuItem, 0, 0, 1, 1, "&New"));
  auto separator = Design("mnuSep", kind::kMenuItem, 0, 0, 1, 1);
  separator.extras.push_back(Extra("Separator", -1));
  design.controls.push_back(separator);
  design.controls.push_back(Design("mnuOpen", kind::kMenuItem, 0, 0, 1, 1, "&Open"));
  design.controls.push_back(Design("mnuEdit", kind::kMenuTitle, 0, 0, 1, 1, " EDIT "));
  design.controls.push_back(Design("mnuCut", kind::kMenuItem, 0, 0, 1, 1, "Cu&t"));
  design.controls.push_back(Design("mnuPaste", kind::kMenuItem, 0, 0, 1, 1, "&Paste"));
  return design;
}

class MenuTest : public FormsTest {
 protected:
  MenuTest()
      : form_(MenuForm(), {{2, Event::Click, [this](EventArgs&) { chosen.push_back("New"); }},
                           {4, Event::Click, [this](EventArgs&) { chosen.push_back("Open"); }},
                           {6, Event::Click, [this](EventArgs&) { chosen.push_back("Cut"); }},
                           {7, Event::Click, [this](EventArgs&) { chosen.push_back("Paste"); }}}) {
    ShowForm(form_);
    Run();
  }
  // The bar is the row below the top frame; titles start one cell in.
  static constexpr int kBar = 3;
  static constexpr int kFileCol = 13;  // " FILE " from column 12
  static constexpr int kEditCol = 18;  // "  EDIT  " from column 18

  bool DropDownShows(const std::string& text) const {
    for (int r = kBar + 1; r < 12; ++r)
      if (Row(r).find(text) != std::string::npos) return true;
    return false;
  }

  Form form_;
  std::vector<std::string> chosen;
};

}  // namespace

TEST_F(MenuTest, BarShowsTitlesInMenuColours) {
  EXPECT_EQ(Text(kBar, 11, 15), "  FILE   EDIT  ");
  EXPECT_EQ(At(kBar, 12).bg, GetScreenColour(colour::kMenuBackground));
  EXPECT_EQ(GetIntegerProperty(form_, "InteriorHeight"), 9);  // frame and bar taken
  EXPECT_FALSE(DropDownShows("New"));
}

TEST_F(MenuTest, F10OpensTheFirstTitleAndEnterChoosesTheHighlightedItem) {
  Scan(scan::kF10);
  Run();
  EXPECT_TRUE(DropDownShows("New"));
  EXPECT_EQ(At(kBar, kFileCol).bg, GetScreenColour(colour::kSelectedBackground));
  // Down skips the separator; Enter chooses and closes.
  Scan(scan::kDown);
  Press('\r');
  Run();
  EXPECT_EQ(chosen, std::vector<std::string>{"Open"});
  EXPECT_FALSE(DropDownShows("New"));
}

TEST_F(MenuTest, LeftAndRightWrapUpAndDownWrapAndSkipSeparators) {
  Scan(scan::kF10);
  Scan(scan::kLeft);  // wraps to EDIT
  Run();
  EXPECT_TRUE(DropDownShows("Paste"));
  Scan(scan::kRight);  // wraps to FILE
  Scan(scan::kUp);     // from New up to Open (wrapping), past the separator
  Press('\r');
  Scan(scan::kF10);
  Scan(scan::kDown);
  Scan(scan::kUp);  // Open, then back up over the separator to New
  Press('\r');
  Run();
  EXPECT_EQ(chosen, (std::vector<std::string>{"Open", "New"}));
}

TEST_F(MenuTest, AccessLettersChooseIgnoringCaseAndEscCloses) {
  Scan(scan::kF10);
  Scan(scan::kRight);
  Press('t');  // Cu&t
  Scan(scan::kF10);
  Press(27);
  Press('o');  // the menu is closed: nothing chooses Open
  Run();
  EXPECT_EQ(chosen, std::vector<std::string>{"Cut"});
  EXPECT_FALSE(DropDownShows("New"));
  Scan(scan::kF10);
  Press(AltKey('O'));
  Run();
  EXPECT_EQ(chosen, (std::vector<std::string>{"Cut", "Open"}));
}

TEST_F(MenuTest, MouseOpensTheClickedTitleAndChoosesAnItem) {
  Click(kBar, kEditCol + 2);
  Run();
  EXPECT_TRUE(DropDownShows("Paste"));
  // The drop-down's rows: frame, Cut, Paste.
  Click(kBar + 3, kEditCol + 3);
  Run();
  EXPECT_EQ(chosen, std::vector<std::string>{"Paste"});
  // A click on a separator chooses nothing; a click elsewhere closes.
  Click(kBar, kFileCol);
  Click(kBar + 3, kFileCol + 2);
  Run();
  EXPECT_TRUE(DropDownShows("New"));
  Click(20, 70);
  Run();
  EXPECT_FALSE(DropDownShows("New"));
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(MenuTest, TitlesAndSeparatorsFireNothing) {
  std::vector<int> fired;
  std::vector<EventBinding> bindings;
  for (int i = 0; i < 8; ++i) bindings.push_back({i, Event::Click, [&fired, i](EventArgs&) { fired.push_back(i); }});
  Form other(MenuForm(), bindings);
  ShowForm(other);
  Scan(scan::kF10);
  Press(27);
  Click(kBar, kFileCol);
  Click(kBar + 3, kFileCol + 2);
  Press(27);
  Run();
  EXPECT_TRUE(fired.empty());
  // The flag reads by name, case ignored.
  EXPECT_EQ(GetIntegerProperty({other, "mnuSep"}, "SEPARATOR"), -1);
  EXPECT_EQ(GetIntegerProperty({other, "mnuNew"}, "separator"), 0);
}
