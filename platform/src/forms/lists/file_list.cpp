#include "file_list.h"

#include <algorithm>

#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "forms/names.h"

namespace du::lists {

namespace {

// Ties a property name to its filter member, so the constructor, the getter and the setter can
// share one table.
struct FilterFlag {
  const char* name;
  bool AttributeFilter::*flag;
};
constexpr FilterFlag kFlags[] = {{"ShowHidden", &AttributeFilter::show_hidden},
                                 {"ShowSystem", &AttributeFilter::show_system},
                                 {"ShowReadOnly", &AttributeFilter::show_read_only},
                                 {"ShowArchive", &AttributeFilter::show_archive},
                                 {"ShowNormal", &AttributeFilter::show_normal}};
}  // namespace

FileListControl::FileListControl(LoadedForm& form, const ControlDesign& design, int index,
                                 const DriveTable& drives)
    : RowListControl(form, design, index, drives) {
  std::string start = drives_.current_directory(drives_.current_drive());
  dir_ = drives_.resolve(start, start);
  pattern_ = CleanListText(design.extra_text("Pattern", "*.*"));
  // A flag the design does not mention keeps the default of AttributeFilter.
  for (const auto& f : kFlags)
    if (const DesignValue* v = design.extra(f.name)) filter_.*f.flag = v->number != 0;
}

const std::vector<std::string>& FileListControl::names() const {
  if (!stale_) return names_;
  FilePattern pattern(pattern_);
  std::vector<std::string> names;
  if (!pattern.empty()) {
    auto listing = drives_.listing(dir_, filter_.needs_read_only());
    for (const auto& e : listing->entries()) {
      if (e.kind == EntryKind::Directory || !filter_.passes(e) || !pattern.matches(e.dos_name))
        continue;
      names.push_back(e.dos_name);
    }
    std::stable_sort(names.begin(), names.end());
  }
  names_ = std::move(names);
  stale_ = false;
  return names_;
}

void FileListControl::refill() {
  stale_ = true;
  names_.clear();
  rows_.selected = -1;
  rows_.top = 0;
  invalidate();
}

int FileListControl::list_count() const { return static_cast<int>(names().size()); }

std::string FileListControl::list_item(int n) const {
  const auto& all = names();
  if (n < 0 || n >= static_cast<int>(all.size())) RaiseError(err::kInvalidPropertyValue);
  return all[static_cast<std::size_t>(n)];
}

// Drawing and mouse handling count rows through here, and an error raised there would have no
// caller's request to answer. list_count() lets the same error through.
int FileListControl::row_count() const {
  try {
    return list_count();
  } catch (const RuntimeError&) {
    return 0;
  }
}

std::string FileListControl::row_text(int row) const { return names()[static_cast<std::size_t>(row)]; }

void FileListControl::highlighted(int) { fire(Event::Click); }

void FileListControl::opened(int) { fire(Event::DoubleClick); }

std::optional<int> FileListControl::integer_property(std::string_view name) const {
  if (forms::SameName(name, "ItemCount")) return list_count();
  if (forms::SameName(name, "SelectedIndex")) return rows_.selected;
  for (const auto& f : kFlags)
    if (forms::SameName(name, f.name)) return filter_.*f.flag ? -1 : 0;
  return Control::integer_property(name);
}

// Setting a flag to the value it has keeps the names and the selection, yet still returns true
// because the property was recognised.
bool FileListControl::set_integer_property(std::string_view name, int value) {
  for (const auto& f : kFlags) {
    if (!forms::SameName(name, f.name)) continue;
    if ((filter_.*f.flag) != (value != 0)) {
      filter_.*f.flag = value != 0;
      refill();
    }
    return true;
  }
  return Control::set_integer_property(name, value);
}

std::optional<std::string> FileListControl::text_property(std::string_view name) const {
  if (forms::SameName(name, "Path")) return dir_.dos_path;
  if (forms::SameName(name, "Pattern")) return pattern_;
  return Control::text_property(name);
}

bool FileListControl::set_text_property(std::string_view name, const std::string& value) {
  if (forms::SameName(name, "Path")) {
    // Relative text is resolved against the present Path. Unlike the directory list, a new Path
    // fires no Change here.
    ResolvedDirectory dir = drives_.resolve(CleanListText(value), dir_.dos_path);
    if (dir.dos_path != dir_.dos_path) {
      dir_ = std::move(dir);
      refill();
    }
    return true;
  }
  if (forms::SameName(name, "Pattern")) {
    std::string pattern = CleanListText(value);
    if (pattern != pattern_) {
      pattern_ = std::move(pattern);
      refill();
    }
    return true;
  }
  return Control::set_text_property(name, value);
}

}  // namespace du::lists
