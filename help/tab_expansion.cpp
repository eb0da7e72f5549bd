#include "tab_expansion.h"

namespace help {

std::string ExpandTabs(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return std::string(line);
  std::string out;
  out.reserve(line.size() + 16);
  for (char c : line) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // p is the tab's 1-based column in the line as expanded so far.
    int p = static_cast<int>(out.size()) + 1;
    out.append(4 - p % 4, ' ');
  }
  return out;
}

}  // namespace help
