// The file list: the names of the files of its Path that match its Pattern
// and pass its attribute filter, sorted without regard to case.
#pragma once

#include <string>
#include <vector>

#include "deskutils/drives.h"
#include "row_list_control.h"

namespace du::lists {

class FileListControl : public RowListControl {
 public:
  FileListControl(LoadedForm& form, const ControlDesign& design, int index,
                  const DriveTable& drives);

  std::optional<int> integer_property(std::string_view name) const override;
  bool set_integer_property(std::string_view name, int value) override;
  std::optional<std::string> text_property(std::string_view name) const override;
  bool set_text_property(std::string_view name, const std::string& value) override;
  int list_count() const override;
  std::string list_item(int n) const override;

 protected:
  // A directory that went away shows as empty; reading it reports the error.
  int row_count() const override;
  std::string row_text(int row) const override;
  void highlighted(int row) override;
  void opened(int row) override;

 private:
  // The names are read when first needed after a change, so a list that
  // follows a walk through many directories reads only those it is asked
  // about.
  const std::vector<std::string>& names() const;
  void refill();

  ResolvedDirectory dir_;
  std::string pattern_ = "*.*";
  AttributeFilter filter_;
  mutable std::vector<std::string> names_;
  mutable bool stale_ = true;
};

}  // namespace du::lists
