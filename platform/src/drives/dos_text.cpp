#include "deskutils/drives.h"

namespace du {

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string CleanListText(std::string_view text) {
  auto dropped = [](char c) { return c == ' ' || c == '\t' || c == '['; };
  std::size_t at = 0;
  while (at < text.size() && !dropped(text[at])) ++at;
  // Most texts are paths the lists gave out, with nothing to drop.
  std::string out = DosUpper(text.substr(0, at));
  bool in_brackets = false;
  for (char c : text.substr(at)) {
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
