// DOS drives over host directories: the drive map, DOS paths, directory
// listings with their attributes and the file-name patterns of the lists.
//
// A DOS path is a drive letter, a colon, a backslash and names separated by
// backslashes. Every host entry of a directory has one DOS name, unique in
// that directory (see DirListing), and a DOS name typed in any case
// resolves to exactly that entry.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  bool read_only = false;      // filled only when the listing asks for it
  std::string dos_name = {};  // filled by DirListing

  bool hidden() const { return !name.empty() && name[0] == '.'; }
  bool system() const { return kind == EntryKind::Other; }
};

// What a directory looked like when it was read: a listing is kept while
// its directory still has the same stamp.
struct DirStamp {
  uint64_t device = 0, inode = 0;
  int64_t mtime_ns = 0, ctime_ns = 0;
  // False when the listing must not be kept: the directory changed so
  // recently that a further change might not show in its times.
  bool keep = false;
  // When the drive last found the directory so, on the drive's own clock.
  int64_t checked_ns = 0;

  bool same(const DirStamp& other) const {
    return device == other.device && inode == other.inode && mtime_ns == other.mtime_ns &&
           ctime_ns == other.ctime_ns;
  }
};

// One drive: a tree of directories addressed by host-relative paths ("" is
// the root, "a/b" below it).
class Drive {
 public:
  virtual ~Drive() = default;
  // The entries of a directory in the order the file system keeps them,
  // without "." and "..", and the directory's stamp. Raises 71 when the
  // drive cannot be read, 76 when the directory is missing, 75 when it
  // cannot be read.
  virtual std::vector<DirEntry> list(const std::string& path, bool with_read_only,
                                     DirStamp* stamp = nullptr) const = 0;
  // True while the directory is the one a listing with this stamp read;
  // the drive may note in the stamp when it found so.
  virtual bool unchanged(const std::string& path, DirStamp& stamp) const = 0;
  // Raises 71 unless the drive's root can be read.
  virtual void check_ready() const = 0;
};

// A drive over a host directory.
class HostDrive : public Drive {
 public:
  // Directories changed within the last `settle_ns` give stamps that are
  // not kept: a change in the same timestamp tick (two seconds on FAT)
  // would not show in the directory's times.
  static constexpr int64_t kSettleNs = 3'000'000'000;
  // A directory read or checked within the last `recheck_ns` counts as
  // unchanged without a new look: a walk asks for the directory it has just
  // read again at once, and on a deep path every look walks the whole path.
  static constexpr int64_t kRecheckNs = 20'000'000;
  explicit HostDrive(std::string root, int64_t settle_ns = kSettleNs, int64_t recheck_ns = kRecheckNs);
  ~HostDrive() override;
  HostDrive(const HostDrive&) = delete;
  HostDrive& operator=(const HostDrive&) = delete;
  const std::string& root() const { return root_; }
  // What "Disk not ready" adds to say where the drive comes from.
  void set_origin(std::string origin) { origin_ = std::move(origin); }
  std::vector<DirEntry> list(const std::string& path, bool with_read_only,
                             DirStamp* stamp = nullptr) const override;
  bool unchanged(const std::string& path, DirStamp& stamp) const override;
  void check_ready() const override;

 private:
  std::string host_path(const std::string& path) const;
  int open_directory(const std::string& path) const;
  std::string root_;
  std::string origin_;
  int64_t settle_ns_;
  int64_t recheck_ns_;
  // The directory read last stays open: a walk going down reads one of its
  // subdirectories next, opened from it rather than through the whole path.
  // A path that no longer leads there shows at the next look by path.
  mutable int anchor_fd_ = -1;
  mutable std::string anchor_path_;
  mutable std::vector<char> buffer_;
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

  std::vector<DirEntry> list(const std::string& path, bool with_read_only,
                             DirStamp* stamp = nullptr) const override;
  bool unchanged(const std::string& path, DirStamp& stamp) const override;
  void check_ready() const override;

 private:
  struct Node;
  Node* find(const std::string& path) const;
  Node* make(const std::string& path, EntryKind kind, bool read_only);
  std::unique_ptr<Node> root_;
  bool ready_ = true;
};

// The DOS form of one host name, before the names of a directory are told
// apart: the name decoded from UTF-8 into code page 437 (bytes that are not
// UTF-8 taken as code page 437 codes), each character the code page lacks
// and each blank, tab, "[", "]" and "\" as "_", a-z in capitals.
std::string DosName(std::string_view host_name);

// The entries of one directory, each with its DOS name. Where names
// collide, the entry whose host name sorts first by bytes keeps the name
// and each other gets the first free "~1", "~2" ... before its extension
// (at the end where there is none). Never changes once built.
class DirListing {
 public:
  explicit DirListing(std::vector<DirEntry> entries);

  // In the order the file system keeps them.
  const std::vector<DirEntry>& entries() const { return entries_; }
  // The entry of a DOS name in capitals (as DosUpper gives it), or null.
  const DirEntry* find(std::string_view dos_name) const;
  // The entry of a host name, or null.
  const DirEntry* find_host(std::string_view host_name) const;
  // The subdirectories a directory list shows, in directory order: real
  // directories that are not hidden.
  const std::vector<uint32_t>& subdirectories() const { return subdirectories_; }
  // About what the listing holds in memory.
  std::size_t bytes() const { return bytes_; }

 private:
  std::vector<DirEntry> entries_;
  std::vector<uint32_t> by_name_;  // entries_ in the order of their DOS names
  std::vector<uint32_t> subdirectories_;
  std::size_t bytes_ = 0;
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
  // The map DESKUTILS_DRIVES holds, "C=/;D=/media/usb"; an empty or unusable map gives "C=/". The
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
  // colon from that drive's current directory; each name is one of the DOS
  // names of its directory, in any case. Raises 68 for a drive that
  // does not exist, 71 when it cannot be read, 76 when the directory is
  // missing.
  ResolvedDirectory resolve(std::string_view text, const std::string& base) const;

  // The listing of a resolved directory (raises 71, 76 or 75). Listings
  // are kept while their directories are unchanged, the least recently
  // used dropped first once they hold more than kKeptListingBytes; one
  // with read-only states is always read anew, since a file's mode does
  // not show in its directory's times.
  std::shared_ptr<const DirListing> listing(const ResolvedDirectory& dir,
                                            bool with_read_only = false) const;
  static constexpr std::size_t kKeptListingBytes = 16 * 1024 * 1024;

 private:
  struct Kept {
    std::string host_path;
    DirStamp stamp;
    std::shared_ptr<const DirListing> listing;
  };
  struct Mapped {
    std::unique_ptr<Drive> drive;
    // Most recently used first.
    mutable std::list<Kept> kept;
    mutable std::unordered_map<std::string, std::list<Kept>::iterator> kept_by_path;
    mutable std::size_t kept_bytes = 0;
  };
  const Mapped& mapped(char letter) const;
  void keep(const Mapped& m, const std::string& host_path, const DirStamp& stamp,
            const std::shared_ptr<const DirListing>& listing) const;
  void drop(const Mapped& m, const std::string& host_path) const;

  std::map<char, Mapped> drives_;
  // The directory listed last: it was there a moment ago, so resolving its
  // path again (a file list following a directory list) needs no look.
  mutable ResolvedDirectory last_listed_;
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
