// The PRINT-style text-screen operations. Rows and columns count from 1.
#pragma once

#include <string>

namespace du {

void ClearScreen();
// visible: 0 hides the cursor, 1 shows it, -1 leaves it.
void PlaceCursor(int row, int column, int visible = -1);
// background -1 leaves the background colour as it is.
void SetTextColours(int foreground, int background = -1);
void PrintText(const std::string& text);
void PrintLine(const std::string& text);
void PrintTab(int column);
void PrintSpaces(int count);
int CursorRow();
int CursorColumn();
// An empty text when no key waits; else the character, or character 0 and
// the scan code.
std::string ReadKeyNoWait();
// Queues a square-wave tone; ticks are PC clock ticks (1/18.2 s).
void PlayTone(int frequency, int ticks);

}  // namespace du
