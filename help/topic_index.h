// The topic index of a help file: where each topic's text starts, how many
// lines it has, and its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "line_source.h"

namespace help {

struct TopicEntry {
  int32_t filePos = 0;    // 1-based position of the topic's first text line
  int16_t lineCount = 0;  // number of its text lines
};

// Entry 0 is the preamble, entries 1 to N the topics in file order. Both
// tables always have the same bounds.
struct TopicTables {
  std::vector<TopicEntry> topicIndex;
  std::vector<std::string> topicNames;

  int UpperBound() const { return static_cast<int>(topicIndex.size()) - 1; }
};

// Counts are 16-bit: a topic holds at most this many lines, a file this
// many topics.
constexpr int kMaxCount = 32767;
constexpr int kTableStep = 50;
// The longest line the help window can take, its columns being 16-bit.
// No longer text is ever held: not as a name, not as a line on display.
constexpr std::size_t kMaxLineLength = 32767;

// ".TOPIC:" exactly, trailing blanks (code 32) allowed.
bool IsTopicMarkerLine(std::string_view line);

// A resizing of the tables ran out of memory, or a name was too long for
// them to hold.
struct TablesOutOfMemory {};

// Called with the new upper bound before every resizing that keeps the
// contents; tests count resizings and make memory run out through it.
using ResizeHook = std::function<void(int upper_bound)>;

// Gives both tables the entries 0 to upper_bound, all empty.
void SizeTablesAfresh(TopicTables& tables, int upper_bound);
// Gives both tables the entries 0 to upper_bound, keeping common entries.
// Throws TablesOutOfMemory when memory runs out.
void ResizeTablesKeep(TopicTables& tables, int upper_bound, const ResizeHook& hook);

// Reads every line of the source into the tables, growing them by 50
// entries whenever a topic no longer fits. Returns the number of topics;
// 0 means the source holds no marker line. The tables then still have
// their grown size: the caller cuts them to N + 1 entries. More than
// 32767 topics or lines in one topic raise error 6; a name longer than
// kMaxLineLength throws TablesOutOfMemory. Text lines are only counted,
// so one of any length is passed over without being held.
int ScanTopics(LineSource& source, TopicTables& tables, const ResizeHook& hook);

}  // namespace help
