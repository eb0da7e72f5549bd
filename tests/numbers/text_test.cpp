/*
 * Pins down the results of the text functions at their edges: ordering, searching, trimming,
 * cutting, building and fixed-length texts. Comparing and searching run through tables of cases
 * whose failure messages quote the texts; the rest are single checks. Arguments out of range are
 * checked through ErrorOf, which turns the raised error into its number, here 5, so a call that
 * raises nothing would show up as 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "deskutils/text.h"
#include "numbers/error_of.h"

namespace {

// Reduces a result to -1, 0 or 1, so the table fixes only the sign of a comparison and not its
// size.
int Sign(int n) { return (n > 0) - (n < 0); }

// Bytes order by unsigned code: "\x82" (130) comes after "z" (122), though as a signed char it
// would be negative. A text sorts after its own prefix, even when the extra character is a blank
// or a zero byte.
TEST(CompareText, ByteCodesPrefixAndCase) {
  const struct {
    std::string a, b;
    int sign;
  } cases[] = {
      {"", "", 0},        {"abc", "abc", 0},  {"abc", "abd", -1}, {"b", "abc", 1},
      {"ab", "abc", -1},  {"abc", "ab", 1},   {"", "a", -1},      {"A", "a", -1},
      {"Z", "a", -1},     {"\x82", "z", 1},   {"\xff", "\x01", 1}, {"5", "0", 1},
      {"5", "9", -1},     {"a ", "a", 1},     {std::string("a\0", 2), "a", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(du::CompareText(c.a, c.b)), c.sign) << "\"" << c.a << "\" vs \"" << c.b << "\"";
  }
}

// Positions count from the beginning of the text, not from the start argument: "bc" in "abcabc"
// from 3 is at 5. An empty sought text is found at the start position while that lies within the
// text, so from 4 in "abc" it gives 0.
TEST(FindText, OneBasedZeroWhenAbsent) {
  const struct {
    std::string text, sought;
    int start, position;
  } cases[] = {
      {"1234", "3", 1, 3},   {"1234", "5", 1, 0},     {"1234", " ", 1, 0},
      {"1234", std::string(1, '\0'), 1, 0},          {"abcabc", "bc", 1, 2},
      {"abcabc", "bc", 3, 5}, {"abcabc", "bc", 6, 0},  {"abc", "abcd", 1, 0},
      {"abc", "", 1, 1},     {"abc", "", 3, 3},       {"abc", "", 4, 0},
      {"", "", 1, 0},        {"abc", "A", 1, 0},      {"C:\\DIR", "\\", 1, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(du::FindText(c.text, c.sought, c.start), c.position)
        << "\"" << c.text << "\" / \"" << c.sought << "\" from " << c.start;
  }
  EXPECT_EQ(du::FindText("1234", "4"), 4);
  EXPECT_EQ(ErrorOf([] { du::FindText("abc", "a", 0); }), 5);
}

TEST(TextOperations, CaseAndTrimming) {
  // The backquote and the brace are the codes just outside a to z, so they catch a range that is
  // one too wide.
  EXPECT_EQ(du::UpperCase("abz AZ 09 {}`\x82\x84"), "ABZ AZ 09 {}`\x82\x84");
  EXPECT_EQ(du::TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(du::TrimRight("  a b  "), "  a b");
  EXPECT_EQ(du::TrimLeft("\ta"), "\ta");  // blanks only
  EXPECT_EQ(du::TrimRight("a\t"), "a\t");
  EXPECT_EQ(du::TrimLeft("   "), "");
  EXPECT_EQ(du::TrimRight("   "), "");
  EXPECT_EQ(du::TrimLeft(du::TrimRight(" 1995 ")), "1995");
}

TEST(TextOperations, Parts) {
  EXPECT_EQ(du::SubText("abcdef", 3), "cdef");
  EXPECT_EQ(du::SubText("abcdef", 3, 2), "cd");
  EXPECT_EQ(du::SubText("abcdef", 5, 10), "ef");
  // A start just past the end gives an empty text, while a start of 0 is an error.
  EXPECT_EQ(du::SubText("abcdef", 7), "");
  EXPECT_EQ(du::SubText("abcdef", 2, 0), "");
  EXPECT_EQ(du::LeftPart("abc", 2), "ab");
  EXPECT_EQ(du::LeftPart("abc", 5), "abc");
  EXPECT_EQ(du::RightPart("C:\\", 1), "\\");
  EXPECT_EQ(du::RightPart("abc", 5), "abc");
  EXPECT_EQ(du::RightPart("abc", 0), "");
  EXPECT_EQ(ErrorOf([] { du::SubText("abc", 0); }), 5);
  EXPECT_EQ(ErrorOf([] { du::SubText("abc", 1, -1); }), 5);
  EXPECT_EQ(ErrorOf([] { du::LeftPart("abc", -1); }), 5);
  EXPECT_EQ(ErrorOf([] { du::RightPart("abc", -1); }), 5);
}

TEST(TextOperations, BuildingTexts) {
  EXPECT_EQ(du::Spaces(3), "   ");
  EXPECT_EQ(du::Spaces(0), "");
  EXPECT_EQ(du::RepeatCharacter(4, 177), "\xb1\xb1\xb1\xb1");
  EXPECT_EQ(du::RepeatCharacter(2, 32), "  ");
  EXPECT_EQ(du::CharacterFromCode(0), std::string(1, '\0'));
  EXPECT_EQ(du::CharacterFromCode(205), "\xcd");
  EXPECT_EQ(du::JoinText("a", "b"), "ab");
  EXPECT_EQ(du::JoinText(std::string("C:\\DIR"), "\\", std::string("X.TXT"), ""), "C:\\DIR\\X.TXT");
  EXPECT_EQ(du::TextLength(""), 0);
  EXPECT_EQ(du::TextLength(std::string("a\0b", 3)), 3);
  EXPECT_EQ(ErrorOf([] { du::Spaces(-1); }), 5);
  EXPECT_EQ(ErrorOf([] { du::RepeatCharacter(1, 256); }), 5);
  EXPECT_EQ(ErrorOf([] { du::RepeatCharacter(-1, 32); }), 5);
  EXPECT_EQ(ErrorOf([] { du::CharacterFromCode(-1); }), 5);
}

TEST(FixedText, KeepsTheFirstCharactersAndPadsWithBlanks) {
  du::FixedText fixed(3);
  // Must be read before the first assignment, since even assigning an empty text replaces the zero
  // bytes with blanks.
  EXPECT_EQ(du::FixedTextValue(fixed), std::string(3, '\0'));  // never assigned
  du::AssignFixedText(fixed, "abcdef");
  EXPECT_EQ(du::FixedTextValue(fixed), "abc");
  du::AssignFixedText(fixed, "x");
  EXPECT_EQ(du::FixedTextValue(fixed), "x  ");
  du::AssignFixedText(fixed, "");
  EXPECT_EQ(du::FixedTextValue(fixed), "   ");
  du::FixedText one(1);
  du::AssignFixedText(one, std::string(1, '\0'));
  EXPECT_EQ(du::FixedTextValue(one), std::string(1, '\0'));
  // The zero byte counts as a one-character text that is absent; an empty text would be found at
  // 1.
  EXPECT_EQ(du::FindText("1234", du::FixedTextValue(one)), 0);
  const du::FixedText name(5, "JAN");
  EXPECT_EQ(du::FixedTextValue(name), "JAN  ");
  EXPECT_EQ(name.length(), 5u);
}

}  // namespace
