/*
 * Brings names into the form in which DOS paths are compared, joins them into paths, and tells
 * which names can stand in a path at all.
 */
#include "deskutils/drives.h"

namespace du {

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Drops blanks, tabs and bracketed parts, then upper-cases a-z: "My Dir [x]" gives MYDIR.
std::string CleanListText(std::string_view text) {
  std::string out;
  bool in_brackets = false;
  for (char c : text) {
    if (in_brackets) {
      if (c == ']') in_brackets = false;
    } else if (c == '[') {
      in_brackets = true;
    } else if (c != ' ' && c != '\t') {
      out += c;
    }
  }
  return DosUpper(out);
}

// Refuses a name that cleans to nothing, to "." or to "..", or that has a backslash outside
// brackets.
bool DosNameable(std::string_view name) {
  // CleanListText's rules, without building the text.
  std::size_t length = 0;
  bool dots_only = true, in_brackets = false;
  for (char c : name) {
    if (in_brackets) {
      if (c == ']') in_brackets = false;
    } else if (c == '[') {
      in_brackets = true;
    } else if (c == '\\') {
      return false;
    } else if (c != ' ' && c != '\t') {
      ++length;
      dots_only = dots_only && c == '.';
    }
  }
  // An unclosed bracket would swallow the names after it in a path.
  return length > 0 && !in_brackets && !(dots_only && length <= 2);
}

std::string JoinDosPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

}  // namespace du
