// The converter's forms on a headless console, reset for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "conversion_forms.h"
#include "forms/forms_fixture.h"
#include "prevod.h"

class ConverterTest : public FormsTest {
 protected:
  ConverterTest() {
    // As the program starts: the menu form loaded (its colours set) and shown.
    du::ShowForm(converter::frmprevedto());
    Run();
  }

  // Opens a menu item: F10, Right to the title, then the item's access letter.
  void Choose(int title, char letter) {
    Scan(du::scan::kF10);
    for (int i = 0; i < title; ++i) Scan(du::scan::kRight);
    Press(letter);
    Run();
  }

  std::string Utf8Row(int row) { return console().screen().row_utf8(row); }
};
