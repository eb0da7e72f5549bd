// The window-menu box of a form's frame (kind "windowmenubox"): put last
// in a form's design, it lies on the frame's top-left corner and, when
// clicked, opens the window menu, whose one command "Close" unloads the
// form. Esc closes the menu without a command. A program that uses it
// includes this header, which registers the kind.
#pragma once

namespace du {

bool RegisterWindowMenuBoxKind();

inline const bool kWindowMenuBoxKindRegistered = RegisterWindowMenuBoxKind();

}  // namespace du
