#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <utility>

#include "deskutils/drives.h"
#include "deskutils/errors.h"

namespace du {

namespace {

// Closes a descriptor however the listing ends, unless it is kept.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

constexpr std::size_t kReadBytes = 32 * 1024;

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

HostDrive::~HostDrive() {
  if (anchor_fd_ >= 0) close(anchor_fd_);
}

std::string HostDrive::host_path(const std::string& path) const {
  if (path.empty()) return root_;
  return root_ == "/" ? "/" + path : root_ + "/" + path;
}

void HostDrive::check_ready() const {
  struct stat st;
  if (stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      access(root_.c_str(), R_OK | X_OK) != 0)
    RaiseError(err::kDiskNotReady, origin_);
}

bool HostDrive::unchanged(const std::string& path, DirStamp& stamp) const {
  int64_t now = Now(CLOCK_MONOTONIC);
  if (now - stamp.checked_ns < recheck_ns_) return true;
  struct stat st;
  std::string full = host_path(path);
  // The root may be a link to the drive's directory; below it only real
  // directories are entered.
  int done = path.empty() ? stat(full.c_str(), &st) : lstat(full.c_str(), &st);
  if (done != 0 || !S_ISDIR(st.st_mode) || !StampOf(st).same(stamp)) return false;
  stamp.checked_ns = now;
  return true;
}

int HostDrive::open_directory(const std::string& path) const {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (anchor_fd_ >= 0 && !path.empty()) {
    std::size_t slash = path.rfind('/');
    std::string_view parent = slash == std::string::npos ? std::string_view() : std::string_view(path).substr(0, slash);
    if (parent == anchor_path_)
      return openat(anchor_fd_, path.c_str() + (slash == std::string::npos ? 0 : slash + 1), kFlags | O_NOFOLLOW);
  }
  return open(host_path(path).c_str(), kFlags);
}

std::vector<DirEntry> HostDrive::list(const std::string& path, bool with_read_only,
                                      DirStamp* stamp) const {
  FdCloser dir{open_directory(path)};
  if (dir.fd < 0) {
    int error = errno;
    if (error == EMFILE || error == ENFILE) RaiseError(err::kTooManyFiles);
    check_ready();
    RaiseError(error == EACCES ? err::kPathFileAccess : err::kPathNotFound);
  }
  // The stamp before the entries: a change while they are read shows as a
  // stamp that no longer holds.
  struct stat st;
  DirStamp read_stamp;
  if (fstat(dir.fd, &st) == 0) {
    read_stamp = StampOf(st);
    read_stamp.keep = Now(CLOCK_REALTIME) - std::max(read_stamp.mtime_ns, read_stamp.ctime_ns) >= settle_ns_;
    read_stamp.checked_ns = Now(CLOCK_MONOTONIC);
  }
  buffer_.resize(kReadBytes);
  std::vector<DirEntry> entries;
  for (;;) {
    ssize_t got = getdents64(dir.fd, buffer_.data(), buffer_.size());
    // A directory removed while it is read ends with an error, not a short list.
    if (got < 0) RaiseError(err::kPathNotFound);
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer_.data() + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      DirEntry e;
      e.name = name;
      e.kind = KindOf(dir.fd, name, entry->d_type);
      if (with_read_only && e.kind == EntryKind::File) e.read_only = ReadOnly(dir.fd, name);
      entries.push_back(std::move(e));
    }
  }
  if (anchor_fd_ >= 0) close(anchor_fd_);
  anchor_fd_ = std::exchange(dir.fd, -1);
  anchor_path_ = path;
  if (stamp) *stamp = read_stamp;
  return entries;
}

}  // namespace du
