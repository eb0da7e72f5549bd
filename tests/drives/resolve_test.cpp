// DOS paths resolved over a drive table, with an in-memory drive.
#include <gtest/gtest.h>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "drives/error_of.h"

namespace {

using du::test::ErrorOf;

// Drive C holds a small tree with names that differ only in case, and drive D is never ready. The
// table owns both drives; c_ and d_ only point into it, so that a test can change a drive after it
// was added.
class Resolve : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<du::MemoryDrive>();
    c->add_directory("work/a/a1");
    c->add_directory("Work");  // after "work" in directory order
    c->add_directory("work/b");
    c->add_directory("My Docs");
    c->add_file("work/x.txt");
    c->add_file("FILEDIR");
    c->add_directory("filedir");
    // The pointer has to be taken before the move, which leaves c empty.
    c_ = c.get();
    auto d = std::make_unique<du::MemoryDrive>();
    d->set_ready(false);
    d_ = d.get();
    drives_.add('C', std::move(c));
    drives_.add('D', std::move(d));
    // The current directory differs from the default base of dos(), so a result shows which of the
    // two was used.
    drives_.set_current('C', "C:\\WORK\\A");
  }
  std::string dos(const std::string& text, const std::string& base = "C:\\WORK") {
    return drives_.resolve(text, base).dos_path;
  }
  du::DriveTable drives_;
  du::MemoryDrive* c_ = nullptr;
  du::MemoryDrive* d_ = nullptr;
};

// The DOS path comes back in capitals without a closing backslash, except at the root. The host
// path keeps the stored case, is relative to the drive and is empty for the root.
TEST_F(Resolve, FullPathsInCapitalsAndCaseIgnored) {
  EXPECT_EQ(dos("c:\\work\\a"), "C:\\WORK\\A");
  EXPECT_EQ(drives_.resolve("C:\\WORK\\A", "C:\\").host_path, "work/a");
  EXPECT_EQ(dos("C:\\"), "C:\\");
  EXPECT_EQ(drives_.resolve("C:\\", "C:\\").host_path, "");
  EXPECT_EQ(dos("C:\\WORK\\A\\"), "C:\\WORK\\A");
}

TEST_F(Resolve, FirstMatchInDirectoryOrderWins) {
  EXPECT_EQ(drives_.resolve("C:\\WORK", "C:\\").host_path, "work");
  // A file of the same name does not hide the directory after it.
  EXPECT_EQ(drives_.resolve("C:\\FILEDIR", "C:\\").host_path, "filedir");
}

// A leading backslash keeps only the drive of the base, and ".." is worked out step by step:
// A\..\B from C:\WORK goes to WORK\A, back to WORK, then to WORK\B.
TEST_F(Resolve, RelativePathsStartFromTheBase) {
  EXPECT_EQ(dos("A"), "C:\\WORK\\A");
  EXPECT_EQ(dos("A\\A1"), "C:\\WORK\\A\\A1");
  EXPECT_EQ(dos(".."), "C:\\");
  EXPECT_EQ(dos("A\\..\\B"), "C:\\WORK\\B");
  EXPECT_EQ(dos("."), "C:\\WORK");
  EXPECT_EQ(dos("\\"), "C:\\");
  EXPECT_EQ(dos("\\WORK\\B", "C:\\WORK\\A\\A1"), "C:\\WORK\\B");
}

// With a drive letter but no backslash the drive's current directory counts, not the base: c:A1
// starts from C:\WORK\A. D has had none set and reports its root, even though it is not ready.
TEST_F(Resolve, ADriveAloneIsItsCurrentDirectory) {
  EXPECT_EQ(dos("C:"), "C:\\WORK\\A");
  EXPECT_EQ(dos("c:A1"), "C:\\WORK\\A\\A1");
  EXPECT_EQ(drives_.current_directory('D'), "D:\\");
}

// The blank is ignored when looking the name up, but the resolved path has it again.
TEST_F(Resolve, NamesWithBlanksResolveFromTheirCleanedText) {
  EXPECT_EQ(dos("C:\\MYDOCS"), "C:\\MY DOCS");
  EXPECT_EQ(dos("C:\\MY DOCS"), "C:\\MY DOCS");
}

// A missing drive and a drive that is not ready have errors of their own, and D:\SUB reports the
// drive rather than the path. A file used as a directory, a step above the root and empty text all
// count as a path not found.
TEST_F(Resolve, Errors) {
  EXPECT_EQ(ErrorOf([&] { dos("E:\\"); }), du::err::kDeviceUnavailable);
  EXPECT_EQ(ErrorOf([&] { dos("D:"); }), du::err::kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { dos("D:\\SUB"); }), du::err::kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\NOWHERE"); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\WORK\\X.TXT"); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\.."); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos(""); }), du::err::kPathNotFound);
}

// The first lookup succeeds on purpose, so that a remembered result would show up after the
// removal. Removing a directory takes its subdirectories along.
TEST_F(Resolve, RemovedDirectoriesAreNotRemembered) {
  EXPECT_EQ(dos("C:\\WORK\\A\\A1"), "C:\\WORK\\A\\A1");
  c_->remove("work/a");
  EXPECT_EQ(ErrorOf([&] { dos("C:\\WORK\\A\\A1"); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\WORK\\A"); }), du::err::kPathNotFound);
  // With "work" gone the next match of the same name is found.
  c_->remove("work");
  EXPECT_EQ(drives_.resolve("C:\\WORK", "C:\\").host_path, "Work");
}

TEST_F(Resolve, ChangesAfterAListingStillResolve) {
  // The parent is listed again and again, as a walk does.
  auto work = drives_.resolve("C:\\WORK", "C:\\");
  drives_.list(work);
  c_->add_directory("work/new");
  drives_.list(work);
  EXPECT_EQ(drives_.resolve("C:\\WORK\\NEW", "C:\\").host_path, "work/new");
  // Only the case changes here, so the host path proves that the new entry was found and not the
  // old one.
  c_->remove("work/b");
  c_->add_directory("work/B");
  drives_.list(work);
  EXPECT_EQ(drives_.resolve("C:\\WORK\\B", "C:\\").host_path, "work/B");
}

TEST_F(Resolve, ListingKeepsDirectoryOrder) {
  auto entries = drives_.list(drives_.resolve("C:\\WORK", "C:\\"));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "x.txt"}));
  EXPECT_EQ(entries[2].kind, du::EntryKind::File);
}

// Letters are stored as capitals and listed in order, whatever the order or case they were added
// in.
TEST(DriveTable, LettersInOrderAndMissingDrive) {
  du::DriveTable drives;
  drives.add('d', std::make_unique<du::MemoryDrive>());
  drives.add('C', std::make_unique<du::MemoryDrive>());
  EXPECT_EQ(drives.letters(), (std::vector<char>{'C', 'D'}));
  EXPECT_TRUE(drives.exists('c'));
  EXPECT_FALSE(drives.exists('E'));
  EXPECT_EQ(ErrorOf([&] { drives.drive('E'); }), du::err::kDeviceUnavailable);
}

}  // namespace
