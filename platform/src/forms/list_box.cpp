// List boxes: items added at the end or in order ignoring case, one
// selected item, scrolling by keys, mouse and wheel.
#include <algorithm>
#include <cctype>

#include "deskutils/errors.h"
#include "deskutils/forms.h"
#include "list_scroll_mark.h"
#include "names.h"
#include "runtime.h"

namespace du::forms {

namespace {

constexpr int kWheelStep = 3;

// Folds only the letters a to z, where lower and upper case lie 32 apart; other bytes stay as they
// are. Sorting and the search by Text both compare in this form.
std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& ch : folded)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return folded;
}

// selected_ is -1 or a valid index into items_, and top_ is the item on the first visible row.
// Keys and clicks go through select(), which clamps; properties check their value and call
// set_selected() directly. Both end in set_selected(), the one place that raises Click. The scroll
// mark is built from the current sizes each time it is needed, so it cannot go stale.
class ListBox : public Control {
 public:
  ListBox(LoadedForm& form, const ControlDesign& design, int index)
      : Control(form, design, index), sorted_(design.extra_number("Sorted") != 0) {}

  bool focusable() const override { return true; }

  void draw(Canvas& canvas, bool focused) override {
    uint8_t fg = enabled ? static_cast<uint8_t>(foreground) : Colour(colour::kDisabledText);
    uint8_t bg = static_cast<uint8_t>(background);
    canvas.fill(' ', fg, bg);
    bool framed = framed_();
    if (framed) canvas.frame(FrameStyle::Single, fg, bg);
    Rect inside = list_area();
    Canvas rows = canvas.sub(inside);
    // Clamped again because the box may have changed size since the last scroll. With 20 items and
    // 5 rows, top_ is at most 15.
    top_ = std::clamp(top_, 0, std::max(0, count() - std::max(1, inside.height)));
    for (int r = 0; r < inside.height; ++r) {
      int at = top_ + r;
      if (at >= count()) break;
      bool selected = at == selected_;
      uint8_t ifg = selected ? Colour(colour::kSelectedText) : fg;
      uint8_t ibg = selected ? Colour(colour::kSelectedBackground) : bg;
      // The whole row is filled first, so the bar reaches past the end of the item's text.
      if (selected) rows.fill(Rect{r, 0, 1, inside.width}, ' ', ifg, ibg);
      rows.text(r, 0, items_[at], ifg, ibg);
    }
    // With nothing selected there is no bar to show the focus, so the first cell is coloured
    // instead.
    if (focused && selected_ < 0 && inside.height > 0 && inside.width > 0)
      rows.recolour(0, 0, Colour(colour::kSelectedText), Colour(colour::kSelectedBackground));
    // A scroll mark on the right frame when the items do not all fit.
    if (framed && count() > inside.height && canvas.height() >= 4) {
      scroll_mark().draw(canvas, canvas.width() - 1, 254, fg, bg);
    }
  }

  bool key(const KeyEvent& key) override {
    int page = std::max(1, list_area().height);
    // A zero character means that the key is known by its scan code alone.
    if (key.ch == 0) {
      switch (key.scan) {
        case scan::kUp: select(selected_ < 0 ? 0 : selected_ - 1); return true;
        // From no selection (-1) this gives item 0. Going past the last item is clamped by
        // select().
        case scan::kDown: select(selected_ + 1); return true;
        case scan::kPgUp: select(selected_ - page); return true;
        // No selection counts as item 0, so with 5 rows the first PgDn goes to item 5.
        case scan::kPgDn: select(std::max(0, selected_) + page); return true;
        case scan::kHome:
        case scan::kCtrlHome: select(0); return true;
        case scan::kEnd:
        // In an empty list this passes -1, which is harmless because select() returns first.
        case scan::kCtrlEnd: select(count() - 1); return true;
        default: return false;
      }
    }
    if (std::isalnum(key.ch)) {
      // The next item starting with the letter, wrapping.
      int n = count();
      for (int step = 1; step <= n; ++step) {
        // With 5 items and item 3 selected, the steps try 4, 0, 1, 2 and at last 3 itself. With no
        // selection they start at 0, since (-1 + 1 + 5) % 5 is 0.
        int at = (std::max(selected_, -1) + step + n) % n;
        if (!items_[at].empty() && std::toupper(static_cast<unsigned char>(items_[at][0])) ==
                                       std::toupper(key.ch)) {
          select(at);
          return true;
        }
      }
    }
    return false;
  }

  bool mouse(const MouseEvent& event, int row, int col) override {
    using Kind = MouseEvent::Kind;
    Rect inside = list_area();
    if (event.kind == Kind::WheelUp || event.kind == Kind::WheelDown) {
      scroll_by(event.kind == Kind::WheelUp ? -kWheelStep : kWheelStep);
      return true;
    }
    if (event.kind == Kind::Move) {
      // Subtracting top_ turns the wanted top row into a distance, so that scroll_by() can clamp
      // and redraw as for other scrolling.
      if (dragging_) scroll_by(scroll_mark().top_for_thumb_at(row) - top_);
      return true;
    }
    // Ends a drag, then goes on to the base class, which raises MouseUp.
    if (event.kind == Kind::Release) dragging_ = false;
    if (event.kind == Kind::Press || event.kind == Kind::DoubleClick) {
      if (framed_() && col == bounds().width - 1) {
        // The opposite of the test in draw(): where no mark is drawn, a press on the frame does
        // nothing.
        if (count() <= inside.height || bounds().height < 4) return true;
        switch (scroll_mark().part_at(row)) {
          case ListScrollMark::Part::UpArrow: scroll_by(-1); break;
          case ListScrollMark::Part::DownArrow: scroll_by(1); break;
          case ListScrollMark::Part::PageUp: scroll_by(-inside.height); break;
          case ListScrollMark::Part::PageDown: scroll_by(inside.height); break;
          case ListScrollMark::Part::Thumb: dragging_ = true; break;
          case ListScrollMark::Part::None: break;
        }
        return true;
      }
      // With top_ at 10 and a frame, so that inside.top is 1, a press on row 3 means item 12.
      int at = top_ + row - inside.top;
      // A press on the frame or below the last item is used up without changing the selection.
      if (!inside.contains(row, col) || at >= count()) return true;
      select(at);
      // Comes after the selection, so the handler finds the item already selected.
      if (event.kind == Kind::DoubleClick) fire(Event::DoubleClick);
      return true;
    }
    return Control::mouse(event, row, col);
  }

  std::optional<int> integer_property(std::string_view name) const override {
    if (SameName(name, "ItemCount")) return count();
    if (SameName(name, "SelectedIndex")) return selected_;
    if (SameName(name, "Sorted")) return sorted_ ? -1 : 0;
    return Control::integer_property(name);
  }

  bool set_integer_property(std::string_view name, int value) override {
    if (SameName(name, "SelectedIndex")) {
      // -1 clears the selection and is the only value an empty list accepts.
      CheckPropertyRange(value, -1, count() - 1);
      set_selected(value);
      return true;
    }
    if (SameName(name, "ItemCount") || SameName(name, "Sorted")) RaiseError(err::kInvalidPropertyValue);
    return Control::set_integer_property(name, value);
  }

  std::optional<std::string> text_property(std::string_view name) const override {
    if (SameName(name, "Text")) return selected_ >= 0 ? items_[selected_] : std::string();
    // The base class would answer for Caption, but a list box has none, so the name is reported as
    // unknown here and in the setter.
    if (SameName(name, "Caption")) return std::nullopt;
    return Control::text_property(name);
  }

  bool set_text_property(std::string_view name, const std::string& value) override {
    if (SameName(name, "Text")) {
      std::string wanted = Folded(value);
      for (int i = 0; i < count(); ++i)
        if (Folded(items_[i]) == wanted) {
          set_selected(i);
          return true;
        }
      // Text that matches no item leaves the selection alone. The result is still true because the
      // property exists.
      return true;
    }
    if (SameName(name, "Caption")) return false;
    return Control::set_text_property(name, value);
  }

  int list_count() const override { return count(); }

  std::string list_item(int n) const override {
    if (n < 0 || n >= count()) RaiseError(err::kInvalidPropertyValue);
    return items_[n];
  }

  void add_list_item(const std::string& text) override {
    // Each item is charged its length plus one. The check comes before any change, so the list
    // stays as it was when the error is raised.
    if (used_ + text.size() + 1 > kListTextCapacity) RaiseError(err::kOutOfMemory);
    used_ += text.size() + 1;
    auto at = items_.end();
    if (sorted_) {
      std::string key = Folded(text);
      // Equal items go in after the ones already there: "beta" added to Alpha, BETA, Gamma gets
      // position 2. The search relies on the list being in order, which holds because items are
      // added only here.
      at = std::upper_bound(items_.begin(), items_.end(), key,
                            [](const std::string& k, const std::string& item) { return k < Folded(item); });
    }
    // Worked out before the insert, which makes the iterator invalid.
    int position = static_cast<int>(at - items_.begin());
    items_.insert(at, text);
    // Keeps the same item selected when one goes in at or before it: selection 2 with an insert at
    // 1 becomes 3. No Click is raised, and -1 stays -1.
    if (selected_ >= position) ++selected_;
    invalidate();
  }

 private:
  int count() const { return static_cast<int>(items_.size()); }
  // Anything smaller than 3 by 3 would have no cell left inside a frame, so the border is ignored.
  bool framed_() const { return border != 0 && bounds().height >= 3 && bounds().width >= 3; }
  // Relative to the control's own top left cell, as draw() and mouse() expect.
  Rect list_area() const {
    Rect b = bounds();
    return framed_() ? Rect{1, 1, b.height - 2, b.width - 2} : Rect{0, 0, b.height, b.width};
  }

  ListScrollMark scroll_mark() const {
    // The second value is the number of items that do not fit, which is also the highest top_.
    return ListScrollMark(bounds().height, count() - list_area().height, top_);
  }

  void keep_in_view() {
    int rows = std::max(1, list_area().height);
    if (selected_ >= 0) {
      if (selected_ < top_) top_ = selected_;
      // Scrolls just far enough: with 5 rows and item 12 selected, top_ becomes 8 and items 8 to
      // 12 show.
      if (selected_ >= top_ + rows) top_ = selected_ - rows + 1;
    }
    top_ = std::clamp(top_, 0, std::max(0, count() - rows));
  }

  // Moves only the view; the selected item may scroll out of sight.
  void scroll_by(int rows) {
    top_ += rows;
    top_ = std::clamp(top_, 0, std::max(0, count() - std::max(1, list_area().height)));
    invalidate();
  }

  void select(int at) {
    if (count() == 0) return;
    set_selected(std::clamp(at, 0, count() - 1));
    keep_in_view();
  }

  void set_selected(int at) {
    if (at == selected_) return;
    selected_ = at;
    keep_in_view();
    invalidate();
    // Raised last, when selection and view are both settled. It also follows a change made through
    // SelectedIndex or Text, not just one by the user.
    fire(Event::Click);
  }

  bool sorted_;
  std::vector<std::string> items_;
  std::size_t used_ = 0;
  int selected_ = -1;
  int top_ = 0;
  bool dragging_ = false;  // the scroll bar's thumb
};

}  // namespace

void RegisterListBoxKind() {
  RegisterControlKind(kind::kListBox, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<ListBox>(form, design, index);
  });
}

}  // namespace du::forms
