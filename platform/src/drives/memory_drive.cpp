/*
 * Holds a drive's directory tree in memory, as nodes owned by their parents, and answers listings
 * from it without touching the host. Paths are cut at "/" and walked from the root node; adding
 * creates what is missing on the way, removing drops a whole subtree. Listing a directory can also
 * hand out a stamp made of two counters in its node, and a later unchanged call compares that
 * stamp with the node then found at the path.
 */
#include <algorithm>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "split_names.h"

namespace du {

struct MemoryDrive::Node {
  std::string name;
  EntryKind kind = EntryKind::Directory;
  bool read_only = false;
  std::vector<std::unique_ptr<Node>> children;
  // Stand for a directory's inode and times: a node made anew at a path
  // is another directory, and each change of its entries is a new time.
  uint64_t serial = NextSerial();
  // Counts entries added to or removed from this directory itself; a change deeper down leaves it
  // alone.
  uint64_t changes = 0;

  // One counter serves the nodes of all drives, so removing "a" and adding it again yields a new
  // serial and stamps of the old "a" stop matching.
  static uint64_t NextSerial() {
    static uint64_t last = 0;
    return ++last;
  }

  Node* child(const std::string& n) const {
    for (const auto& c : children)
      if (c->name == n) return c.get();
    return nullptr;
  }
};

namespace {
std::vector<std::string> SplitPath(const std::string& path) { return drives::SplitNames(path, '/'); }
}  // namespace

MemoryDrive::MemoryDrive() : root_(std::make_unique<Node>()) {}
MemoryDrive::~MemoryDrive() = default;

MemoryDrive::Node* MemoryDrive::find(const std::string& path) const {
  Node* node = root_.get();
  for (const auto& part : SplitPath(path)) {
    node = node->child(part);
    if (!node) return nullptr;
  }
  return node;
}

// A node that already exists is returned as it is, its kind and read-only mark untouched. On an
// empty drive, "a/b/c" as a file makes directories a and b, then file c, and raises changes to 1
// in the root, a and b.
MemoryDrive::Node* MemoryDrive::make(const std::string& path, EntryKind kind, bool read_only) {
  Node* node = root_.get();
  auto parts = SplitPath(path);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Node* next = node->child(parts[i]);
    if (!next) {
      auto created = std::make_unique<Node>();
      created->name = parts[i];
      created->kind = i + 1 == parts.size() ? kind : EntryKind::Directory;
      created->read_only = read_only;
      next = created.get();
      node->children.push_back(std::move(created));
      ++node->changes;
    }
    node = next;
  }
  return node;
}

void MemoryDrive::add_directory(const std::string& path) { make(path, EntryKind::Directory, false); }
void MemoryDrive::add_file(const std::string& path, bool read_only) {
  make(path, EntryKind::File, read_only);
}
void MemoryDrive::add_other(const std::string& path) { make(path, EntryKind::Other, false); }

void MemoryDrive::remove(const std::string& path) {
  auto parts = SplitPath(path);
  // An empty path names the root, which stays.
  if (parts.empty()) return;
  std::string last = parts.back();
  parts.pop_back();
  std::string parent;
  // The trailing "/" does no harm, since empty pieces are dropped when find splits the path; for a
  // single name the parent is "", the root.
  for (const auto& p : parts) parent += p + "/";
  Node* node = find(parent);
  if (!node) return;
  // Counted only if something was erased, so removing an unknown name keeps stamps valid.
  if (std::erase_if(node->children, [&](const auto& c) { return c->name == last; })) ++node->changes;
}

void MemoryDrive::check_ready() const {
  if (!ready_) RaiseError(err::kDiskNotReady);
}

// A drive that is not ready or a vanished path gives false here, where list would raise an error.
bool MemoryDrive::unchanged(const std::string& path, DirStamp& stamp) const {
  Node* node = ready_ ? find(path) : nullptr;
  return node && node->kind == EntryKind::Directory && node->serial == stamp.inode &&
         static_cast<int64_t>(node->changes) == stamp.mtime_ns;
}

std::vector<DirEntry> MemoryDrive::list(const std::string& path, bool with_read_only,
                                        DirStamp* stamp) const {
  check_ready();
  Node* node = find(path);
  if (!node || node->kind != EntryKind::Directory) RaiseError(err::kPathNotFound);
  std::vector<DirEntry> entries;
  for (const auto& c : node->children) {
    DirEntry e;
    e.name = c->name;
    e.kind = c->kind;
    e.read_only = with_read_only && c->read_only;
    entries.push_back(std::move(e));
  }
  if (stamp) {
    *stamp = DirStamp{};
    stamp->inode = node->serial;
    stamp->mtime_ns = static_cast<int64_t>(node->changes);
    // Every change moves the counter, so a stamp can be relied on at once; host file times must
    // first be old enough.
    stamp->keep = true;
  }
  return entries;
}

}  // namespace du
