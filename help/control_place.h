// Design rows of the help viewer's forms: a control's name, kind and place.
#pragma once

#include "deskutils/forms.h"

namespace help {

inline du::ControlDesign Place(const char* name, const char* kind, int top, int left, int height,
                               int width) {
  du::ControlDesign c;
  c.name = name;
  c.kind = kind;
  c.top = top;
  c.left = left;
  c.height = height;
  c.width = width;
  return c;
}

}  // namespace help
