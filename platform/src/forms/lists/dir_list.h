// The directory list: one row per level of its Path from the drive root
// down, then one indented row per subdirectory in file-system order.
#pragma once

#include <memory>
#include <string>

#include "deskutils/drives.h"
#include "row_list_control.h"

namespace du::lists {

class DirListControl : public RowListControl {
 public:
  DirListControl(LoadedForm& form, const ControlDesign& design, int index,
                 const DriveTable& drives);

  std::optional<int> integer_property(std::string_view name) const override;
  std::optional<std::string> text_property(std::string_view name) const override;
  bool set_text_property(std::string_view name, const std::string& value) override;
  int list_count() const override { return static_cast<int>(listing_->subdirectories().size()); }
  // -1 the Path itself, -2 its parent ... up to the root; else "".
  std::string list_item(int n) const override;

  // Shows the directory the text names; change when it differs.
  void set_path(const std::string& text);

 protected:
  int row_count() const override { return level_count() + list_count(); }
  std::string row_text(int row) const override;
  void highlighted(int row) override;
  void opened(int row) override;

 private:
  // One level for the root and one for each name of Path.
  int level_count() const { return levels_; }
  // The DOS path of level n, 0 the root.
  std::string level(int n) const;
  // Rows count from 0 at the root; items as the list numbers them.
  int item_of_row(int row) const { return row - level_count(); }
  int row_of_item(int item) const { return item + level_count(); }
  // The directory that the cleaned text names when it is the path of a
  // level shown or of a subdirectory of the shown directory, found from
  // what the list holds: the host path of its levels and the listing of
  // the shown directory, whose names are those resolving would match.
  std::optional<ResolvedDirectory> shown_directory(const std::string& cleaned) const;
  void fill(ResolvedDirectory dir);
  // Subdirectory n (from 0) of the shown directory.
  const DirEntry& subdirectory(int n) const;

  ResolvedDirectory dir_;
  int levels_ = 1;
  std::shared_ptr<const DirListing> listing_;
};

}  // namespace du::lists
