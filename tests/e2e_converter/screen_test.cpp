// The converter's forms on the screen, cell for cell.
#include <gtest/gtest.h>

#include "converter_fixture.h"

namespace {

void ExpectRows(const du::Screen& screen, int first, const std::vector<std::string>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(screen.row_utf8(first + static_cast<int>(i)), rows[i]) << "row " << first + i;
}

}  // namespace

TEST_F(ConverterTest, MenuFormAtItsCellsInTheConvertersColours) {
  std::vector<std::string> rows = {
      "                                                                                ",
      "                                                                                ",
      "         ╔══════════════════════ CONVERSION MENU ══════════════════════╗        ",
      "         ║  TEMPERATURE   LENGTH    AREA    MASS    VOLUME   CLOSE     ║        ",
  };
  for (int i = 0; i < 16; ++i)
    rows.push_back("         ║                                                             ║        ");
  rows.push_back("         ╚═════════════════════════════════════════════════════════════╝        ");
  rows.push_back(std::string(80, ' '));
  ExpectRows(console().screen(), 0, rows);
  EXPECT_EQ(At(0, 0).bg, 1);   // desktop: blue
  EXPECT_EQ(At(2, 9).bg, 7);   // frame in the form's colours
  EXPECT_EQ(At(2, 9).fg, 0);
  EXPECT_EQ(At(2, 33).fg, 14);  // title: yellow on black
  EXPECT_EQ(At(2, 33).bg, 0);
  EXPECT_EQ(At(3, 12).bg, 3);  // menu bar: cyan
  EXPECT_EQ(At(3, 12).fg, 0);
  EXPECT_EQ(At(10, 30).bg, 7);  // the empty interior
  EXPECT_EQ(du::GetIntegerProperty(converter::frmprevedto(), "InteriorHeight"), 16);
  EXPECT_EQ(du::GetIntegerProperty(converter::frmprevedto(), "InteriorWidth"), 61);
}

TEST_F(ConverterTest, OpenDropDownInSelectedItemColours) {
  Scan(du::scan::kF10);
  Scan(du::scan::kRight);
  Run();
  // The LENGTH drop-down below its title, as wide as its longest item.
  EXPECT_EQ(At(4, 24).ch, 218);  // ┌
  EXPECT_EQ(At(4, 45).ch, 191);  // ┐
  EXPECT_EQ(At(13, 24).ch, 192);  // └ below seven rows of items and separators
  EXPECT_EQ(At(6, 24).ch, 195);   // ├ the first separator
  // The open title and the highlighted first item: bright white on red.
  EXPECT_EQ(At(3, 27).bg, 4);
  EXPECT_EQ(At(3, 27).fg, 15);
  EXPECT_EQ(At(5, 26).bg, 4);
  EXPECT_EQ(At(5, 26).fg, 14);  // its access letter K stays yellow
  EXPECT_EQ(At(5, 27).fg, 15);
  EXPECT_EQ(At(7, 26).bg, 3);  // Meters/feet, not highlighted
  EXPECT_EQ(At(7, 26).fg, 14);
  EXPECT_EQ(At(7, 27).fg, 0);
}

TEST_F(ConverterTest, ConversionFormCellForCell) {
  Choose(1, 'k');  // LENGTH, Kilometers/Miles
  const std::vector<std::string> rows = {
      "                                                                                ",
      "         ╔══════════════════════ KILOMETERS/MILES ══════════════════════╗       ",
      "         ║                                                              ║       ",
      "         ║           ┌────────────────────┐   ┌──────────────────────┐  ║       ",
      "         ║ Input:    │                    │   │Convert to kilometres │  ║       ",
      "         ║           └────────────────────┘   └──────────────────────┘  ║       ",
      "         ║                                                              ║       ",
      "         ║                                                              ║       ",
      "         ║           ┌────────────────────┐   ┌──────────────────────┐  ║       ",
      "         ║ Output:   │                    │   │ Convert to miles     │  ║       ",
      "         ║           └────────────────────┘   └──────────────────────┘  ║       ",
      "         ║                        ┌──────────┐                          ║       ",
      "         ║                        │  Close   │                          ║       ",
      "         ║                        └──────────┘                          ║       ",
      "         ╚══════════════════════════════════════════════════════════════╝       ",
      "                                                                                ",
  };
  ExpectRows(console().screen(), 4, rows);
  // Colours: blue desktop, black on grey form and controls, yellow title.
  for (int col = 0; col < 80; ++col) {
    bool title = col >= 32 && col < 50;
    bool form = col >= 9 && col < 73;
    EXPECT_EQ(At(5, col).bg, title ? 0 : form ? 7 : 1) << col;
    if (form) {
      EXPECT_EQ(At(5, col).fg, title ? 14 : 0) << col;
    }
  }
  for (int row = 6; row < 19; ++row)
    for (int col = 9; col < 73; ++col) {
      ASSERT_EQ(At(row, col).bg, 7) << row << "," << col;
      ASSERT_EQ(At(row, col).fg, 0) << row << "," << col;
    }
  EXPECT_EQ(At(19, 40).bg, 1);
  // The text box has the focus: the caret at its first cell.
  EXPECT_TRUE(console().screen().cursor_visible());
  EXPECT_EQ(console().screen().cursor_row(), 8);
  EXPECT_EQ(console().screen().cursor_col(), 22);
  // The design blanks stand in the text box and the output label.
  EXPECT_EQ(du::GetTextProperty({converter::ConversionForm("frmkilomile"), 1}, "Text"), "       ");
  EXPECT_EQ(du::GetTextProperty({converter::ConversionForm("frmkilomile"), 4}, "Caption"),
            std::string(13, ' '));
}

TEST_F(ConverterTest, FocusMarkMovesToTheButtons) {
  Choose(1, 'k');
  Press('\t');
  Run();
  EXPECT_EQ(Utf8Row(7),
            "         ║           ┌────────────────────┐   ╔══════════════════════╗  ║       ");
  EXPECT_FALSE(console().screen().cursor_visible());
}
