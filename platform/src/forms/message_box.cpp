// The message box: a modal form of its own, one label per line and one
// focused "OK" that is also the default and the cancel button.
#include <algorithm>

#include "deskutils/console.h"
#include "deskutils/forms.h"
#include "runtime.h"
#include "wrap_text.h"

namespace du {

namespace {

constexpr int kButtonWidth = 8;
constexpr int kMargin = 2;  // blank columns each side of the text

// The text's lines, each wrapped to what the box can show across the
// screen, and no more lines than fit above the button.
std::vector<std::string> SplitLines(const std::string& text, const Screen& screen) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(ch);
    }
  }
  int width = screen.columns() - 2 - 2 * kMargin;
  std::vector<std::string> wrapped;
  for (const auto& line : lines)
    for (auto& part : WrapText(line, width)) wrapped.push_back(std::move(part));
  std::size_t most = static_cast<std::size_t>(std::max(1, screen.rows() - 2 - 5));
  if (wrapped.size() > most) wrapped.resize(most);
  return wrapped;
}

// The order of the controls matters: the form is index 0, the labels are 1 to the number of lines,
// and the button comes next. ShowMessageBox attaches its click handler by that index.
FormDesign MessageBoxDesign(const std::vector<std::string>& lines, const std::string& title) {
  Screen& screen = TheConsole().screen();
  int text_width = static_cast<int>(title.size()) + 2;
  for (const auto& line : lines) text_width = std::max(text_width, static_cast<int>(line.size()));
  // With the title "Error" (5 + 2) and the line "Disk full" (9), the text is 9 wide and the
  // interior max(9 + 4, 8 + 4) = 13. The upper limit leaves room for the border on both sides of
  // the screen.
  int interior_width = std::min(screen.columns() - 2, std::max(text_width + 2 * kMargin, kButtonWidth + 4));
  int rows = static_cast<int>(lines.size());
  // A blank row above the text, the text, a blank row, the button.
  int interior_height = std::min(screen.rows() - 2, rows + 5);
  int height = interior_height + 2;
  int width = interior_width + 2;
  FormDesign design;
  design.controls.push_back(ControlDesign{.name = "MessageBox",
                                          .kind = kind::kForm,
                                          .top = (screen.rows() - height) / 2,
                                          .left = (screen.columns() - width) / 2,
                                          .height = height,
                                          .width = width,
                                          .caption = title,
                                          .border = 3});
  for (int i = 0; i < rows; ++i)
    design.controls.push_back(ControlDesign{.name = "Line" + std::to_string(i),
                                            .kind = kind::kLabel,
                                            .top = 1 + i,
                                            .left = kMargin,
                                            .height = 1,
                                            .width = interior_width - 2 * kMargin,
                                            .caption = lines[i]});
  // The button fills the last three interior rows: two lines of text give an interior of 7, with
  // the text in rows 1 and 2, a blank row 3 and the button in rows 4 to 6.
  design.controls.push_back(ControlDesign{.name = "OK",
                                          .kind = kind::kPushButton,
                                          .top = interior_height - 3,
                                          .left = (interior_width - kButtonWidth) / 2,
                                          .height = 3,
                                          .width = kButtonWidth,
                                          .caption = "OK",
                                          .in_tab_order = true,
                                          .default_button = true,
                                          .cancel_button = true});
  return design;
}

}  // namespace

void ShowMessageBox(const std::string& text, int /*style*/, const std::string& title) {
  forms::Runtime& runtime = forms::Runtime::Get();
  Console& console = TheConsole();
  Screen& screen = console.screen();
  auto lines = SplitLines(text, screen);
  int ok_index = static_cast<int>(lines.size()) + 1;
  Form* self = nullptr;
  Form box(MessageBoxDesign(lines, title),
           {{ok_index, Event::Click, [&self](EventArgs&) { HideForm(*self); }}});
  self = &box;
  // Over a text screen the program drew on, the box stands on what is
  // there and puts it back; with nothing drawn yet, on the desktop.
  bool over_text = runtime.shown.empty() && !runtime.backdrop && console.text_screen_used;
  std::vector<Cell> saved;
  int cursor_row = screen.cursor_row();
  int cursor_col = screen.cursor_col();
  bool cursor_visible = screen.cursor_visible();
  if (over_text) {
    for (int r = 0; r < screen.rows(); ++r)
      for (int c = 0; c < screen.columns(); ++c) saved.push_back(screen.at(r, c));
    runtime.backdrop = saved;
  }
  struct Restore {
    ~Restore() {
      UnloadForm(box);
      if (!over_text) return;
      runtime.backdrop.reset();
      for (int r = 0; r < screen.rows(); ++r)
        for (int c = 0; c < screen.columns(); ++c)
          screen.put(r, c, saved[static_cast<std::size_t>(r) * screen.columns() + c]);
      screen.set_cursor(cursor_row, cursor_col);
      screen.set_cursor_visible(cursor_visible);
      TheConsole().present();
    }
    Form& box;
    forms::Runtime& runtime;
    Screen& screen;
    std::vector<Cell>& saved;
    bool over_text;
    int cursor_row, cursor_col;
    bool cursor_visible;
  } restore{box, runtime, screen, saved, over_text, cursor_row, cursor_col, cursor_visible};
  ShowForm(box, 1);
}

}  // namespace du
