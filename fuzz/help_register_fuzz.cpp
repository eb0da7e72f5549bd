// Fuzzes the reading of a help file: the topic scan through the file layer,
// then every topic read back from its stored place, its tabs expanded and
// its links searched as Tab, Shift+Tab and a click would; then the engine
// itself: HelpRegister over the file, and the first topics shown, scrolled
// and their links selected in a headless help window.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "help.h"
#include "help_state.h"
#include "helpf.h"
#include "line_source.h"
#include "link_search.h"
#include "tab_expansion.h"
#include "topic_index.h"

namespace {

// The input goes through a real file; fuzz/run gives a folder it removes.
const std::string& FilePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("FUZZ_WORK_DIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_help_" + std::to_string(getpid()) + ".txt";
  }();
  return path;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

void ExerciseLinks(const std::vector<std::string>& lines) {
  int line = 0, column = 0;
  for (bool forward : {true, false}) {
    for (int step = 0; step < 8; ++step) {
      auto marker = help::FindLinkMarker(lines, line, column, forward);
      if (!marker) break;
      Check(marker->line >= 1 && marker->line <= static_cast<int>(lines.size()), "marker line");
      const std::string& text = lines[marker->line - 1];
      Check(marker->pos >= 1 && marker->pos <= static_cast<int>(text.size()) &&
                text[marker->pos - 1] == help::kLinkOpen,
            "marker column");
      if (!help::LinkNameAt(text, marker->pos)) break;
      line = marker->line;
      column = marker->pos + 1;
    }
  }
  for (const std::string& text : lines)
    for (int col = 0; col <= static_cast<int>(text.size()) + 1; col += 3)
      help::LinkNameUnderCell(text, col);
}

// Answers every wait for input with Enter, so that message boxes close.
class EnterBackend : public du::Backend {
 public:
  void present(du::Screen&) override {}
  void wait_input(du::EventQueue& queue, int) override { queue.push(du::CharKey(13)); }
};

void UseHeadlessWindow() {
  static const std::unique_ptr<du::Console> console =
      std::make_unique<du::Console>(std::make_unique<EnterBackend>(), 25);
  du::Console::set_current(console.get());
}

void ExerciseEngine() {
  UseHeadlessWindow();
  du::ResetFormsRuntime();
  help::ResetHelpState();
  try {
    int ok = 0;
    help::HelpRegister(FilePath(), ok);
    help::HelpState& h = help::TheHelp();
    Check(ok == 0 || (h.helpFileNumber != 0 && h.tables.UpperBound() >= 1), "registered");
    if (ok) {
      help::HelpSetOptions(3, 0, 7, 0, 7, 11, 2);
      const int topics = std::min(h.tables.UpperBound(), 6);
      for (int i = 1; i <= topics && h.helpFileNumber != 0; ++i) {
        help::HelpShowTopic(h.tables.topicNames[i]);
        // Tab, Tab, Shift+Tab, End, PgDn, Ctrl+End, then a click.
        const int keys[][2] = {{9, 0}, {9, 0}, {9, 1}, {35, 0}, {34, 0}, {35, 2}};
        for (const auto& k : keys) {
          if (h.helpFileNumber == 0) break;
          int key = k[0], shift = k[1];
          help::pctBackground_KeyUp(key, shift);
          Check(h.topLine >= 1 && h.leftColumn >= 1, "view in range");
        }
        if (h.helpFileNumber == 0) break;
        int button = 1, shift = 0;
        double x = 3, y = 0;
        help::pctBackground_MouseUp(button, shift, x, y);
      }
    }
  } catch (const du::RuntimeError& e) {
    Check(e.number() == du::err::kInputPastEnd || e.number() == du::err::kOverflow,
          "only the expected errors from the engine");
  }
  du::ResetFormsRuntime();
  du::CloseAllFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  du::OpenFile(FilePath(), 1, du::kDefaultRecordLength, du::FileMode::Input);
  try {
    help::NumberedFileSource source(1);
    help::TopicTables tables;
    help::SizeTablesAfresh(tables, help::kTableStep);
    const int count = help::ScanTopics(source, tables, {});
    Check(count >= 0 && count <= tables.UpperBound(), "count within the tables");
    if (count > 0) {
      help::ResizeTablesKeep(tables, count, {});
      Check(tables.UpperBound() == count, "tables cut to N + 1");
      int32_t previous = 0;
      for (int i = 1; i <= count; ++i) {
        const help::TopicEntry& entry = tables.topicIndex[i];
        Check(entry.filePos > previous && entry.lineCount >= 0, "positions grow");
        previous = entry.filePos;
        du::SetFilePosition(1, entry.filePos);
        std::vector<std::string> lines;
        // A topic's counted lines are always there to be read again.
        for (int j = 0; j < entry.lineCount; ++j) {
          std::string line = help::ExpandTabs(du::ReadLine(1));
          Check(line.find('\t') == std::string::npos, "no tab left");
          lines.push_back(std::move(line));
        }
        Check(du::AtEndOfFile(1) || help::IsTopicMarkerLine(du::ReadLine(1)),
              "a topic ends at a marker line or the end");
        ExerciseLinks(lines);
      }
    }
  } catch (const du::RuntimeError& e) {
    // A marker as the last line fails reading its name; 16-bit counts overflow.
    Check(e.number() == du::err::kInputPastEnd || e.number() == du::err::kOverflow,
          "only the expected errors");
  }
  du::CloseFiles(1);
  ExerciseEngine();
  return 0;
}
