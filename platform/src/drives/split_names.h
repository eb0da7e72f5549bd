// Splitting paths into their names (internal to the drives).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace du::drives {

// The non-empty pieces of text between separators.
inline std::vector<std::string> SplitNames(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace du::drives
