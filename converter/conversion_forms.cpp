/*
 * Builds the conversion forms from a constant table and joins their buttons to the arithmetic.
 * ConversionFormDesign turns a row into a list of controls whose place in the list is their
 * control index, and MakeForm binds handlers to those indices, so both must keep the same order.
 * On a click, Convert reads the text box, looks up the conversion by form and button name, and
 * writes the result to the output label. ConversionForm creates all the forms on its first call
 * and keeps them, and the handlers go back through it to reach their own form.
 */
#include "conversion_forms.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "conversions.h"
#include "prevod.h"

namespace converter {

namespace {

using du::Event;
using du::EventArgs;

// clang-format off
constexpr ConversionFormData kForms[] = {
    {"CONVERT1", "frmkilomile", "KILOMETERS/MILES", 5, "TIOR", "Text1", 11, 22, 7, 1, 10, 1, 7,
     "labOutputKilo", 13, 36, 24, "cmdToKilometres", "Convert to kilometres", "cmdzkilonamile",
     "Convert to miles   ", "cmdclose", 24, 12, "  Close    "},
    {"TEPLOTA", "frmteplota", "FAHRENHEIT/CELSIUS", 5, "TIOR", "Text2", 10, 22, 6, 2, 8, 2, 7,
     "lblOutputteplota", 10, 36, 23, "cmdToDegreesF", "Convert to Fahrenheit", "cmdToDegreesC",
     "Convert to Celsius", "cmdzavrito", 24, 11, "  Close    "},
    {"METRFEET", "frmmetrfeet", "METERS/FEET", 5, "IORT", "Text1", 10, 23, 6, 2, 8, 2, 7,
     "lbloutputmeterfeet", 7, 35, 26, "cmdmetertofeet", "Convert to feet", "cmdfeettometers",
     "Convert to meters", "cmdkonec", 25, 11, "  Close    "},
    {"CMINCHES", "frmcminches", "CENTIMETERS/INCHES", 5, "IORT", "Text1", 10, 23, 5, 2, 7, 2, 7,
     "lbloutputcminches", 8, 35, 26, "cmdcmtoinches", "Convert to inches", "cmdinchestocm",
     "Convert to centimeters", "cmdukoncito", 26, 11, "  Close   "},
    {"SQKIMI", "frmsqkimi", "SQ KILOMETERS/SQ MILES", 3, "IOTR", "Text1", 10, 22, 6, 2, 7, 2, 7,
     "lblsqkisqmi", 0, 34, 27, "cmdsqkitosqmi", "Convert to sq miles", "cmdsqmitosqki",
     "Convert to sq kilometers", "cmdzamazni", 25, 11, "Close"},
    {"MILIINCH", "frmmiliinch", "MILLIMETERS/INCHES", 3, "IORT", "Text1", 10, 25, 7, 2, 7, 2, 7,
     "lblmiliinches", 7, 37, 24, "cmdmilitoinches", "Convert to inches", "cmdinchestomili",
     "Convert to millimeters", "cmdkonecna", 25, 11, "Close"},
    {"INFEET", "frminfeet", "FEET/INCHES", 5, "IOTR", "Text1", 10, 23, 7, 2, 7, 2, 7,
     "lblinfeet", 8, 38, 23, "cmdintofeet", "Convert to feet", "cmdfeettoinches",
     "Convert to inches", "cmdjdiven", 25, 11, "Close"},
    {"SQMETFE", "frmsqmetfe", "SQ METERS/SQ FEET", 5, "IOTR", "Text1", 10, 23, 6, 2, 7, 2, 7,
     "lblsqmetfeet", 7, 36, 25, "cmdsqmettofeet", "Convert to sq feet", "cmdsqfeettomet",
     "Convert to sq meters", "cmdkoncim", 25, 11, "Close "},
    {"SQCMINCH", "frmsqcminch", "SQ CENTIMETRS/SQ INCHES", 5, "IOTR", "Text1", 9, 23, 6, 2, 7, 2, 7,
     "lblsqcmsqinch", 7, 34, 27, "cmdsqcmtosqinch", "Convert to sq inches", "cmdsqinchtosqcm",
     "Convert to sq centimeters", "cmdzavirame", 26, 11, "Close "},
    {"SQMIINCH", "frmsqmiinch", "SQ MILLIMETERS/SQ INCHES", 5, "IOTR", "Text1", 9, 24, 7, 1, 8, 1, 7,
     "lblsqmilisqinch", 8, 34, 27, "cmdsqmilitosqinch", "Convert to sq inches", "cmdsqinchtosqmili",
     "Convert to sq millimeters", "cmduzjekonec", 25, 11, "Close"},
    {"SQFEINCH", "frmSqfeinch", "SQ FEET/SQ INCHES", 5, "IOTR", "Text1", 10, 23, 7, 2, 7, 2, 7,
     "lblsqfeetsqinch", 8, 36, 25, "cmdsqinchtosqfeet", "Convert to sq feet", "cmdsqfeettosqinch",
     "Convert to sq inches", "cmdnemamzdani", 25, 11, "Close "},
    {"YARMETER", "frmyarmeter", "METERS/YARDS", 5, "IOTR", "Text1", 10, 24, 6, 2, 7, 2, 8,
     "lblmeteryard", 7, 37, 24, "cmdmetertoyard", "Convert to yards", "cmdyardtometer",
     "Convert to meters", "cmdzavirame", 25, 11, "Close "},
    {"SQKILACR", "frmsqkilacr", "SQ KILOMETERS/ACRES", 5, "IOTR", "Text1", 9, 24, 6, 2, 7, 2, 7,
     "lblsqkiloacres", 8, 35, 26, "cmdkilotoacres", "Convert to acres", "cmdacrestokilo",
     "Convert to sq kilometers", "cmduztoneni", 25, 11, "Close"},
    {"SQMETRYA", "frmsqmetrya", "SQ METERS/SQ YARDS", 5, "IOTR", "Text1", 9, 24, 7, 2, 6, 2, 7,
     "lblsqmeteryard", 7, 35, 26, "cmdsqmeterstoyards", "Convert to sq yards", "cmdsqyardstometers",
     "Convert to sq meters", "cmdblbost", 25, 11, "Close"},
    {"SQMTRACR", "frmsqmetracr", "SQ METERS/ACRES", 5, "IOTR", "Text1", 9, 24, 6, 2, 7, 2, 7,
     "lblsqmetracr", 8, 36, 25, "cmdmetertoacre", "Convert to acres", "cmdacretometer",
     "Convert to sq meters", "cmdzakousnito", 25, 11, "Close "},
    {"SQMILEAC", "frmsqmilesacres", "SQ MILES/ACRES", 5, "IOTR", "Text1", 9, 23, 6, 2, 7, 2, 7,
     "lblsqmilesacres", 7, 36, 25, "cmdsqmilestoacres", "Convert to acres", "cmdacrestosqmiles",
     "Convert to sq miles", "cmduzjekonec", 24, 11, "Close "},
    {"SQFETYAR", "frmsqfeetyard", "SQ FEET/SQ YARDS", 5, "IOTR", "Text1", 9, 23, 6, 2, 7, 2, 7,
     "lblsqfeetyard", 7, 36, 25, "cmdsqfeettoyard", "Convert to sq yard", "cmdsqyardtofeet",
     "Convert to sq feet", "cmdseremeto", 25, 11, "Close "},
    {"KILOOUNC", "frmkiloounce", "KILOGRAMS/OUNCES", 5, "IOTR", "Text1", 9, 23, 6, 2, 6, 2, 7,
     "lblkiloounce", 7, 36, 25, "cmdkilotoounce", "Convert to ounces", "cmdouncetokilo",
     "Convert to kilograms", "cmdvratto", 25, 11, "Close "},
    {"KILOPOUN", "frmkilopounds", "KILOGRAMS/POUNDS", 5, "IOTR", "Text1", 9, 24, 6, 2, 6, 2, 7,
     "lblkilopound", 8, 36, 25, "cmdkilotopounds", "Convert to pounds", "cmdpoundstokilo",
     "Convert to kilograms", "cmduzjetotak", 26, 11, "Close "},
    {"USTONTON", "frmustonton", "US TONS/METRIC TONS", 5, "IOTR", "Text1", 9, 24, 7, 2, 6, 2, 7,
     "lblustonton", 7, 35, 26, "cmdustometric", "Convert to metric tons", "cmdmetrictous",
     "Convert to US tons", "cmdkoncimto", 24, 11, "Close"},
    {"LITRGALN", "frmlitrgalon", "LITRES/GALLONS", 5, "IOTR", "Text1", 9, 24, 6, 2, 7, 2, 7,
     "lbllitrgalon", 7, 36, 25, "cmdlitrtogalon", "Convert to gallons", "cmdgalontolitr",
     "Convert to litres", "cmdzaviramekram", 25, 11, "Close "},
    {"LITRUNCE", "frmlitrunce", "LITRES/OUNCES", 5, "IOTR", "Text1", 9, 24, 6, 1, 8, 1, 8,
     "lbllitrunce", 11, 36, 25, "cmdlitrtounce", "Convert to ounces", "cmduncetolitr",
     "Convert to litres", "cmdclouznito", 25, 11, "Close "},
    {"LITRQUAR", "frmlitrquarts", "LITRES/QUARTS", 5, "IOTR", "Text1", 9, 23, 6, 2, 6, 2, 7,
     "lbllitrkvarts", 7, 36, 25, "cmdlitertoquarts", "Convert to quarts", "cmdquartstoliters",
     "Convert to litres", "cmduzjetohotove", 24, 11, "Close "},
    {"LITRPINT", "frmlitrpint", "LITRES/PINTS", 5, "IOTR", "Text1", 9, 23, 6, 2, 7, 2, 7,
     "lbllitrpint", 7, 35, 26, "cmdlitrtopints", "Convert to pints", "cmdpinttolitr",
     "Convert to litres", "cmdjepovsem", 24, 11, "Close"},
};
// clang-format on

// Handlers that do nothing, bound where the forms bind them.
struct IdleBinding {
  // Compared with ConversionFormData::form exactly, including case, as in "frmSqfeinch".
  std::string_view form;
  std::string_view control;  // the form's own name for the form
  Event event;
};
// MakeForm looks these names up in the finished design. An entry whose control name matches
// nothing there adds no binding and raises no error, so a renamed control must be renamed here
// too. For frmkilomile, with order "TIOR", the four entries land on indices 0, 1, 2 and 4.
constexpr IdleBinding kIdleBindings[] = {
    {"frmkilomile", "frmkilomile", Event::Click},  // frmkilomile_Click
    {"frmkilomile", "Text1", Event::Change},       // Text1_Change
    {"frmkilomile", "Label1", Event::Change},      // Label1_Change
    {"frmkilomile", "labOutputKilo", Event::Change},  // labOutputKilo_Change
    {"frmmiliinch", "frmmiliinch", Event::Click},  // frmmiliinch_Click
    {"frmsqcminch", "frmsqcminch", Event::Click},  // frmsqcminch_Click
    {"frmsqmetracr", "frmsqmetracr", Event::Click},  // frmsqmetracr_Click
    {"frmsqkilacr", "lblsqkiloacres", Event::Change},  // lblsqkiloacres_Change
};

// These indices follow from the order in which ConversionFormDesign appends controls: the form is
// 0, the four letters of order take 1 to 4, then come the two conversion buttons and the close
// button. Adding a control before them shifts all three.
constexpr int kButton5 = 5;
constexpr int kButton6 = 6;
constexpr int kCloseButton = 7;

// The count must not be negative, since the cast would turn it into a huge length; 0 gives an
// empty caption.
std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The control index a role takes on a form (T, I, O or R).
int IndexOf(const ConversionFormData& data, char role) {
  // The added 1 skips the form at index 0. With "IORT" the text box is 3 + 1 = 4 and the output
  // label 2 + 1 = 3, while with "TIOR" they are 1 and 4. Each order must hold all four letters,
  // because a missing one would yield 0, the form itself.
  return static_cast<int>(data.order.find(role)) + 1;
}

// A conversion: the text box's Text through the button's arithmetic into
// the output label's Caption.
void Convert(du::Form& form, const ConversionFormData& data, std::string_view button) {
  std::string input = du::GetTextProperty({form, IndexOf(data, 'T')}, "Text");
  const Conversion* conversion = FindConversion(data.form, button);
  // A button without a row in the conversion table is a mistake in the data, not in the user's
  // input, so it raises an exception before the output label is touched.
  if (!conversion) throw std::logic_error("no conversion for " + std::string(button));
  du::SetTextProperty({form, IndexOf(data, 'R')}, "Caption", ConvertText(*conversion, input));
}

// The close button: this form goes, the menu form comes back.
void Close(du::Form& form) {
  // The form object stays owned by the map in ConversionForm, so opening the same conversion later
  // finds this object again rather than a new one.
  du::UnloadForm(form);
  du::ShowForm(frmprevedto());
}

// Keeps a pointer to the row inside the handlers, so data must outlive the form; the rows of
// kForms do, being constants that last for the whole run. A temporary row would leave the handlers
// with a dangling pointer.
std::unique_ptr<du::Form> MakeForm(const ConversionFormData& data) {
  du::FormDesign design = ConversionFormDesign(data);
  // The handlers name their own form, as each module's handlers do.
  const ConversionFormData* row = &data;
  // The form does not exist yet while its handlers are being made, so they capture the row and
  // look the form up by name only when the event arrives. By then ConversionForm has filled its
  // map.
  std::vector<du::EventBinding> bindings = {
      {kButton5, Event::Click,
       [row](EventArgs&) { Convert(ConversionForm(row->form), *row, row->button5_name); }},
      {kButton6, Event::Click,
       [row](EventArgs&) { Convert(ConversionForm(row->form), *row, row->button6_name); }},
      {kCloseButton, Event::Click, [row](EventArgs&) { Close(ConversionForm(row->form)); }},
  };
  for (const IdleBinding& idle : kIdleBindings) {
    if (idle.form != data.form) continue;
    // The list position found here is the control index the binding needs. Position 0 is the form,
    // which carries the form's own name, so a Click entry for the form itself is found the same
    // way.
    for (std::size_t i = 0; i < design.controls.size(); ++i)
      if (design.controls[i].name == idle.control)
        bindings.push_back({static_cast<int>(i), idle.event, [](EventArgs&) {}});
  }
  // The design is moved away here, so the name search above has to come first.
  return std::make_unique<du::Form>(std::move(design), std::move(bindings));
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and its rows can
// be handed to MakeForm.
std::span<const ConversionFormData> ConversionForms() { return kForms; }

// Appends the controls in index order, then numbers the tab positions from that order. The labels
// receive numbers too but are not marked as in the tab order, so gaps are harmless: with "IORT"
// the text box has position 3, the buttons 4 and 5, and the close button 6.
du::FormDesign ConversionFormDesign(const ConversionFormData& data) {
  // Every form and control keeps the default colours: black on grey.
  du::FormDesign design;
  // The form must be appended first, because index 0 stands for the form in the bindings and the
  // tab numbering starts after it.
  design.controls.push_back({.name = std::string(data.form), .kind = du::kind::kForm, .top = data.top,
                             .left = 9, .height = 14, .width = 64, .caption = std::string(data.caption),
                             .border = 3});
  // The letters' order decides the indices only; the place on the screen comes from the row's
  // values, so forms with different orders can look alike.
  for (char role : data.order) {
    switch (role) {
      case 'T':
        design.controls.push_back({.name = std::string(data.text_name), .kind = du::kind::kTextBox, .top = 1,
                                   .left = data.text_left, .height = 3, .width = data.text_width,
                                   .caption = Blanks(data.text_blanks), .border = 1, .in_tab_order = true});
        break;
      case 'I':
        // Row 2 is the middle of the bordered text box, which covers rows 1 to 3, so the word
        // stands level with the typed text.
        design.controls.push_back({.name = "Label1", .kind = du::kind::kLabel, .top = 2, .left = data.label1_left,
                                   .height = 1, .width = data.label1_width, .caption = "Input:"});
        break;
      case 'O':
        design.controls.push_back({.name = "Label2", .kind = du::kind::kLabel, .top = 7, .left = data.label2_left,
                                   .height = 1, .width = data.label2_width, .caption = "Output:"});
        break;
      case 'R':
        // Shares the text box's left edge and width, so input and output line up. It covers rows 6
        // to 8, with Label2 level with its middle row 7.
        design.controls.push_back({.name = std::string(data.output_name), .kind = du::kind::kLabel, .top = 6,
                                   .left = data.text_left, .height = 3, .width = data.text_width,
                                   .caption = Blanks(data.output_blanks), .border = 1});
        break;
    }
  }
  const std::string_view buttons[][2] = {{data.button5_name, data.button5_caption},
                                         {data.button6_name, data.button6_caption}};
  // The first button covers rows 1 to 3 beside the input and the second rows 6 to 8 beside the
  // output; the close button follows directly at row 9.
  int top = 1;
  for (const auto& [name, caption] : buttons) {
    design.controls.push_back({.name = std::string(name), .kind = du::kind::kPushButton, .top = top,
                               .left = data.buttons_left, .height = 3, .width = data.buttons_width,
                               .caption = std::string(caption), .in_tab_order = true});
    top = 6;
  }
  design.controls.push_back({.name = std::string(data.close_name), .kind = du::kind::kPushButton, .top = 9,
                             .left = data.close_left, .height = 3, .width = data.close_width,
                             .caption = std::string(data.close_caption), .in_tab_order = true});
  // Every control's TabPosition is its control index less one.
  for (std::size_t i = 1; i < design.controls.size(); ++i) design.controls[i].tab_position = static_cast<int>(i) - 1;
  return design;
}

// The first call, for whichever form, builds all of them; later calls only search. The map owns
// the forms through pointers and is never emptied here, so a returned reference remains good while
// the program runs. Its keys are views of the names in kForms and need no storage of their own.
du::Form& ConversionForm(std::string_view name) {
  static std::map<std::string_view, std::unique_ptr<du::Form>> forms;
  if (forms.empty())
    for (const ConversionFormData& data : kForms) forms[data.form] = MakeForm(data);
  auto found = forms.find(name);
  // The name must match a row exactly; an unknown one raises an exception instead of creating an
  // empty form.
  if (found == forms.end()) throw std::logic_error("no conversion form " + std::string(name));
  return *found->second;
}

}  // namespace converter
