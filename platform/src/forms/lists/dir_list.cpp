#include "dir_list.h"

#include <algorithm>

#include "deskutils/forms.h"
#include "forms/names.h"

namespace du::lists {

DirListControl::DirListControl(LoadedForm& form, const ControlDesign& design, int index,
                               const DriveTable& drives)
    : RowListControl(form, design, index, drives) {
  std::string start = drives_.current_directory(drives_.current_drive());
  fill(drives_.resolve(start, start));
}

void DirListControl::fill(ResolvedDirectory dir) {
  listing_ = drives_.listing(dir);
  dir_ = std::move(dir);
  const std::string& p = dir_.dos_path;
  levels_ = p.size() <= 3 ? 1 : 1 + static_cast<int>(std::count(p.begin() + 2, p.end(), '\\'));
  rows_.selected = row_of_item(-1);
  rows_.top = 0;
  rows_.show_selected(row_count(), visible_rows());
}

const DirEntry& DirListControl::subdirectory(int n) const {
  return listing_->entries()[listing_->subdirectories()[static_cast<std::size_t>(n)]];
}

std::optional<ResolvedDirectory> DirListControl::shown_directory(const std::string& cleaned) const {
  // Shown paths are DOS paths, which the cleaning leaves as they are.
  const std::string& here = dir_.dos_path;
  if (cleaned == here) return dir_;
  // A level above: the shown path goes on from it at a backslash.
  bool root = cleaned.size() == 3 && cleaned.compare(0, 3, here, 0, 3) == 0;
  if (root || (cleaned.size() > 3 && here.size() > cleaned.size() &&
               here.compare(0, cleaned.size(), cleaned) == 0 && here[cleaned.size()] == '\\')) {
    int names = root ? 0 : static_cast<int>(std::count(cleaned.begin() + 3, cleaned.end(), '\\')) + 1;
    // The host names below that level come off the end of the host path.
    std::string host = dir_.host_path;
    for (int i = names + 1; i < levels_; ++i) {
      std::size_t slash = host.rfind('/');
      host.resize(slash == std::string::npos ? 0 : slash);
    }
    return ResolvedDirectory{dir_.drive, std::move(host), cleaned};
  }
  // An entry of the shown directory: the shown path, a backslash and a name.
  std::size_t prefix = here.size() + (here.size() > 3 ? 1 : 0);
  if (cleaned.size() <= prefix || cleaned.compare(0, here.size(), here) != 0 ||
      (here.size() > 3 && cleaned[here.size()] != '\\'))
    return std::nullopt;
  std::string_view name = std::string_view(cleaned).substr(prefix);
  const DirEntry* entry = listing_->find(name);
  if (!entry || entry->kind != EntryKind::Directory) return std::nullopt;
  std::string host = dir_.host_path.empty() ? entry->name : dir_.host_path + "/" + entry->name;
  return ResolvedDirectory{dir_.drive, host, JoinDosPath(dir_.dos_path, entry->dos_name)};
}

void DirListControl::set_path(const std::string& text) {
  std::string cleaned = CleanListText(text);
  auto shown = shown_directory(cleaned);
  ResolvedDirectory dir = shown ? *shown : drives_.resolve(cleaned, dir_.dos_path);
  if (dir.dos_path == dir_.dos_path) return;
  fill(std::move(dir));
  invalidate();
  fire(Event::Change);
}

std::string DirListControl::level(int n) const {
  const std::string& p = dir_.dos_path;
  if (n == 0) return p.substr(0, 3);
  // The names below level n come off the end.
  std::size_t end = p.size();
  for (int i = n + 1; i < levels_; ++i) end = p.rfind('\\', end - 1);
  return p.substr(0, end);
}

std::string DirListControl::list_item(int n) const {
  if (n >= 0 && n < list_count()) return JoinDosPath(dir_.dos_path, subdirectory(n).dos_name);
  if (n < 0 && -n <= level_count()) return level(level_count() + n);
  return {};
}

// Moving the highlight leaves Path alone; it changes when a row is opened.
void DirListControl::highlighted(int) { fire(Event::Click); }

void DirListControl::opened(int row) { set_path(list_item(item_of_row(row))); }

std::string DirListControl::row_text(int row) const {
  int levels = level_count();
  if (row == 0) return level(0);
  if (row < levels) {
    std::string p = level(row);
    return std::string(static_cast<std::size_t>(row), ' ') + p.substr(p.rfind('\\') + 1);
  }
  return std::string(static_cast<std::size_t>(levels), ' ') + subdirectory(row - levels).dos_name;
}

std::optional<int> DirListControl::integer_property(std::string_view name) const {
  if (forms::SameName(name, "ItemCount")) return list_count();
  if (forms::SameName(name, "SelectedIndex")) return item_of_row(rows_.selected);
  return Control::integer_property(name);
}

std::optional<std::string> DirListControl::text_property(std::string_view name) const {
  if (forms::SameName(name, "Path")) return dir_.dos_path;
  return Control::text_property(name);
}

bool DirListControl::set_text_property(std::string_view name, const std::string& value) {
  if (forms::SameName(name, "Path")) {
    set_path(value);
    return true;
  }
  return Control::set_text_property(name, value);
}

}  // namespace du::lists
