// Tab expansion, the link search of Tab and Shift+Tab, the click rule and
// the view that brings a link into sight.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link_search.h"
#include "tab_expansion.h"

namespace help {
namespace {

// "<" and ">" stand for the link markers in the cases below.
std::string L(std::string text) {
  for (char& c : text) {
    if (c == '<') c = kLinkOpen;
    if (c == '>') c = kLinkClose;
  }
  return text;
}

TEST(ExpandTabs, StopsAtColumnsFourEightTwelve) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\tx", "   x"},           // column 1: 3 blanks, text at column 4
      {"a\tx", "a  x"},          // after one character: 2 blanks
      {"abc\tx", "abc    x"},    // after three: 4 blanks, text at column 8
      {"ab\t\tx", "ab     x"},   // 1 blank, then 4 blanks: letter at column 8
      {"abcdefgh\tx", "abcdefgh   x"},
      {"no tabs", "no tabs"},
      {"\t", "   "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandTabs(c.in), c.out) << c.in;
  EXPECT_EQ(ExpandTabs("\tx").size(), 4u);  // the length longestLine takes
}

struct SearchCase {
  const char* what;
  std::vector<std::string> lines;
  int line, column;
  bool forward;
  std::optional<LinkMarker> want;
};

TEST(FindLinkMarker, ForwardAndBackwardWithWrap) {
  const std::vector<std::string> three = {L("intro"), L("see <A> and <B>"), L("none"),
                                          L("last <C>")};
  SearchCase cases[] = {
      {"no link selected, forward: the first", three, 0, 0, true, LinkMarker{2, 5}},
      {"no link selected, backward: the last", three, 0, 0, false, LinkMarker{4, 6}},
      {"two on a line, Tab from the first", three, 2, 6, true, LinkMarker{2, 13}},
      {"two on a line, Shift+Tab from the second", three, 2, 14, false, LinkMarker{2, 5}},
      {"to the next line, passing one without links", three, 2, 14, true, LinkMarker{4, 6}},
      {"Tab from the last wraps to the first", three, 4, 7, true, LinkMarker{2, 5}},
      {"Shift+Tab from the first wraps to the last", three, 2, 6, false, LinkMarker{4, 6}},
      {"the only link comes back to itself", {L("x <A> y")}, 1, 4, true, LinkMarker{1, 3}},
      {"the only link, backward", {L("x <A> y")}, 1, 4, false, LinkMarker{1, 3}},
      {"open marker in column 1, backward", {L("<A>"), L("b")}, 1, 2, false, LinkMarker{1, 1}},
      {"no links at all", {L("plain"), L("text")}, 0, 0, true, std::nullopt},
      {"no links at all, backward", {L("plain"), L("text")}, 0, 0, false, std::nullopt},
      {"empty topic", {}, 0, 0, true, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindLinkMarker(c.lines, c.line, c.column, c.forward), c.want) << c.what;
}

TEST(LinkNameAt, NameUpToTheCloseMarkerFromTheSecondCharacter) {
  EXPECT_EQ(LinkNameAt(L("see <Topic> now"), 5), "Topic");
  EXPECT_EQ(LinkNameAt(L("<A><B>"), 1), "A");
  // No close marker: the caller reports "No topic end marker found.".
  EXPECT_EQ(LinkNameAt(L("see <Topic"), 5), std::nullopt);
  // An empty link passes over its own close marker.
  EXPECT_EQ(LinkNameAt(L("<>"), 1), std::nullopt);
  EXPECT_EQ(LinkNameAt(L("<> x>"), 1), L("> x"));
}

TEST(LinkNameUnderCell, FromOpenToCloseMarkerIncluded) {
  const std::string line = L("ab <One> c <Two> d");
  //                           123456789012345678
  struct Case {
    int col;
    std::optional<std::string> want;
  } cases[] = {
      {4, "One"},  {5, "One"},  {8, "One"},   // open marker, name, close marker
      {12, "Two"}, {16, "Two"},
      {9, std::nullopt}, {10, std::nullopt},  // between the links
      {1, std::nullopt}, {3, std::nullopt},   // left of the first
      {17, std::nullopt}, {18, std::nullopt}, // right of the last
      {40, std::nullopt},                      // past the end of the line
      {0, std::nullopt},  {-3, std::nullopt},  // left of column 1
  };
  for (const auto& c : cases) EXPECT_EQ(LinkNameUnderCell(line, c.col), c.want) << c.col;
  // Either marker of an empty link asks for an empty name.
  EXPECT_EQ(LinkNameUnderCell(L("x<>y"), 2), "");
  EXPECT_EQ(LinkNameUnderCell(L("x<>y"), 3), "");
  // A close marker without an open marker before it is no link.
  EXPECT_EQ(LinkNameUnderCell(L("abc>"), 2), std::nullopt);
}

TEST(ViewForLink, LeastMoveThatShowsTheLink) {
  const int rows = 14, cols = 64;
  // Below the view: its line becomes the last row.
  EXPECT_EQ(ViewForLink({1, 1}, rows, cols, 20, 5, 4), (View{7, 1}));
  // Above the view: its line becomes the first row.
  EXPECT_EQ(ViewForLink({10, 1}, rows, cols, 3, 5, 4), (View{3, 1}));
  // In view: nothing moves.
  EXPECT_EQ(ViewForLink({1, 1}, rows, cols, 14, 60, 10), (View{1, 1}));
  // Left of the view and fitting up to its close marker: column 1.
  EXPECT_EQ(ViewForLink({30, 20}, rows, cols, 30, 5, 4), (View{30, 1}));
  // Close marker in column W - 1 or W: column 1; in W + 1: one to the right.
  EXPECT_EQ(ViewForLink({1, 70}, rows, cols, 1, 50, 13), (View{1, 1}));  // close at 63
  EXPECT_EQ(ViewForLink({1, 70}, rows, cols, 1, 50, 14), (View{1, 1}));  // close at 64
  EXPECT_EQ(ViewForLink({1, 70}, rows, cols, 1, 50, 15), (View{1, 2}));  // close at 65
  // Right of the view: the close marker lands in the last column.
  EXPECT_EQ(ViewForLink({1, 1}, rows, cols, 1, 100, 10), (View{1, 47}));
  // Name starting in the last column is in view.
  EXPECT_EQ(ViewForLink({1, 1}, rows, cols, 1, 64, 10), (View{1, 1}));
  EXPECT_EQ(ViewForLink({1, 1}, rows, cols, 1, 65, 10), (View{1, 12}));
}

}  // namespace
}  // namespace help
