// DOS drives over host directories: the drive map, DOS paths, directory
// listings with their attributes and the file-name patterns of the lists.
//
// A DOS path is a drive letter, a colon, a backslash and names separated by
// backslashes. Paths and names are shown in capitals and resolved to the
// host case-insensitively; the first match in directory order wins.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace du {

enum class EntryKind : uint8_t {
  File,       // a regular file, or a link to one
  Directory,  // a real directory; a link to a directory is not one
  Other,      // anything else: shown as a system file
};

// One entry of a directory listing, by its host name.
struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::File;
  bool read_only = false;  // filled only when the listing asks for it

  bool hidden() const { return !name.empty() && name[0] == '.'; }
  bool system() const { return kind == EntryKind::Other; }
};

// One drive: a tree of directories addressed by host-relative paths ("" is
// the root, "a/b" below it).
class Drive {
 public:
  virtual ~Drive() = default;
  // The entries of a directory in the order the file system keeps them,
  // without "." and "..". Raises 71 when the drive cannot be read, 76 when
  // the directory is missing, 75 when it cannot be read.
  virtual std::vector<DirEntry> list(const std::string& path, bool with_read_only) const = 0;
  // Raises 71 unless the drive's root can be read.
  virtual void check_ready() const = 0;
  // True when path names a real directory (the root: when it is one).
  virtual bool is_directory(const std::string& path) const = 0;
};

// A drive over a host directory.
class HostDrive : public Drive {
 public:
  // Listings of directories changed within the last `settle_ns` are never
  // kept: a change in the same timestamp tick (two seconds on FAT) would not
  // show in the directory's times.
  static constexpr int64_t kSettleNs = 3'000'000'000;
  explicit HostDrive(std::string root, int64_t settle_ns = kSettleNs);
  const std::string& root() const { return root_; }
  std::vector<DirEntry> list(const std::string& path, bool with_read_only) const override;
  void check_ready() const override;
  bool is_directory(const std::string& path) const override;

 private:
  std::string host_path(const std::string& path) const;
  bool settled(const struct stat& st) const;
  std::string root_;
  int64_t settle_ns_;

  // A walk lists each directory again after each of its subdirectories;
  // the last few listings are kept while the directory's identity and
  // times are those it had when it was read.
  struct Listing {
    std::string path;
    uint64_t device = 0, inode = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    std::vector<DirEntry> entries;
    uint64_t last_use = 0;
  };
  mutable std::vector<Listing> recent_;
  mutable uint64_t uses_ = 0;
};

// A drive held in memory, for tests: entries keep the order they were
// added in, which stands for the file system's order.
class MemoryDrive : public Drive {
 public:
  MemoryDrive();
  ~MemoryDrive() override;
  // Paths use "/" between host names; missing parents are made.
  void add_directory(const std::string& path);
  void add_file(const std::string& path, bool read_only = false);
  void add_other(const std::string& path);  // a device, socket or pipe
  void remove(const std::string& path);
  void set_ready(bool ready) { ready_ = ready; }

  std::vector<DirEntry> list(const std::string& path, bool with_read_only) const override;
  void check_ready() const override;
  bool is_directory(const std::string& path) const override;

 private:
  struct Node;
  Node* find(const std::string& path) const;
  Node* make(const std::string& path, EntryKind kind, bool read_only);
  std::unique_ptr<Node> root_;
  bool ready_ = true;
};

// A directory found on a drive.
struct ResolvedDirectory {
  char drive = 'C';
  std::string host_path;  // host-relative, "" at the root
  std::string dos_path;   // "C:\" at the root, else "C:\WORK\A"
};

// The drives by letter, and the current drive and directory.
class DriveTable {
 public:
  DriveTable() = default;
  // The map "C=/;D=/media/usb"; an empty or unusable map gives "C=/". The
  // current directory is the host directory given (the process's), on the
  // drive whose host directory is its longest prefix.
  static DriveTable FromMap(const std::string& map, const std::string& host_cwd);

  void add(char letter, std::unique_ptr<Drive> drive);
  bool exists(char letter) const;
  // The drive letters in order, A to Z.
  std::vector<char> letters() const;
  // Raises 68 when no such drive.
  const Drive& drive(char letter) const;

  // The current drive and its current directory ("C:\WORK"). Directories
  // of other drives are their roots.
  void set_current(char letter, const std::string& dos_directory);
  char current_drive() const { return current_drive_; }
  std::string current_directory(char letter) const;

  // A path as typed: "C:\WORK", "C:", "WORK\A", "..", "\". Relative parts
  // are taken from `base` (a full DOS directory path), a bare letter and
  // colon from that drive's current directory. Raises 68 for a drive that
  // does not exist, 71 when it cannot be read, 76 when the directory is
  // missing.
  ResolvedDirectory resolve(std::string_view text, const std::string& base) const;

  // The entries of a resolved directory (raises 71, 76 or 75).
  std::vector<DirEntry> list(const ResolvedDirectory& dir, bool with_read_only = false) const;

 private:
  struct Mapped {
    std::unique_ptr<Drive> drive;
    // DOS path (upper-case, after the drive's "X:\") -> host path; filled as
    // directories are resolved and listed, and bounded.
    mutable std::unordered_map<std::string, std::string> resolved;
    // Host directories whose subdirectories are in `resolved`: a walk lists
    // a directory again after each of its subdirectories.
    mutable std::unordered_set<std::string> listed;
    mutable std::size_t remembered_bytes = 0;
    // The levels of the process's current directory, which always resolve
    // to the directory it stands in.
    std::vector<std::pair<std::string, std::string>> pinned;
  };
  const Mapped& mapped(char letter) const;
  std::string find_child(const Mapped& m, const std::string& host_dir, const std::string& dir_key,
                         const std::string& name) const;
  void remember(const Mapped& m, const std::string& dos_key, const std::string& host) const;
  void forget(const Mapped& m) const;

  std::map<char, Mapped> drives_;
  mutable ResolvedDirectory last_listed_;
  mutable std::string last_listed_key_;
  char current_drive_ = 'C';
  std::string current_dir_ = "C:\\";
};

// The program's drive table, built from DESKUTILS_DRIVES and the process's
// current directory on first use.
DriveTable& ProgramDrives();

// The text of a DOS name or path: ASCII letters in capitals.
std::string DosUpper(std::string_view text);
// A name as the lists take it: capitals, blanks and tabs dropped, and any
// part in square brackets dropped.
std::string CleanListText(std::string_view text);
// Whether a DOS path can name a host entry: its cleaned text is a name of
// its own (not empty, "." or "..", without a backslash or an unclosed "[").
bool DosNameable(std::string_view name);
// Joins a directory path and a name with one backslash.
std::string JoinDosPath(const std::string& directory, const std::string& name);

// File-name patterns with "*" and "?", one or more separated by ";"; an
// empty piece ends the list. Matching ignores case and follows 8.3 rules:
// pattern and name are split at their last dot and each part is matched on
// its own ("*" any run of characters, "?" one character, or nothing at the
// end of a part). A pattern without a dot matches names without an
// extension only, so "*.*" matches every name and "*" only names without a
// dot.
class FilePattern {
 public:
  explicit FilePattern(std::string_view text);
  bool matches(std::string_view name) const;
  bool empty() const { return pieces_.empty(); }

 private:
  struct Piece {
    std::string base;
    std::string ext;
  };
  std::vector<Piece> pieces_;
};

// Which attributes a file list shows. A file passes when each attribute it
// has is shown, and a file with none when ShowNormal is on. Host files
// carry no archive attribute.
struct AttributeFilter {
  bool show_hidden = false;
  bool show_system = false;
  bool show_read_only = true;
  bool show_archive = true;
  bool show_normal = true;

  // Whether a file's read-only state can change what passes.
  bool needs_read_only() const { return !(show_read_only && show_normal); }
  bool passes(const DirEntry& entry) const;
};

}  // namespace du
