// Links in topic lines: the open marker (17), the target's name and the
// close marker (16) on one line. Columns and line numbers are 1-based.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace help {

constexpr char kLinkOpen = '\x11';
constexpr char kLinkClose = '\x10';

struct LinkMarker {
  int line = 0;
  int pos = 0;  // column of the open marker
  bool operator==(const LinkMarker&) const = default;
};

// The open marker that Tab (forward) or Shift+Tab reaches from the link
// selected at (selected_line, selected_column), the column of its name's
// first character; selected_line 0 means no link is selected. The search
// wraps round the topic at most once past its start.
std::optional<LinkMarker> FindLinkMarker(const std::vector<std::string>& lines,
                                         int selected_line, int selected_column, bool forward);

// Column of the first close marker at or after column from; 0 when none.
int FindCloseMarker(const std::string& line, int from);

// The name of the link whose open marker stands at column pos; none when
// no close marker follows from the name's second character on.
std::optional<std::string> LinkNameAt(const std::string& line, int pos);

// The link a click on column col of the line hits, from its open marker
// to its close marker, both included; none for a click elsewhere.
std::optional<std::string> LinkNameUnderCell(const std::string& line, int col);

struct View {
  int topLine = 1;
  int leftColumn = 1;
  bool operator==(const View&) const = default;
};

// The view that brings a link on line `line`, whose name starts at column
// `start`, into a text area of `rows` by `columns`: the least vertical move,
// and a horizontal one only when the name's first character is out of view.
View ViewForLink(View view, int rows, int columns, int line, int start, int name_length);

}  // namespace help
