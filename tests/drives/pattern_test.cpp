// File-name patterns, grouped by rule.
#include <gtest/gtest.h>

#include "deskutils/drives.h"

namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

// Prints the pattern and the name with a failure, since the line reported is the same for all
// cases.
void ExpectCases(const std::vector<Case>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(du::FilePattern(c.pattern).matches(c.name), c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
}

TEST(FilePattern, ExactMatchIgnoresCase) {
  ExpectCases({{"README.TXT", "readme.txt", true},
               {"readme.txt", "README.TXT", true},
               {"README.TXT", "README.TX", false},
               {"README.TXT", "README.TXT.BAK", false},
               {"README", "README", true},
               {"README", "README.TXT", false}});
}

// "*.*" also takes names with no dot at all, although its extension part might seem to ask for
// one.
TEST(FilePattern, StarDotStarMatchesEveryName) {
  ExpectCases({{"*.*", "A.TXT", true},
               {"*.*", "Makefile", true},
               {"*.*", "archive.tar.gz", true},
               {"*.*", "trailing.", true},
               {"*.*", ".profile", true}});
}

// A missing extension in the pattern counts as an empty one, so "*" and "*." accept the same names
// here, and A.TXT fails on its extension.
TEST(FilePattern, PatternWithoutDotMatchesNamesWithoutExtension) {
  ExpectCases({{"*", "Makefile", true},
               {"*", "A.TXT", false},
               {"*.", "Makefile", true},
               {"*.", "A.TXT", false}});
}

// Pattern and name are both cut at their last dot, and the parts are compared separately.
// "*.TAR.GZ" becomes "*.TAR" and "GZ", which fit "archive.tar" and "gz"; "*.TAR" fails because the
// name's extension is "gz".
TEST(FilePattern, PartsSplitAtTheLastDot) {
  ExpectCases({{"*.TXT", "a.txt", true},
               {"*.TXT", "a.b.txt", true},
               {"*.TXT", "a.txt.bak", false},
               {"*.GZ", "archive.tar.gz", true},
               {"*.TAR.GZ", "archive.tar.gz", true},
               {"*.TAR", "archive.tar.gz", false},
               {"A*.*", "abc.txt", true},
               {"A*.*", "bac.txt", false},
               {"*B.TXT", "ab.txt", true},
               {"*B.TXT", "ba.txt", false},
               {"*.T*", "a.tmp", true},
               {"*.T*", "a.md", false}});
}

TEST(FilePattern, QuestionMarkIsOneCharacterOrNothingAtThePartsEnd) {
  ExpectCases({{"FILE?.TXT", "FILE1.TXT", true},
               {"FILE?.TXT", "FILE.TXT", true},
               {"FILE?.TXT", "FILE12.TXT", false},
               {"F?LE.TXT", "FILE.TXT", true},
               {"F?LE.TXT", "FLE.TXT", false},
               {"*.TX?", "a.tx", true},
               {"*.TX?", "a.txt", true},
               {"*.???", "a", true},
               {"???", "abcd", false}});
}

TEST(FilePattern, ListsSeparatedBySemicolons) {
  ExpectCases({{"*.EXE;*.COM", "a.exe", true},
               {"*.EXE;*.COM", "b.com", true},
               {"*.EXE;*.COM", "c.bat", false},
               {"*.TXT;*.MD", "notes.md", true},
               {"*.TXT;", "a.txt", true}});
}

// Pieces after an empty one are never tried, so a leading semicolon matches nothing, while a
// trailing one does no harm.
TEST(FilePattern, AnEmptyPieceEndsTheList) {
  ExpectCases({{"", "a.txt", false},
               {";*.TXT", "a.txt", false},
               {"*.TXT;;*.MD", "a.md", false},
               {"*.TXT;;*.MD", "a.txt", true}});
  EXPECT_TRUE(du::FilePattern("").empty());
}

// Blanks go from inside the text too, and bracketed text goes with its brackets. A bracket that is
// never closed drops the rest of the text.
TEST(DosText, CleanListTextDropsBlanksTabsAndBrackets) {
  EXPECT_EQ(du::CleanListText(" c:\\my dir\t"), "C:\\MYDIR");
  EXPECT_EQ(du::CleanListText("C: [SYSTEM]"), "C:");
  EXPECT_EQ(du::CleanListText("*.t[x]xt"), "*.TXT");
  EXPECT_EQ(du::CleanListText("a[unclosed"), "A");
}

TEST(DosText, JoinUsesOneBackslash) {
  // The root already ends in a backslash, so none is added.
  EXPECT_EQ(du::JoinDosPath("C:\\", "A.TXT"), "C:\\A.TXT");
  EXPECT_EQ(du::JoinDosPath("C:\\DOS", "A.TXT"), "C:\\DOS\\A.TXT");
}

TEST(AttributeFilter, EachAttributeMustBeShownAndPlainFilesNeedNormal) {
  using du::DirEntry;
  using du::EntryKind;
  DirEntry plain{"a.txt", EntryKind::File, false};
  DirEntry read_only{"r.txt", EntryKind::File, true};
  DirEntry hidden{".h", EntryKind::File, false};
  DirEntry system{"fifo", EntryKind::Other, false};
  du::AttributeFilter seek;  // read-only, archive and normal on
  EXPECT_TRUE(seek.passes(plain));
  EXPECT_TRUE(seek.passes(read_only));
  EXPECT_FALSE(seek.passes(hidden));
  EXPECT_FALSE(seek.passes(system));
  // With read-only and normal files both shown, a file passes whatever its read-only state, so the
  // state need not be read.
  EXPECT_FALSE(seek.needs_read_only());

  // The third value is read-only and the last is normal. With normal off, only the read-only state
  // tells these two files apart, so it has to be read.
  du::AttributeFilter only_read_only{false, false, true, true, false};
  EXPECT_TRUE(only_read_only.needs_read_only());
  EXPECT_FALSE(only_read_only.passes(plain));
  EXPECT_TRUE(only_read_only.passes(read_only));

  du::AttributeFilter all{true, true, true, true, true};
  EXPECT_TRUE(all.passes(hidden));
  EXPECT_TRUE(all.passes(system));
  du::AttributeFilter no_read_only{true, true, false, true, true};
  // Being shown as normal does not help a read-only file once its own attribute is switched off.
  EXPECT_FALSE(no_read_only.passes(read_only));
}

}  // namespace
