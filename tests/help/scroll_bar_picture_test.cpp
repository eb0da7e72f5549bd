// The scroll bar and picture box kinds of the forms runtime, on a small
// form of their own.
#include <gtest/gtest.h>

#include <vector>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "deskutils/forms/picture_box.h"
#include "deskutils/forms/scroll_bar.h"
#include "deskutils/textscreen.h"

namespace du {
namespace {

// Design builds both forms; they differ in whether the scroll bars sit on the frame, and only
// form_ has a Change handler. Controls are numbered in the order Design adds them: 0 the form, 1
// the horizontal bar, 2 the vertical bar, 3 the picture box.
class KindsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormsRuntime(); }
  void TearDown() override { ResetFormsRuntime(); }

  static FormDesign Design(bool on_frame) {
    FormDesign d;
    d.controls.push_back(du::PlaceControl("frmTest", kind::kForm, 2, 10, 12, 40));
    d.controls[0].caption = "Test";
    d.controls[0].border = 2;
    ControlDesign bar = du::PlaceControl("hscTest", kind::kHScrollBar, 0, 0, 1, 12);
    bar.extras = {Extra("Value", 1), Extra("Minimum", 1), Extra("Maximum", 100),
                  Extra("PageStep", 10), Extra("LineStep", 1), Extra("OnFrame", on_frame ? 1 : 0)};
    d.controls.push_back(bar);
    ControlDesign vbar = bar;
    vbar.name = "vscTest";
    vbar.kind = kind::kVScrollBar;
    vbar.height = 8;
    vbar.width = 1;
    vbar.left = 30;
    d.controls.push_back(vbar);
    ControlDesign pct = du::PlaceControl("pctTest", kind::kPictureBox, 2, 2, 4, 10);
    pct.in_tab_order = true;
    pct.background = 3;
    pct.foreground = 0;
    pct.extras = {Extra("AutoRedraw", 1)};
    d.controls.push_back(pct);
    return d;
  }

  // Members are built in this order: scope_ dereferences console_, and the handler in form_ writes
  // to changes_, so those two have to come first.
  std::unique_ptr<Console> console_ = MakeHeadlessConsole();
  ConsoleScope scope_{*console_};
  std::vector<int> changes_;
  Form form_{Design(false),
             {{1, Event::Change,
               [this](EventArgs&) { changes_.push_back(GetIntegerProperty(ControlRef(form_, 1), "Value")); }}}};
  Form framed_{Design(true), {}};
};

TEST_F(KindsTest, ChangeRunsInsideTheSettingCall) {
  ControlRef bar(form_, 1);
  SetIntegerProperty(bar, "Value", 50);
  EXPECT_EQ(changes_, (std::vector<int>{50}));
  SetIntegerProperty(bar, "Value", 50);  // the same value fires nothing
  EXPECT_EQ(changes_.size(), 1u);
  // The value 50 no longer fits, so it is pulled down to the new maximum of 20, and the handler
  // runs as for a direct setting.
  SetIntegerProperty(bar, "Maximum", 20);  // lowers the value, which fires
  EXPECT_EQ(changes_, (std::vector<int>{50, 20}));
  SetIntegerProperty(bar, "Maximum", 30);  // a value in range stays
  EXPECT_EQ(changes_.size(), 2u);
  try {
    SetIntegerProperty(bar, "Value", 31);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::kInvalidPropertyValue);
  }
  // The minimum is 1, so 0 is refused as 31 was. Neither failed setting touches the value, which
  // stays 20.
  EXPECT_THROW(SetIntegerProperty(bar, "Value", 0), RuntimeError);
  EXPECT_EQ(GetIntegerProperty(bar, "Value"), 20);
}

TEST_F(KindsTest, MouseOnArrowsTrackAndThumb) {
  ShowForm(form_);
  ControlRef bar(form_, 1);
  Rect b = bar.resolve().screen_bounds();
  // col counts from the bar's left end. The bar is 12 wide: 0 is the left arrow, 1 to 10 the
  // track, 11 the right arrow.
  auto press = [&](int col, MouseEvent::Kind kind = MouseEvent::Kind::Press) {
    console_->events().push(MouseEvent{kind, b.top, b.left + col});
  };
  press(11);
  press(11, MouseEvent::Kind::Release);
  ProcessPendingEvents();
  EXPECT_EQ(GetIntegerProperty(bar, "Value"), 2);  // right arrow: a line step
  // At value 2 the thumb is in cell 1 + (2 - 1) * 9 / 99 = 1, so cell 8 lies right of it and adds
  // the PageStep: 2 + 10 = 12.
  press(8);
  press(8, MouseEvent::Kind::Release);
  ProcessPendingEvents();
  EXPECT_EQ(GetIntegerProperty(bar, "Value"), 12);  // track right of the thumb: a page
  press(0);
  press(0, MouseEvent::Kind::Release);
  ProcessPendingEvents();
  EXPECT_EQ(GetIntegerProperty(bar, "Value"), 11);
  // Drag the thumb (track cells 1 to 10) to the track's end.
  int thumb = 1 + (11 - 1) * 9 / 99;
  // At value 11 the integer division gives 10 * 9 / 99 = 0, so the thumb is still in cell 1. The
  // last track cell, 10, stands for the maximum of 100.
  press(thumb);
  press(10, MouseEvent::Kind::Move);
  press(10, MouseEvent::Kind::Release);
  ProcessPendingEvents();
  EXPECT_EQ(GetIntegerProperty(bar, "Value"), 100);
  RefreshControl(bar);
  EXPECT_EQ(console_->screen().at(b.top, b.left + 10).ch, 219);  // the thumb at the end
  EXPECT_EQ(console_->screen().at(b.top, b.left).ch, 17);
}

TEST_F(KindsTest, BarsOnTheFrameFollowItAndShowOnlyWhenActive) {
  ShowForm(framed_);
  ControlRef h(framed_, "HSCTEST");
  ControlRef v(framed_, "VSCTEST");
  // The form covers rows 2 to 13 and columns 10 to 49. The bars take its bottom and right frame
  // lines and are 3 shorter than the form's sides: 40 - 3 = 37 columns and 12 - 3 = 9 rows.
  EXPECT_EQ(GetIntegerProperty(h, "Top"), 13);   // the bottom frame line
  EXPECT_EQ(GetIntegerProperty(h, "Left"), 11);  // after the corner
  EXPECT_EQ(GetIntegerProperty(h, "Width"), 37);
  EXPECT_EQ(GetIntegerProperty(v, "Top"), 3);
  EXPECT_EQ(GetIntegerProperty(v, "Left"), 49);
  EXPECT_EQ(GetIntegerProperty(v, "Height"), 9);
  RefreshControl(h);
  EXPECT_EQ(console_->screen().at(13, 11).ch, 17);
  EXPECT_EQ(console_->screen().at(3, 49).ch, 30);

  // The form now fills the 80 by 25 screen, and the same rule gives 80 - 3 = 77 and 25 - 3 = 22.
  SetIntegerProperty(ControlRef(framed_), "DisplayState", 2);
  EXPECT_EQ(GetIntegerProperty(h, "Top"), 24);
  EXPECT_EQ(GetIntegerProperty(h, "Width"), 77);
  EXPECT_EQ(GetIntegerProperty(v, "Height"), 22);

  ShowForm(form_);  // another form becomes the active one
  // form_ ends at row 13 and cannot cover cell 24,1, so the arrow is missing there because the bar
  // is not drawn on an inactive form.
  RefreshControl(h);
  EXPECT_NE(console_->screen().at(24, 1).ch, 17);
}

TEST_F(KindsTest, PictureBoxPrintsAtItsPrintPositionAndClips) {
  ShowForm(form_);
  ControlRef pct(form_, "PCTTEST");
  EXPECT_EQ(GetIntegerProperty(pct, "InteriorWidth"), 10);
  EXPECT_EQ(GetIntegerProperty(pct, "InteriorHeight"), 4);
  SetIntegerProperty(pct, "PrintRow", 1);
  SetIntegerProperty(pct, "PrintColumn", 3);
  SelectPrintTarget(pct);
  // From column 3 of a box 10 wide only seven letters fit, a to g. The rest is cut, not wrapped,
  // and the print position moves to the start of row 2.
  PrintLine("abcdefghijkl");  // runs past the right edge
  EXPECT_EQ(GetIntegerProperty(pct, "PrintRow"), 2);
  EXPECT_EQ(GetIntegerProperty(pct, "PrintColumn"), 0);
  SetIntegerProperty(pct, "ForegroundColour", 14);
  SetIntegerProperty(pct, "PrintRow", 3);
  SelectPrintTarget(pct);
  PrintLine("last");
  PrintLine("below");  // below the last row: not drawn, nothing scrolls
  RefreshControl(pct);
  Rect b = pct.resolve().screen_bounds();
  const Screen& s = console_->screen();
  EXPECT_EQ(s.row_text(b.top + 1).substr(b.left, 10), "   abcdefg");
  EXPECT_EQ(s.at(b.top + 1, b.left + 3), (Cell{'a', 0, 3}));
  EXPECT_EQ(s.at(b.top + 3, b.left), (Cell{'l', 14, 3}));
  EXPECT_EQ(s.row_text(b.top + 3).substr(b.left, 10), "last      ");
  EXPECT_EQ(s.row_text(b.top + 4).substr(b.left, 10).find("below"), std::string::npos);
  // The image stays when the form is drawn again.
  ShowForm(framed_);
  // Both forms have the same place and size, so framed_ covered the picture completely and the
  // image has to come from what the box kept.
  ShowForm(form_);
  RefreshControl(pct);
  EXPECT_EQ(s.at(b.top + 3, b.left).ch, 'l');
}

TEST_F(KindsTest, PictureMouseUpInInteriorCellsAlsoOutside) {
  std::vector<std::pair<double, double>> ups;
  Form form(Design(false), {{3, Event::MouseUp, [&](EventArgs& a) { ups.push_back({a.x, a.y}); }}});
  ShowForm(form);
  Rect b = ControlRef(form, 3).resolve().screen_bounds();
  console_->events().push(MouseEvent{MouseEvent::Kind::Press, b.top + 1, b.left + 2});
  console_->events().push(MouseEvent{MouseEvent::Kind::Release, b.top + 1, b.left + 2});
  console_->events().push(MouseEvent{MouseEvent::Kind::Press, b.top, b.left});
  // The press began in the box, so the release still goes to it, measured from the box's corner:
  // one column left and two rows up give x -1 and y -2.
  console_->events().push(MouseEvent{MouseEvent::Kind::Release, b.top - 2, b.left - 1});
  ProcessPendingEvents();
  EXPECT_EQ(ups, (std::vector<std::pair<double, double>>{{2, 1}, {-1, -2}}));
}

}  // namespace
}  // namespace du
