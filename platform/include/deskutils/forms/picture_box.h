// The picture box of the forms runtime (kind "picturebox"). A program that
// puts one on a form includes this header, which registers it.
//
// After SelectPrintTarget(picture box) the text operations (PrintLine ...)
// write into it from its PrintColumn and PrintRow (0-based cells of its
// interior) in its ForegroundColour on its BackgroundColour; cells outside
// the interior are not drawn and nothing scrolls. The picture keeps what
// was printed until it is printed over. InteriorWidth and InteriorHeight
// are the cells inside its border. A mouse release reports x and y in
// cells from the interior's top-left cell, negative left of or above it.
#pragma once

namespace du {

bool RegisterPictureBoxKind();

inline const bool kPictureBoxKindRegistered = RegisterPictureBoxKind();

}  // namespace du
