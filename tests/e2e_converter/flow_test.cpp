// The converter's ways between its forms, its conversions and its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "converter_fixture.h"
#include "deskutils/errors.h"
#include "deskutils/program.h"

using converter::ConversionForm;
using converter::frmprevedto;

namespace {

// Describes how a menu item is reached and what must appear. The title is also the number of times
// Choose presses Right after F10.
struct Item {
  int title;  // 0 TEMPERATURE ... 5 CLOSE
  char letter;
  const char* form;
  const char* caption;
};

// Every conversion item of the menu and the form it opens.
const Item kItems[] = {
    {0, 'f', "frmteplota", "FAHRENHEIT/CELSIUS"},     {1, 'k', "frmkilomile", "KILOMETERS/MILES"},
    {1, 'm', "frmmetrfeet", "METERS/FEET"},           {1, 'y', "frmyarmeter", "METERS/YARDS"},
    {1, 'c', "frmcminches", "CENTIMETERS/INCHES"},    {1, 'i', "frmmiliinch", "MILLIMETERS/INCHES"},
    {1, 'f', "frminfeet", "FEET/INCHES"},             {2, 'k', "frmsqkimi", "SQ KILOMETERS/SQ MILES"},
    {2, 'a', "frmsqkilacr", "SQ KILOMETERS/ACRES"},   {2, 'e', "frmsqmilesacres", "SQ MILES/ACRES"},
    {2, 'm', "frmsqmetfe", "SQ METERS/SQ FEET"},      {2, 't', "frmsqmetrya", "SQ METERS/SQ YARDS"},
    {2, 'r', "frmsqmetracr", "SQ METERS/ACRES"},      {2, 'c', "frmsqcminch", "SQ CENTIMETRS/SQ INCHES"},
    {2, 'i', "frmsqmiinch", "SQ MILLIMETERS/SQ INCHES"}, {2, 'y', "frmsqfeetyard", "SQ FEET/SQ YARDS"},
    {2, 'f', "frmSqfeinch", "SQ FEET/SQ INCHES"},     {3, 'k', "frmkiloounce", "KILOGRAMS/OUNCES"},
    {3, 'p', "frmkilopounds", "KILOGRAMS/POUNDS"},    {3, 'u', "frmustonton", "US TONS/METRIC TONS"},
    {4, 'l', "frmlitrgalon", "LITRES/GALLONS"},       {4, 'o', "frmlitrunce", "LITRES/OUNCES"},
    {4, 'q', "frmlitrquarts", "LITRES/QUARTS"},       {4, 'p', "frmlitrpint", "LITRES/PINTS"},
};

// Counts loaded forms among the menu form and the 24 conversion forms.
int LoadedForms() {
  // ConversionForms() does not include the menu form, so that one is counted apart.
  int loaded = frmprevedto().loaded() ? 1 : 0;
  for (const auto& data : converter::ConversionForms()) loaded += ConversionForm(data.form).loaded();
  return loaded;
}

// A folder to run StartProgram in, made current for the test.
class InFolder {
 public:
  // The process number in the name keeps test runs at the same time out of each other's folder.
  // The old working directory must be read before the change, or there would be no way back.
  InFolder() {
    path_ = std::filesystem::temp_directory_path() / ("prevod_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  // Leaves the folder first, then deletes it with all that the test put in.
  ~InFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  // Writes a script that does nothing, with execute permission for its owner, so that it can pass
  // for a program.
  void add_program(const std::string& name) {
    std::ofstream(path_ / name) << "#!/bin/sh\n";
    std::filesystem::permissions(path_ / name, std::filesystem::perms::owner_all);
  }

 private:
  std::filesystem::path path_, old_;
};

}  // namespace

// Walks through all items in one test. Each round closes its form again, because Choose works from
// the menu of the form that is shown.
TEST_F(ConverterTest, EveryItemOpensItsFormAndCloseReturnsToTheMenu) {
  for (const Item& item : kItems) {
    Choose(item.title, item.letter);
    du::Form& form = ConversionForm(item.form);
    ASSERT_TRUE(form.loaded()) << item.form;
    EXPECT_FALSE(frmprevedto().loaded()) << item.form;
    // Opening a form unloads the menu and closing it loads the menu again, so exactly one form is
    // loaded at each of these points.
    EXPECT_EQ(LoadedForms(), 1) << item.form;
    EXPECT_EQ(du::GetTextProperty(form, "Caption"), item.caption);
    EXPECT_NE(Utf8Row(form.instance()->form_control().bounds().top).find(item.caption), std::string::npos);
    // The close button: Shift+Tab from the text box reaches it.
    Scan(du::scan::kShiftTab);
    Press('\r');
    Run();
    EXPECT_FALSE(form.loaded()) << item.form;
    ASSERT_TRUE(frmprevedto().loaded());
    EXPECT_EQ(LoadedForms(), 1);
  }
}

// Works through one form by keyboard alone, then opens it a second time to see that neither the
// input nor the result was kept.
TEST_F(ConverterTest, ConvertsTypedInputBothWaysAndStartsAfreshAfterClose) {
  Choose(1, 'k');
  du::Form& form = ConversionForm("frmkilomile");
  // The text box starts with seven blanks. End puts the digits behind them, which gives "
  // 100" below, and the conversion has to cope with the leading blanks.
  Press(du::ScanKey(du::scan::kEnd));
  Type("100");
  Press('\t');
  Press('\r');  // Convert to kilometres
  Run();
  // 100 miles are about 160.9 kilometres, shown as 161 with a blank in front.
  EXPECT_EQ(du::GetTextProperty({form, 4}, "Caption"), " 161");
  EXPECT_NE(Utf8Row(13).find("│ 161"), std::string::npos) << Utf8Row(13);
  Press('\t');
  Press(' ');  // Convert to miles, the same input
  Run();
  // The other button reads the same 100 as kilometres, about 62.1 miles, and overwrites the first
  // result.
  EXPECT_EQ(du::GetTextProperty({form, 4}, "Caption"), " 62");
  EXPECT_EQ(du::GetTextProperty({form, 1}, "Text"), "       100");
  Press('\t');
  Press('\r');  // Close
  // The Enter for Close has not been run yet. Choose adds its keys behind it and runs them all, so
  // F10 arrives when the menu is back.
  Choose(1, 'k');
  EXPECT_EQ(du::GetTextProperty({form, 1}, "Text"), "       ");
  EXPECT_EQ(du::GetTextProperty({form, 4}, "Caption"), std::string(13, ' '));
  // The temperatures, on a form whose order puts the output label fourth.
  Scan(du::scan::kShiftTab);
  Press('\r');
  Choose(0, 'f');
  du::Form& heat = ConversionForm("frmteplota");
  Type("37");
  Press('\t');
  Press('\r');
  Run();
  // 37 * 9 / 5 + 32 = 98.6, so the first button after the text box converts to Fahrenheit.
  EXPECT_EQ(du::GetTextProperty({heat, 4}, "Caption"), " 98.6");
}

// 1E38 kilograms are about 3.5E39 ounces, more than the roughly 3.4E38 a single-precision number
// can hold. The error leaves Run() as an exception, and the output label must still have its seven
// blanks.
TEST_F(ConverterTest, OverflowEndsWithError6AndLeavesTheOutput) {
  Choose(3, 'k');  // KILOGRAMS/OUNCES
  Type("1E38");
  Press('\t');
  Press('\r');
  try {
    Run();
    FAIL() << "no error";
  } catch (const du::RuntimeError& error) {
    EXPECT_EQ(error.number(), du::err::kOverflow);
  }
  EXPECT_EQ(du::GetTextProperty({ConversionForm("frmkiloounce"), 4}, "Caption"), std::string(7, ' '));
}

TEST_F(ConverterTest, MainMenuStartsUtilsOrEndsWithFileNotFound) {
  // An empty working directory, so that the first attempt cannot find a program to start.
  InFolder folder;
  try {
    Choose(5, 'm');
    FAIL() << "StartProgram returned";
  } catch (const du::RuntimeError& error) {
    EXPECT_EQ(error.number(), du::err::kFileNotFound);
    EXPECT_STREQ(error.what(), "File not found");
  }
  folder.add_program("UTILS.EXE");
  std::string started;
  // The launcher only notes the path, so nothing is really started; the test goes on because
  // StartProgram then throws ProgramExit.
  du::SetProgramLauncher([&](const std::string& path) { started = path; });
  try {
    Choose(5, 'm');
    FAIL() << "StartProgram returned";
  } catch (const du::ProgramExit&) {
  }
  // The launcher refers to the local variable started, so it must not stay set after this test.
  du::SetProgramLauncher(nullptr);
  EXPECT_NE(started.find("UTILS.EXE"), std::string::npos) << started;
}

// The first round sends the keys to the menu form. The Choose at its end opens frmsqkimi, and the
// second round sends the same keys there.
TEST_F(ConverterTest, BreakAndCloseKeysCloseNothing) {
  for (int round = 0; round < 2; ++round) {
    // Character 3 is Ctrl+C; 27 below is Esc.
    Press(3);
    Scan(du::scan::kCtrlF4, du::kCtrlKey);
    Scan(du::scan::kAltF4, du::kAltKey);
    Press(27);
    Run();
    EXPECT_EQ(LoadedForms(), 1);
    EXPECT_TRUE(round == 0 ? frmprevedto().loaded() : ConversionForm("frmsqkimi").loaded());
    Choose(2, 'k');
  }
}

// No conversion form has a default or a cancel button: Enter and Esc in the
// text box only beep, and neither converts nor closes anything.
TEST_F(ConverterTest, EnterAndEscInTheTextBoxOnlyBeep) {
  Choose(1, 'k');
  du::Form& form = ConversionForm("frmkilomile");
  Type("5");
  Press('\r');
  Press(27);
  Run();
  // One beep for each of the two keys.
  EXPECT_EQ(Beeps(), 2);
  ASSERT_TRUE(form.loaded());
  EXPECT_EQ(form.instance()->focus()->name(), "Text1");
  // Typed without End, the digit goes in front of the seven blanks.
  EXPECT_EQ(du::GetTextProperty({form, 1}, "Text"), "5       ");
  EXPECT_EQ(du::GetTextProperty({form, 4}, "Caption"), std::string(13, ' '));
}

// The scheme is set in the menu form's load, so the very first frame the
// terminal gets already has it.
TEST(ConverterStart, ColoursAreSetBeforeTheFirstDraw) {
  // Keeps a copy of the screen from the first present() only, since later ones may show other
  // content. It supplies no input.
  struct FirstFrame : du::Backend {
    void present(du::Screen& screen) override {
      if (presents++ == 0) first = screen;
    }
    void wait_input(du::EventQueue&, int) override {}
    int presents = 0;
    du::Screen first;
  };
  auto backend = std::make_unique<FirstFrame>();
  // Taken before the backend is moved into the console, which owns it from then on; the pointer is
  // good for as long as the console lives.
  FirstFrame* frames = backend.get();
  du::Console console(std::move(backend), 25);
  du::ConsoleScope scope(console);
  // Forms left loaded by an earlier test would already have their colours, so the run has to start
  // with none.
  du::ResetFormsRuntime();
  EXPECT_THROW(converter::PREVOD_module_code(), du::ProgramExit);
  ASSERT_GE(frames->presents, 1);
  EXPECT_EQ(frames->first.at(0, 0).bg, 1);
  EXPECT_EQ(frames->first.at(2, 33).fg, 14);
  EXPECT_EQ(frames->first.at(3, 12).bg, 3);
  EXPECT_NE(frames->first.row_text(2).find("CONVERSION MENU"), std::string::npos);
  // Clears the forms again while their console still exists, and leaves none for the next test.
  du::ResetFormsRuntime();
}
