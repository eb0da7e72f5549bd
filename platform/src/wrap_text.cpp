#include "wrap_text.h"

namespace du {

std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width < 1) width = 1;
  std::size_t w = static_cast<std::size_t>(width);
  std::size_t start = 0;
  while (text.size() - start > w) {
    std::size_t blank = text.rfind(' ', start + w);
    if (blank != std::string::npos && blank > start) {
      lines.push_back(text.substr(start, blank - start));
      start = blank + 1;
    } else {
      lines.push_back(text.substr(start, w));
      start += w;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace du
