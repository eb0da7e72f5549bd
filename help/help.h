// Module HELP: the help engine. It registers a help file, draws topic pages
// into the help window, keeps the history and runs the topic search.
#pragma once

#include <string>

#include "topic_index.h"

namespace help {

// Reads the whole file into the topic index and leaves it open; ok is -1
// on success, else 0 after the engine's own message box.
void HelpRegister(const std::string& fileName, int& ok);
void HelpSetOptions(int textBackground, int textForeground, int dialogBackground,
                    int dialogForeground, int barBackground, int linkHighlight, int optionFlags);
void DrawHelpPage(int firstLine, int firstColumn);
void HelpShowTopic(std::string topic);
void HelpSearch();
void CloseHelp();
// The program: colours, registration, options, the first topic, the loop.
[[noreturn]] void HelpMain();

int MaxInt(int a, int b);
int MinInt(int a, int b);

// Tests make the tables' resizings run out of memory through this hook.
void SetTableResizeHook(ResizeHook hook);

}  // namespace help
