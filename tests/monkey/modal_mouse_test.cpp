// Faults the monkey found, kept as plain cases: a mouse press on a form
// that a key then covers with a modal form must not act on the first form
// when its release comes.
#include "forms/forms_fixture.h"

namespace {

class ModalMouseTest : public FormsTest {
 protected:
  ModalMouseTest() {
    du::FormDesign main;
    main.controls = {Design("frmMain", du::kind::kForm, 2, 2, 10, 30, "Main"),
                     Design("cmdHold", du::kind::kPushButton, 1, 1, 3, 10, "Hold")};
    main.controls[0].border = 2;  // sizable: its bottom-right corner drags
    main.controls[1].in_tab_order = true;
    main_ = std::make_unique<du::Form>(
        main, std::vector<du::EventBinding>{
                  {1, du::Event::Click, [this](du::EventArgs&) { ++holds_; }},
                  {1, du::Event::KeyPress, [this](du::EventArgs&) { du::ShowForm(*dialog_, 1); }}});
    du::FormDesign dialog;
    dialog.controls = {Design("frmDialog", du::kind::kForm, 14, 40, 6, 20, "Dialog"),
                       Design("cmdOK", du::kind::kPushButton, 1, 2, 3, 8, "OK")};
    dialog.controls[0].border = 3;
    dialog.controls[1].in_tab_order = true;
    dialog_ = std::make_unique<du::Form>(
        dialog, std::vector<du::EventBinding>{{1, du::Event::Click, [this](du::EventArgs&) {
                                                 dialog_shown_at_ok_ = du::GetIntegerProperty(
                                                     du::ControlRef(*dialog_), "Visible");
                                                 du::HideForm(*dialog_);
                                               }}});
    du::ShowForm(*main_);
    Run();
  }

  std::unique_ptr<du::Form> main_;
  std::unique_ptr<du::Form> dialog_;
  int holds_ = 0;
  int dialog_shown_at_ok_ = 0;
};

TEST_F(ModalMouseTest, ACornerDragBehindAModalFormEndsWhenItOpens) {
  Mouse(du::MouseEvent::Kind::Press, 11, 31);  // Main's corner
  Press('m');
  Later(du::MouseEvent{du::MouseEvent::Kind::Move, 20, 60, 1, 0});
  Later(du::MouseEvent{du::MouseEvent::Kind::Release, 20, 60, 1, 0});
  LaterClick(16, 45);  // the dialog's OK
  Run();
  EXPECT_EQ(dialog_shown_at_ok_, -1);
  EXPECT_EQ(du::GetIntegerProperty(du::ControlRef(*main_), "Height"), 10);
  EXPECT_EQ(du::GetIntegerProperty(du::ControlRef(*main_), "Width"), 30);
  // Moves after the modal form closed resize nothing either.
  Mouse(du::MouseEvent::Kind::Move, 22, 70);
  Mouse(du::MouseEvent::Kind::Release, 22, 70);
  Run();
  EXPECT_EQ(du::GetIntegerProperty(du::ControlRef(*main_), "Width"), 30);
}

TEST_F(ModalMouseTest, AButtonHeldBehindAModalFormIsNotClicked) {
  Mouse(du::MouseEvent::Kind::Press, 5, 8);  // on Hold, which takes the focus
  Press('m');
  Later(du::MouseEvent{du::MouseEvent::Kind::Release, 5, 8, 1, 0});
  LaterClick(16, 45);
  Run();
  EXPECT_EQ(dialog_shown_at_ok_, -1);
  EXPECT_EQ(holds_, 0);
  Click(5, 8);  // a whole click afterwards still works
  Run();
  EXPECT_EQ(holds_, 1);
}

}  // namespace
