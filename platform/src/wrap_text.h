// Breaks a line of text into lines of at most a width (internal).
#pragma once

#include <string>
#include <vector>

namespace du {

// At the last blank that fits (the blank itself is dropped), or inside a
// word that is wider than the width on its own; no character is lost.
std::vector<std::string> WrapText(const std::string& text, int width);

}  // namespace du
