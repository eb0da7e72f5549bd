// The window-menu box and its menu, shown as a small modal form.
#include "deskutils/forms/window_menu_box.h"

#include "deskutils/forms.h"
#include "deskutils/forms/control.h"
#include "deskutils/forms/form.h"

namespace du {

namespace {

constexpr uint8_t kMenuMark = 240;

ControlDesign Button(const char* name, int top, int left, int height, int width,
                     const char* caption) {
  ControlDesign c = PlaceControl(name, kind::kPushButton, top, left, height, width);
  c.caption = caption;
  c.in_tab_order = true;
  return c;
}

class WindowMenuBox : public Control {
 public:
  // The frame is followed from construction on, so the rectangle in the design does not decide
  // where the box sits.
  WindowMenuBox(LoadedForm& form, const ControlDesign& design, int index)
      : Control(form, design, index) {
    follow_frame();
  }

  bool on_frame() const override { return true; }
  void moved() override { follow_frame(); }

  void draw(Canvas& canvas, bool) override {
    follow_frame();
    const Control& frame = form().form_control();
    const uint8_t fg = static_cast<uint8_t>(frame.foreground);
    const uint8_t bg = static_cast<uint8_t>(frame.background);
    canvas.put(0, 0, '[', fg, bg);
    canvas.put(0, 1, kMenuMark, fg, bg);
    canvas.put(0, 2, ']', fg, bg);
  }

  bool mouse(const MouseEvent& event, int, int) override {
    // Releases, moves and double clicks on the box are consumed without effect; only a press opens
    // the menu.
    if (event.kind != MouseEvent::Kind::Press) return true;
    // OpenMenu() has unloaded its own popup by the time it returns, so the owning form is unloaded
    // second, and no member is used after that.
    if (OpenMenu()) UnloadForm(form().variable());
    return true;
  }

 private:
  // The menu below the box; true when "Close" was chosen.
  bool OpenMenu() {
    const Rect frame = form().form_control().bounds();
    FormDesign design;
    ControlDesign menu;
    menu.name = "WindowMenu";
    menu.kind = kind::kForm;
    menu.top = frame.top + 1;
    menu.left = frame.left;
    menu.height = 5;
    menu.width = 13;
    menu.border = 1;
    design.controls.push_back(menu);
    // Close fills the menu's inside: 5 rows by 13 columns less a border cell on each side leaves 3
    // by 11.
    ControlDesign close = Button("Close", 0, 0, 3, 11, "&Close");
    close.default_button = true;
    design.controls.push_back(close);
    // Takes Esc; it has no cells of its own.
    ControlDesign cancel = Button("Cancel", 0, 0, 0, 0, "");
    cancel.cancel_button = true;
    cancel.in_tab_order = false;
    design.controls.push_back(cancel);

    bool chosen = false;
    // The handlers capture this pointer by reference, so it can be set once the popup exists, but
    // that must happen before ShowForm().
    Form* self = nullptr;
    // The numbers 1 and 2 match the order of the push_back calls, with the form itself at 0;
    // reordering the controls means renumbering the handlers.
    Form popup(std::move(design),
               {{1, Event::Click, [&](EventArgs&) { chosen = true; HideForm(*self); }},
                {2, Event::Click, [&](EventArgs&) { HideForm(*self); }}});
    self = &popup;
    // Declared after popup and so destroyed before it: the form is unloaded while it still exists,
    // even when ShowForm() throws.
    struct Unload {
      ~Unload() { UnloadForm(form); }
      Form& form;
    } unload{popup};
    ShowForm(popup, 1);
    return chosen;
  }

  void follow_frame() {
    const Rect frame = form().form_control().bounds();
    const Rect inside = form().interior();
    // Converts screen cells to cells relative to the interior. With the frame at row 5, column 10
    // and the interior at 6, 11, this gives row -1, column 0: on the top border, one cell right of
    // the corner.
    Rect b{frame.top - inside.top, frame.left + 1 - inside.left, 1, 3};
    Rect old = bounds();
    // Setting only a changed rectangle keeps moved() and this method from calling each other
    // without end.
    if (old.top != b.top || old.left != b.left || old.height != b.height || old.width != b.width)
      set_bounds(b);
  }
};

}  // namespace

bool RegisterWindowMenuBoxKind() {
  RegisterControlKind("windowmenubox", [](LoadedForm& form, const ControlDesign& design, int index) {
    return std::make_unique<WindowMenuBox>(form, design, index);
  });
  return true;
}

}  // namespace du
