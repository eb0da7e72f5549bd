// The design values of the conversion menu form and the 24 conversion
// forms, compared cell for cell with the design tables, transcribed here
// row by row as the tables stand (code names and captions exactly).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "conversion_forms.h"
#include "deskutils/console.h"
#include "deskutils/forms.h"
#include "prevod.h"

namespace {

using du::ControlDesign;
using du::Event;

// Module | Form | Caption | Top | Order | Text box: name, Left x Width, Text |
// Label1 Left x Width | Label2 Left x Width | Output label: name, Caption |
// Buttons 5 and 6 Left x Width | Close button: name, Left x Width, Caption
const char* const kFormRows[] = {
    "| CONVERT1 | frmkilomile | \"KILOMETERS/MILES\" | 5 | TIOR | Text1, 11 x 22, 7 blanks | 1 x 10 | 1 x 7"
    " | labOutputKilo, 13 blanks | 36 x 24 | cmdclose, 24 x 12, \"  Close    \" (2 leading, 4 trailing blanks) |",
    "| TEPLOTA | frmteplota | \"FAHRENHEIT/CELSIUS\" | 5 | TIOR | Text2, 10 x 22, 6 blanks | 2 x 8 | 2 x 7"
    " | lblOutputteplota, 10 blanks | 36 x 23 | cmdzavrito, 24 x 11, \"  Close    \" (2 leading, 4 trailing blanks) |",
    "| METRFEET | frmmetrfeet | \"METERS/FEET\" | 5 | IORT | Text1, 10 x 23, 6 blanks | 2 x 8 | 2 x 7"
    " | lbloutputmeterfeet, 7 blanks | 35 x 26 | cmdkonec, 25 x 11, \"  Close    \" (2 leading, 4 trailing blanks) |",
    "| CMINCHES | frmcminches | \"CENTIMETERS/INCHES\" | 5 | IORT | Text1, 10 x 23, 5 blanks | 2 x 7 | 2 x 7"
    " | lbloutputcminches, 8 blanks | 35 x 26 | cmdukoncito, 26 x 11, \"  Close   \" (2 leading, 3 trailing blanks) |",
    "| SQKIMI | frmsqkimi | \"SQ KILOMETERS/SQ MILES\" | 3 | IOTR | Text1, 10 x 22, 6 blanks | 2 x 7"
    " | 2 x 7 | lblsqkisqmi, empty | 34 x 27 | cmdzamazni, 25 x 11, \"Close\" |",
    "| MILIINCH | frmmiliinch | \"MILLIMETERS/INCHES\" | 3 | IORT | Text1, 10 x 25, 7 blanks | 2 x 7 | 2 x 7"
    " | lblmiliinches, 7 blanks | 37 x 24 | cmdkonecna, 25 x 11, \"Close\" |",
    "| INFEET | frminfeet | \"FEET/INCHES\" | 5 | IOTR | Text1, 10 x 23, 7 blanks | 2 x 7 | 2 x 7"
    " | lblinfeet, 8 blanks | 38 x 23 | cmdjdiven, 25 x 11, \"Close\" |",
    "| SQMETFE | frmsqmetfe | \"SQ METERS/SQ FEET\" | 5 | IOTR | Text1, 10 x 23, 6 blanks | 2 x 7 | 2 x 7"
    " | lblsqmetfeet, 7 blanks | 36 x 25 | cmdkoncim, 25 x 11, \"Close \" (1 trailing blank) |",
    "| SQCMINCH | frmsqcminch | \"SQ CENTIMETRS/SQ INCHES\" | 5 | IOTR | Text1, 9 x 23, 6 blanks | 2 x 7 | 2 x 7"
    " | lblsqcmsqinch, 7 blanks | 34 x 27 | cmdzavirame, 26 x 11, \"Close \" (1 trailing blank) |",
    "| SQMIINCH | frmsqmiinch | \"SQ MILLIMETERS/SQ INCHES\" | 5 | IOTR | Text1, 9 x 24, 7 blanks | 1 x 8 | 1 x 7"
    " | lblsqmilisqinch, 8 blanks | 34 x 27 | cmduzjekonec, 25 x 11, \"Close\" |",
    "| SQFEINCH | frmSqfeinch | \"SQ FEET/SQ INCHES\" | 5 | IOTR | Text1, 10 x 23, 7 blanks | 2 x 7 | 2 x 7"
    " | lblsqfeetsqinch, 8 blanks | 36 x 25 | cmdnemamzdani, 25 x 11, \"Close \" (1 trailing blank) |",
    "| YARMETER | frmyarmeter | \"METERS/YARDS\" | 5 | IOTR | Text1, 10 x 24, 6 blanks | 2 x 7 | 2 x 8"
    " | lblmeteryard, 7 blanks | 37 x 24 | cmdzavirame, 25 x 11, \"Close \" (1 trailing blank) |",
    "| SQKILACR | frmsqkilacr | \"SQ KILOMETERS/ACRES\" | 5 | IOTR | Text1, 9 x 24, 6 blanks | 2 x 7 | 2 x 7"
    " | lblsqkiloacres, 8 blanks | 35 x 26 | cmduztoneni, 25 x 11, \"Close\" |",
    "| SQMETRYA | frmsqmetrya | \"SQ METERS/SQ YARDS\" | 5 | IOTR | Text1, 9 x 24, 7 blanks | 2 x 6 | 2 x 7"
    " | lblsqmeteryard, 7 blanks | 35 x 26 | cmdblbost, 25 x 11, \"Close\" |",
    "| SQMTRACR | frmsqmetracr | \"SQ METERS/ACRES\" | 5 | IOTR | Text1, 9 x 24, 6 blanks | 2 x 7 | 2 x 7"
    " | lblsqmetracr, 8 blanks | 36 x 25 | cmdzakousnito, 25 x 11, \"Close \" (1 trailing blank) |",
    "| SQMILEAC | frmsqmilesacres | \"SQ MILES/ACRES\" | 5 | IOTR | Text1, 9 x 23, 6 blanks | 2 x 7 | 2 x 7"
    " | lblsqmilesacres, 7 blanks | 36 x 25 | cmduzjekonec, 24 x 11, \"Close \" (1 trailing blank) |",
    "| SQFETYAR | frmsqfeetyard | \"SQ FEET/SQ YARDS\" | 5 | IOTR | Text1, 9 x 23, 6 blanks | 2 x 7 | 2 x 7"
    " | lblsqfeetyard, 7 blanks | 36 x 25 | cmdseremeto, 25 x 11, \"Close \" (1 trailing blank) |",
    "| KILOOUNC | frmkiloounce | \"KILOGRAMS/OUNCES\" | 5 | IOTR | Text1, 9 x 23, 6 blanks | 2 x 6 | 2 x 7"
    " | lblkiloounce, 7 blanks | 36 x 25 | cmdvratto, 25 x 11, \"Close \" (1 trailing blank) |",
    "| KILOPOUN | frmkilopounds | \"KILOGRAMS/POUNDS\" | 5 | IOTR | Text1, 9 x 24, 6 blanks | 2 x 6 | 2 x 7"
    " | lblkilopound, 8 blanks | 36 x 25 | cmduzjetotak, 26 x 11, \"Close \" (1 trailing blank) |",
    "| USTONTON | frmustonton | \"US TONS/METRIC TONS\" | 5 | IOTR | Text1, 9 x 24, 7 blanks | 2 x 6 | 2 x 7"
    " | lblustonton, 7 blanks | 35 x 26 | cmdkoncimto, 24 x 11, \"Close\" |",
    "| LITRGALN | frmlitrgalon | \"LITRES/GALLONS\" | 5 | IOTR | Text1, 9 x 24, 6 blanks | 2 x 7 | 2 x 7"
    " | lbllitrgalon, 7 blanks | 36 x 25 | cmdzaviramekram, 25 x 11, \"Close \" (1 trailing blank) |",
    "| LITRUNCE | frmlitrunce | \"LITRES/OUNCES\" | 5 | IOTR | Text1, 9 x 24, 6 blanks | 1 x 8 | 1 x 8"
    " | lbllitrunce, 11 blanks | 36 x 25 | cmdclouznito, 25 x 11, \"Close \" (1 trailing blank) |",
    "| LITRQUAR | frmlitrquarts | \"LITRES/QUARTS\" | 5 | IOTR | Text1, 9 x 23, 6 blanks | 2 x 6 | 2 x 7"
    " | lbllitrkvarts, 7 blanks | 36 x 25 | cmduzjetohotove, 24 x 11, \"Close \" (1 trailing blank) |",
    "| LITRPINT | frmlitrpint | \"LITRES/PINTS\" | 5 | IOTR | Text1, 9 x 23, 6 blanks | 2 x 7 | 2 x 7"
    " | lbllitrpint, 7 blanks | 35 x 26 | cmdjepovsem, 24 x 11, \"Close\" |",
};

// Module | Button 5: name, Caption | Button 6: name, Caption
const char* const kButtonRows[] = {
    "| CONVERT1 | cmdToKilometres, \"Convert to kilometres\""
    " | cmdzkilonamile, \"Convert to miles   \" (3 trailing blanks) |",
    "| TEPLOTA | cmdToDegreesF, \"Convert to Fahrenheit\""
    " | cmdToDegreesC, \"Convert to Celsius\" |",
    "| METRFEET | cmdmetertofeet, \"Convert to feet\""
    " | cmdfeettometers, \"Convert to meters\" |",
    "| CMINCHES | cmdcmtoinches, \"Convert to inches\""
    " | cmdinchestocm, \"Convert to centimeters\" |",
    "| SQKIMI | cmdsqkitosqmi, \"Convert to sq miles\""
    " | cmdsqmitosqki, \"Convert to sq kilometers\" |",
    "| MILIINCH | cmdmilitoinches, \"Convert to inches\""
    " | cmdinchestomili, \"Convert to millimeters\" |",
    "| INFEET | cmdintofeet, \"Convert to feet\" | cmdfeettoinches, \"Convert to inches\" |",
    "| SQMETFE | cmdsqmettofeet, \"Convert to sq feet\""
    " | cmdsqfeettomet, \"Convert to sq meters\" |",
    "| SQCMINCH | cmdsqcmtosqinch, \"Convert to sq inches\""
    " | cmdsqinchtosqcm, \"Convert to sq centimeters\" |",
    "| SQMIINCH | cmdsqmilitosqinch, \"Convert to sq inches\""
    " | cmdsqinchtosqmili, \"Convert to sq millimeters\" |",
    "| SQFEINCH | cmdsqinchtosqfeet, \"Convert to sq feet\""
    " | cmdsqfeettosqinch, \"Convert to sq inches\" |",
    "| YARMETER | cmdmetertoyard, \"Convert to yards\""
    " | cmdyardtometer, \"Convert to meters\" |",
    "| SQKILACR | cmdkilotoacres, \"Convert to acres\""
    " | cmdacrestokilo, \"Convert to sq kilometers\" |",
    "| SQMETRYA | cmdsqmeterstoyards, \"Convert to sq yards\""
    " | cmdsqyardstometers, \"Convert to sq meters\" |",
    "| SQMTRACR | cmdmetertoacre, \"Convert to acres\""
    " | cmdacretometer, \"Convert to sq meters\" |",
    "| SQMILEAC | cmdsqmilestoacres, \"Convert to acres\""
    " | cmdacrestosqmiles, \"Convert to sq miles\" |",
    "| SQFETYAR | cmdsqfeettoyard, \"Convert to sq yard\""
    " | cmdsqyardtofeet, \"Convert to sq feet\" |",
    "| KILOOUNC | cmdkilotoounce, \"Convert to ounces\""
    " | cmdouncetokilo, \"Convert to kilograms\" |",
    "| KILOPOUN | cmdkilotopounds, \"Convert to pounds\""
    " | cmdpoundstokilo, \"Convert to kilograms\" |",
    "| USTONTON | cmdustometric, \"Convert to metric tons\""
    " | cmdmetrictous, \"Convert to US tons\" |",
    "| LITRGALN | cmdlitrtogalon, \"Convert to gallons\""
    " | cmdgalontolitr, \"Convert to litres\" |",
    "| LITRUNCE | cmdlitrtounce, \"Convert to ounces\" | cmduncetolitr, \"Convert to litres\" |",
    "| LITRQUAR | cmdlitertoquarts, \"Convert to quarts\""
    " | cmdquartstoliters, \"Convert to litres\" |",
    "| LITRPINT | cmdlitrtopints, \"Convert to pints\" | cmdpinttolitr, \"Convert to litres\" |",
};

// Index | Name | Kind | Caption | Click shows or does
const char* const kMenuRows[] = {
    "| 1 | mnuconvert | title | \"TEMPERATURE\" | - |",
    "| 2 | mnufahrcels | item | \"&Fahrenheit/Celsius\" | frmteplota (TEPLOTA) |",
    "| 3 | mnurunning | title | \" LENGTH \" | - |",
    "| 4 | mnukilomiles | item | \"&Kilometers/Miles\" | frmkilomile (CONVERT1) |",
    "| 5 | mnudeleni | separator | - | - |",
    "| 6 | mnumeterfeet | item | \"&Meters/feet\" | frmmetrfeet (METRFEET) |",
    "| 7 | mnumeteryard | item | \"Meters/&yards\" | frmyarmeter (YARMETER) |",
    "| 8 | mnuoddelmne | separator | - | - |",
    "| 9 | mnucminches | item | \"&Centimeters/inches\" | frmcminches (CMINCHES) |",
    "| 10 | mnumiliinch | item | \"M&illimeters/inches\" | frmmiliinch (MILIINCH) |",
    "| 11 | mnufeetinches | item | \"&Feet/inches\" | frminfeet (INFEET) |",
    "| 12 | mnusquare | title | \" AREA \" | - |",
    "| 13 | mnusqkisqmi | item | \"Sq &kilometers/sq miles\" | frmsqkimi (SQKIMI) |",
    "| 14 | mnusqkiloacres | item | \"Sq kilometers/&acres\" | frmsqkilacr (SQKILACR) |",
    "| 15 | mnuoddeleno | separator | - | - |",
    "| 16 | mnusqmilesacres | item | \"Sq mil&es/acres\" | frmsqmilesacres (SQMILEAC) |",
    "| 17 | mnujetooddeleno | separator | - | - |",
    "| 18 | mnusqmetfeet | item | \"Sq &meters/sq feet\" | frmsqmetfe (SQMETFE) |",
    "| 19 | mnusqmetryard | item | \"Sq me&ters/sq yards\" | frmsqmetrya (SQMETRYA) |",
    "| 20 | mnusqmetersacres | item | \"Sq meters/ac&res\" | frmsqmetracr (SQMTRACR) |",
    "| 21 | mnujetosranda | separator | - | - |",
    "| 22 | mnusqcentiinch | item | \"Sq &centimeters/sq inches\" | frmsqcminch (SQCMINCH) |",
    "| 23 | mnusqmiliinch | item | \"Sq millimeters/sq &inches\" | frmsqmiinch (SQMIINCH) |",
    "| 24 | mnucarecka | separator | - | - |",
    "| 25 | mnusqfeetyards | item | \"Sq feet/sq &yards\" | frmsqfeetyard (SQFETYAR) |",
    "| 26 | mnusqfeetinch | item | \"Sq &feet/sq inches\" | frmSqfeinch (SQFEINCH) |",
    "| 27 | mnuvahove | title | \" MASS \" | - |",
    "| 28 | mnukiloounce | item | \"&Kilograms/ounces\" | frmkiloounce (KILOOUNC) |",
    "| 29 | mnukilopound | item | \"Kilograms/&pounds\" | frmkilopounds (KILOPOUN) |",
    "| 30 | mnuoddeleni | separator | - | - |",
    "| 31 | mnuustonton | item | \"&US tons/metric tons\" | frmustonton (USTONTON) |",
    "| 32 | mnuobjemove | title | \" VOLUME\" | - |",
    "| 33 | mnulitrgalon | item | \"&Litres/gallons\" | frmlitrgalon (LITRGALN) |",
    "| 34 | mnulitrunce | item | \"Litres/&ounces\" | frmlitrunce (LITRUNCE) |",
    "| 35 | mnulitersquarts | item | \"Litres/&quarts\" | frmlitrquarts (LITRQUAR) |",
    "| 36 | mnulitrpinta | item | \"Litres/&pints\" | frmlitrpint (LITRPINT) |",
    "| 37 | mnuzavrito | title | \" CLOSE \" | - |",
    "| 38 | mnuzavritomain | item | \"&Main menu\" | StartProgram(\"utils\") |",
};

// A row becomes its cells: the first bar is stepped over, each further bar closes one cell, and
// text after the last bar is dropped. "| TEPLOTA | frmteplota |" gives TEPLOTA and frmteplota. A
// bar inside a caption would split it, so no table text may contain one.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t at = row.find('|') + 1;
  for (std::size_t bar; (bar = row.find('|', at)) != std::string::npos; at = bar + 1) {
    std::string cell = row.substr(at, bar - at);
    // Only the one blank next to each bar goes; the blanks that matter stand inside quotes and
    // stay. Two bars with nothing between them would make substr throw std::out_of_range.
    cells.push_back(cell.substr(1, cell.size() - 2));  // one blank each side
  }
  return cells;
}

// The text between the first pair of double quotes.
std::string Quoted(const std::string& cell) {
  // Blanks within the quotes are kept, while the remark after them, such as (2 leading, 4 trailing
  // blanks), is left out. Without a quote npos + 1 wraps to 0 and the whole text comes back.
  std::size_t open = cell.find('"');
  return cell.substr(open + 1, cell.find('"', open + 1) - open - 1);
}

// "name, L x W, ..." parts.
struct Parts {
  // A cell that lacks a part leaves its field at the default: a pure size cell has no name and no
  // text, and a button cell from kButtonRows has no position.
  std::string name;
  int left = 0;
  int width = 0;
  std::string text;  // the caption or text the cell describes
};

// "7 blanks", "empty" or a quoted text.
std::string Described(const std::string& text) {
  // The word stands for a caption of length zero, as for the output label of frmsqkimi.
  if (text == "empty") return "";
  std::smatch m;
  // "7 blanks" becomes a string of seven blanks, so the count is checked by comparing the caption
  // itself.
  if (std::regex_match(text, m, std::regex(R"((\d+) blanks)"))) return std::string(std::stoi(m[1]), ' ');
  // Whatever is left counts as quoted; a misspelt word comes back from Quoted as it stands and
  // fails against the design.
  return Quoted(text);
}

Parts Split(const std::string& cell) {
  // Static, so the patterns are compiled once and not again for every cell.
  static const std::regex with_size(R"((\w+), (\d+) x (\d+), (.*))");
  static const std::regex size_only(R"((\d+) x (\d+))");
  static const std::regex name_text(R"((\w+), (.*))");
  std::smatch m;
  Parts p;
  // The sized pattern has to be tried first: name_text would also accept "cmdclose, 24 x 12, ..."
  // and take the size for part of the text.
  if (std::regex_match(cell, m, with_size)) {
    // "Text1, 11 x 22, 7 blanks" yields name Text1, left 11, width 22 and seven blanks of text.
    p = {m[1], std::stoi(m[2]), std::stoi(m[3]), Described(m[4])};
  } else if (std::regex_match(cell, m, size_only)) {
    p.left = std::stoi(m[1]);
    p.width = std::stoi(m[2]);
  } else if (std::regex_match(cell, m, name_text)) {
    // Reached for the output label, which takes its place from the text box, and for the two
    // conversion buttons, which share the position given in a cell of its own.
    p.name = m[1];
    p.text = Described(m[2]);
  } else {
    // The failure is recorded but does not stop the test; the empty Parts then fails the
    // comparisons too.
    ADD_FAILURE() << "cannot read cell: " << cell;
  }
  return p;
}

// Filled by position in the test below, and the four numbers share one type: a change of their
// order would compile and compare the wrong values.
struct Expected {
  std::string name;
  const char* kind;
  int top, left, height, width;
  std::string caption;
  // 3 for the forms, 1 for text boxes and output labels, 0 for the other labels and the buttons.
  int border;
  bool in_tab_order;
};

// want holds what varies between controls; the checks after in_tab_order use the same values for
// each control of a conversion form. index is the place in design.controls, with the form itself
// at 0.
void ExpectControl(const ControlDesign& got, const Expected& want, int index, const std::string& form) {
  // Puts the form and the control into each failure message, since one loop in the test covers all
  // the forms.
  SCOPED_TRACE(form + " control " + std::to_string(index) + " " + want.name);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.caption, want.caption);
  EXPECT_EQ(got.border, want.border);
  EXPECT_EQ(got.in_tab_order, want.in_tab_order);
  // Labels take a tab position although they are out of the tab order, so the position follows
  // from the index alone: with Order IORT the text box is control 4 and has position 3. The form
  // itself is left out.
  if (index > 0) {
    EXPECT_EQ(got.tab_position, index - 1);
  }
  EXPECT_EQ(got.element, -1);
  EXPECT_EQ(got.background, 7);
  EXPECT_EQ(got.foreground, 0);
  EXPECT_TRUE(got.visible);
  EXPECT_TRUE(got.enabled);
  EXPECT_FALSE(got.default_button);
  EXPECT_FALSE(got.cancel_button);
  // No maximize or minimize button, window-menu box or AutoRedraw.
  EXPECT_TRUE(got.extras.empty());
}

// Handlers that do nothing: (form, control index, event).
struct Idle {
  const char* form;
  // Index in design.controls; for controls 1 to 4 its meaning depends on the form's Order.
  int control;
  Event event;
};

TEST(ConverterDesigns, TheConversionFormsCellForCell) {
  // The loop below indexes both tables and the data up to 23, so a wrong length ends the test
  // here.
  ASSERT_EQ(std::size(kFormRows), 24u);
  ASSERT_EQ(std::size(kButtonRows), 24u);
  // Where a form's handlers that do nothing are bound: the form's click and
  // the change events of named controls (Order TIOR on frmkilomile, IOTR on
  // frmsqkilacr).
  const Idle idle[] = {{"frmkilomile", 0, Event::Click},    {"frmkilomile", 1, Event::Change},
                       {"frmkilomile", 2, Event::Change},   {"frmkilomile", 4, Event::Change},
                       {"frmmiliinch", 0, Event::Click},    {"frmsqcminch", 0, Event::Click},
                       {"frmsqmetracr", 0, Event::Click},   {"frmsqkilacr", 4, Event::Change}};
  const auto& data = converter::ConversionForms();
  ASSERT_EQ(data.size(), 24u);
  // Row n of both tables and entry n of the data describe the same form; b[0] and data[n].module
  // are compared with the module cell to prove it.
  for (std::size_t n = 0; n < 24; ++n) {
    auto c = Cells(kFormRows[n]);
    auto b = Cells(kButtonRows[n]);
    // Checked before any cell is used, because a dropped or extra bar would shift the rest of the
    // row.
    ASSERT_EQ(c.size(), 11u) << kFormRows[n];
    ASSERT_EQ(b.size(), 3u) << kButtonRows[n];
    const std::string& module = c[0];
    const std::string& name = c[1];
    SCOPED_TRACE(module);
    EXPECT_EQ(b[0], module);
    EXPECT_EQ(data[n].module, module);  // in menu order, as the tables run
    // Looked up by the form's name, which cannot be derived from the module: SQMTRACR goes with
    // frmsqmetracr.
    const du::FormDesign& design = converter::ConversionForm(name).design();
    ASSERT_EQ(design.controls.size(), 8u);
    // Only name, Top and Caption come from the row; left 9, height 14, width 64 and border 3 are
    // common to the 24 forms, so the tables have no column for them.
    ExpectControl(design.controls[0], {name, du::kind::kForm, std::stoi(c[3]), 9, 14, 64, Quoted(c[2]), 3, false},
                  0, name);
    Parts text = Split(c[5]);
    Parts label1 = Split(c[6]);
    Parts label2 = Split(c[7]);
    Parts output = Split(c[8]);
    Parts buttons = Split(c[9]);
    Parts close = Split(c[10]);
    const std::string& order = c[4];
    // Four letters place controls 1 to 4: TIOR means text box, Label1, Label2, output label. The
    // buttons stay at 5 to 7 whatever the order.
    ASSERT_EQ(order.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      Expected want{};
      switch (order[i]) {
        // The text box and the output label share left and width, so one stands straight below the
        // other: on frmkilomile both are at 11 and 22 wide, with tops 1 and 6.
        case 'T': want = {text.name, du::kind::kTextBox, 1, text.left, 3, text.width, text.text, 1, true}; break;
        // Both captions are one row high and level with the middle row of the box beside them: top
        // 2 beside rows 1 to 3, and top 7 beside rows 6 to 8.
        case 'I': want = {"Label1", du::kind::kLabel, 2, label1.left, 1, label1.width, "Input:", 0, false}; break;
        case 'O': want = {"Label2", du::kind::kLabel, 7, label2.left, 1, label2.width, "Output:", 0, false}; break;
        case 'R':
          // Left and width come from the text cell, because the output cell gives only a name and
          // a text.
          want = {output.name, du::kind::kLabel, 6, text.left, 3, text.width, output.text, 1, false};
          break;
        // FAIL leaves the whole test at once, so an unknown letter does not reach ExpectControl
        // with an empty want.
        default: FAIL() << "order " << order;
      }
      // order[i] belongs to control i + 1, as control 0 is the form.
      ExpectControl(design.controls[i + 1], want, i + 1, name);
    }
    Parts button5 = Split(b[1]);
    Parts button6 = Split(b[2]);
    // Buttons 5 and 6 share one size cell and differ in top, 1 and 6, which sets them level with
    // the text box and the output label.
    ExpectControl(design.controls[5],
                  {button5.name, du::kind::kPushButton, 1, buttons.left, 3, buttons.width, button5.text, 0, true}, 5,
                  name);
    ExpectControl(design.controls[6],
                  {button6.name, du::kind::kPushButton, 6, buttons.left, 3, buttons.width, button6.text, 0, true}, 6,
                  name);
    ExpectControl(design.controls[7],
                  {close.name, du::kind::kPushButton, 9, close.left, 3, close.width, close.text, 0, true}, 7, name);

    // Bindings: the three buttons' clicks, the idle handlers, nothing else.
    const du::Form& form = converter::ConversionForm(name);
    // Each of the 8 controls is asked for each of the 10 events, so a handler too many fails just
    // like a missing one.
    for (int control = 0; control < 8; ++control) {
      for (Event event : {Event::Change, Event::Click, Event::DoubleClick, Event::GotFocus, Event::KeyPress,
                          Event::KeyUp, Event::Load, Event::MouseUp, Event::Resize, Event::Unload}) {
        // Controls 5 to 7 are the two conversion buttons and the close button.
        bool want = control >= 5 && event == Event::Click;
        // An idle handler must be bound as well, though it does nothing; each entry names its
        // form, so the other forms must lack it.
        for (const Idle& i : idle)
          if (name == i.form && control == i.control && event == i.event) want = true;
        EXPECT_EQ(form.handler(control, event) != nullptr, want)
            << name << " control " << control << " event " << static_cast<int>(event);
      }
    }
  }
}

TEST(ConverterDesigns, TheMenuFormAndItsThirtyEightRecords) {
  const du::Form& form = converter::frmprevedto();
  const du::FormDesign& design = form.design();
  // The form itself plus 38 menu records, so a record's Index is also its place in
  // design.controls.
  ASSERT_EQ(design.controls.size(), 39u);
  const ControlDesign& f = design.controls[0];
  EXPECT_EQ(f.name, "frmprevedto");
  EXPECT_EQ(f.kind, du::kind::kForm);
  EXPECT_EQ(f.caption, "CONVERSION MENU");
  EXPECT_EQ(f.top, 2);
  EXPECT_EQ(f.left, 9);
  EXPECT_EQ(f.height, 19);
  EXPECT_EQ(f.width, 63);
  EXPECT_EQ(f.border, 3);
  EXPECT_EQ(f.background, 7);
  EXPECT_EQ(f.foreground, 0);
  EXPECT_TRUE(f.visible);
  EXPECT_TRUE(f.enabled);
  EXPECT_TRUE(f.extras.empty());
  EXPECT_NE(form.handler(0, Event::Load), nullptr);
  ASSERT_EQ(std::size(kMenuRows), 38u);
  int handlers = 0;
  for (const char* row : kMenuRows) {
    auto c = Cells(row);
    ASSERT_EQ(c.size(), 5u) << row;
    // The Index cell, not the row's position in the table, picks the control.
    int index = std::stoi(c[0]);
    const ControlDesign& got = design.controls[index];
    SCOPED_TRACE(row);
    EXPECT_EQ(got.name, c[1]);
    bool title = c[2] == "title";
    bool separator = c[2] == "separator";
    // A separator is an ordinary menu item by kind; what marks it is the Separator extra checked
    // below.
    EXPECT_EQ(got.kind, title ? du::kind::kMenuTitle : du::kind::kMenuItem);
    // A dash stands for an empty caption. Quoted keeps the outer blanks, so " LENGTH " has to
    // match with both of its own.
    EXPECT_EQ(got.caption, c[3] == "-" ? "" : Quoted(c[3]));
    EXPECT_EQ(got.extra_number("Separator") != 0, separator);
    EXPECT_TRUE(got.visible);
    EXPECT_TRUE(got.enabled);
    EXPECT_EQ(got.extra("ShortcutKey"), nullptr);
    // Titles carry no access letter.
    if (title) {
      EXPECT_EQ(got.caption.find('&'), std::string::npos);
    }
    // A dash means that no Click handler may be bound, as for titles and separators; anything else
    // in the cell demands one.
    bool handled = c[4] != "-";
    EXPECT_EQ(form.handler(index, Event::Click) != nullptr, handled);
    handlers += handled ? 1 : 0;
    // Click is the only event that a menu record may handle.
    for (Event event : {Event::Change, Event::DoubleClick, Event::GotFocus, Event::KeyPress, Event::KeyUp,
                        Event::Load, Event::MouseUp, Event::Resize, Event::Unload})
      EXPECT_EQ(form.handler(index, event), nullptr);
  }
  // 38 records less 6 titles and 7 separators: the 24 items that name a form and the one that
  // starts utils.
  EXPECT_EQ(handlers, 25);
  // Together with the check for Load above, this makes Load the form's only handler.
  for (Event event : {Event::Change, Event::Click, Event::DoubleClick, Event::GotFocus, Event::KeyPress,
                      Event::KeyUp, Event::MouseUp, Event::Resize, Event::Unload})
    EXPECT_EQ(form.handler(0, event), nullptr);
}

// Loaded, the frames and the menu bar leave the interiors the tables give.
TEST(ConverterDesigns, InteriorSizes) {
  auto console = du::MakeHeadlessConsole(25);
  du::ConsoleScope scope(*console);
  // The forms are reached by reference and outlive this test, so the runtime is reset first, and
  // again at the end while the console is still in place.
  du::ResetFormsRuntime();
  // Height 19 less two frame rows and the menu bar is 16; width 63 less two frame columns is 61.
  EXPECT_EQ(du::GetIntegerProperty(converter::frmprevedto(), "InteriorHeight"), 16);
  EXPECT_EQ(du::GetIntegerProperty(converter::frmprevedto(), "InteriorWidth"), 61);
  for (const auto& data : converter::ConversionForms()) {
    du::Form& form = converter::ConversionForm(data.form);
    // Without a menu bar only the frame counts: 14 less 2 is 12, and 64 less 2 is 62.
    EXPECT_EQ(du::GetIntegerProperty(form, "InteriorHeight"), 12) << data.form;
    EXPECT_EQ(du::GetIntegerProperty(form, "InteriorWidth"), 62) << data.form;
  }
  du::ResetFormsRuntime();
}

}  // namespace
