#include "topic_index.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "deskutils/errors.h"

namespace help {

namespace {

bool AllBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The rest of a line longer than kMaxLineLength, read part by part and
// not held; true when the line is a marker line, given whether its first
// part could begin one.
bool PassOverRest(LineSource& source, bool marker) {
  for (;;) {
    du::LinePart part = source.ReadLinePart(kMaxLineLength);
    marker = marker && AllBlanks(part.text);
    if (part.whole) return marker;
  }
}

}  // namespace

bool IsTopicMarkerLine(std::string_view line) {
  static constexpr std::string_view kMarker = ".TOPIC:";
  // Most lines fail at their first character; the scan tests every line.
  if (line.size() < kMarker.size() || line[0] != '.') return false;
  return line.substr(0, kMarker.size()) == kMarker && AllBlanks(line.substr(kMarker.size()));
}

void SizeTablesAfresh(TopicTables& tables, int upper_bound) {
  try {
    tables.topicIndex.assign(upper_bound + 1, TopicEntry{});
    tables.topicNames.assign(upper_bound + 1, std::string());
  } catch (const std::bad_alloc&) {
    du::RaiseError(du::err::kOutOfMemory);
  }
}

void ResizeTablesKeep(TopicTables& tables, int upper_bound, const ResizeHook& hook) {
  if (hook) hook(upper_bound);
  try {
    bool shrinking = upper_bound < tables.UpperBound();
    tables.topicIndex.resize(upper_bound + 1);
    tables.topicNames.resize(upper_bound + 1);
    // Growing leaves the vectors' own spare room; the final cut gives the
    // memory back.
    if (shrinking) {
      tables.topicIndex.shrink_to_fit();
      tables.topicNames.shrink_to_fit();
    }
  } catch (const std::bad_alloc&) {
    throw TablesOutOfMemory{};
  }
}

int ScanTopics(LineSource& source, TopicTables& tables, const ResizeHook& hook) {
  int capacity = tables.UpperBound();
  int count = 0;
  int lines = 0;
  while (!source.AtEnd()) {
    du::LinePart part = source.ReadLinePart(kMaxLineLength);
    bool marker = IsTopicMarkerLine(part.text);
    if (!part.whole) marker = PassOverRest(source, marker);
    if (!marker) {
      if (lines == kMaxCount) du::RaiseError(du::err::kOverflow);
      ++lines;
      continue;
    }
    tables.topicIndex[count].lineCount = static_cast<int16_t>(lines);
    lines = 0;
    if (count == kMaxCount) du::RaiseError(du::err::kOverflow);
    ++count;
    if (count > capacity) {
      capacity = std::min(capacity + kTableStep, kMaxCount);
      ResizeTablesKeep(tables, capacity, hook);
    }
    // The name line is read even at the end of the file: a marker as the
    // last line fails there with error 62.
    du::LinePart name = source.ReadLinePart(kMaxLineLength);
    if (!name.whole) throw TablesOutOfMemory{};
    tables.topicNames[count].assign(name.text);
    tables.topicIndex[count].filePos = source.Position();
  }
  tables.topicIndex[count].lineCount = static_cast<int16_t>(lines);
  return count;
}

}  // namespace help
