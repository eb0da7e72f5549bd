// The help engine's program-wide state, shared by its three modules: the
// engine (HELP), the help window (HELPF) and the topic dialog (HELPUTIL).
#pragma once

#include <string>
#include <vector>

#include "topic_index.h"

namespace help {

struct HelpState {
  // The help file and its index.
  TopicTables tables;  // topicIndex and topicNames, entries 0 to N
  int helpFileNumber = 0;    // 0: no help file open
  std::string helpFilePath;  // last file registered successfully
  std::vector<std::string> history;  // entries 1 to historyCount, oldest first
  int historyCount = 0;
  int historyMax = 20;
  std::string blankLine;  // as many blanks as the screen has columns
  bool closingHelp = false;

  // Options, colours, view position, button bar.
  int highlightColour = 15;
  int dialogBackgroundColour = 7;
  int dialogForegroundColour = 0;
  int buttonBarHeight = 3;
  int escClosesHelp = 0;  // 1 when set
  int unloadOnClose = 0;  // 2 when set
  int topLine = 1;
  int leftColumn = 1;

  // The topic on display and the selected link. topicLines holds lines 1
  // to n as entries 0 to n - 1; its upper bound is its size.
  std::vector<std::string> topicLines;
  int longestLine = 0;
  std::string selectedTopic;
  int selectedLine = 0;    // 0: no link selected
  int selectedColumn = 0;  // column of the selected link's first name character
};

// The program's one engine state.
HelpState& TheHelp();
// Back to the state before the first registration (tests).
void ResetHelpState();

}  // namespace help
