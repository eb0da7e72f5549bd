// DOS paths resolved over a drive table, with an in-memory drive.
#include <gtest/gtest.h>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "drives/error_of.h"

namespace {

using du::test::ErrorOf;

class Resolve : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<du::MemoryDrive>();
    c->add_directory("work/a/a1");
    c->add_directory("work/b");
    c->add_directory("My Docs");
    c->add_file("work/x.txt");
    // Borrowed pointer: the table owns the drive after the move below.
    c_ = c.get();
    auto d = std::make_unique<du::MemoryDrive>();
    d->set_ready(false);
    d_ = d.get();
    drives_.add('C', std::move(c));
    drives_.add('D', std::move(d));
    // Differs on purpose from the default base in dos(), so a result shows which of the two a path
    // started from.
    drives_.set_current('C', "C:\\WORK\\A");
  }
  std::string dos(const std::string& text, const std::string& base = "C:\\WORK") {
    return drives_.resolve(text, base).dos_path;
  }
  du::DriveTable drives_;
  du::MemoryDrive* c_ = nullptr;
  du::MemoryDrive* d_ = nullptr;
};

TEST_F(Resolve, FullPathsInCapitalsAndCaseIgnored) {
  EXPECT_EQ(dos("c:\\work\\a"), "C:\\WORK\\A");
  // The host path keeps the spelling of the tree and has no leading separator; for the root it is
  // empty.
  EXPECT_EQ(drives_.resolve("C:\\WORK\\A", "C:\\").host_path, "work/a");
  EXPECT_EQ(dos("C:\\"), "C:\\");
  EXPECT_EQ(drives_.resolve("C:\\", "C:\\").host_path, "");
  EXPECT_EQ(dos("C:\\WORK\\A\\"), "C:\\WORK\\A");
}

TEST_F(Resolve, RelativePathsStartFromTheBase) {
  EXPECT_EQ(dos("A"), "C:\\WORK\\A");
  EXPECT_EQ(dos("A\\A1"), "C:\\WORK\\A\\A1");
  EXPECT_EQ(dos(".."), "C:\\");
  EXPECT_EQ(dos("A\\..\\B"), "C:\\WORK\\B");
  EXPECT_EQ(dos("."), "C:\\WORK");
  EXPECT_EQ(dos("\\"), "C:\\");
  // A leading backslash starts at the root of the base's drive and ignores the directories in the
  // base.
  EXPECT_EQ(dos("\\WORK\\B", "C:\\WORK\\A\\A1"), "C:\\WORK\\B");
}

TEST_F(Resolve, ADriveAloneIsItsCurrentDirectory) {
  EXPECT_EQ(dos("C:"), "C:\\WORK\\A");
  // A drive letter without a backslash starts from that drive's current directory, C:\WORK\A, not
  // from the base C:\WORK, which has no A1.
  EXPECT_EQ(dos("c:A1"), "C:\\WORK\\A\\A1");
  // No current directory was set for D:, so it is the root, and asking for it works without a
  // disk.
  EXPECT_EQ(drives_.current_directory('D'), "D:\\");
}

TEST_F(Resolve, NamesWithBlanksResolveByTheirDosNames) {
  EXPECT_EQ(dos("C:\\my_docs"), "C:\\MY_DOCS");
  EXPECT_EQ(drives_.resolve("C:\\MY_DOCS", "C:\\").host_path, "My Docs");
  // Only the DOS name with the underscore is known; resolving does not turn a blank into one.
  EXPECT_EQ(ErrorOf([&] { dos("C:\\MY DOCS"); }), du::err::kPathNotFound);
}

TEST_F(Resolve, Errors) {
  EXPECT_EQ(ErrorOf([&] { dos("E:\\"); }), du::err::kDeviceUnavailable);
  EXPECT_EQ(ErrorOf([&] { dos("D:"); }), du::err::kDiskNotReady);
  // The missing disk is reported before any question of whether SUB exists.
  EXPECT_EQ(ErrorOf([&] { dos("D:\\SUB"); }), du::err::kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\NOWHERE"); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\WORK\\X.TXT"); }), du::err::kPathNotFound);
  // Climbing above the root is an error; the path does not stop at the root.
  EXPECT_EQ(ErrorOf([&] { dos("C:\\.."); }), du::err::kPathNotFound);
  // Empty text does not stand for the base; "." does.
  EXPECT_EQ(ErrorOf([&] { dos(""); }), du::err::kPathNotFound);
}

TEST_F(Resolve, RemovedDirectoriesAreNotRemembered) {
  // Resolved once before the removal, so that an answer kept from this call would show up below as
  // a wrong success.
  EXPECT_EQ(dos("C:\\WORK\\A\\A1"), "C:\\WORK\\A\\A1");
  c_->remove("work/a");
  EXPECT_EQ(ErrorOf([&] { dos("C:\\WORK\\A\\A1"); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos("C:\\WORK\\A"); }), du::err::kPathNotFound);
  // With "work" gone a directory that came after it takes the name.
  c_->add_directory("Work");
  // Both names come out as WORK in capitals. "Work" sorts before "work" and holds the plain name,
  // which leaves WORK~1 for the other.
  EXPECT_EQ(drives_.resolve("C:\\WORK~1", "C:\\").host_path, "work");
  c_->remove("work");
  EXPECT_EQ(drives_.resolve("C:\\WORK", "C:\\").host_path, "Work");
}

TEST_F(Resolve, ChangesAfterAListingStillResolve) {
  // The parent is listed again and again, as a walk does.
  auto work = drives_.resolve("C:\\WORK", "C:\\");
  drives_.listing(work);
  c_->add_directory("work/new");
  drives_.listing(work);
  EXPECT_EQ(drives_.resolve("C:\\WORK\\NEW", "C:\\").host_path, "work/new");
  c_->remove("work/b");
  // The DOS name stays B while the host name changes from "b" to "B", so a kept name would lead to
  // the removed directory.
  c_->add_directory("work/B");
  drives_.listing(work);
  EXPECT_EQ(drives_.resolve("C:\\WORK\\B", "C:\\").host_path, "work/B");
  // A name taken by an entry that sorts before the one that had it.
  c_->add_directory("work/A");
  EXPECT_EQ(drives_.resolve("C:\\WORK\\A", "C:\\").host_path, "work/A");
  // The older "a" has moved to A~1, and its subdirectory is still reached through the new name.
  EXPECT_EQ(drives_.resolve("C:\\WORK\\A~1\\A1", "C:\\").host_path, "work/a/a1");
}

TEST_F(Resolve, ListingKeepsDirectoryOrder) {
  // The entries are copied here, so the loop does not depend on how long the listing lives.
  auto entries = drives_.listing(drives_.resolve("C:\\WORK", "C:\\"))->entries();
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "x.txt"}));
  EXPECT_EQ(entries[2].kind, du::EntryKind::File);
}

// Counts the reads of the drive it stands in front of.
class CountingDrive : public du::Drive {
 public:
  // Keeps a reference only, so the inner drive must outlive this one.
  explicit CountingDrive(const du::Drive& inner) : inner_(inner) {}
  std::vector<du::DirEntry> list(const std::string& path, bool with_read_only,
                                 du::DirStamp* stamp) const override {
    // Only full reads count; the unchanged() check passes through uncounted, which lets the test
    // tell a check from a read.
    ++reads;
    return inner_.list(path, with_read_only, stamp);
  }
  bool unchanged(const std::string& path, du::DirStamp& stamp) const override {
    return inner_.unchanged(path, stamp);
  }
  void check_ready() const override { inner_.check_ready(); }
  // Mutable because list() is const and still has to count.
  mutable int reads = 0;

 private:
  const du::Drive& inner_;
};

TEST(KeptListings, AWideDirectoryIsReadOnceWhileItIsUnchanged) {
  // Declared before the table, so it is destroyed after the counting drive that refers to it.
  du::MemoryDrive tree;
  for (int i = 0; i < 5000; ++i) tree.add_directory("wide/d" + std::to_string(i));
  du::DriveTable drives;
  auto counting = std::make_unique<CountingDrive>(tree);
  // The counter is reached through this reference once the table owns the drive.
  const CountingDrive& c = *counting;
  drives.add('C', std::move(counting));
  auto wide = drives.resolve("C:\\WIDE", "C:\\");
  // As a walk goes: into each subdirectory and back to the parent.
  for (int i = 4999; i >= 0; i -= 7) {
    // Steps of 7 from 4999 down to 1 visit 715 different subdirectories, none of them twice.
    drives.listing(drives.resolve("C:\\WIDE\\D" + std::to_string(i), "C:\\"));
    EXPECT_EQ(drives.listing(wide)->subdirectories().size(), 5000u);
  }
  int reads = c.reads;
  // 4999 / 7 + 1 is 715, so 717 reads in all, although WIDE was listed 715 times.
  EXPECT_EQ(reads, 2 + (4999 / 7 + 1)) << "the root and WIDE once, each subdirectory once";
  tree.add_directory("wide/new");
  EXPECT_EQ(drives.listing(wide)->subdirectories().size(), 5001u);
  drives.listing(wide);
  // The new directory forces one fresh read, and the second listing is served from it.
  EXPECT_EQ(c.reads, reads + 1);
  // Read-only states are read every time.
  drives.listing(wide, true);
  drives.listing(wide, true);
  // That one read plus one for each of the two calls that ask for read-only states.
  EXPECT_EQ(c.reads, reads + 3);
}

TEST(DriveTable, LettersInOrderAndMissingDrive) {
  du::DriveTable drives;
  drives.add('d', std::make_unique<du::MemoryDrive>());
  drives.add('C', std::make_unique<du::MemoryDrive>());
  // Small letters are stored as capitals, and the order is by letter, not by when a drive was
  // added.
  EXPECT_EQ(drives.letters(), (std::vector<char>{'C', 'D'}));
  EXPECT_TRUE(drives.exists('c'));
  EXPECT_FALSE(drives.exists('E'));
  EXPECT_EQ(ErrorOf([&] { drives.drive('E'); }), du::err::kDeviceUnavailable);
}

}  // namespace
