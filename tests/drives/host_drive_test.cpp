// Drives over host directories: the map, the current directory, listings
// and their attributes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "drives/error_of.h"
#include "harness/unprivileged.h"

namespace fs = std::filesystem;

namespace {

using du::test::ErrorOf;

// Gives each of its tests a real directory tree under /tmp, so that listings, attributes and name
// lookup meet an actual file system. The tests use HostDrive directly, then through DriveTable,
// which turns typed DOS paths into host paths, and finally through the file calls, which start
// from the process's own directory. The fixture cleans up the tree only, so a test that changes
// the working directory has to change it back.
class HostTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/drives-test-XXXXXX";
    root_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    // A test may have taken all permissions from the root; without them an ordinary user could not
    // list the tree to remove it.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  void file(const std::string& name) { std::ofstream(root_ + "/" + name) << "x"; }
  void dir(const std::string& name) { fs::create_directories(root_ + "/" + name); }
  std::string root_;
};

// The names of a host directory in readdir order.
std::vector<std::string> ReaddirOrder(const std::string& path) {
  std::vector<std::string> names;
  DIR* d = opendir(path.c_str());
  while (dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  closedir(d);
  return names;
}

TEST_F(HostTree, ListingFollowsReaddirOrderWithoutDots) {
  for (const char* n : {"b.txt", "a.txt", "zz", "m.md"}) file(n);
  dir("sub");
  du::HostDrive drive(root_);
  std::vector<std::string> names;
  for (const auto& e : drive.list("", false)) names.push_back(e.name);
  // The order depends on the file system, so it is read back rather than written down here.
  // Nothing may change the tree between the two readings.
  EXPECT_EQ(names, ReaddirOrder(root_));
}

TEST_F(HostTree, KindsAndAttributes) {
  file("plain.txt");
  file(".hidden");
  file("ro.txt");
  chmod((root_ + "/ro.txt").c_str(), 0444);
  dir("sub");
  // A relative link target is looked up from the link's own directory, so these stay inside the
  // tree. "gone" is never created, which leaves that link dangling.
  symlink("sub", (root_ + "/linkdir").c_str());
  symlink("plain.txt", (root_ + "/linkfile").c_str());
  symlink("gone", (root_ + "/dangling").c_str());
  mkfifo((root_ + "/fifo").c_str(), 0644);
  du::HostDrive drive(root_);
  std::map<std::string, du::DirEntry> by_name;
  for (const auto& e : drive.list("", true)) by_name[e.name] = e;
  EXPECT_EQ(by_name["plain.txt"].kind, du::EntryKind::File);
  EXPECT_FALSE(by_name["plain.txt"].read_only);
  EXPECT_TRUE(by_name["ro.txt"].read_only);
  EXPECT_TRUE(by_name[".hidden"].hidden());
  EXPECT_EQ(by_name["sub"].kind, du::EntryKind::Directory);
  EXPECT_EQ(by_name["linkdir"].kind, du::EntryKind::Other) << "a link to a directory is no subdirectory";
  EXPECT_EQ(by_name["linkfile"].kind, du::EntryKind::File);
  EXPECT_EQ(by_name["dangling"].kind, du::EntryKind::Other);
  EXPECT_TRUE(by_name["fifo"].system());
}

TEST_F(HostTree, AKeptListingFollowsEveryChange) {
  dir("d");
  file("d/one");
  du::DriveTable drives;
  drives.add('C', std::make_unique<du::HostDrive>(root_, 0, 0));  // every listing kept and checked
  // Resolved once and used for every listing below, so a change in the names can only come from
  // the listing and not from a new lookup.
  auto d = drives.resolve("C:\\D", "C:\\");
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : drives.listing(d)->entries()) out.push_back(e.dos_name);
    std::sort(out.begin(), out.end());
    return out;
  };
  // Changes within one tick of the file system's clock leave the same
  // times; each change here gets a time of its own, as a later tick would.
  time_t stamp = 1'000'000'000;
  // Sets the directory's access and modification times to a whole second, one later on each call,
  // so no two changes share a time.
  auto stamped = [&] {
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ++stamp;
    ASSERT_EQ(utimensat(AT_FDCWD, (root_ + "/d").c_str(), times, 0), 0);
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"ONE"}));
  file("d/two");
  stamped();
  EXPECT_EQ(names(), (std::vector<std::string>{"ONE", "TWO"}));
  fs::rename(root_ + "/d/one", root_ + "/d/three");
  stamped();
  EXPECT_EQ(names(), (std::vector<std::string>{"THREE", "TWO"}));
  fs::remove_all(root_ + "/d");
  EXPECT_EQ(ErrorOf([&] { drives.listing(d); }), du::err::kPathNotFound);
  dir("d");
  // The path resolved before the removal works again for the new directory, and none of the old
  // names may come back with it.
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(HostTree, ErrorsOfDrivesAndDirectories) {
  dir("sub");
  du::HostDrive missing(root_ + "/none");
  EXPECT_EQ(ErrorOf([&] { missing.list("", false); }), du::err::kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { missing.check_ready(); }), du::err::kDiskNotReady);
  du::HostDrive drive(root_);
  // A missing directory on a drive whose root exists is a path error; only a root that cannot be
  // read makes the drive not ready.
  EXPECT_EQ(ErrorOf([&] { drive.list("nosuch", false); }), du::err::kPathNotFound);
  chmod(root_.c_str(), 0);
  // Mode 0 does not stop a privileged user from reading the directory, so the listing has to run
  // without privileges.
  EXPECT_EQ(du::test::RunUnprivileged([&] { return ErrorOf([&] { drive.list("", false); }); }),
            du::err::kDiskNotReady);
}

// A drive of the map that is not there says which setting made it.
TEST_F(HostTree, ANotReadyDriveOfTheMapNamesItsSetting) {
  auto drives = du::DriveTable::FromMap("C=" + root_ + ";d=" + root_ + "/none", root_);
  auto open_d = [&] { drives.listing(drives.resolve("D:\\", "C:\\")); };
  EXPECT_EQ(ErrorOf(open_d), du::err::kDiskNotReady);
  EXPECT_EQ(du::test::DetailOf(open_d),
            "drive D: is " + root_ + "/none (DESKUTILS_DRIVES)");
}

TEST_F(HostTree, ResolvesCaseInsensitivelyThroughTheTable) {
  dir("Work/Sub");
  auto drives = du::DriveTable::FromMap("C=" + root_, "/");
  auto r = drives.resolve("C:\\WORK\\SUB", "C:\\");
  // The host path keeps the spelling on disk and leaves out the drive's root, while the DOS path
  // is in capitals.
  EXPECT_EQ(r.host_path, "Work/Sub");
  EXPECT_EQ(r.dos_path, "C:\\WORK\\SUB");
  // A link to a directory cannot be entered as one.
  symlink("Work", (root_ + "/link").c_str());
  EXPECT_EQ(ErrorOf([&] { drives.resolve("C:\\LINK", "C:\\"); }), du::err::kPathNotFound);
}

TEST_F(HostTree, DriveMapAndCurrentDirectoryFromTheLongestPrefix) {
  dir("usb/docs");
  dir("Work/Deep");
  // "x" has no directory and "Q=" an empty one, so neither makes a drive; the small "d" becomes D.
  std::string map = "C=" + root_ + ";d=" + root_ + "/usb;x;Q=";
  auto at_deep = du::DriveTable::FromMap(map, root_ + "/Work/Deep");
  EXPECT_EQ(at_deep.letters(), (std::vector<char>{'C', 'D'}));
  EXPECT_EQ(at_deep.current_drive(), 'C');
  EXPECT_EQ(at_deep.current_directory('C'), "C:\\WORK\\DEEP");
  EXPECT_EQ(at_deep.current_directory('D'), "D:\\");

  // This directory lies below the roots of both C and D. D's root is the longer prefix, so D
  // becomes current at D:\DOCS, and C stays at its root instead of showing C:\USB\DOCS.
  auto at_usb = du::DriveTable::FromMap(map, root_ + "/usb/docs");
  EXPECT_EQ(at_usb.current_drive(), 'D');
  EXPECT_EQ(at_usb.current_directory('D'), "D:\\DOCS");
  EXPECT_EQ(at_usb.current_directory('C'), "C:\\");

  auto at_root = du::DriveTable::FromMap(map, root_);
  EXPECT_EQ(at_root.current_directory('C'), "C:\\");

  // Outside every drive: the first drive's root.
  auto outside = du::DriveTable::FromMap("E=" + root_ + "/usb", "/");
  EXPECT_EQ(outside.current_drive(), 'E');
  EXPECT_EQ(outside.current_directory('E'), "E:\\");

  // An empty map gives a single drive C over the host's root, so /usr becomes C:\USR.
  auto fallback = du::DriveTable::FromMap("", "/usr");
  EXPECT_EQ(fallback.letters(), (std::vector<char>{'C'}));
  EXPECT_EQ(fallback.current_directory('C'), "C:\\USR");
}

TEST_F(HostTree, TheCurrentDirectoryIsTheOneTheProcessStandsIn) {
  dir("work/inner");
  dir("WORK");
  dir("caf\xC3\xA9");
  struct Case {
    const char* cwd;
    const char* dos;
  };
  // "WORK" and "work" give the same DOS name. The capitals come first in byte order and keep it,
  // so "work" becomes WORK~1.
  const Case cases[] = {{"/WORK", "C:\\WORK"},
                        {"/work/inner", "C:\\WORK~1\\INNER"},
                        {"/caf\xC3\xA9", "C:\\CAF\x82"}};
  for (const auto& c : cases) {
    auto drives = du::DriveTable::FromMap("C=" + root_, root_ + c.cwd);
    EXPECT_EQ(drives.current_directory('C'), c.dos) << c.cwd;
    // "C:" without a path means the drive's current directory. The host path has no leading slash,
    // so one is added to compare it with cwd.
    EXPECT_EQ("/" + drives.resolve("C:", "C:\\").host_path, c.cwd);
  }
}

TEST_F(HostTree, FileOpensFindTheEntryOfEachDosName) {
  dir("t2/Dup");
  dir("t2/dup");
  std::ofstream(root_ + "/t2/Dup/n.txt") << "upper\r\n";
  std::ofstream(root_ + "/t2/dup/n.txt") << "lower\r\n";
  std::ofstream(root_ + "/t2/a b.txt") << "blank\r\n";
  std::ofstream(root_ + "/t2/caf\xC3\xA9.txt") << "accent\r\n";
  std::string was = fs::current_path();
  // The names below are relative and no drive map is given, so the process has to stand in the
  // tree for them to be found.
  fs::current_path(root_);
  struct Case {
    const char* name;
    const char* line;
  };
  // "Dup" sorts before "dup" and takes the plain name, which leaves DUP~1 for "dup". Both hold an
  // n.txt, so only the line read shows which one was opened.
  const Case cases[] = {{"T2\\DUP\\N.TXT", "upper"},
                        {"t2\\dup~1\\n.txt", "lower"},
                        {"t2/a_b.txt", "blank"},
                        {"T2\\CAF\x82.TXT", "accent"}};
  for (const auto& c : cases) {
    du::OpenFile(c.name, 1, 0, du::FileMode::Input);
    EXPECT_EQ(du::ReadLine(1), c.line) << c.name;
    du::CloseFiles(1);
  }
  // The host name with its blank is no DOS name; the file answers only to A_B.TXT.
  EXPECT_EQ(ErrorOf([&] { du::OpenFile("T2\\A B.TXT", 1, 0, du::FileMode::Input); }),
            du::err::kFileNotFound);
  // A new file takes its name in UTF-8, and that name opens it again.
  du::OpenFile("T2\\NEW\x82.TXT", 1, 0, du::FileMode::Output);
  du::CloseFiles(1);
  // The byte 0x82 is stored as the two UTF-8 bytes of é. The capitals stay as typed, and the
  // existing "t2" is used for the directory.
  EXPECT_TRUE(fs::exists(root_ + "/t2/NEW\xC3\xA9.TXT"));
  du::OpenFile("t2\\new\x82.txt", 1, 0, du::FileMode::Input);
  du::CloseFiles(1);
  // Has to come before TearDown, which removes the directory the process stands in.
  fs::current_path(was);
}

TEST(CurrentDirectory, TheProcesssDirectoryOnTheDefaultDrive) {
  // The expected text below holds only for the default map, where C covers the whole host tree.
  if (std::getenv("DESKUTILS_DRIVES")) GTEST_SKIP() << "a drive map is set";
  std::string expected = "C:" + fs::current_path().string();
  // For example, /usr/lib becomes C:\USR\LIB. The cast is needed because toupper is undefined for
  // negative char values.
  for (char& c : expected) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(du::CurrentDirectory(), expected);
}

}  // namespace
