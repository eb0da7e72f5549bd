/*
 * Serves a drive from a directory of the host: paths are joined to the root, and each entry read
 * is classed as file, directory or other. Listings made without read-only states may be kept in
 * recent_ and are handed out again while the directory's device, inode and times stay the same;
 * settled decides whether a new one may be kept. When a directory cannot be opened, check_ready
 * normally runs before the path is blamed, so a lost root shows as a drive error.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "deskutils/drives.h"
#include "deskutils/errors.h"

namespace du {

namespace {

// Closes the directory stream however the listing ends.
struct DirCloser {
  DIR* dir;
  ~DirCloser() { closedir(dir); }
};

EntryKind KindOf(int dir_fd, const char* name, unsigned char type) {
  struct stat st;
  // Some file systems give no type in the directory entry, so it is asked for here without
  // following links; a link then joins the DT_LNK case below.
  if (type == DT_UNKNOWN) {
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (!S_ISLNK(st.st_mode)) return EntryKind::Other;
    type = DT_LNK;
  }
  switch (type) {
    case DT_DIR:
      return EntryKind::Directory;
    case DT_REG:
      return EntryKind::File;
    case DT_LNK:
      // A link counts as what it points to, except that a link to a
      // directory is no subdirectory: walks must never loop.
      if (fstatat(dir_fd, name, &st, 0) == 0 && S_ISREG(st.st_mode)) return EntryKind::File;
      return EntryKind::Other;
    default:
      return EntryKind::Other;
  }
}

bool ReadOnly(int dir_fd, const char* name) {
  struct stat st;
  // Links are followed, as in KindOf, so the state is that of the target. An entry that cannot be
  // examined counts as writable.
  if (fstatat(dir_fd, name, &st, 0) != 0) return false;
  // No write bit at all is read-only even for a user who may write anyway.
  if ((st.st_mode & 0222) == 0) return true;
  return faccessat(dir_fd, name, W_OK, AT_EACCESS) != 0;
}

constexpr std::size_t kKeptListings = 16;
constexpr std::size_t kMaxKeptEntries = 2048;
int64_t NanosecondsOf(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

bool HostDrive::settled(const struct stat& st) const {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // The change time counts too, because a program can set the modification time back but not the
  // change time.
  int64_t latest = std::max(NanosecondsOf(st.st_mtim), NanosecondsOf(st.st_ctim));
  // A directory changed just now could change again within the same clock step and show the same
  // times, so a listing is kept only after settle_ns_ has passed.
  return NanosecondsOf(now) - latest >= settle_ns_;
}

HostDrive::HostDrive(std::string root, int64_t settle_ns)
    : root_(std::move(root)), settle_ns_(settle_ns) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string HostDrive::host_path(const std::string& path) const {
  if (path.empty()) return root_;
  return root_ == "/" ? "/" + path : root_ + "/" + path;
}

void HostDrive::check_ready() const {
  struct stat st;
  if (stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      access(root_.c_str(), R_OK | X_OK) != 0)
    RaiseError(err::kDiskNotReady);
}

bool HostDrive::is_directory(const std::string& path) const {
  struct stat st;
  std::string full = host_path(path);
  // The root itself may be a link, but a link below it is no directory, in agreement with KindOf.
  if (path.empty()) return stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<DirEntry> HostDrive::list(const std::string& path, bool with_read_only) const {
  std::string full = host_path(path);
  struct stat st;
  if (!with_read_only && stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    for (auto& kept : recent_) {
      if (kept.path == full && kept.device == st.st_dev && kept.inode == st.st_ino &&
          kept.mtime_ns == NanosecondsOf(st.st_mtim) && kept.ctime_ns == NanosecondsOf(st.st_ctim)) {
        kept.last_use = ++uses_;
        return kept.entries;
      }
    }
  }

  int fd = open(full.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    // Saved at once, because close and check_ready may overwrite errno.
    int error = errno;
    if (fd >= 0) close(fd);
    if (error == EMFILE || error == ENFILE) RaiseError(err::kTooManyFiles);
    check_ready();
    RaiseError(error == EACCES ? err::kPathFileAccess : err::kPathNotFound);
  }
  DirCloser closer{dir};
  // The times are taken before the entries are read: a change during the reading then leaves newer
  // times on the directory, and the kept listing no longer fits.
  bool is_settled = fstat(fd, &st) == 0 && settled(st);
  std::vector<DirEntry> entries;
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    DirEntry e;
    e.name = name;
    e.kind = KindOf(fd, name, entry->d_type);
    if (with_read_only && e.kind == EntryKind::File) e.read_only = ReadOnly(fd, name);
    entries.push_back(std::move(e));
    // KindOf and ReadOnly may leave errno set by a failed call; without this reset a normal end of
    // the directory would look like a read error.
    errno = 0;
  }
  // A directory removed while it is read ends with an error, not a short list.
  if (errno != 0) RaiseError(err::kPathNotFound);

  // Read-only states would not show in the directory's times: listings
  // with them are never kept.
  if (!with_read_only && is_settled && entries.size() <= kMaxKeptEntries) {
    Listing* slot = nullptr;
    for (auto& kept : recent_)
      if (kept.path == full) slot = &kept;
    if (!slot && recent_.size() < kKeptListings) slot = &recent_.emplace_back();
    // With every slot taken, the listing with the smallest last_use, the one unused for longest,
    // gives way.
    if (!slot)
      slot = &*std::min_element(recent_.begin(), recent_.end(),
                                [](const Listing& a, const Listing& b) { return a.last_use < b.last_use; });
    *slot = Listing{full, st.st_dev, st.st_ino, NanosecondsOf(st.st_mtim), NanosecondsOf(st.st_ctim),
                    entries, ++uses_};
  }
  return entries;
}

}  // namespace du
