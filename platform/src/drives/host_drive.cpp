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
  if (fstatat(dir_fd, name, &st, 0) != 0) return false;
  // No write bit at all is read-only even for a user who may write anyway.
  if ((st.st_mode & 0222) == 0) return true;
  return faccessat(dir_fd, name, W_OK, AT_EACCESS) != 0;
}

int64_t NanosecondsOf(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

int64_t Now(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return NanosecondsOf(now);
}

DirStamp StampOf(const struct stat& st) {
  DirStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.mtime_ns = NanosecondsOf(st.st_mtim);
  stamp.ctime_ns = NanosecondsOf(st.st_ctim);
  return stamp;
}

}  // namespace

HostDrive::HostDrive(std::string root, int64_t settle_ns, int64_t recheck_ns)
    : root_(std::move(root)), settle_ns_(settle_ns), recheck_ns_(recheck_ns) {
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

void HostDrive::checked(const std::string& path, const DirStamp& stamp) const {
  checked_path_ = path;
  checked_stamp_ = stamp;
  checked_at_ns_ = Now(CLOCK_MONOTONIC);
}

bool HostDrive::unchanged(const std::string& path, const DirStamp& stamp) const {
  if (path == checked_path_ && stamp.same(checked_stamp_) &&
      Now(CLOCK_MONOTONIC) - checked_at_ns_ < recheck_ns_)
    return true;
  struct stat st;
  std::string full = host_path(path);
  // The root may be a link to the drive's directory; below it only real
  // directories are entered.
  int done = path.empty() ? stat(full.c_str(), &st) : lstat(full.c_str(), &st);
  if (done != 0 || !S_ISDIR(st.st_mode) || !StampOf(st).same(stamp)) return false;
  checked(path, stamp);
  return true;
}

std::vector<DirEntry> HostDrive::list(const std::string& path, bool with_read_only,
                                      DirStamp* stamp) const {
  std::string full = host_path(path);
  int fd = open(full.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    int error = errno;
    if (fd >= 0) close(fd);
    if (error == EMFILE || error == ENFILE) RaiseError(err::kTooManyFiles);
    check_ready();
    RaiseError(error == EACCES ? err::kPathFileAccess : err::kPathNotFound);
  }
  DirCloser closer{dir};
  // The stamp before the entries: a change while they are read shows as a
  // stamp that no longer holds.
  struct stat st;
  DirStamp read_stamp;
  if (fstat(fd, &st) == 0) {
    read_stamp = StampOf(st);
    read_stamp.keep = Now(CLOCK_REALTIME) - std::max(read_stamp.mtime_ns, read_stamp.ctime_ns) >= settle_ns_;
  }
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
    errno = 0;
  }
  // A directory removed while it is read ends with an error, not a short list.
  if (errno != 0) RaiseError(err::kPathNotFound);
  if (read_stamp.keep) checked(path, read_stamp);
  if (stamp) *stamp = read_stamp;
  return entries;
}

}  // namespace du
