#include "link_search.h"

namespace help {

namespace {

// Column of the first open marker at or after column from; 0 when none.
int FindOpenForward(const std::string& line, int from) {
  if (from < 1) from = 1;
  if (from > static_cast<int>(line.size())) return 0;
  auto at = line.find(kLinkOpen, from - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Column of the last open marker at or before column from; 0 when none.
int FindOpenBackward(const std::string& line, int from) {
  if (from < 1 || line.empty()) return 0;
  auto at = line.rfind(kLinkOpen, from - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

const std::string& Line(const std::vector<std::string>& lines, int n) { return lines[n - 1]; }

}  // namespace

std::optional<LinkMarker> FindLinkMarker(const std::vector<std::string>& lines,
                                         int selected_line, int selected_column, bool forward) {
  const int n = static_cast<int>(lines.size());
  if (n == 0) return std::nullopt;
  if (selected_line == 0) {
    if (forward) {
      for (int line = 1; line <= n; ++line)
        if (int pos = FindOpenForward(Line(lines, line), 1)) return LinkMarker{line, pos};
    } else {
      for (int line = n; line >= 1; --line)
        if (int pos = FindOpenBackward(Line(lines, line), static_cast<int>(Line(lines, line).size())))
          return LinkMarker{line, pos};
    }
    return std::nullopt;
  }

  int line = selected_line;
  int wraps = 0;
  if (forward) {
    int from = selected_column + 1;
    for (;;) {
      if (line >= 1 && line <= n)
        if (int pos = FindOpenForward(Line(lines, line), from)) return LinkMarker{line, pos};
      from = 1;
      if (++line > n) {
        line = 1;
        if (++wraps == 2) return std::nullopt;
      }
    }
  }
  // Backward: from the character before the selected link's open marker.
  int from = selected_column - 2;
  for (;;) {
    if (line >= 1 && line <= n)
      if (int pos = FindOpenBackward(Line(lines, line), from)) return LinkMarker{line, pos};
    if (--line < 1) {
      line = n;
      if (++wraps == 2) return std::nullopt;
    }
    from = static_cast<int>(Line(lines, line).size());
  }
}

int FindCloseMarker(const std::string& line, int from) {
  if (from < 1) from = 1;
  if (from > static_cast<int>(line.size())) return 0;
  auto at = line.find(kLinkClose, from - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::optional<std::string> LinkNameAt(const std::string& line, int pos) {
  // From the name's second character, so that an empty link's own close
  // marker is passed over.
  int close = FindCloseMarker(line, pos + 2);
  if (close == 0) return std::nullopt;
  return line.substr(pos, close - pos - 1);
}

std::optional<std::string> LinkNameUnderCell(const std::string& line, int col) {
  if (col < 1) return std::nullopt;
  int close = FindCloseMarker(line, col);
  if (close == 0) return std::nullopt;
  for (int p = col; p >= 1; --p) {
    char c = line[p - 1];
    if (c == kLinkOpen) return line.substr(p, close - p - 1);
    // A close marker left of the click ends a link the click is not on.
    if (c == kLinkClose && p != col) return std::nullopt;
  }
  return std::nullopt;
}

View ViewForLink(View view, int rows, int columns, int line, int start, int name_length) {
  if (view.topLine > line)
    view.topLine = line;
  else if (view.topLine + rows - 1 < line)
    view.topLine = line - rows + 1;
  if (view.leftColumn > start || view.leftColumn + columns <= start) {
    // The whole link up to its close marker when it fits, else the close
    // marker in the last column.
    view.leftColumn = columns >= name_length + start + 1 ? 1 : name_length + start + 1 - columns;
  }
  return view;
}

}  // namespace help
