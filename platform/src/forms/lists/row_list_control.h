// The part the directory and file lists share: framed rows with a
// highlight, moved by keys and the mouse, over the program's drives.
#pragma once

#include <string>

#include "deskutils/drives.h"
#include "deskutils/forms/control.h"
#include "row_list.h"

namespace du::lists {

class RowListControl : public Control {
 public:
  RowListControl(LoadedForm& form, const ControlDesign& design, int index, const DriveTable& drives)
      : Control(form, design, index), drives_(drives) {}

  void draw(Canvas& canvas, bool focused) override;
  bool key(const KeyEvent& key) override;
  bool mouse(const MouseEvent& event, int row, int col) override;
  bool focusable() const override { return true; }

 protected:
  virtual int row_count() const = 0;
  virtual std::string row_text(int row) const = 0;
  // The user highlighted a row (a key or a click), or double-clicked one.
  virtual void highlighted(int row) = 0;
  virtual void opened(int row) = 0;

  int visible_rows() const { return RowList::VisibleRows(bounds().height); }

  const DriveTable& drives_;
  RowList rows_;
};

}  // namespace du::lists
