/*
 * Turns keyboard and mouse events into control actions and handler calls, and redraws the stacked
 * forms once something has changed. run_loop() takes events one at a time and gives them to
 * dispatch(), which leads to key() or mouse(); these choose a target on a form, and Fire() runs
 * the program's handler. A handler may hide or unload the very form being served, so the code
 * looks at the shared Runtime state again after a handler returns, and freed forms wait in the
 * graveyard until bury() finds no handler running. Handlers can also re-enter through
 * process_pending() or a nested loop.
 */
#include "runtime.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "form_control.h"
#include "menu.h"

namespace du::forms {

namespace {

// How long an idle loop waits for input before it looks at the break flag
// again; input arriving ends the wait at once.
constexpr int kIdleWaitMs = 100;

// The terminal's frame rate, 60 a second.
constexpr auto kFrameInterval = std::chrono::microseconds(16667);

// Not every entry is a colour: entry 4 is a character and 13 and 14 are flags, so the position in
// the table decides how a value is read.
constexpr std::array<int, colour::kEntries> kDefaultColours = {
    15,   // 0 access key
    7,    // 1 desktop foreground
    8,    // 2 disabled text
    0,    // 3 menu text
    ' ',  // 4 desktop fill character
    0,    // 5 desktop background
    7,    // 6 inactive title background
    0,    // 7 inactive title foreground
    8,    // 8 shadow
    7,    // 9 menu background
    8,    // 10 scroll bar
    0,    // 11 selected item background
    7,    // 12 selected item text
    0,    // 13 flag: shadows
    0,    // 14 flag: bright backgrounds
    8,    // 15 disabled menu text
    0,    // 16 active title background
    15,   // 17 active title foreground
};

bool Usable(const Control* control) {
  return control && control->visible && control->enabled;
}

// Menu titles and items sit in the form's control list but are drawn and hit through menu.h, so
// the loops over controls here skip them.
bool IsMenuKind(const Control& control) {
  return control.kind() == kind::kMenuTitle || control.kind() == kind::kMenuItem;
}

// A control on the frame may cover the border; the others are cut off at the interior. Drawing and
// hit testing both use this, so a clipped part can't be clicked.
Rect ClipFor(const LoadedForm& form, const Control& control) {
  return control.on_frame() ? form.form_control().bounds() : form.interior();
}

// The canvas spans the whole screen because the shadow falls outside the form. With top 5, left
// 10, bottom() 9 and right() 30, columns 30 and 31 are recoloured on rows 6 to 9, then columns 12
// to 29 on row 9.
void DrawShadow(Screen& screen, Rect b) {
  Canvas canvas(screen, Rect{0, 0, screen.rows(), screen.columns()});
  uint8_t fg = Colour(colour::kShadow);
  for (int r = b.top + 1; r <= b.bottom(); ++r)
    for (int c = b.right(); c < b.right() + 2; ++c) canvas.recolour(r, c, fg, 0);
  for (int c = b.left + 2; c < b.right(); ++c) canvas.recolour(b.bottom(), c, fg, 0);
}

void DrawForm(LoadedForm& form, Screen& screen, bool active) {
  Control& frame = form.form_control();
  if (Colour(colour::kShadowsShown) != 0) DrawShadow(screen, frame.bounds());
  Canvas whole(screen, frame.bounds());
  frame.draw(whole, active);
  if (form.has_menu()) DrawMenuBar(form, screen);
  // Raised controls come in a second pass so that they cover the others whatever their place in
  // the list. ControlAt() walks the exact reverse; change both together.
  for (bool raised : {false, true}) {
    for (const auto& control : form.controls()) {
      if (control->index() == 0 || IsMenuKind(*control) || !control->visible) continue;
      if (control->raised() != raised) continue;
      Canvas canvas(screen, control->screen_bounds(), ClipFor(form, *control));
      control->draw(canvas, active && control->has_focus());
    }
  }
}

void MoveFocus(LoadedForm& form, bool backward) {
  auto order = form.tab_order();
  if (order.empty()) return;
  int n = static_cast<int>(order.size());
  auto found = std::find(order.begin(), order.end(), form.focus());
  // A focus outside the tab order starts at -1 going forward, which leads to the first control, or
  // at 0 going backward, which leads to the last.
  int at = found == order.end() ? (backward ? 0 : -1) : static_cast<int>(found - order.begin());
  // The added n keeps the remainder from going negative: with three controls, back from 0 gives
  // (-1 % 3 + 3) % 3 = 2, and forward from 2 gives 0.
  at = ((at + (backward ? -1 : 1)) % n + n) % n;
  form.set_focus(order[at]);
}

// The focus, or the first control in tab order when nothing usable has it.
Control* EnsureFocus(LoadedForm& form) {
  if (Usable(form.focus()) && form.focus()->focusable()) return form.focus();
  auto order = form.tab_order();
  form.set_focus(order.empty() ? nullptr : order.front());
  // Read back from the form, not taken from the order, since a focus handler may have moved it.
  // Null when the tab order is empty.
  return form.focus();
}

// The flag is a pointer to member, so one search serves both the default and the cancel button.
// The first usable match in control order wins.
Control* ButtonWith(const LoadedForm& form, bool Control::*flag) {
  for (const auto& control : form.controls())
    if ((*control).*flag && Usable(control.get())) return control.get();
  return nullptr;
}

// The top control at a screen cell, or null.
Control* ControlAt(const LoadedForm& form, int row, int col) {
  const auto& controls = form.controls();
  for (bool raised : {true, false}) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      Control& control = **it;
      // Disabled controls still count as hit; mouse() then drops the event, so it does not reach
      // what lies beneath.
      if (control.index() == 0 || IsMenuKind(control) || !control.visible) continue;
      if (control.raised() != raised) continue;
      Rect visible = control.screen_bounds().intersect(ClipFor(form, control));
      if (visible.contains(row, col)) return &control;
    }
  }
  return nullptr;
}

// Compares addresses only and never looks inside the form.
bool IsLoaded(const Form* form, const std::vector<Form*>& loaded) {
  return std::find(loaded.begin(), loaded.end(), form) != loaded.end();
}

}  // namespace

Runtime::Runtime() { colours = kDefaultColours; }

Runtime& Runtime::Get() {
  static Runtime runtime;
  return runtime;
}

// Keeps the low four bits, so 23 becomes 7. The entry must be below colour::kEntries.
uint8_t Colour(int entry) { return static_cast<uint8_t>(Runtime::Get().colours[entry] & 15); }

void Runtime::reset() {
  // Walks a copy, because forget() erases from loaded and would upset an iteration over the list
  // itself.
  for (Form* form : std::vector<Form*>(loaded)) form->discard();
  graveyard.clear();
  shown.clear();
  modal.clear();
  unloading.clear();
  menu = MenuState{};
  resizing = nullptr;
  mouse_capture = nullptr;
  handler_depth = 0;
  colours = kDefaultColours;
  backdrop.reset();
  dirty = true;
}

void Runtime::show(LoadedForm& form) {
  bool was_shown = form.shown;
  // Erasing before appending raises a form that is already shown without listing it twice.
  std::erase(shown, &form);
  shown.push_back(&form);
  form.shown = true;
  dirty = true;
  if (menu.form && menu.form != &form) CloseMenu();
  EnsureFocus(form);
  // The first show delivers a resize, so a form lays itself out once.
  if (!was_shown) form.form_control().fire(Event::Resize);
}

// Clears the menu, drag and capture pointers that refer to this form, so later input can't reach
// it through them. Harmless on a form that is not shown.
void Runtime::hide(LoadedForm& form) {
  std::erase(shown, &form);
  form.shown = false;
  if (menu.form == &form) menu = MenuState{};
  if (resizing == &form) resizing = nullptr;
  if (mouse_capture && &mouse_capture->form() == &form) mouse_capture = nullptr;
  dirty = true;
}

void Runtime::forget(LoadedForm& form) {
  hide(form);
  std::erase(loaded, &form.variable());
}

void Runtime::bury() {
  // With a handler running, a caller further up the stack may still be using a control of a freed
  // form. A nested loop therefore frees nothing, and the outer loop does it later.
  if (handler_depth == 0) graveyard.clear();
}

void Runtime::draw_all() {
  Console& console = TheConsole();
  Screen& screen = console.screen();
  screen.set_cursor_visible(false);
  if (backdrop) {
    for (int r = 0; r < screen.rows(); ++r)
      for (int c = 0; c < screen.columns(); ++c)
        screen.put(r, c, (*backdrop)[static_cast<std::size_t>(r) * screen.columns() + c]);
  } else {
    // The fill character is read straight from the table, since Colour() would cut a blank, 32,
    // down to 0.
    screen.fill(Cell{static_cast<uint8_t>(colours[colour::kDesktopFill]),
                     Colour(colour::kDesktopForeground), Colour(colour::kDesktopBackground)});
  }
  // Bottom to top, so higher forms paint over lower ones, with the open drop-down last of all.
  for (LoadedForm* form : shown) DrawForm(*form, screen, form == active());
  DrawDropDown(screen);
}

void Runtime::redraw_if_dirty() {
  if (!dirty) return;
  // Cleared before drawing, so a change made while drawing marks the screen for another pass.
  dirty = false;
  draw_all();
  TheConsole().present();
  last_present = std::chrono::steady_clock::now();
}

void Runtime::run_loop(const std::function<bool()>& done) {
  Console& console = TheConsole();
  while (!done()) {
    bury();
    CheckBreak();
    // Drawing waits until the queue is empty, so a burst of input costs one redraw and not one per
    // event.
    if (console.events().empty()) {
      redraw_if_dirty();
      console.pump(kIdleWaitMs);
      if (console.events().empty()) {
        // Only a console without a user can run dry for good; an interactive one goes round again
        // to test done() and the break flag.
        if (!console.backend().interactive()) throw InputExhausted{};
        continue;
      }
    }
    if (auto event = console.next_event()) dispatch(*event);
  }
  // The event that satisfied done() may have freed forms or changed the screen, and no further
  // turn of the loop would deal with that.
  bury();
  redraw_if_dirty();
}

void Runtime::process_pending() {
  Console& console = TheConsole();
  CheckBreak();
  console.pump(0);
  while (auto event = console.next_event()) {
    dispatch(*event);
    CheckBreak();
  }
  bury();
  // Inside a handler (a walk yielding once per directory) the screen is
  // shown at most once a frame; the loop shows the rest when it idles.
  if (handler_depth > 0 && std::chrono::steady_clock::now() - last_present < kFrameInterval) return;
  // An early return above leaves dirty set, so the change is only put off: 5 ms after the last
  // present nothing is drawn, 20 ms after it is. Outside a handler there is no such limit.
  redraw_if_dirty();
}

void Runtime::dispatch(const InputEvent& event) {
  if (const auto* k = std::get_if<KeyEvent>(&event))
    key(*k);
  else
    mouse(std::get<MouseEvent>(event));
}

// An open menu takes every key, then come F10, Alt+letter, KeyPress, the key's own action and
// KeyUp. Keys used up by the menu or an access letter return early and fire neither KeyPress nor
// KeyUp here.
void Runtime::key(const KeyEvent& k) {
  LoadedForm* form = active();
  if (!form) return;
  if (menu.form) {
    MenuKey(k);
    return;
  }
  if (k.ch == 0 && k.scan == scan::kF10 && form->has_menu()) {
    auto layout = MenuBarLayout(*form);
    if (!layout.empty()) OpenMenu(*form, layout.front().title);
    return;
  }
  // Menu titles win over controls with the same letter. A letter that matches nothing carries on
  // as an ordinary key.
  if (char letter = k.ch == 0 ? CharForAltScan(k.scan) : 0) {
    if (OpenMenuByLetter(*form, letter)) return;
    for (const auto& control : form->controls()) {
      if (control->index() == 0 || IsMenuKind(*control) || !Usable(control.get())) continue;
      if (control->access_letter() == letter) {
        control->access_key();
        return;
      }
    }
  }
  Control* focus = EnsureFocus(*form);
  Control* target = focus ? focus : &form->form_control();
  KeyEvent pressed = k;
  bool swallowed = false;
  if (k.ch != 0) {
    EventArgs args;
    args.key_code = k.ch;
    target->fire(Event::KeyPress, args);
    // The handler can change the key through args: 0 swallows it, and 65 in place of 97 makes the
    // control receive "A" for "a".
    swallowed = args.key_code == 0;
    pressed.ch = static_cast<uint8_t>(args.key_code);
  }
  // A handler may have hidden or unloaded the form; the key goes no further.
  if (!swallowed && form->shown && active() == form && form->focus() == focus) {
    bool tab = pressed.ch == 9 || (pressed.ch == 0 && pressed.scan == scan::kShiftTab);
    // Shift+Tab arrives either as a scan code of its own with ch 0 or as character 9 with the
    // shift flag; both go backward.
    bool backward = pressed.ch == 0 || (pressed.shift & kShiftKey);
    bool enter = pressed.ch == 13;
    bool esc = pressed.ch == 27;
    if (tab) {
      MoveFocus(*form, backward);
    } else if ((enter || esc) && !target->takes_enter_and_esc() &&
               !(enter && target->kind() == kind::kPushButton)) {
      // Enter on a focused push button never gets here, so that button handles it itself and not
      // the default one. Without a matching button the key goes to the target as usual.
      Control* button = ButtonWith(*form, enter ? &Control::default_button : &Control::cancel_button);
      if (button)
        button->click();
      else
        target->key(pressed);
    } else {
      target->key(pressed);
    }
  }
  // The action may have hidden or unloaded the form, and then KeyUp is dropped. It goes to
  // whichever control has the focus now, so after Tab that is the newly focused one, and it
  // reports the original key even if KeyPress changed or swallowed it.
  if (form->shown && IsLoaded(&form->variable(), loaded)) {
    Control* now = form->focus() ? form->focus() : &form->form_control();
    EventArgs up;
    up.key_code = KeyCodeFor(k);
    up.shift = k.shift & (kShiftKey | kCtrlKey | kAltKey);
    // These scan codes already imply the modifier, so it is added in case the event's shift flags
    // lack it.
    if (k.ch == 0 && (k.scan == scan::kCtrlHome || k.scan == scan::kCtrlEnd)) up.shift |= kCtrlKey;
    if (k.ch == 0 && k.scan == scan::kShiftTab) up.shift |= kShiftKey;
    if (up.key_code != 0) now->fire(Event::KeyUp, up);
  }
}

// An open menu, a corner drag and a captured control take the event in that order, before any
// search by position.
void Runtime::mouse(const MouseEvent& event) {
  using Kind = MouseEvent::Kind;
  if (menu.form) {
    MenuMouse(event);
    return;
  }
  if (resizing) {
    auto& frame = static_cast<FormControl&>(resizing->form_control());
    if (event.kind == Kind::Move || event.kind == Kind::Release) frame.drag_corner_to(event.row, event.col);
    if (event.kind == Kind::Release) resizing = nullptr;
    return;
  }
  if (mouse_capture && (event.kind == Kind::Move || event.kind == Kind::Release)) {
    Control* control = mouse_capture;
    // Released before the control is called, so a loop nested in its handler does not send mouse
    // moves to the old control.
    if (event.kind == Kind::Release) mouse_capture = nullptr;
    Rect b = control->screen_bounds();
    // Positions are relative to the control and may lie outside it: with its top left at row 5,
    // column 10, a release at row 4, column 8 arrives as -1, -2.
    control->mouse(event, event.row - b.top, event.col - b.left);
    return;
  }
  if (event.kind == Kind::Move || event.kind == Kind::Release) return;
  LoadedForm* form = nullptr;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if ((*it)->form_control().bounds().contains(event.row, event.col)) {
      form = *it;
      break;
    }
  if (!form) return;
  bool press = event.kind == Kind::Press || event.kind == Kind::DoubleClick;
  if (form != active()) {
    // A modal form keeps the mouse to itself.
    if (!modal.empty() || !press) return;
    // The press goes on after raising the form, so one click both activates it and reaches the
    // control under the pointer.
    show(*form);
  }
  auto& frame = static_cast<FormControl&>(form->form_control());
  if (press && event.button == 1) {
    if (frame.corner_at(event.row, event.col)) {
      resizing = form;
      return;
    }
    if (frame.maximize_button_at(event.row, event.col)) {
      frame.set_display_state(form->display_state == 2 ? 0 : 2);
      return;
    }
    if (MenuBarPress(*form, event.row, event.col)) return;
  }
  Control* control = ControlAt(*form, event.row, event.col);
  if (!control) {
    // An empty spot in the interior counts as the form itself, while the rest of the border
    // ignores the event.
    if (!form->interior().contains(event.row, event.col)) return;
    control = &frame;
  }
  if (!control->enabled) return;
  if (press && control->focusable()) form->set_focus(control);
  // The focus handler may have taken the form away.
  if (!form->shown) return;
  if (press) mouse_capture = control;
  // Measured after the focus change, whose handler may have moved the control.
  Rect b = control->screen_bounds();
  control->mouse(event, event.row - b.top, event.col - b.left);
}

void Fire(Form& form, int control, Event event, EventArgs& args) {
  const Handler* handler = form.handler(control, event);
  if (!handler || !*handler) return;
  Runtime& runtime = Runtime::Get();
  // A slow handler's first yield shows what it drew before it set to work.
  if (runtime.handler_depth == 0) runtime.last_present = {};
  ++runtime.handler_depth;
  // A destructor lowers the count even when the handler throws, as InputExhausted does out of a
  // nested loop; a count left too high would stop bury() from freeing forms.
  struct Depth {
    ~Depth() { --Runtime::Get().handler_depth; }
  } depth;
  (*handler)(args);
  // What a handler changed is not tracked, so each one that returns normally causes a redraw.
  runtime.dirty = true;
}

int KeyCodeFor(const KeyEvent& key) {
  if (key.ch != 0) {
    if (key.ch >= 'a' && key.ch <= 'z') return key.ch - 32;
    // Key up names keys, not characters: punctuation gives the code of its
    // key on a US keyboard, so that "!" or "(" is not taken for PgUp or Down.
    static constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";
    static constexpr std::pair<std::string_view, int> kPunctuationKeys[] = {
        {";:", 186}, {"=+", 187}, {",<", 188}, {"-_", 189}, {".>", 190}, {"/?", 191},
        {"`~", 192}, {"[{", 219}, {"\\|", 220}, {"]}", 221}, {"'\"", 222}};
    const char ch = static_cast<char>(key.ch);
    // The position in the string is the digit: "(" is at 9 and gives 57, the code of "9", where
    // its own character code would be 40, the code of Down.
    if (auto digit = kShiftedDigits.find(ch); digit != std::string_view::npos)
      return '0' + static_cast<int>(digit);
    for (const auto& [characters, code] : kPunctuationKeys)
      if (characters.find(ch) != std::string_view::npos) return code;
    // Digits, capitals, blanks and control characters such as 13 and 27 are already their own key
    // codes.
    return key.ch;
  }
  switch (key.scan) {
    case scan::kShiftTab: return 9;
    case scan::kPgUp: return 33;
    case scan::kPgDn: return 34;
    case scan::kEnd:
    case scan::kCtrlEnd: return 35;
    case scan::kHome:
    case scan::kCtrlHome: return 36;
    case scan::kLeft: return 37;
    case scan::kUp: return 38;
    case scan::kRight: return 39;
    case scan::kDown: return 40;
    case scan::kInsert: return 45;
    case scan::kDelete: return 46;
    default: break;
  }
  // F1 gives 112 and F10 gives 121, which relies on the scan codes being consecutive.
  if (key.scan >= scan::kF1 && key.scan <= scan::kF10) return 112 + (key.scan - scan::kF1);
  if (char letter = CharForAltScan(key.scan)) return letter;
  // Zero means the key has no code, and key() then fires no KeyUp.
  return 0;
}

}  // namespace du::forms
