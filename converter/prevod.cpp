/*
 * Builds the conversion menu from one table and leads from each menu item to its conversion form.
 * PrevodDesign turns the table into controls and PrevodBindings turns the same table into click
 * handlers, so both must walk it in the same order for the control indices to agree. A chosen item
 * either replaces the menu with its conversion form or, for the closing item, starts the program
 * "utils". The form is created at its first use and run by PREVOD_module_code.
 */
#include "prevod.h"

#include <string>
#include <string_view>

#include "conversion_forms.h"
#include "deskutils/program.h"

namespace converter {

namespace {

using du::Event;
using du::EventArgs;

// A title opens a new menu and a separator is only a dividing line. Of the three kinds, only kItem
// gets a click handler.
enum class Record { kTitle, kItem, kSeparator };

// One row of the menu bar. The views point at string literals, which live as long as the program,
// so handlers may keep copies of them.
struct MenuRecord {
  std::string_view name;
  Record kind;
  std::string_view caption;
  std::string_view shows;  // the conversion form its click handler shows
};

// Control indices 1 to 38, in order.
constexpr MenuRecord kMenu[] = {
    {"mnuconvert", Record::kTitle, "TEMPERATURE", ""},
    {"mnufahrcels", Record::kItem, "&Fahrenheit/Celsius", "frmteplota"},
    {"mnurunning", Record::kTitle, " LENGTH ", ""},
    {"mnukilomiles", Record::kItem, "&Kilometers/Miles", "frmkilomile"},
    {"mnudeleni", Record::kSeparator, "", ""},
    {"mnumeterfeet", Record::kItem, "&Meters/feet", "frmmetrfeet"},
    {"mnumeteryard", Record::kItem, "Meters/&yards", "frmyarmeter"},
    {"mnuoddelmne", Record::kSeparator, "", ""},
    {"mnucminches", Record::kItem, "&Centimeters/inches", "frmcminches"},
    {"mnumiliinch", Record::kItem, "M&illimeters/inches", "frmmiliinch"},
    {"mnufeetinches", Record::kItem, "&Feet/inches", "frminfeet"},
    {"mnusquare", Record::kTitle, " AREA ", ""},
    {"mnusqkisqmi", Record::kItem, "Sq &kilometers/sq miles", "frmsqkimi"},
    {"mnusqkiloacres", Record::kItem, "Sq kilometers/&acres", "frmsqkilacr"},
    {"mnuoddeleno", Record::kSeparator, "", ""},
    {"mnusqmilesacres", Record::kItem, "Sq mil&es/acres", "frmsqmilesacres"},
    {"mnujetooddeleno", Record::kSeparator, "", ""},
    {"mnusqmetfeet", Record::kItem, "Sq &meters/sq feet", "frmsqmetfe"},
    {"mnusqmetryard", Record::kItem, "Sq me&ters/sq yards", "frmsqmetrya"},
    {"mnusqmetersacres", Record::kItem, "Sq meters/ac&res", "frmsqmetracr"},
    {"mnujetosranda", Record::kSeparator, "", ""},
    {"mnusqcentiinch", Record::kItem, "Sq &centimeters/sq inches", "frmsqcminch"},
    {"mnusqmiliinch", Record::kItem, "Sq millimeters/sq &inches", "frmsqmiinch"},
    {"mnucarecka", Record::kSeparator, "", ""},
    {"mnusqfeetyards", Record::kItem, "Sq feet/sq &yards", "frmsqfeetyard"},
    {"mnusqfeetinch", Record::kItem, "Sq &feet/sq inches", "frmSqfeinch"},
    {"mnuvahove", Record::kTitle, " MASS ", ""},
    {"mnukiloounce", Record::kItem, "&Kilograms/ounces", "frmkiloounce"},
    {"mnukilopound", Record::kItem, "Kilograms/&pounds", "frmkilopounds"},
    {"mnuoddeleni", Record::kSeparator, "", ""},
    {"mnuustonton", Record::kItem, "&US tons/metric tons", "frmustonton"},
    {"mnuobjemove", Record::kTitle, " VOLUME", ""},
    {"mnulitrgalon", Record::kItem, "&Litres/gallons", "frmlitrgalon"},
    {"mnulitrunce", Record::kItem, "Litres/&ounces", "frmlitrunce"},
    {"mnulitersquarts", Record::kItem, "Litres/&quarts", "frmlitrquarts"},
    {"mnulitrpinta", Record::kItem, "Litres/&pints", "frmlitrpint"},
    {"mnuzavrito", Record::kTitle, " CLOSE ", ""},
    {"mnuzavritomain", Record::kItem, "&Main menu", ""},
};

// frmprevedto_Load: the converter's desktop colour scheme, in this order.
void frmprevedto_Load(EventArgs&) {
  du::SetScreenColour(du::colour::kMenuBackground, 3);
  du::SetScreenColour(du::colour::kSelectedBackground, 4);
  du::SetScreenColour(du::colour::kSelectedText, 15);
  du::SetScreenColour(du::colour::kDesktopBackground, 1);
  du::SetScreenColour(du::colour::kAccessKey, 14);
  du::SetScreenColour(du::colour::kActiveTitleForeground, 14);
}

// The 24 conversion item handlers (mnufahrcels_Click ... mnulitrpinta_Click):
// the menu form goes first, then the item's form is shown.
void ShowConversion(std::string_view form) {
  du::UnloadForm(frmprevedto());
  du::ShowForm(ConversionForm(form));
}

// Bound to the one item whose shows field is empty.
void mnuzavritomain_Click(EventArgs&) { du::StartProgram("utils"); }

std::vector<du::EventBinding> PrevodBindings() {
  // Index 0 is the form itself, so the first menu record gets index 1, just as PrevodDesign puts
  // the form before the records.
  std::vector<du::EventBinding> bindings = {{0, Event::Load, frmprevedto_Load}};
  int index = 1;
  for (const MenuRecord& record : kMenu) {
    if (record.kind == Record::kItem) {
      // An empty form name marks the item that leaves the converter. A new item with an empty name
      // would therefore leave it too. The other items capture their own form name by value,
      // because the loop variable is gone when the click comes.
      if (record.shows.empty())
        bindings.push_back({index, Event::Click, mnuzavritomain_Click});
      else
        bindings.push_back({index, Event::Click, [form = record.shows](EventArgs&) { ShowConversion(form); }});
    }
    // Titles and separators take an index as well, though they get no handler. "mnukilomiles" is
    // only the second item but the fourth record, so its handler belongs to index 4.
    ++index;
  }
  return bindings;
}

}  // namespace

// The controls must stay in table order behind the form. Adding a control between the form and the
// records would shift the indices that PrevodBindings counts.
du::FormDesign PrevodDesign() {
  du::FormDesign design;
  design.controls.push_back({.name = "frmprevedto", .kind = du::kind::kForm, .top = 2, .left = 9, .height = 19,
                             .width = 63, .caption = "CONVERSION MENU", .border = 3, .background = 7,
                             .foreground = 0});
  for (const MenuRecord& record : kMenu) {
    du::ControlDesign entry;
    entry.name = std::string(record.name);
    entry.kind = record.kind == Record::kTitle ? du::kind::kMenuTitle : du::kind::kMenuItem;
    entry.caption = std::string(record.caption);
    // A separator is designed as a menu item with this extra property set, since there is no
    // control kind of its own for it here.
    if (record.kind == Record::kSeparator) entry.extras.push_back(du::Extra("Separator", -1));
    design.controls.push_back(entry);
  }
  return design;
}

// The static form is built once, on the first call, and later calls return the same object, so
// references to it stay valid.
du::Form& frmprevedto() {
  static du::Form form(PrevodDesign(), PrevodBindings());
  return form;
}

void PREVOD_module_code() { du::RunStartupForm(frmprevedto()); }

}  // namespace converter
