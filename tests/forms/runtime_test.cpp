// Forms, properties, loading, showing and unloading.
#include <gtest/gtest.h>

#include <vector>

#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "forms_fixture.h"

using namespace du;

namespace {

// A form with a text box, a label and two buttons.
FormDesign SmallForm() {
  // The order of this vector is what bindings and property references count by: 0 is the form, 1
  // Text1, 2 lblName, 3 cmdOK, 4 cmdCancel. Tests below append their own controls from 5 on, so
  // inserting one here would shift the numbers they use.
  FormDesign design;
  design.controls.push_back(Design("frmSmall", kind::kForm, 2, 5, 12, 40, "SMALL"));
  design.controls.back().border = 1;
  auto text = Design("Text1", kind::kTextBox, 1, 2, 3, 20, "abc");
  text.border = 1;
  text.in_tab_order = true;
  text.tab_position = 0;
  design.controls.push_back(text);
  design.controls.push_back(Design("lblName", kind::kLabel, 5, 2, 1, 10, "&Name:"));
  design.controls.back().tab_position = 1;
  auto ok = Design("cmdOK", kind::kPushButton, 6, 2, 3, 10, "&OK");
  ok.in_tab_order = true;
  // cmdOK comes after cmdCancel in tab order although it stands before it in the design, so a test
  // can tell the two orders apart.
  ok.tab_position = 3;
  design.controls.push_back(ok);
  auto cancel = Design("cmdCancel", kind::kPushButton, 6, 14, 3, 10, "&Cancel");
  cancel.in_tab_order = true;
  cancel.tab_position = 2;
  design.controls.push_back(cancel);
  return design;
}

}  // namespace

TEST_F(FormsTest, PropertiesByNameIndexAndArrayElement) {
  FormDesign design = SmallForm();
  // Three designs with one name form a control array: they share index 5 and differ only by
  // element, and element e starts at column 10 * e.
  for (int e = 0; e < 3; ++e) {
    auto b = Design("cmdBar", kind::kPushButton, 0, 10 * e, 3, 10, "B" + std::to_string(e));
    b.element = e;
    design.controls.push_back(b);
  }
  std::vector<int> clicked;
  // One binding on index 5 serves the whole array; the handler learns from a.element which button
  // was clicked.
  Form form(design, {{5, Event::Click, [&](EventArgs& a) { clicked.push_back(a.element); }}});

  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "abc");
  EXPECT_EQ(GetTextProperty({form, "TEXT1"}, "Text"), "abc");
  EXPECT_EQ(GetIntegerProperty({form, "CMDBAR", 2}, "Left"), 20);
  // The form is 40 wide and 12 high, and its frame takes one cell on each side: 40 - 2 = 38 and 12
  // - 2 = 10.
  EXPECT_EQ(GetIntegerProperty(form, "InteriorWidth"), 38);
  EXPECT_EQ(GetIntegerProperty(form, "InteriorHeight"), 10);
  EXPECT_EQ(GetIntegerProperty({form, 3}, "Visible"), -1);
  // Set by name in another case, then read back by index: both must reach element 1 of the same
  // array.
  SetIntegerProperty({form, "cmdbar", 1}, "Enabled", 0);
  EXPECT_EQ(GetIntegerProperty({form, 5, 1}, "Enabled"), 0);
  SetTextProperty({form, 2}, "Caption", "Other");
  EXPECT_EQ(GetTextProperty({form, "LBLNAME"}, "Caption"), "Other");
  SetTextProperty(form, "Tag", "result");
  EXPECT_EQ(GetTextProperty(form, "Tag"), "result");

  // An array's handler gets the element number.
  ShowForm(form);
  // Interior column 21 lies both in Text1 (columns 2 to 21) and in cmdBar element 2 (columns 20 to
  // 29). The control added later gets the click.
  Click(form.instance()->interior().top + 1, form.instance()->interior().left + 21);
  Run();
  EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(FormsTest, PropertyErrors) {
  Form form(SmallForm(), {});
  struct Case {
    // Printed when a check fails, to tell which row of the table it was.
    const char* what;
    std::function<void()> call;
    int error;
  };
  // Each access is wrapped in a lambda so that its error is raised inside ErrorOf and not while
  // the table is being built.
  const Case cases[] = {
      {"unknown integer", [&] { GetIntegerProperty({form, 1}, "Colour"); }, err::kPropertyNotFound},
      {"unknown text", [&] { GetTextProperty({form, 3}, "Text"); }, err::kPropertyNotFound},
      {"set unknown", [&] { SetIntegerProperty({form, 4}, "Sorted", 1); }, err::kPropertyNotFound},
      {"text as integer", [&] { GetIntegerProperty({form, 1}, "Text"); }, err::kPropertyNotFound},
      {"colour 16", [&] { SetIntegerProperty({form, 1}, "BackgroundColour", 16); }, err::kInvalidPropertyValue},
      {"colour -1", [&] { SetIntegerProperty(form, "ForegroundColour", -1); }, err::kInvalidPropertyValue},
      {"negative width", [&] { SetIntegerProperty({form, 1}, "Width", -1); }, err::kInvalidPropertyValue},
      {"display state 1", [&] { SetIntegerProperty(form, "DisplayState", 1); }, err::kInvalidPropertyValue},
      {"selection start", [&] { SetIntegerProperty({form, 1}, "SelectionStart", -1); }, err::kInvalidPropertyValue},
      {"list of a label", [&] { AddListItem({form, 2}, "x"); }, err::kPropertyNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
  // A failed set changes nothing.
  EXPECT_EQ(GetIntegerProperty({form, 1}, "BackgroundColour"), 7);
}

TEST_F(FormsTest, TouchingLoadsWithoutShowingAndUnloadStartsAfresh) {
  int loads = 0;
  Form form(SmallForm(), {{0, Event::Load, [&](EventArgs&) { ++loads; }}});
  EXPECT_FALSE(form.loaded());
  // Setting a property on a form that is not loaded loads it first, which runs Load once but
  // leaves the form hidden.
  SetTextProperty({form, 1}, "Text", "typed");
  EXPECT_TRUE(form.loaded());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(GetIntegerProperty(form, "Visible"), 0);
  Run();
  // Row 2, column 5 is the top left corner of frmSmall, where its frame would show if the form had
  // been drawn.
  EXPECT_EQ(Row(2).substr(5, 1), " ");  // the desktop: nothing drawn
  UnloadForm(form);
  EXPECT_FALSE(form.loaded());
  UnloadForm(form);  // not loaded: nothing
  // This read loads the form a second time from its design, so "typed" is gone, "abc" is back and
  // Load has run twice.
  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "abc");
  EXPECT_EQ(loads, 2);
}

TEST_F(FormsTest, UnloadCancelAndUnloadInsideUnload) {
  int cancel = 1;
  Form* self = nullptr;
  int inner_error = 0;
  // Runs while UnloadForm is under way. A nonzero a.cancel keeps the form loaded, and a nested
  // UnloadForm on the same form raises an error. The variable cancel is captured by reference, so
  // changing it below changes the next answer.
  Form form(SmallForm(), {{0, Event::Unload, [&](EventArgs& a) {
                             a.cancel = cancel;
                             inner_error = ErrorOf([&] { UnloadForm(*self); });
                           }}});
  // Must be set before the first unload, because the handler dereferences self.
  self = &form;
  ShowForm(form);
  UnloadForm(form);
  EXPECT_TRUE(form.loaded());
  EXPECT_EQ(GetIntegerProperty(form, "Visible"), -1);
  EXPECT_EQ(inner_error, err::kUnableToUnload);
  cancel = 0;
  UnloadForm(form);
  EXPECT_FALSE(form.loaded());
}

TEST_F(FormsTest, ModalShowReturnsWhenHiddenAnd400WhenShown) {
  Form* dialog_ptr = nullptr;
  Form dialog(SmallForm(), {{3, Event::Click, [&](EventArgs&) { HideForm(*dialog_ptr); }}});
  dialog_ptr = &dialog;
  ShowForm(dialog);
  // The form is already on screen without being modal, so a modal show is refused until HideForm
  // has taken it down.
  EXPECT_EQ(ErrorOf([&] { ShowForm(dialog, 1); }), err::kFormAlreadyModal);
  HideForm(dialog);
  // Queued before the call, since the modal ShowForm returns only after the form is hidden and no
  // later line could send the key.
  Press(AltKey('O'));  // clicks OK, whose handler hides the dialog
  ShowForm(dialog, 1);
  // Hiding ends the modal loop but does not unload: the form keeps its state and is merely
  // invisible.
  EXPECT_TRUE(dialog.loaded());
  EXPECT_EQ(GetIntegerProperty(dialog, "Visible"), 0);
  // With nothing left to read a modal loop on a headless console gives up.
  EXPECT_THROW(ShowForm(dialog, 1), InputExhausted);
}

TEST_F(FormsTest, RunStartupFormEndsWhenNoFormIsLoaded) {
  Form* self = nullptr;
  Form form(SmallForm(), {{3, Event::Click, [&](EventArgs&) { UnloadForm(*self); }}});
  self = &form;
  // All keys are queued up front because RunStartupForm runs the event loop itself. Enter then
  // clicks cmdOK, whose handler unloads the last form, and the loop ends by throwing ProgramExit
  // instead of returning.
  Press('\t');
  Press('\t');  // Text1 -> cmdCancel -> cmdOK
  Press('\r');
  try {
    RunStartupForm(form);
    FAIL() << "RunStartupForm returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_FALSE(form.loaded());
}

TEST_F(FormsTest, TabOrderFollowsTabPositionAndSkipsWhatCannotTakeFocus) {
  FormDesign design = SmallForm();
  Form form(design, {});
  ShowForm(form);
  // Belongs to the loaded form, so use it only while the form stays loaded.
  LoadedForm& f = *form.instance();
  EXPECT_EQ(f.focus()->name(), "Text1");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Press('\t');
    Run();
    seen.push_back(f.focus()->name());
  }
  // By tab position: Text1 at 0, cmdCancel at 2, cmdOK at 3, then round to Text1. The label at 1
  // is no stop.
  EXPECT_EQ(seen, (std::vector<std::string>{"cmdCancel", "cmdOK", "Text1"}));
  // Backwards from the first stop wraps to the last one.
  Scan(scan::kShiftTab);
  Run();
  EXPECT_EQ(f.focus()->name(), "cmdOK");
  SetIntegerProperty({form, "cmdCancel"}, "Enabled", 0);
  // With cmdCancel disabled, two tabs go from cmdOK to Text1 and back to cmdOK; if it were still a
  // stop they would end on cmdCancel.
  Press('\t');
  Press('\t');
  Run();
  EXPECT_EQ(f.focus()->name(), "cmdOK");
  SetIntegerProperty({form, "cmdOK"}, "TabPosition", 0);
  SetIntegerProperty({form, "Text1"}, "TabPosition", 5);
  Press('\t');
  Run();
  EXPECT_EQ(f.focus()->name(), "Text1");
}

TEST_F(FormsTest, EnterSpaceDefaultAndCancelButtons) {
  FormDesign design = SmallForm();
  design.controls[3].default_button = true;  // cmdOK
  design.controls[4].cancel_button = true;   // cmdCancel
  // A list box, which does not take Enter itself.
  auto list = Design("lstItems", kind::kListBox, 1, 24, 4, 10);
  list.in_tab_order = true;
  list.tab_position = 4;
  design.controls.push_back(list);
  std::vector<std::string> clicks;
  std::vector<int> presses;
  Form form(design, {{1, Event::KeyPress, [&](EventArgs& a) { presses.push_back(a.key_code); }},
                     {3, Event::Click, [&](EventArgs&) { clicks.push_back("ok"); }},
                     {4, Event::Click, [&](EventArgs&) { clicks.push_back("cancel"); }}});
  ShowForm(form);
  // From the text box Enter and Esc click the default and the cancel button;
  // the box still sees the key press, but neither key edits it nor beeps.
  Press('\r');
  Press(27);
  Run();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
  EXPECT_EQ(presses, (std::vector<int>{13, 27}));
  EXPECT_EQ(GetTextProperty({form, "Text1"}, "Text"), "abc");
  EXPECT_EQ(Beeps(), 0);
  clicks.clear();
  GiveFocus({form, "lstItems"});
  Press('\r');
  Press(27);
  Run();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
  clicks.clear();
  // A focused push button takes Enter and Space; Esc still goes to Cancel.
  GiveFocus({form, "cmdOK"});
  Press(27);
  // Handles Esc while cmdOK still has the focus; queued keys go to the control focused when they
  // are handled.
  Run();
  GiveFocus({form, "cmdCancel"});
  // cmdCancel has the focus, so Enter clicks it and not the default button cmdOK.
  Press('\r');
  Press(' ');
  Run();
  EXPECT_EQ(clicks, (std::vector<std::string>{"cancel", "cancel", "cancel"}));
  // A hidden default button and a disabled cancel button are not clicked:
  // the text box beeps instead.
  clicks.clear();
  SetIntegerProperty({form, "cmdOK"}, "Visible", 0);
  SetIntegerProperty({form, "cmdCancel"}, "Enabled", 0);
  GiveFocus({form, "Text1"});
  Press('\r');
  Press(27);
  Run();
  GiveFocus({form, "lstItems"});
  Press('\r');
  Run();
  EXPECT_TRUE(clicks.empty());
  // The count covers the whole test: one beep each for Enter and Esc in the text box, none for
  // Enter in the list box.
  EXPECT_EQ(Beeps(), 2);
}

// A form with neither button: the single-line text box only beeps.
TEST_F(FormsTest, TextBoxBeepsAtEnterAndEscWithoutDefaultOrCancelButton) {
  std::vector<std::string> clicks;
  Form form(SmallForm(), {{3, Event::Click, [&](EventArgs&) { clicks.push_back("ok"); }},
                          {4, Event::Click, [&](EventArgs&) { clicks.push_back("cancel"); }}});
  ShowForm(form);
  Press('\r');
  Press(27);
  Run();
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(GetTextProperty({form, "Text1"}, "Text"), "abc");
}

TEST_F(FormsTest, AccessKeysClickButtonsAndLabelsPassTheFocusOn) {
  FormDesign design = SmallForm();
  auto text2 = Design("Text2", kind::kTextBox, 5, 12, 1, 10);
  text2.in_tab_order = true;
  text2.tab_position = 2;  // right after lblName
  design.controls.push_back(text2);
  // Moves both buttons behind Text2, as SmallForm gives cmdCancel position 2 as well and Text2 has
  // to be the one stop right after the label.
  design.controls[3].tab_position = 5;
  design.controls[4].tab_position = 4;
  std::vector<std::string> clicks;
  Form form(design, {{4, Event::Click, [&](EventArgs&) { clicks.push_back("cancel"); }}});
  ShowForm(form);
  // A lower-case letter matches the C of "&Cancel". The access key also moves the focus to the
  // button.
  Press(AltKey('c'));
  Run();
  EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
  EXPECT_EQ(form.instance()->focus()->name(), "cmdCancel");
  // A label cannot hold the focus, so its access key hands it to the next stop in tab order: from
  // position 1 to Text2 at 2.
  Press(AltKey('N'));
  Run();
  EXPECT_EQ(form.instance()->focus()->name(), "Text2");
  // Plain letters go to the text box.
  Type("oc");
  Run();
  EXPECT_EQ(GetTextProperty({form, "Text2"}, "Text"), "oc");
  // o and c are the access letters of the two buttons, yet without Alt they are only typed, so the
  // one click is still that of Alt+C.
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FormsTest, KeyEventsReachTheFocusedControl) {
  std::vector<std::pair<int, int>> ups;
  std::vector<int> presses;
  Form form(SmallForm(), {{1, Event::KeyPress, [&](EventArgs& a) {
                             presses.push_back(a.key_code);
                             // A handler that sets key_code to 0 drops the character: End puts the
                             // cursor after "abc", x is lost and y makes it "abcy".
                             if (a.key_code == 'x') a.key_code = 0;  // swallowed
                           }},
                          {1, Event::KeyUp, [&](EventArgs& a) { ups.emplace_back(a.key_code, a.shift); }}});
  ShowForm(form);
  Scan(scan::kEnd);
  Type("xy");
  Scan(scan::kCtrlHome);
  Run();
  EXPECT_EQ(presses, (std::vector<int>{'x', 'y'}));
  EXPECT_EQ(GetTextProperty({form, 1}, "Text"), "abcy");
  // KeyUp reports keys, not characters: letters come in upper case with shift 0, the swallowed x
  // is still there, and End and Home appear although they raised no KeyPress. Scan passed no shift
  // state, so Ctrl comes from the scan code kCtrlHome itself.
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{35, 0}, {'X', 0}, {'Y', 0}, {36, kCtrlKey}}));
}

TEST_F(FormsTest, CtrlCAndCloseKeysCloseNothing) {
  Form form(SmallForm(), {});
  ShowForm(form);
  GiveFocus({form, "cmdOK"});
  Press(3);
  Scan(scan::kCtrlF4, kCtrlKey);
  Scan(scan::kAltF4, kAltKey);
  Run();
  EXPECT_TRUE(form.loaded());
  EXPECT_EQ(GetIntegerProperty(form, "Visible"), -1);
}

TEST_F(FormsTest, MoveControlGiveFocusAndGetScreenSize) {
  Form form(SmallForm(), {});
  // The left column comes before the top row here: 20 reads back as Left and 12 as Width.
  MoveControl({form, "cmdOK"}, 20, 1, 12, 3);
  EXPECT_EQ(GetIntegerProperty({form, "cmdOK"}, "Left"), 20);
  EXPECT_EQ(GetIntegerProperty({form, "cmdOK"}, "Width"), 12);
  EXPECT_EQ(ErrorOf([&] { GiveFocus({form, "lblName"}); }), err::kIllegalFunctionCall);
  EXPECT_EQ(GetScreenSize(28), 25);
  EXPECT_EQ(GetScreenSize(37), 80);
}

TEST_F(FormsTest, FirstBindingWinsAndPendingEventsRunInsideAHandler) {
  std::vector<std::string> log;
  Form form(SmallForm(), {{3, Event::Click, [&](EventArgs&) {
                             log.push_back("ok start");
                             // A long job yields: the pending Cancel click runs now.
                             ProcessPendingEvents();
                             log.push_back("ok end");
                           }},
                          {3, Event::Click, [&](EventArgs&) { log.push_back("second binding"); }},
                          {4, Event::Click, [&](EventArgs&) { log.push_back("cancel"); }}});
  ShowForm(form);
  // Both keys wait in the queue when Run starts, so the cancel click is still pending while the OK
  // handler runs.
  Press(AltKey('O'));
  Press(AltKey('C'));
  Run();
  // The cancel entry falls between the two of OK because the nested call finishes it first. The
  // second binding for the same control and event never runs.
  EXPECT_EQ(log, (std::vector<std::string>{"ok start", "cancel", "ok end"}));
}

TEST_F(FormsTest, GotFocusFiresOnTabClickAndGiveFocus) {
  std::vector<int> focused;
  Form form(SmallForm(), {{1, Event::GotFocus, [&](EventArgs&) { focused.push_back(1); }},
                          {3, Event::GotFocus, [&](EventArgs&) { focused.push_back(3); }},
                          {4, Event::GotFocus, [&](EventArgs&) { focused.push_back(4); }}});
  ShowForm(form);  // the first control in tab order takes the focus
  Press('\t');
  // Lets Tab move the focus from Text1 to cmdCancel before GiveFocus moves it on; that is the 4 in
  // the result.
  Run();
  GiveFocus({form, 3});
  LoadedForm& f = *form.instance();
  // Click takes screen positions, so the bounds are asked for in screen cells; one row and one
  // column further in is past the frame.
  Rect ok = f.control(3)->screen_bounds();
  Click(ok.top + 1, ok.left + 1);  // already focused: no second event
  Rect text = f.control(1)->screen_bounds();
  Click(text.top + 1, text.left + 2);
  Run();
  // 1 from showing the form, 4 from Tab, 3 from GiveFocus, nothing for the click on cmdOK, 1 from
  // the click on Text1.
  EXPECT_EQ(focused, (std::vector<int>{1, 4, 3, 1}));
}
