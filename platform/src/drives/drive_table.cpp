#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "split_names.h"

namespace du {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> Split(std::string_view text, char separator) {
  return drives::SplitNames(text, separator);
}

// The names of a full DOS path after its "X:".
std::vector<std::string> DosComponents(const std::string& dos_path) {
  return Split(dos_path.size() > 2 ? std::string_view(dos_path).substr(2) : "", '\\');
}

std::string RootOf(char letter) { return std::string{letter, ':', '\\'}; }

std::string JoinHost(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

}  // namespace

void DriveTable::add(char letter, std::unique_ptr<Drive> drive) {
  letter = Upper(letter);
  if (!IsLetter(letter) || drives_.count(letter)) return;
  drives_[letter].drive = std::move(drive);
  if (drives_.size() == 1) set_current(letter, RootOf(letter));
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

std::string DriveTable::current_directory(char letter) const {
  letter = Upper(letter);
  if (letter == current_drive_) return current_dir_;
  return RootOf(letter);
}

void DriveTable::drop(const Mapped& m, const std::string& host_path) const {
  auto it = m.kept_by_path.find(host_path);
  if (it == m.kept_by_path.end()) return;
  m.kept_bytes -= it->second->listing->bytes();
  m.kept.erase(it->second);
  m.kept_by_path.erase(it);
}

void DriveTable::keep(const Mapped& m, const std::string& host_path, const DirStamp& stamp,
                      const std::shared_ptr<const DirListing>& listing) const {
  drop(m, host_path);
  m.kept.push_front(Kept{host_path, stamp, listing});
  m.kept_by_path.emplace(host_path, m.kept.begin());
  m.kept_bytes += listing->bytes();
  // The one just read stays even when it is larger than all the rest.
  while (m.kept_bytes > kKeptListingBytes && m.kept.size() > 1) {
    std::string oldest = m.kept.back().host_path;
    drop(m, oldest);
  }
}

std::shared_ptr<const DirListing> DriveTable::listing(const ResolvedDirectory& dir,
                                                      bool with_read_only) const {
  const Mapped& m = mapped(dir.drive);
  std::shared_ptr<const DirListing> out;
  auto it = with_read_only ? m.kept_by_path.end() : m.kept_by_path.find(dir.host_path);
  if (it != m.kept_by_path.end() && m.drive->unchanged(dir.host_path, it->second->stamp)) {
    m.kept.splice(m.kept.begin(), m.kept, it->second);
    out = it->second->listing;
  } else {
    DirStamp stamp;
    try {
      out = std::make_shared<const DirListing>(m.drive->list(dir.host_path, with_read_only, &stamp));
    } catch (const RuntimeError&) {
      drop(m, dir.host_path);
      throw;
    }
    if (stamp.keep && !with_read_only)
      keep(m, dir.host_path, stamp, out);
    else
      drop(m, dir.host_path);
  }
  last_listed_ = dir;
  return out;
}

ResolvedDirectory DriveTable::resolve(std::string_view text, const std::string& base) const {
  // An empty text names no directory (a list's item past its end).
  if (text.empty()) RaiseError(err::kPathNotFound);
  if (text == last_listed_.dos_path) return last_listed_;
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
  if (rest.empty() || rest[0] != '\\') names = DosComponents(start);
  for (const auto& part : Split(rest, '\\')) {
    if (part == ".") continue;
    if (part == "..") {
      if (names.empty()) RaiseError(err::kPathNotFound);
      names.pop_back();
      continue;
    }
    names.push_back(part);
  }

  ResolvedDirectory out{letter, "", RootOf(letter)};
  if (names.empty()) {
    m.drive->check_ready();
    return out;
  }
  std::string typed_path = out.dos_path;
  for (std::size_t i = 0; i < names.size(); ++i) typed_path += (i ? "\\" : "") + names[i];
  if (letter == last_listed_.drive && typed_path == last_listed_.dos_path) return last_listed_;
  for (const auto& name : names) {
    auto parent = listing(out);
    const DirEntry* entry = parent->find(name);
    if (!entry || entry->kind != EntryKind::Directory) RaiseError(err::kPathNotFound);
    out.host_path = JoinHost(out.host_path, entry->name);
    out.dos_path = JoinDosPath(out.dos_path, entry->dos_name);
  }
  return out;
}

DriveTable DriveTable::FromMap(const std::string& map, const std::string& host_cwd) {
  DriveTable table;
  for (const auto& item : Split(map, ';')) {
    if (item.size() < 3 || item[1] != '=' || !IsLetter(item[0])) continue;
    auto drive = std::make_unique<HostDrive>(item.substr(2));
    drive->set_origin(std::string("drive ") + DosUpper(item.substr(0, 1)) + ": is " + item.substr(2) +
                      " (DESKUTILS_DRIVES)");
    table.add(item[0], std::move(drive));
  }
  if (table.drives_.empty()) table.add('C', std::make_unique<HostDrive>("/"));

  // The drive whose host directory is the longest prefix of the process's.
  std::vector<std::string> cwd = Split(host_cwd, '/');
  std::size_t best_length = 0;
  char best = 0;
  for (const auto& [letter, m] : table.drives_) {
    const auto& host = static_cast<const HostDrive&>(*m.drive);
    char real[PATH_MAX];
    std::string root = realpath(host.root().c_str(), real) ? real : host.root();
    std::vector<std::string> parts = Split(root, '/');
    if (parts.size() > cwd.size() || (best && parts.size() <= best_length)) continue;
    if (!std::equal(parts.begin(), parts.end(), cwd.begin())) continue;
    best = letter;
    best_length = parts.size();
  }
  if (!best) return table;
  std::vector<std::string> below(cwd.begin() + static_cast<long>(best_length), cwd.end());
  // The DOS path of the directory the process stands in, level by level; a
  // level whose parent cannot be read keeps the name its own would give.
  ResolvedDirectory here{best, "", RootOf(best)};
  for (const auto& host_name : below) {
    std::string dos_name;
    try {
      auto parent = table.listing(here);
      if (const DirEntry* entry = parent->find_host(host_name)) dos_name = entry->dos_name;
    } catch (const RuntimeError&) {
    }
    if (dos_name.empty()) dos_name = DosName(host_name);
    here.host_path = JoinHost(here.host_path, host_name);
    here.dos_path = JoinDosPath(here.dos_path, dos_name);
  }
  table.set_current(best, here.dos_path);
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
