// Controls on the screen: colours, frames, list boxes, text boxes, resizing.
#include <gtest/gtest.h>

#include "deskutils/errors.h"
#include "forms_fixture.h"

using namespace du;

namespace {

// Builds small forms from design tables, feeds them keys and mouse events, and checks the cells on
// the screen and the properties after Run has delivered the events. Entry 0 of a design is the
// form and the controls follow, so {form, 1} means the first control. Rows and columns in a design
// count from the inside of the parent, while Text, At and the mouse events use screen cells.
// Handlers passed to Form record what was raised, which gives the order and number of the events
// as well as the final state.
FormDesign ButtonForm() {
  FormDesign design;
  design.controls.push_back(Design("frmB", kind::kForm, 1, 1, 10, 30, "BUTTONS"));
  design.controls.back().border = 1;
  auto go = Design("cmdGo", kind::kPushButton, 1, 1, 3, 12, "&Go on");
  go.in_tab_order = true;
  design.controls.push_back(go);
  auto stop = Design("cmdStop", kind::kPushButton, 4, 1, 3, 12, "Stop");
  stop.in_tab_order = true;
  // Places Stop after Go in the tab order, so Go has the focus first and Tab moves on to Stop.
  stop.tab_position = 1;
  design.controls.push_back(stop);
  return design;
}

FormDesign ListForm(bool sorted) {
  FormDesign design;
  design.controls.push_back(Design("frmL", kind::kForm, 0, 0, 12, 30, "LIST"));
  design.controls.back().border = 1;
  auto list = Design("lstItems", kind::kListBox, 0, 0, 6, 20);  // 4 rows inside its frame
  list.border = 1;
  list.in_tab_order = true;
  // The property is added for the sorted list alone; -1 is the value for true.
  if (sorted) list.extras.push_back(Extra("Sorted", -1));
  design.controls.push_back(list);
  return design;
}

}  // namespace

TEST_F(FormsTest, ColourTableDefaultsAndASetRepaints) {
  const std::pair<int, int> defaults[] = {{0, 15}, {5, 0}, {9, 7}, {11, 0}, {12, 7}, {16, 0}, {17, 15}};
  for (auto [entry, value] : defaults) EXPECT_EQ(GetScreenColour(entry), value) << entry;
  Form form(ButtonForm(), {});
  ShowForm(form);
  Run();
  EXPECT_EQ(At(20, 40).bg, 0);
  // The title stands in the active title colours.
  int title = static_cast<int>(Row(1).find(" BUTTONS "));
  ASSERT_GT(title, 0);
  // The match begins at the blank before the title, so one column further is the B.
  EXPECT_EQ(At(1, title + 1).fg, 15);
  EXPECT_EQ(At(1, title + 1).bg, 0);
  SetScreenColour(colour::kDesktopBackground, 1);
  SetScreenColour(colour::kActiveTitleForeground, 14);
  SetScreenColour(colour::kDesktopFill, 176);
  // No event needed: the set repaints at once.
  EXPECT_EQ(At(20, 40).bg, 1);
  EXPECT_EQ(At(20, 40).ch, 176);
  EXPECT_EQ(At(1, title + 1).fg, 14);
  // Entry 18 and colour 16 are the first values past the ranges, 0 to 17 and 0 to 15.
  EXPECT_EQ(ErrorOf([] { SetScreenColour(18, 1); }), err::kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { SetScreenColour(0, 16); }), err::kIllegalFunctionCall);
}

TEST_F(FormsTest, PushButtonCaptionAccessLetterAndFocusMark) {
  Form form(ButtonForm(), {});
  ShowForm(form);
  SetScreenColour(colour::kAccessKey, 14);
  Run();
  // Interior from (2, 2); cmdGo at rows 3-5, columns 3-14.
  EXPECT_EQ(Text(4, 3, 12), "\xBA  Go on   \xBA");  // focused: double frame
  EXPECT_EQ(At(4, 6).fg, 14);                        // G, the access letter
  EXPECT_EQ(At(4, 7).fg, 0);
  EXPECT_EQ(Text(7, 3, 12), "\xB3   Stop   \xB3");
  Press('\t');
  Run();
  // The double frame goes with the focus: Go is back to a single line and Stop has the double one.
  EXPECT_EQ(Text(4, 3, 1), "\xB3");
  EXPECT_EQ(Text(7, 3, 1), "\xBA");
}

TEST_F(FormsTest, ListBoxAddsInOrderIgnoringCaseOrAtTheEnd) {
  const char* items[] = {"pear", "Apple", "banana", "apple", "Cherry"};
  Form plain(ListForm(false), {});
  Form sorted(ListForm(true), {});
  // Neither form is shown; a list takes items and answers for them before that.
  for (const char* item : items) {
    AddListItem({plain, 1}, item);
    AddListItem({sorted, 1}, item);
  }
  std::vector<std::string> in_plain, in_sorted;
  for (int i = 0; i < 5; ++i) {
    in_plain.push_back(GetListItem({plain, 1}, i));
    in_sorted.push_back(GetListItem({sorted, 1}, i));
  }
  EXPECT_EQ(in_plain, (std::vector<std::string>{"pear", "Apple", "banana", "apple", "Cherry"}));
  // "Apple" and "apple" compare as equal, and the one added later goes behind the earlier one.
  EXPECT_EQ(in_sorted, (std::vector<std::string>{"Apple", "apple", "banana", "Cherry", "pear"}));
  EXPECT_EQ(GetIntegerProperty({sorted, 1}, "ItemCount"), 5);
  // Adding items selects nothing, so the index stays at -1 and Text is empty.
  EXPECT_EQ(GetIntegerProperty({sorted, 1}, "SelectedIndex"), -1);
  EXPECT_EQ(GetTextProperty({sorted, 1}, "Text"), "");
  // Five items have the indexes 0 to 4, so 5 is the first one refused, for reading as well as for
  // selecting.
  EXPECT_EQ(ErrorOf([&] { GetListItem({sorted, 1}, 5); }), err::kInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { SetIntegerProperty({sorted, 1}, "SelectedIndex", 5); }), err::kInvalidPropertyValue);
  SetIntegerProperty({sorted, 1}, "SelectedIndex", 2);
  EXPECT_EQ(GetTextProperty({sorted, 1}, "Text"), "banana");
}

TEST_F(FormsTest, ListBoxCapacityRaises7) {
  Form form(ListForm(false), {});
  const std::string item(99, 'x');  // 100 bytes with its count
  // The division drops the rest that is too small for another 100 bytes. The last item of the test
  // fills that rest exactly, with one byte taken off for its count.
  int fits = static_cast<int>(kListTextCapacity / 100);
  for (int i = 0; i < fits; ++i) AddListItem({form, 1}, item);
  EXPECT_EQ(ErrorOf([&] { AddListItem({form, 1}, item); }), err::kOutOfMemory);
  // The refused item left the list as it was.
  EXPECT_EQ(GetIntegerProperty({form, 1}, "ItemCount"), fits);
  // What still fits goes in.
  AddListItem({form, 1}, std::string(kListTextCapacity - fits * 100 - 1, 'y'));
}

TEST_F(FormsTest, ListBoxKeysMouseAndWheel) {
  std::vector<int> clicks;
  int doubles = 0;
  // The handler names form before its constructor has finished, which works because it is not
  // called until events are delivered.
  Form form(ListForm(false), {{1, Event::Click, [&](EventArgs&) {
                                 clicks.push_back(GetIntegerProperty({form, 1}, "SelectedIndex"));
                               }},
                              {1, Event::DoubleClick, [&](EventArgs&) { ++doubles; }}});
  for (int i = 0; i < 10; ++i) AddListItem({form, 1}, "item" + std::to_string(i));
  ShowForm(form);
  Scan(scan::kDown);
  Scan(scan::kDown);
  Scan(scan::kPgDn);
  Scan(scan::kEnd);
  Scan(scan::kUp);
  Run();
  // A key that moves the selection raises Click with the new index. Down goes from -1 to 0 and
  // then 1, PgDn adds the four visible rows to give 5, End goes to 9 and Up to 8.
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 5, 9, 8}));
  // Rows 2-5 of the screen show items 6 to 9: the view followed the selection.
  EXPECT_EQ(Text(2, 2, 5), "item6");
  EXPECT_EQ(Text(5, 2, 5), "item9");
  // Item 6 is on row 2, so the selected item 8 is on row 4.
  EXPECT_EQ(At(4, 2).bg, GetScreenColour(colour::kSelectedBackground));
  // The wheel scrolls the view without selecting.
  Mouse(MouseEvent::Kind::WheelUp, 3, 5);
  Run();
  // One turn of the wheel moves the view by three rows, from item 6 to item 3 at the top, and
  // raises no Click.
  EXPECT_EQ(Text(2, 2, 5), "item3");
  EXPECT_EQ(clicks.size(), 5u);
  clicks.clear();
  Click(3, 5);  // item4
  // The second press of a double click arrives as DoubleClick in place of Press. It raises its own
  // event and no second Click, so clicks holds a single 4.
  Mouse(MouseEvent::Kind::DoubleClick, 3, 5);
  Mouse(MouseEvent::Kind::Release, 3, 5);
  Run();
  EXPECT_EQ(clicks, std::vector<int>{4});
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "item4");
}

TEST_F(FormsTest, TextBoxEditingSelectionAndCaret) {
  FormDesign design;
  design.controls.push_back(Design("frmT", kind::kForm, 0, 0, 8, 30, ""));
  auto text = Design("txtName", kind::kTextBox, 1, 1, 3, 12, "hello");
  text.border = 1;
  text.in_tab_order = true;
  design.controls.push_back(text);
  int changes = 0;
  Form form(design, {{1, Event::Change, [&](EventArgs&) { ++changes; }}});
  ShowForm(form);
  Scan(scan::kEnd);
  Scan(scan::kLeft, kShiftKey);
  Scan(scan::kLeft, kShiftKey);
  Run();
  // End puts the caret at 5, and two steps left with Shift select back to 3, which covers "lo".
  EXPECT_EQ(GetIntegerProperty({form, 1}, "SelectionStart"), 3);
  EXPECT_EQ(GetIntegerProperty({form, 1}, "SelectionLength"), 2);
  EXPECT_EQ(GetTextProperty({form, 1}, "SelectedText"), "lo");
  Type("p!");  // replaces the selection
  Press(8);
  Scan(scan::kHome);
  Scan(scan::kDelete);
  Run();
  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "elp");
  // Typing p over the selection gives "help" as a single change, ! gives "help!", Backspace takes
  // it away, and Delete at the start leaves "elp": four changes. Home moves the caret and counts
  // for nothing.
  EXPECT_EQ(changes, 4);
  // The caret sits after "e" once Right is pressed; the frame's row 1 holds the text.
  Scan(scan::kRight);
  Run();
  EXPECT_TRUE(console().screen().cursor_visible());
  EXPECT_EQ(console().screen().cursor_row(), 2);
  EXPECT_EQ(console().screen().cursor_col(), 3);
  // Text longer than the box scrolls to keep the caret in view.
  SetTextProperty({form, 1}, "Text", "abcdefghijklmnopqrstuvwxyz");
  Scan(scan::kEnd);
  Run();
  // Inside its frame the box has 10 cells. The caret stands behind the 26th letter and needs one
  // of them, so nine letters are left and the view starts at r.
  EXPECT_EQ(Text(2, 2, 10), "rstuvwxyz ");  // and a cell for the caret
  SetIntegerProperty({form, 1}, "SelectionStart", 0);
  SetIntegerProperty({form, 1}, "SelectionLength", 100);
  // A length past the end is cut to the text: from 0 there are 26 characters, not 100.
  EXPECT_EQ(GetIntegerProperty({form, 1}, "SelectionLength"), 26);
  SetTextProperty({form, 1}, "SelectedText", "X");
  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "X");
  // A click puts the caret at the clicked cell.
  SetTextProperty({form, 1}, "Text", "0123456789");
  // The text starts at column 2, so column 6 is the cell of the 4, and the caret goes in front of
  // it.
  Click(2, 6);
  Type("-");
  Run();
  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "0123-456789");
}

TEST_F(FormsTest, SizableFrameDragMaximizeAndResizeEvents) {
  FormDesign design;
  design.controls.push_back(Design("frmHelp", kind::kForm, 2, 5, 10, 40, "Help"));
  design.controls.back().border = 2;
  design.controls.back().extras.push_back(Extra("Maximizable", -1));
  std::vector<std::pair<int, int>> sizes;
  Form form(design, {{0, Event::Resize, [&](EventArgs&) {
                        sizes.emplace_back(GetIntegerProperty(form, "InteriorHeight"),
                                           GetIntegerProperty(form, "InteriorWidth"));
                      }}});
  ShowForm(form);  // the first show lays the form out once
  Run();
  EXPECT_EQ(Text(2, 41, 3), "[\x18]");
  // Drag the bottom-right corner (11, 44) to (15, 60).
  Mouse(MouseEvent::Kind::Press, 11, 44);
  Mouse(MouseEvent::Kind::Move, 13, 50);
  Mouse(MouseEvent::Kind::Release, 15, 60);
  Run();
  // The corner released at (15, 60) gives 15 - 2 + 1 = 14 rows and 60 - 5 + 1 = 56 columns.
  EXPECT_EQ(GetIntegerProperty(form, "Height"), 14);
  EXPECT_EQ(GetIntegerProperty(form, "Width"), 56);
  Click(2, 58);  // the maximize button, top right of the new frame
  Run();
  EXPECT_EQ(GetIntegerProperty(form, "DisplayState"), 2);
  EXPECT_EQ(GetIntegerProperty(form, "Width"), 80);
  // The maximized form has its right edge at column 79, so the three cells of the button are 76 to
  // 78 and 77 is the middle one.
  Click(0, 77);  // restore
  Run();
  EXPECT_EQ(GetIntegerProperty(form, "Width"), 56);
  // The sizes are those inside the frame, two less each way: 10 by 40 gives 8 by 38. The move to
  // (13, 50) already resizes the form, to 10 by 44, and the release does so again. Maximizing
  // gives 23 by 78, and restoring returns to 12 by 54, the size after the drag and not the one in
  // the design.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{8, 38}, {10, 44}, {12, 54}, {23, 78}, {12, 54}}));
}
