/*
 * Maps DOS drive letters and paths onto host directories. resolve turns a typed path into a list
 * of names and finds each as a child directory by its cleaned name, while list reads a directory
 * and remembers its subdirectories for later resolving. What is remembered is kept per drive under
 * a byte limit, and changes even in const methods. FromMap builds the table and picks the starting
 * drive and directory from where the process stands.
 */
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "split_names.h"

namespace du {

namespace {

// Bounds the memory of remembered resolutions, on wide trees and deep ones.
constexpr std::size_t kMaxRememberedBytes = 256 * 1024;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> Split(std::string_view text, char separator) {
  return drives::SplitNames(text, separator);
}

// Joins the first count parts, or all of them when there are fewer; SIZE_MAX asks for all.
std::string Join(const std::vector<std::string>& parts, std::size_t count, char separator) {
  std::string out;
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// The names of a full DOS path after its "X:".
std::vector<std::string> DosComponents(const std::string& dos_path) {
  return Split(dos_path.size() > 2 ? std::string_view(dos_path).substr(2) : "", '\\');
}

// The key of a path in the resolved map: its cleaned names without the drive, so My Dir\a gives
// MYDIR\A. The root has the empty key.
std::string KeyOf(const std::vector<std::string>& names, std::size_t count) {
  std::string key;
  for (std::size_t i = 0; i < count && i < names.size(); ++i) {
    if (i) key += '\\';
    key += CleanListText(names[i]);
  }
  return key;
}

// Has to build the same text as KeyOf, or resolve would not find what a listing remembered.
std::string ChildKey(const std::string& parent_key, const std::string& name) {
  return parent_key.empty() ? CleanListText(name) : parent_key + "\\" + CleanListText(name);
}

// Host names are upper-cased here but not cleaned, so their blanks stay in the DOS path. An empty
// host path gives the root.
std::string DosPathOf(char letter, const std::string& host_path) {
  std::string out{letter, ':', '\\'};
  return out + DosUpper(Join(Split(host_path, '/'), SIZE_MAX, '\\'));
}

}  // namespace

// The first drive added becomes the current one, at its root. A character that is no letter, or a
// letter already in the table, is ignored.
void DriveTable::add(char letter, std::unique_ptr<Drive> drive) {
  letter = Upper(letter);
  if (!IsLetter(letter) || drives_.count(letter)) return;
  drives_[letter].drive = std::move(drive);
  if (drives_.size() == 1) set_current(letter, std::string{letter, ':', '\\'});
}

bool DriveTable::exists(char letter) const { return drives_.count(Upper(letter)) != 0; }

std::vector<char> DriveTable::letters() const {
  std::vector<char> out;
  for (const auto& [letter, m] : drives_) out.push_back(letter);
  return out;
}

// drive, resolve and list reach their drive through here, so an unknown letter raises the same
// error in each.
const DriveTable::Mapped& DriveTable::mapped(char letter) const {
  auto it = drives_.find(Upper(letter));
  if (it == drives_.end()) RaiseError(err::kDeviceUnavailable);
  return it->second;
}

const Drive& DriveTable::drive(char letter) const { return *mapped(letter).drive; }

void DriveTable::set_current(char letter, const std::string& dos_directory) {
  current_drive_ = Upper(letter);
  current_dir_ = dos_directory;
}

// A directory is kept for the current drive only; another drive is taken to be at its root.
std::string DriveTable::current_directory(char letter) const {
  letter = Upper(letter);
  if (letter == current_drive_) return current_dir_;
  return std::string{letter, ':', '\\'};
}

// Pinned entries go straight back in and are not counted in remembered_bytes. Clearing listed as
// well lets list fill the map again.
void DriveTable::forget(const Mapped& m) const {
  m.resolved.clear();
  m.listed.clear();
  m.remembered_bytes = 0;
  for (const auto& [key, host] : m.pinned) m.resolved.emplace(key, host);
}

void DriveTable::remember(const Mapped& m, const std::string& dos_key, const std::string& host) const {
  std::size_t bytes = dos_key.size() + host.size();
  // A full memory is dropped whole, and the new entry then starts it afresh.
  if (m.remembered_bytes + bytes > kMaxRememberedBytes) forget(m);
  // The first match in directory order stays.
  if (m.resolved.emplace(dos_key, host).second) m.remembered_bytes += bytes;
}

// Returns the first directory in listing order whose cleaned name matches. The loop goes on after
// the match so that the siblings are remembered too, which saves a listing when one of them is
// wanted next.
std::string DriveTable::find_child(const Mapped& m, const std::string& host_dir,
                                   const std::string& dir_key, const std::string& name) const {
  std::string wanted = CleanListText(name);
  std::string found;
  bool have = false;
  for (const auto& entry : m.drive->list(host_dir, false)) {
    if (entry.kind != EntryKind::Directory) continue;
    std::string host = host_dir.empty() ? entry.name : host_dir + "/" + entry.name;
    remember(m, ChildKey(dir_key, entry.name), host);
    if (!have && CleanListText(entry.name) == wanted) {
      found = host;
      have = true;
    }
  }
  if (!have) RaiseError(err::kPathNotFound);
  return found;
}

// A leading drive letter selects that drive and its current directory; otherwise base supplies
// both. With base C:\A\B, the text ..\D leads to the names A and D.
ResolvedDirectory DriveTable::resolve(std::string_view text, const std::string& base) const {
  // An empty text names no directory (a list's item past its end).
  if (text.empty()) RaiseError(err::kPathNotFound);
  std::string typed = DosUpper(text);
  char letter;
  std::string_view rest = typed;
  std::string start;
  if (typed.size() >= 2 && typed[1] == ':' && IsLetter(typed[0])) {
    letter = typed[0];
    rest.remove_prefix(2);
    if (!exists(letter)) RaiseError(err::kDeviceUnavailable);
    start = current_directory(letter);
  } else {
    letter = base.size() >= 2 && base[1] == ':' ? Upper(base[0]) : current_drive_;
    start = base;
  }
  const Mapped& m = mapped(letter);

  std::vector<std::string> names;
  // A leading backslash starts from the root; without one the names of the start directory come
  // first.
  if (rest.empty() || rest[0] != '\\') names = DosComponents(start);
  for (const auto& part : Split(rest, '\\')) {
    if (part == ".") continue;
    if (part == "..") {
      // Going above the root is an error; the path does not stay at the root.
      if (names.empty()) RaiseError(err::kPathNotFound);
      names.pop_back();
      continue;
    }
    names.push_back(part);
  }

  ResolvedDirectory out;
  out.drive = letter;
  if (names.empty()) {
    // The root has no name to look up, so the drive itself is asked whether it can be used.
    m.drive->check_ready();
    out.dos_path = DosPathOf(letter, "");
    return out;
  }
  // A remembered resolution is used first; one that no longer holds sends
  // the whole path through the listings again.
  std::string full_key = KeyOf(names, names.size());
  // The directory listed last was there a moment ago.
  if (letter == last_listed_.drive && full_key == last_listed_key_) return last_listed_;
  auto hit = m.resolved.find(full_key);
  if (hit != m.resolved.end() && m.drive->is_directory(hit->second)) {
    out.host_path = hit->second;
    out.dos_path = DosPathOf(letter, out.host_path);
    return out;
  }
  // The first pass takes remembered parents where it can. If it used one and failed, the second
  // pass clears the memory and goes by listings alone, passing over pinned entries too.
  for (bool use_memory : {true, false}) {
    if (!use_memory) {
      forget(m);
      last_listed_key_.clear();
    }
    bool used = false;
    std::string host, key;
    try {
      for (const auto& name : names) {
        std::string parent_key = key;
        if (!key.empty()) key += '\\';
        key += CleanListText(name);
        auto known = use_memory ? m.resolved.find(key) : m.resolved.end();
        if (known != m.resolved.end()) {
          // Copied, because a find_child for a later name may clear the map that known points
          // into.
          host = known->second;
          used = true;
        } else {
          host = find_child(m, host, parent_key, name);
        }
      }
    } catch (const RuntimeError&) {
      // With nothing remembered in use the listings themselves gave the error, and a second pass
      // would only repeat them.
      if (!used) throw;
      continue;
    }
    // A remembered last name was not checked against the disk, so the result is tested before it
    // is returned.
    if (used && !m.drive->is_directory(host)) continue;
    out.host_path = host;
    out.dos_path = DosPathOf(letter, host);
    return out;
  }
  RaiseError(err::kPathNotFound);
}

// Reads the drive each time; the memory serves resolve and never replaces a listing.
std::vector<DirEntry> DriveTable::list(const ResolvedDirectory& dir, bool with_read_only) const {
  const Mapped& m = mapped(dir.drive);
  auto entries = m.drive->list(dir.host_path, with_read_only);
  std::string key = KeyOf(DosComponents(dir.dos_path), SIZE_MAX);
  // Subdirectories are remembered once per directory, until forget clears the mark.
  if (!m.listed.count(dir.host_path)) {
    std::size_t bytes = dir.host_path.size() + 1;
    // Room is made before the insert, since forget would clear the new mark as well.
    if (m.remembered_bytes + bytes > kMaxRememberedBytes) forget(m);
    m.listed.insert(dir.host_path);
    m.remembered_bytes += bytes;
    for (const auto& entry : entries) {
      if (entry.kind != EntryKind::Directory) continue;
      remember(m, ChildKey(key, entry.name),
               dir.host_path.empty() ? entry.name : dir.host_path + "/" + entry.name);
    }
  }
  // The root is left out because resolve returns for it before it looks at last_listed_.
  if (!dir.host_path.empty()) {
    last_listed_ = dir;
    last_listed_key_ = std::move(key);
  }
  return entries;
}

// Reads items such as C=/;D=/srv and skips those without a letter, an equals sign and a directory.
// With C=/ and D=/srv, a process in /srv/x starts in D:\X.
DriveTable DriveTable::FromMap(const std::string& map, const std::string& host_cwd) {
  DriveTable table;
  for (const auto& item : Split(map, ';')) {
    if (item.size() < 3 || item[1] != '=' || !IsLetter(item[0])) continue;
    table.add(item[0], std::make_unique<HostDrive>(item.substr(2)));
  }
  if (table.drives_.empty()) table.add('C', std::make_unique<HostDrive>("/"));

  // The drive whose host directory is the longest prefix of the process's.
  std::vector<std::string> cwd = Split(host_cwd, '/');
  std::size_t best_length = 0;
  char best = 0;
  for (const auto& [letter, m] : table.drives_) {
    // The cast holds because each drive in this table was made above as a HostDrive.
    const auto& host = static_cast<const HostDrive&>(*m.drive);
    char real[PATH_MAX];
    // Symbolic links are followed so that the root compares with the process's real directory; a
    // root that cannot be resolved is compared as written.
    std::string root = realpath(host.root().c_str(), real) ? real : host.root();
    std::vector<std::string> parts = Split(root, '/');
    if (parts.size() > cwd.size() || (best && parts.size() <= best_length)) continue;
    // Compares whole names, so a root /data does not match a process in /database.
    if (!std::equal(parts.begin(), parts.end(), cwd.begin())) continue;
    best = letter;
    best_length = parts.size();
  }
  // Outside every mapped root, the first drive added stays current, at its root.
  if (!best) return table;
  std::vector<std::string> below(cwd.begin() + static_cast<long>(best_length), cwd.end());
  Mapped& m = table.drives_.at(best);
  // The directory the process stands in is the one its DOS path names,
  // even where a sibling differs from it only in case.
  std::string host;
  std::string key;
  for (std::size_t i = 0; i < below.size(); ++i) {
    host = i ? host + "/" + below[i] : below[i];
    key = i ? key + "\\" + CleanListText(below[i]) : CleanListText(below[i]);
    // Each level down to the process's directory is pinned, so its parents keep their exact host
    // names after forget.
    m.pinned.emplace_back(key, host);
    m.resolved.emplace(key, host);
  }
  table.set_current(best, DosPathOf(best, host));
  return table;
}

// Built at the first call from the setting and the process's directory at that moment; a later
// change of either is not seen.
DriveTable& ProgramDrives() {
  static DriveTable table = [] {
    char buffer[PATH_MAX];
    std::string cwd = getcwd(buffer, sizeof buffer) ? buffer : "/";
    return DriveTable::FromMap(Setting("DESKUTILS_DRIVES", "C=/"), cwd);
  }();
  return table;
}

}  // namespace du
