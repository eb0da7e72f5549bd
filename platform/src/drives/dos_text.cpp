#include <algorithm>

#include "deskutils/drives.h"

namespace du {

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string CleanListText(std::string_view text) {
  // Most texts are paths the lists gave out, with nothing to change.
  if (std::none_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '[' || (c >= 'a' && c <= 'z');
      }))
    return std::string(text);
  std::string out;
  bool in_brackets = false;
  for (char c : text) {
    if (in_brackets) {
      if (c == ']') in_brackets = false;
    } else if (c == '[') {
      in_brackets = true;
    } else if (c != ' ' && c != '\t') {
      out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return out;
}

std::string JoinDosPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

}  // namespace du
