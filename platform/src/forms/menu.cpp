/*
 * Lays out, draws and drives a form's menu bar and the drop-down open below it. The open menu is
 * held in the runtime's menu state: the form, the index of the title and the index of the
 * highlighted item, with -1 for none. The layout isn't cached but rebuilt from the form's controls
 * at each use, so captions and visibility may change between calls. OpenMenu sets the state, keys
 * and mouse move it, DrawDropDown paints from it, and Choose clears it before the Click event
 * runs. MenuKey and MenuMouse dereference the form in that state, so call them only while a menu
 * is open.
 */
#include "menu.h"

#include <algorithm>
#include <cctype>

#include "deskutils/forms/canvas.h"
#include "names.h"
#include "runtime.h"

namespace du::forms {

namespace {

class MenuEntry : public Control {
 public:
  using Control::Control;
  // The form draws its menu bar; the entries draw nothing themselves.
  void draw(Canvas&, bool) override {}
  std::optional<int> integer_property(std::string_view name) const override {
    // Reads back as -1 or 0, whatever nonzero number the design holds.
    if (SameName(name, "Separator")) return design().extra_number("Separator") != 0 ? -1 : 0;
    return Control::integer_property(name);
  }
};

bool IsSeparator(const Control* item) { return item->design().extra_number("Separator") != 0; }
bool Choosable(const Control* item) { return item->visible && item->enabled && !IsSeparator(item); }

// The result points into the caller's layout, which must outlive it. It is null when the open
// title is no longer in the layout, as happens once it is hidden.
const MenuTitleLayout* OpenTitle(const std::vector<MenuTitleLayout>& layout) {
  const MenuState& menu = Runtime::Get().menu;
  for (const auto& t : layout)
    if (t.title->index() == menu.title) return &t;
  return nullptr;
}

// The 4 extra columns are the frame and a blank on each side, the 2 extra rows the frame. A
// longest caption of 10 and three visible items give 14 columns by 5 rows; on an 80-column screen
// a title at column 70 has its box moved left to 66. A box wider than the screen starts at column
// 0.
Rect DropDownRect(const MenuTitleLayout& title, int bar_row, int screen_columns) {
  int inner = 0;
  for (const Control* item : title.items)
    if (item->visible) inner = std::max(inner, static_cast<int>(CaptionText(item->caption).size()));
  int rows = static_cast<int>(std::count_if(title.items.begin(), title.items.end(),
                                            [](const Control* c) { return c->visible; }));
  int width = inner + 4;
  int left = std::min(title.col, std::max(0, screen_columns - width));
  return Rect{bar_row + 1, left, rows + 2, width};
}

// Separators are kept because they take up a row: an item's position here is its drop-down row
// less one, which both DrawDropDown and MenuMouse count on.
std::vector<Control*> VisibleItems(const MenuTitleLayout& title) {
  std::vector<Control*> items;
  for (Control* item : title.items)
    if (item->visible) items.push_back(item);
  return items;
}

// Gives the item's control index, not its position in the drop-down, or -1 if nothing can be
// chosen.
int FirstChoosable(const MenuTitleLayout& title) {
  for (Control* item : VisibleItems(title))
    if (Choosable(item)) return item->index();
  return -1;
}

// Chooses an item or an item-less title: the menu closes, then its click runs.
void Choose(LoadedForm& form, Control* entry) {
  Form& variable = form.variable();
  int index = entry->index();
  // The index is read before and the event fired last, so the handler finds no menu open and
  // nothing here uses the entry after it has run.
  CloseMenu();
  EventArgs args;
  Fire(variable, index, Event::Click, args);
}

void MoveToTitle(int step) {
  MenuState& menu = Runtime::Get().menu;
  auto layout = MenuBarLayout(*menu.form);
  if (layout.empty()) return;
  int n = static_cast<int>(layout.size());
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (layout[i].title->index() == menu.title) at = i;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the left operand of % from going negative: Left from the first of 4 titles
    // gives (0 - 1 + 4) % 4 = 3, the last. If all titles are disabled, n steps lead back to the
    // starting one.
    at = (at + step + n) % n;
    if (layout[at].title->enabled) break;
  }
  menu.title = layout[at].title->index();
  menu.item = FirstChoosable(layout[at]);
}

void MoveItem(int step) {
  MenuState& menu = Runtime::Get().menu;
  auto layout = MenuBarLayout(*menu.form);
  const MenuTitleLayout* title = OpenTitle(layout);
  if (!title) return;
  auto items = VisibleItems(*title);
  int n = static_cast<int>(items.size());
  if (n == 0) return;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (items[i]->index() == menu.item) at = i;
  // With nothing highlighted, start just outside the list, so that Down tries the first item and
  // Up the last.
  if (at < 0) at = step > 0 ? -1 : n;
  // One full round at most; if no item can be chosen, the highlight stays as it is.
  for (int tries = 0; tries < n; ++tries) {
    at = ((at + step) % n + n) % n;
    if (Choosable(items[at])) {
      menu.item = items[at]->index();
      return;
    }
  }
}

}  // namespace

int MenuBarRow(const LoadedForm& form) { return form.interior().top - 1; }

std::vector<MenuTitleLayout> MenuBarLayout(const LoadedForm& form) {
  std::vector<MenuTitleLayout> layout;
  Rect b = form.form_control().bounds();
  // With a border and the form at column 0, the first title's cell starts in column 2. A caption
  // of 4 characters makes a cell 6 wide, so the next title starts in column 8.
  int col = b.left + (form.form_control().border != 0 ? 1 : 0) + 1;
  for (const auto& control : form.controls()) {
    if (control->kind() == kind::kMenuTitle) {
      if (!control->visible) {
        layout.push_back({});  // placeholder: its items are skipped below
        continue;
      }
      int width = static_cast<int>(CaptionText(control->caption).size()) + 2;
      layout.push_back(MenuTitleLayout{control.get(), col, width, {}});
      // Items belong to the nearest title before them in control order; an item ahead of the first
      // title is left out.
      col += width;
    } else if (control->kind() == kind::kMenuItem && !layout.empty()) {
      layout.back().items.push_back(control.get());
    }
  }
  // Hidden titles go only now, along with the items they gathered; without the placeholders those
  // items would have joined the visible title before them.
  std::erase_if(layout, [](const MenuTitleLayout& t) { return t.title == nullptr; });
  return layout;
}

void DrawMenuBar(const LoadedForm& form, Screen& screen) {
  Rect interior = form.interior();
  Rect bar{MenuBarRow(form), interior.left, 1, interior.width};
  Canvas canvas(screen, bar);
  uint8_t bg = Colour(colour::kMenuBackground);
  uint8_t fg = Colour(colour::kMenuText);
  canvas.fill(' ', fg, bg);
  const MenuState& menu = Runtime::Get().menu;
  for (const auto& t : MenuBarLayout(form)) {
    // Title indexes count within one form, so the form must match too.
    bool open = menu.form == &form && menu.title == t.title->index();
    uint8_t tfg = open ? Colour(colour::kSelectedText) : t.title->enabled ? fg : Colour(colour::kMenuDisabledText);
    uint8_t tbg = open ? Colour(colour::kSelectedBackground) : bg;
    // The layout holds screen columns, while the canvas counts from the bar's left edge.
    int col = t.col - bar.left;
    canvas.put(0, col, ' ', tfg, tbg);
    int used = canvas.caption(0, col + 1, t.title->caption, tfg, tbg,
                              t.title->enabled ? Colour(colour::kAccessKey) : tfg);
    canvas.put(0, col + 1 + used, ' ', tfg, tbg);
  }
}

void DrawDropDown(Screen& screen) {
  const MenuState& menu = Runtime::Get().menu;
  if (!menu.form) return;
  auto layout = MenuBarLayout(*menu.form);
  const MenuTitleLayout* title = OpenTitle(layout);
  // A title without items is only highlighted on the bar; it has no box to draw.
  if (!title || title->items.empty()) return;
  // The caret of a text box below would show through the drop-down.
  screen.set_cursor_visible(false);
  Rect area = DropDownRect(*title, MenuBarRow(*menu.form), screen.columns());
  Canvas canvas(screen, area, Rect{0, 0, screen.rows(), screen.columns()});
  uint8_t bg = Colour(colour::kMenuBackground);
  uint8_t fg = Colour(colour::kMenuText);
  canvas.fill(' ', fg, bg);
  canvas.frame(FrameStyle::Single, fg, bg);
  int row = 1;
  for (Control* item : VisibleItems(*title)) {
    if (IsSeparator(item)) {
      canvas.put(row, 0, 195, fg, bg);  // ├
      for (int c = 1; c < area.width - 1; ++c) canvas.put(row, c, 196, fg, bg);
      canvas.put(row, area.width - 1, 180, fg, bg);  // ┤
    } else {
      bool selected = item->index() == menu.item;
      uint8_t ifg = selected ? Colour(colour::kSelectedText)
                             : item->enabled ? fg : Colour(colour::kMenuDisabledText);
      uint8_t ibg = selected ? Colour(colour::kSelectedBackground) : bg;
      canvas.fill(Rect{row, 1, 1, area.width - 2}, ' ', ifg, ibg);
      canvas.caption(row, 2, item->caption, ifg, ibg, item->enabled ? Colour(colour::kAccessKey) : ifg);
    }
    ++row;
  }
}

void OpenMenu(LoadedForm& form, Control* title) {
  MenuState& menu = Runtime::Get().menu;
  menu.form = &form;
  menu.title = title->index();
  // Stays -1 if the title has no item that can be chosen.
  menu.item = -1;
  for (const auto& t : MenuBarLayout(form))
    if (t.title == title) menu.item = FirstChoosable(t);
  Runtime::Get().dirty = true;
}

void CloseMenu() {
  Runtime::Get().menu = MenuState{};
  Runtime::Get().dirty = true;
}

// The letters are compared exactly, so the caller must pass the case that access_letter() returns.
bool OpenMenuByLetter(LoadedForm& form, char letter) {
  for (const auto& t : MenuBarLayout(form)) {
    if (t.title->enabled && t.title->access_letter() == letter) {
      OpenMenu(form, t.title);
      return true;
    }
  }
  return false;
}

// A press on a disabled title or on the blank part of the bar returns false and is left to the
// caller.
bool MenuBarPress(LoadedForm& form, int row, int col) {
  if (!form.has_menu() || row != MenuBarRow(form)) return false;
  for (const auto& t : MenuBarLayout(form)) {
    if (col >= t.col && col < t.col + t.width && t.title->enabled) {
      OpenMenu(form, t.title);
      return true;
    }
  }
  return false;
}

void MenuKey(const KeyEvent& key) {
  MenuState& menu = Runtime::Get().menu;
  LoadedForm& form = *menu.form;
  Runtime::Get().dirty = true;
  auto layout = MenuBarLayout(form);
  const MenuTitleLayout* title = OpenTitle(layout);
  // The open title may have been hidden since the menu opened; close instead of working on a menu
  // that isn't drawn.
  if (!title) {
    CloseMenu();
    return;
  }
  if (key.ch == 27 || (key.ch == 0 && key.scan == scan::kF10)) {
    CloseMenu();
  } else if (key.ch == 13) {
    if (title->items.empty()) {
      Choose(form, title->title);
    } else if (menu.item >= 0) {
      Control* item = form.control(menu.item);
      // Checked again because the item may have been disabled or hidden after it was highlighted.
      // Otherwise Enter does nothing and the menu stays open.
      if (item && Choosable(item)) Choose(form, item);
    }
  } else if (key.ch == 0 && key.scan == scan::kLeft) {
    MoveToTitle(-1);
  } else if (key.ch == 0 && key.scan == scan::kRight) {
    MoveToTitle(1);
  } else if (key.ch == 0 && key.scan == scan::kUp) {
    MoveItem(-1);
  } else if (key.ch == 0 && key.scan == scan::kDown) {
    MoveItem(1);
  } else {
    // A plain letter and Alt+letter both pick an item; the latter comes without a character and is
    // looked up by its scan code.
    char letter = key.ch != 0 ? static_cast<char>(std::toupper(key.ch)) : CharForAltScan(key.scan);
    if (letter == 0) return;
    for (Control* item : VisibleItems(*title)) {
      if (Choosable(item) && item->access_letter() == letter) {
        Choose(form, item);
        return;
      }
    }
  }
}

void MenuMouse(const MouseEvent& event) {
  MenuState& menu = Runtime::Get().menu;
  LoadedForm& form = *menu.form;
  Screen& screen = TheConsole().screen();
  auto layout = MenuBarLayout(form);
  const MenuTitleLayout* title = OpenTitle(layout);
  bool press = event.kind == MouseEvent::Kind::Press || event.kind == MouseEvent::Kind::DoubleClick;
  if (event.row == MenuBarRow(form)) {
    for (const auto& t : layout) {
      if (event.col >= t.col && event.col < t.col + t.width) {
        if (press && t.title->index() != menu.title && t.title->enabled) OpenMenu(form, t.title);
        // Events over a title end here, so the release of the click that opened the menu doesn't
        // close it. A press beyond the last title goes on and closes the menu.
        return;
      }
    }
  }
  if (title && !title->items.empty()) {
    Rect area = DropDownRect(*title, MenuBarRow(form), screen.columns());
    if (area.contains(event.row, event.col)) {
      auto items = VisibleItems(*title);
      // Row 0 of the box is the frame: with the box at row 2, a mouse at row 3 is on item 0. The
      // frame rows give -1 or the item count, and are ignored without closing the menu.
      int at = event.row - area.top - 1;
      if (at < 0 || at >= static_cast<int>(items.size())) return;
      Control* item = items[at];
      if (!Choosable(item)) return;
      menu.item = item->index();
      Runtime::Get().dirty = true;
      // Other events only move the highlight, so a button held down can be dragged along the items
      // and chooses the one it is released on.
      if (event.kind == MouseEvent::Kind::Release) Choose(form, item);
      return;
    }
  }
  // Only a press outside closes the menu; a release there leaves it open.
  if (press) CloseMenu();
}

void RegisterMenuKinds() {
  auto make = [](LoadedForm& form, const ControlDesign& design, int index) -> std::unique_ptr<Control> {
    return std::make_unique<MenuEntry>(form, design, index);
  };
  RegisterControlKind(kind::kMenuTitle, make);
  RegisterControlKind(kind::kMenuItem, make);
}

}  // namespace du::forms
