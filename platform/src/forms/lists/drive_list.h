// The drive list: one row showing the selected drive, which opens into a
// list of every drive below it.
#pragma once

#include <string>
#include <vector>

#include "deskutils/drives.h"
#include "deskutils/forms/control.h"
#include "row_list.h"

namespace du::lists {

class DriveListControl : public Control {
 public:
  DriveListControl(LoadedForm& form, const ControlDesign& design, int index,
                   const DriveTable& drives);

  void draw(Canvas& canvas, bool focused) override;
  bool key(const KeyEvent& key) override;
  bool mouse(const MouseEvent& event, int row, int col) override;
  bool focusable() const override { return true; }
  bool takes_enter_and_esc() const override { return open_; }
  bool raised() const override { return open_; }
  void focus_changed(bool has_focus) override;

  std::optional<int> integer_property(std::string_view name) const override;
  std::optional<std::string> text_property(std::string_view name) const override;
  bool set_text_property(std::string_view name, const std::string& value) override;
  int list_count() const override { return static_cast<int>(letters_.size()); }
  std::string list_item(int n) const override;

  // Selects the drive of the text's first character; change when it is
  // another drive than the one selected.
  void set_drive(const std::string& text);

 private:
  std::string drive_text(int n) const;
  void open();
  void close();
  void choose(int n);
  int drop_rows() const;

  const DriveTable& drives_;
  std::vector<char> letters_;
  int selected_ = 0;
  bool open_ = false;
  int closed_height_ = 1;
  RowList drop_;
};

}  // namespace du::lists
