// The picture box: an image of cells that the text operations print into.
#include "deskutils/forms/picture_box.h"

#include <algorithm>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/forms/control.h"
#include "deskutils/forms/form.h"
#include "names.h"

namespace du {

namespace {

using forms::SameName;

// Declared ahead because the two classes refer to each other: the target holds a reference to the
// picture, and the picture holds the target as a member. The target's methods therefore follow
// after both classes.
class PictureBox;

// The text operations print through the screen's cursor; while the picture
// is their target that cursor is the picture's print position.
class PictureTarget : public TextTarget {
 public:
  explicit PictureTarget(PictureBox& picture) : picture_(picture) {}
  int rows() const override;
  int columns() const override;
  void put_char(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) override;
  void clear(uint8_t fg, uint8_t bg) override;

 private:
  PictureBox& picture_;
};

class PictureBox : public Control {
 public:
  PictureBox(LoadedForm& form, const ControlDesign& design, int index)
      : Control(form, design, index),
        auto_redraw_(design.extra_number("AutoRedraw") != 0),
        target_(*this) {
    // Gives the image its first size; later changes of size come in through moved().
    fit_image();
  }

  ~PictureBox() override {
    Console* console = Console::current();
    // The console keeps a bare pointer to target_, which is destroyed with this control, so it
    // must be cleared here. The console itself may already be gone, hence the test for null.
    if (console && console->text_target == &target_) console->text_target = nullptr;
  }

  bool focusable() const override { return true; }

  void moved() override { fit_image(); }

  void draw(Canvas& canvas, bool) override {
    const uint8_t fg = static_cast<uint8_t>(foreground);
    const uint8_t bg = static_cast<uint8_t>(background);
    if (border != 0) canvas.frame(FrameStyle::Single, fg, bg);
    const int inset = this->inset();
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) {
        // Each cell is drawn in the colours it was printed with, so a later change of foreground
        // or background doesn't recolour it.
        const Cell& cell = image_[static_cast<std::size_t>(r) * columns_ + c];
        canvas.put(r + inset, c + inset, cell.ch, cell.fg, cell.bg);
      }
  }

  bool mouse(const MouseEvent& event, int row, int col) override {
    using Kind = MouseEvent::Kind;
    // The press is taken so that the release comes here wherever it is.
    if (event.kind == Kind::Press || event.kind == Kind::DoubleClick) return true;
    if (event.kind != Kind::Release) return false;
    EventArgs args;
    args.button = event.button;
    args.shift = event.shift & (kShiftKey | kCtrlKey | kAltKey);
    // The position counts from the first cell inside the frame: with a border, column 5 of the
    // control is x = 4. A release left of or above the interior gives negative values.
    args.x = col - inset();
    args.y = row - inset();
    fire(Event::MouseUp, args);
    return true;
  }

  std::optional<int> integer_property(std::string_view name) const override {
    if (SameName(name, "InteriorWidth")) return columns_;
    if (SameName(name, "InteriorHeight")) return rows_;
    // While this picture is being printed into, the screen's cursor is the true position and
    // print_row_ may lag behind it.
    if (SameName(name, "PrintRow")) return printing() ? screen().cursor_row() : print_row_;
    if (SameName(name, "PrintColumn")) return printing() ? screen().cursor_col() : print_col_;
    if (SameName(name, "AutoRedraw")) return auto_redraw_ ? -1 : 0;
    return Control::integer_property(name);
  }

  bool set_integer_property(std::string_view name, int value) override {
    if (SameName(name, "PrintRow") || SameName(name, "PrintColumn")) {
      CheckPropertyRange(value, 0, 32767);
      // Fetch the live position before changing half of it. With the cursor at row 3, column 7,
      // setting PrintRow to 5 must give row 5, column 7, not a column left over from earlier.
      sync_from_cursor();
      (SameName(name, "PrintRow") ? print_row_ : print_col_) = value;
      if (printing()) screen().set_cursor(print_row_, print_col_);
      return true;
    }
    if (SameName(name, "AutoRedraw")) {
      auto_redraw_ = value != 0;
      return true;
    }
    // These follow from the control's bounds and border, so they can be read but not set.
    if (SameName(name, "InteriorWidth") || SameName(name, "InteriorHeight")) RaiseError(err::kInvalidPropertyValue);
    return Control::set_integer_property(name, value);
  }

  // Moves the screen's cursor to this picture's print position and hands out the target, but
  // doesn't install it; SelectPrintTarget does that afterwards.
  TextTarget* print_target() override {
    Console& console = TheConsole();
    // Another target may have moved the cursor; take back our place.
    if (console.text_target == &target_)
      sync_from_cursor();
    console.screen().set_cursor(print_row_, print_col_);
    return &target_;
  }

  // Used by the target.
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  void put(int row, int col, uint8_t ch) {
    // Cells outside the image are dropped. This includes the extra row that the target reports: in
    // a picture of 10 rows, row 10 is valid for the target but has no cell here.
    if (row < 0 || row >= rows_ || col < 0 || col >= columns_) return;
    image_[static_cast<std::size_t>(row) * columns_ + col] =
        Cell{ch, static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)};
    // Recorded with each character because nothing tells the picture when another target takes
    // over the cursor; print_target() later returns to this place.
    print_row_ = row;
    print_col_ = col + 1;
    invalidate();
  }
  void clear() {
    std::fill(image_.begin(), image_.end(),
              Cell{' ', static_cast<uint8_t>(foreground), static_cast<uint8_t>(background)});
    print_row_ = print_col_ = 0;
    invalidate();
  }

 private:
  int inset() const { return border != 0 ? 1 : 0; }
  Screen& screen() const { return TheConsole().screen(); }
  // Goes through Console::current() and not TheConsole(), so that it can simply answer no when
  // there is no console.
  bool printing() const {
    Console* console = Console::current();
    return console && console->text_target == &target_;
  }
  void sync_from_cursor() {
    if (!printing()) return;
    print_row_ = screen().cursor_row();
    print_col_ = screen().cursor_col();
  }

  // The image keeps what it holds where the new size overlaps the old.
  void fit_image() {
    // A bordered control one row high would give 1 - 2 = -1; the limit turns that into an empty
    // image.
    const int rows = std::max(0, bounds().height - 2 * inset());
    const int columns = std::max(0, bounds().width - 2 * inset());
    if (rows == rows_ && columns == columns_ && !image_.empty()) return;
    std::vector<Cell> image(static_cast<std::size_t>(rows) * columns,
                            Cell{' ', static_cast<uint8_t>(foreground),
                                 static_cast<uint8_t>(background)});
    // Copied cell by cell because a row starts at a different offset when the width changes: the
    // new image steps by columns, the old one by columns_. For this reason rows_ and columns_ are
    // updated only after the copy.
    for (int r = 0; r < std::min(rows, rows_); ++r)
      for (int c = 0; c < std::min(columns, columns_); ++c)
        image[static_cast<std::size_t>(r) * columns + c] =
            image_[static_cast<std::size_t>(r) * columns_ + c];
    image_ = std::move(image);
    rows_ = rows;
    columns_ = columns;
    invalidate();
  }

  bool auto_redraw_;
  PictureTarget target_;
  std::vector<Cell> image_;
  int rows_ = 0;
  int columns_ = 0;
  int print_row_ = 0;
  int print_col_ = 0;
};

// One row more than the picture has, so that a line printed on the last
// row moves the cursor off the picture instead of printing over that row.
int PictureTarget::rows() const { return picture_.rows() + 1; }
int PictureTarget::columns() const { return picture_.columns(); }
// The colours passed in are ignored; the picture prints in its own foreground and background, and
// clear() does likewise.
void PictureTarget::put_char(int row, int col, uint8_t ch, uint8_t, uint8_t) {
  picture_.put(row, col, ch);
}
void PictureTarget::clear(uint8_t, uint8_t) { picture_.clear(); }

}  // namespace

bool RegisterPictureBoxKind() {
  RegisterControlKind(kind::kPictureBox, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<PictureBox>(form, design, index);
  });
  return true;
}

}  // namespace du
