// How opening, closing and misuse of numbered files fail.
#include <sys/stat.h>

#include <cctype>
#include <string>

#include "file_test_support.h"
#include "harness/unprivileged.h"

namespace {

using filetest::ErrorOf;
using du::FileMode;

class FileErrors : public filetest::ScratchDir {};

TEST_F(FileErrors, Opening) {
  Write("there.txt", "x");
  std::filesystem::create_directory(dir_ / "sub");
  struct Case {
    const char* what;
    std::string name;
    int number;
    FileMode mode;
    int error;
  };
  // A missing folder and a missing file raise different errors, and both kinds of slash separate
  // folders. "th*.txt" would match there.txt but is refused as a name. there.txt exists, so the
  // cases with 0 and 256 can fail only on the number.
  const Case cases[] = {
      {"missing file", "missing.txt", 1, FileMode::Input, du::err::kFileNotFound},
      {"missing directory", "nodir\\x.txt", 1, FileMode::Input, du::err::kPathNotFound},
      {"missing directory, output", "nodir/x.txt", 1, FileMode::Output, du::err::kPathNotFound},
      {"a directory", "sub", 1, FileMode::Input, du::err::kPathFileAccess},
      {"empty name", "", 1, FileMode::Input, du::err::kBadFileName},
      {"wildcard", "th*.txt", 1, FileMode::Input, du::err::kBadFileName},
      {"control character", "a\tb", 1, FileMode::Output, du::err::kBadFileName},
      {"no name after the path", "sub\\", 1, FileMode::Output, du::err::kBadFileName},
      {"number 0", "there.txt", 0, FileMode::Input, du::err::kBadFileNumber},
      {"number 256", "there.txt", 256, FileMode::Input, du::err::kBadFileNumber},
      {"printer for input", "LPT1:", 1, FileMode::Input, du::err::kBadFileMode},
  };
  // A failed open leaves its number free, so the cases can share number 1.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { du::OpenFile(c.name, c.number, -1, c.mode); }), c.error) << c.what;

  du::OpenFile("there.txt", 7, -1, FileMode::Input);
  // Number 7 is still open from the line before; the same file and mode make no difference.
  EXPECT_EQ(ErrorOf([] { du::OpenFile("there.txt", 7, -1, FileMode::Input); }), du::err::kFileAlreadyOpen);
}

// A missing file's error says where it was looked for, as a whole path.
TEST_F(FileErrors, AMissingFileNamesTheFolderLookedIn) {
  std::filesystem::create_directory(dir_ / "sub");
  const std::string here = std::filesystem::canonical(dir_).string();
  for (const auto& [name, detail] : {std::pair{"casform.idx", "no file CASFORM.IDX in " + here},
                                     std::pair{"Sub\\x.txt", "no file X.TXT in " + here + "/sub"}}) {
    try {
      du::OpenFile(name, 1, -1, FileMode::Input);
      ADD_FAILURE() << name << " opened";
    } catch (const du::RuntimeError& error) {
      EXPECT_EQ(error.number(), du::err::kFileNotFound) << name;
      EXPECT_EQ(error.detail(), detail);
    }
  }
}

TEST_F(FileErrors, AccessRefused) {
  Write("secret.txt", "x");
  chmod(Path("secret.txt").c_str(), 0);
  // The folder lets anyone in: only the file itself refuses.
  chmod(dir_.c_str(), 0755);
  EXPECT_EQ(du::test::RunUnprivileged([] {
              return ErrorOf([] { du::OpenFile("secret.txt", 1, -1, FileMode::Input); }).value_or(0);
            }),
            du::err::kPathFileAccess);
}

TEST_F(FileErrors, NamesIgnoreCaseAndTakeBackslashes) {
  std::filesystem::create_directory(dir_ / "Docs");
  Write("Docs/Help.Txt", "found\r\n");
  du::OpenFile("DOCS\\HELP.TXT", 1, -1, FileMode::Input);
  EXPECT_EQ(du::ReadLine(1), "found");
  // A full host path is taken as well.
  du::OpenFile(Path("Docs/Help.Txt"), 2, -1, FileMode::Input);
  EXPECT_EQ(du::ReadLine(2), "found");
  // With a drive, or from the root, through the drive map (C: is the host's
  // root unless the map says otherwise).
  std::string dos = Path("Docs/Help.Txt");
  // Turns a path like /tmp/du_files_aB/Docs/Help.Txt into \TMP\DU_FILES_AB\DOCS\HELP.TXT, so each
  // folder on the way has to be matched without regard to case. The cast to unsigned char is
  // needed because toupper is undefined for negative values.
  for (char& c : dos) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  du::OpenFile("C:" + dos, 4, -1, FileMode::Input);
  EXPECT_EQ(du::ReadLine(4), "found");
  du::OpenFile(dos, 5, -1, FileMode::Input);
  EXPECT_EQ(du::ReadLine(5), "found");
  // Three levels of failure: the folder exists but the file does not, then the folder is missing,
  // then the drive itself is unknown.
  EXPECT_EQ(ErrorOf([&] { du::OpenFile("C:" + dos + "X", 6, -1, FileMode::Input); }), du::err::kFileNotFound);
  EXPECT_EQ(ErrorOf([] { du::OpenFile("C:\\NO_SUCH_DIR_HERE\\X", 6, -1, FileMode::Input); }),
            du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([] { du::OpenFile("Q:\\X.TXT", 6, -1, FileMode::Input); }), du::err::kDeviceUnavailable);
  // A file made for output keeps the name as given.
  du::OpenFile("docs\\New.txt", 3, -1, FileMode::Output);
  du::CloseFiles(3);
  // The folder part "docs" was matched to the existing "Docs"; only the new file's own name is
  // taken letter by letter.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Docs" / "New.txt"));
}

TEST_F(FileErrors, ModesAndNumbers) {
  Write("in.txt", "x\r\n");
  du::OpenFile("in.txt", 1, -1, FileMode::Input);
  du::OpenFile("out.txt", 2, -1, FileMode::Output);
  // Numbers 1 and 2 are open, so using them the wrong way is a mode error; 3 and 9 are not open,
  // which is a number error.
  EXPECT_EQ(ErrorOf([] { du::PrintLine(1, "x"); }), du::err::kBadFileMode);
  EXPECT_EQ(ErrorOf([] { du::ReadLine(2); }), du::err::kBadFileMode);
  EXPECT_EQ(ErrorOf([] { du::AtEndOfFile(2); }), du::err::kBadFileMode);
  EXPECT_EQ(ErrorOf([] { du::ReadLine(3); }), du::err::kBadFileNumber);
  EXPECT_EQ(ErrorOf([] { du::PrintText(9, "x"); }), du::err::kBadFileNumber);
  EXPECT_EQ(ErrorOf([] { du::SetLineWidth(2, 0); }), du::err::kIllegalFunctionCall);
  // Closing a valid number that is not open does nothing, but 0 is outside the range and raises an
  // error.
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(3); }), std::nullopt);
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(0); }), du::err::kBadFileNumber);
  // The lowest free number is returned: 3 while 1 and 2 are open, then 1 once that is closed.
  EXPECT_EQ(du::NextFreeFileNumber(), 3);
  du::CloseFiles(1);
  EXPECT_EQ(du::NextFreeFileNumber(), 1);
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(1); }), std::nullopt);
}

TEST_F(FileErrors, TooManyFiles) {
  Write("in.txt", "x");
  // Takes every valid number. One file may be open for input under many numbers at once.
  for (int n = 1; n <= 255; ++n) du::OpenFile("in.txt", n, -1, FileMode::Input);
  EXPECT_EQ(ErrorOf([] { du::NextFreeFileNumber(); }), du::err::kTooManyFiles);
  du::CloseAllFiles();
  EXPECT_EQ(du::NextFreeFileNumber(), 1);
}

}  // namespace
