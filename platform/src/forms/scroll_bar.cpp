// Horizontal and vertical scroll bars, free or lying on their form's frame.
#include "deskutils/forms/scroll_bar.h"

#include <algorithm>

#include "deskutils/forms/control.h"
#include "deskutils/forms/form.h"
#include "names.h"
#include "runtime.h"

namespace du {

namespace {

using forms::SameName;

constexpr uint8_t kTrack = 176;
constexpr uint8_t kThumb = 219;
constexpr uint8_t kArrowLeft = 17;
constexpr uint8_t kArrowRight = 16;
constexpr uint8_t kArrowUp = 30;
constexpr uint8_t kArrowDown = 31;

// One class for both directions: positions run along the bar, with cell 0 and the last cell as
// arrows and the track between them. The value stays between low() and high(), and changes after
// construction go through change_value so that the form hears of them.
class ScrollBar : public Control {
 public:
  ScrollBar(LoadedForm& form, const ControlDesign& design, int index, bool vertical)
      : Control(form, design, index),
        vertical_(vertical),
        on_frame_(design.extra_number("OnFrame") != 0),
        value_(design.extra_number("Value", 0)),
        minimum_(design.extra_number("Minimum", 0)),
        maximum_(design.extra_number("Maximum", 32767)),
        page_step_(design.extra_number("PageStep", 10)),
        line_step_(design.extra_number("LineStep", 1)) {
    // Clamped here rather than in the initialiser list, because value_ is initialised before
    // minimum_ and maximum_, which low() and high() read. No Change event fires for it.
    value_ = std::clamp(value_, low(), high());
    follow_frame();
  }

  // Makes the runtime clip the bar to the whole frame instead of the interior, where a bar on the
  // border would be invisible.
  bool on_frame() const override { return on_frame_; }
  bool focusable() const override { return in_tab_order; }

  void moved() override { follow_frame(); }

  void draw(Canvas& canvas, bool) override {
    // The form may have been resized since the last draw, so the bounds are brought up to date
    // before the length is read.
    follow_frame();
    // A bar on the frame belongs to the active window only.
    if (on_frame_ && forms::Runtime::Get().active() != &form()) return;
    const uint8_t fg = static_cast<uint8_t>(foreground);
    const uint8_t bg = static_cast<uint8_t>(background);
    const int length = this->length();
    if (length <= 0) return;
    auto put = [&](int at, uint8_t ch) {
      if (vertical_)
        canvas.put(at, 0, ch, fg, bg);
      else
        canvas.put(0, at, ch, fg, bg);
    };
    // Short bars lose parts in turn: with 2 cells there are only the arrows, with 1 cell only the
    // first arrow.
    for (int at = 1; at < length - 1; ++at) put(at, kTrack);
    put(0, vertical_ ? kArrowUp : kArrowLeft);
    if (length > 1) put(length - 1, vertical_ ? kArrowDown : kArrowRight);
    if (track() > 0) put(1 + thumb(), kThumb);
  }

  bool key(const KeyEvent& k) override {
    // Keys that carry a character aren't for the bar; false tells the caller that the key was not
    // used.
    if (k.ch != 0) return false;
    switch (k.scan) {
      case scan::kLeft:
      case scan::kUp: step(-line_step_); return true;
      case scan::kRight:
      case scan::kDown: step(line_step_); return true;
      case scan::kPgUp: step(-page_step_); return true;
      case scan::kPgDn: step(page_step_); return true;
      case scan::kHome: change_value(low()); return true;
      case scan::kEnd: change_value(high()); return true;
      default: return false;
    }
  }

  bool mouse(const MouseEvent& event, int row, int col) override {
    using Kind = MouseEvent::Kind;
    const int at = vertical_ ? row : col;
    if (event.kind == Kind::Release) {
      dragging_ = false;
      return true;
    }
    if (event.kind == Kind::Move) {
      // The runtime keeps sending moves to the pressed control even when the pointer is outside
      // it, so drag_to has to cope with positions off the bar.
      if (dragging_) drag_to(at);
      return true;
    }
    if (event.kind != Kind::Press && event.kind != Kind::DoubleClick) return false;
    const int length = this->length();
    // The arrows are tested first, so the track comparisons below see only positions 1 to length -
    // 2. Subtracting 1 turns such a position into a track cell comparable with thumb().
    if (at <= 0) {
      step(-line_step_);
    } else if (at >= length - 1) {
      step(line_step_);
    } else if (at - 1 < thumb()) {
      step(-page_step_);
    } else if (at - 1 > thumb()) {
      step(page_step_);
    } else {
      // A press on the thumb changes nothing yet; the value follows with the first move.
      dragging_ = true;
    }
    return true;
  }

  std::optional<int> integer_property(std::string_view name) const override {
    if (SameName(name, "Value")) return value_;
    if (SameName(name, "Minimum")) return minimum_;
    if (SameName(name, "Maximum")) return maximum_;
    if (SameName(name, "PageStep")) return page_step_;
    if (SameName(name, "LineStep")) return line_step_;
    // Bounds count from the interior, so for a frame bar the base class would give an offset that
    // can even be negative.
    if (on_frame_ && (SameName(name, "Top") || SameName(name, "Left"))) {
      // On the frame the bar reports the screen cell it starts at.
      Rect b = screen_bounds();
      return SameName(name, "Top") ? b.top : b.left;
    }
    return Control::integer_property(name);
  }

  bool set_integer_property(std::string_view name, int value) override {
    if (SameName(name, "Value")) {
      // Checked against the current range first, so an out-of-range value is refused here, while
      // key and mouse steps are clamped instead.
      CheckPropertyRange(value, low(), high());
      change_value(value);
      return true;
    }
    if (SameName(name, "Minimum") || SameName(name, "Maximum")) {
      CheckPropertyRange(value, -32768, 32767);
      (SameName(name, "Minimum") ? minimum_ : maximum_) = value;
      invalidate();
      // A range that no longer holds the value takes it along.
      change_value(std::clamp(value_, low(), high()));
      return true;
    }
    if (SameName(name, "PageStep") || SameName(name, "LineStep")) {
      CheckPropertyRange(value, 0, 32767);
      (SameName(name, "PageStep") ? page_step_ : line_step_) = value;
      return true;
    }
    return Control::set_integer_property(name, value);
  }

 private:
  // Minimum may lie above Maximum, so range checks and arithmetic use these two instead of the raw
  // fields.
  int low() const { return std::min(minimum_, maximum_); }
  int high() const { return std::max(minimum_, maximum_); }
  int length() const { return vertical_ ? bounds().height : bounds().width; }
  int track() const { return std::max(0, length() - 2); }

  // Cells of the track before the thumb.
  int thumb() const {
    const int cells = track();
    // Also guards the division below, which would be by zero for an empty range.
    if (cells <= 1 || high() == low()) return 0;
    long long from_low = static_cast<long long>(value_) - low();
    // Rounds down, so the thumb reaches the last cell only at the top value: with 10 track cells
    // and a range of 0 to 100, value 50 gives cell 4, 99 gives 8 and 100 gives 9.
    return static_cast<int>(from_low * (cells - 1) / (high() - low()));
  }

  // Changes run the change handler at once, before the setter returns.
  void change_value(int value) {
    // Without this test, a step against the end of the range would fire Change though nothing
    // changed.
    if (value == value_) return;
    // Stored before the event fires, so the handler reads the new value.
    value_ = value;
    invalidate();
    fire(Event::Change);
  }

  void step(int delta) {
    // A reversed range (Minimum above Maximum) steps the other way.
    if (minimum_ > maximum_) delta = -delta;
    // The sum is formed in a wider type, so it can't overflow before it is clamped.
    long long wanted = static_cast<long long>(value_) + delta;
    change_value(static_cast<int>(std::clamp<long long>(wanted, low(), high())));
  }

  void drag_to(int at) {
    const int cells = track();
    if (cells <= 1) return;
    const int t = std::clamp(at - 1, 0, cells - 1);
    long long span = static_cast<long long>(high()) - low();
    // The inverse of thumb(), rounded to the nearest value by adding half the divisor: with 10
    // cells and a range of 0 to 100, cell 5 gives (1000 + 9) / 18 = 56, and cell 9 gives exactly
    // 100.
    change_value(low() + static_cast<int>((t * span * 2 + (cells - 1)) / (2 * (cells - 1))));
  }

  // On the frame: the bottom or right frame line, 3 cells shorter than the
  // form. Positions count from the interior's top-left cell.
  void follow_frame() {
    // Free bars keep the bounds from their design.
    if (!on_frame_) return;
    Rect frame = form().form_control().bounds();
    Rect inside = form().interior();
    Rect b;
    if (vertical_) {
      // Turns screen cells into interior positions by subtracting the interior's corner. The
      // result can be negative: if the interior starts two rows below the frame's top, the bar's
      // top is -1.
      b = Rect{frame.top + 1 - inside.top, frame.right() - 1 - inside.left,
               std::max(0, frame.height - 3), 1};
    } else {
      b = Rect{frame.bottom() - 1 - inside.top, frame.left + 1 - inside.left, 1,
               std::max(0, frame.width - 3)};
    }
    Rect old = bounds();
    // Called on each draw, so bounds that already fit are left untouched.
    if (old.top != b.top || old.left != b.left || old.height != b.height || old.width != b.width)
      set_bounds(b);
  }

  bool vertical_;
  bool on_frame_;
  int value_;
  int minimum_;
  int maximum_;
  int page_step_;
  int line_step_;
  bool dragging_ = false;
};

}  // namespace

// Both kinds share the class and differ only in the last constructor argument. The kinds must be
// registered before a form that uses them is built.
bool RegisterScrollBarKinds() {
  RegisterControlKind(kind::kHScrollBar, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<ScrollBar>(form, design, index, false);
  });
  RegisterControlKind(kind::kVScrollBar, [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<ScrollBar>(form, design, index, true);
  });
  return true;
}

}  // namespace du
