// DOS names of host entries: one per entry, unique in its directory, and
// each resolving back to its own entry.
#include <gtest/gtest.h>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "drives/error_of.h"

namespace {

using du::test::ErrorOf;
using Strings = std::vector<std::string>;

// Printable bytes for failure messages.
std::string Shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

TEST(DosName, OneHostName) {
  struct Case {
    std::string host, dos;
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT"},
      {"caf\xC3\xA9.txt", "CAF\x82.TXT"},     // é is 0x82 and stays small
      {"\xC3\x84rger", "\x8E" "RGER"},         // Ä is 0x8E
      {"a b", "A_B"},
      {"[old]", "_OLD_"},
      {" ", "_"},
      {"x\\y", "X_Y"},
      {"tab\there", "TAB_HERE"},
      {"bell\x07", "BELL_"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__.TXT"},  // characters code page 437 lacks
      {"\xF0\x9F\x98\x80", "_"},
      {"\x82x", "\x82X"},                // a byte that is not UTF-8 is its code
      {"end\xC3", "END\xC3"},            // a sequence cut short
      {"\xC0\xAF", "\xC0\xAF"},          // overlong
      {"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
      {"a*b?.c;d", "A*B?.C;D"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(du::DosName(c.host)), Shown(c.dos)) << Shown(c.host);
}

Strings NamesOf(const Strings& hosts) {
  std::vector<du::DirEntry> entries;
  for (const auto& h : hosts) entries.push_back(du::DirEntry{h});
  du::DirListing listing(std::move(entries));
  Strings out;
  for (const auto& e : listing.entries()) out.push_back(e.dos_name);
  return out;
}

TEST(DirListing, CollidingNamesAreNumberedInByteOrder) {
  struct Case {
    Strings hosts, dos;  // in directory order
  };
  const Case cases[] = {
      {{"dup", "Dup", "DUP"}, {"DUP~2", "DUP~1", "DUP"}},
      {{"a_b", "a b", "ab"}, {"A_B~1", "A_B", "AB"}},
      {{"read.me.txt", "Read.me.TXT"}, {"READ.ME~1.TXT", "READ.ME.TXT"}},
      // The first free number: a name that is there already is skipped.
      {{"notes", "NOTES~1", "NOTES"}, {"NOTES~2", "NOTES~1", "NOTES"}},
      // A leading dot begins no extension.
      {{".profile", ".Profile"}, {".PROFILE~1", ".PROFILE"}},
      {{"[x]", "_x_", " x "}, {"_X_~1", "_X_~2", "_X_"}},
  };
  for (const auto& c : cases) {
    std::string hosts;
    for (const auto& h : c.hosts) hosts += " \"" + h + "\"";
    EXPECT_EQ(NamesOf(c.hosts), c.dos) << hosts;
  }
}

TEST(DirListing, EachNameFindsItsOwnEntryAndSubdirectoriesKeepTheirOrder) {
  std::vector<du::DirEntry> entries = {{"Dup", du::EntryKind::Directory},
                                       {"dup", du::EntryKind::File},
                                       {".git", du::EntryKind::Directory},
                                       {"DUP", du::EntryKind::Directory},
                                       {"link", du::EntryKind::Other}};
  du::DirListing listing(entries);
  for (const auto& e : listing.entries()) {
    const du::DirEntry* found = listing.find(e.dos_name);
    ASSERT_NE(found, nullptr) << e.dos_name;
    EXPECT_EQ(found->name, e.name);
  }
  EXPECT_EQ(listing.find("NONE"), nullptr);
  EXPECT_EQ(listing.find("DUP~3"), nullptr);
  EXPECT_EQ(listing.find_host("dup")->dos_name, "DUP~2");
  EXPECT_EQ(listing.subdirectories(), (std::vector<uint32_t>{0, 3}));
}

TEST(DirListing, PathsThroughCollidingDirectoriesResolveToEach) {
  du::DriveTable drives;
  auto c = std::make_unique<du::MemoryDrive>();
  for (const char* dir : {"t2/Dup/sub", "t2/DUP/sub", "t2/dup/sub"}) c->add_directory(dir);
  c->add_file("t2/Dup.txt");
  drives.add('C', std::move(c));
  struct Case {
    const char* typed;
    const char* host;
    const char* dos;
  };
  const Case cases[] = {{"C:\\T2\\DUP\\SUB", "t2/DUP/sub", "C:\\T2\\DUP\\SUB"},
                        {"c:\\t2\\dup~1", "t2/Dup", "C:\\T2\\DUP~1"},
                        {"C:\\T2\\DUP~2\\sub", "t2/dup/sub", "C:\\T2\\DUP~2\\SUB"}};
  for (const auto& c : cases) {
    auto r = drives.resolve(c.typed, "C:\\");
    EXPECT_EQ(r.host_path, c.host) << c.typed;
    EXPECT_EQ(r.dos_path, c.dos) << c.typed;
  }
  // A file's name is no directory, and a number nobody has finds nothing.
  EXPECT_EQ(ErrorOf([&] { drives.resolve("C:\\T2\\DUP.TXT", "C:\\"); }), du::err::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { drives.resolve("C:\\T2\\DUP~3", "C:\\"); }), du::err::kPathNotFound);
}

}  // namespace
