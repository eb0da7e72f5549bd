// The horizontal and vertical scroll bars of the forms runtime (kinds
// "hscrollbar" and "vscrollbar"). A program that puts them on a form
// includes this header, which registers them.
//
// Integer properties: Value, Minimum, Maximum, PageStep, LineStep. Setting
// a new Value runs the change handler before the setting returns, and so
// does a new Maximum (or Minimum) that moves the Value into the range.
// A Value outside the range raises 380. With the design value OnFrame the
// bar lies on its form's frame: the horizontal one on the bottom line from
// the cell after the corner, the vertical one on the right line from the
// cell below the corner, each 3 cells shorter than the form, following the
// form's size and drawn only while the form is active.
#pragma once

namespace du {

bool RegisterScrollBarKinds();

inline const bool kScrollBarKindsRegistered = RegisterScrollBarKinds();

}  // namespace du
