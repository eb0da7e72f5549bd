// Numbered files and devices ("LPT1:", "PRN"), read and written as bytes.
#pragma once

#include <cstdint>
#include <string>

namespace du {

enum class FileMode { Input, Output, Append };

constexpr int kDefaultRecordLength = -1;

void OpenFile(const std::string& name, int number, int record_length, FileMode mode);
void CloseFiles(int number);  // nothing when that number is not open
void CloseAllFiles();         // flushes and closes every file
int NextFreeFileNumber();
bool AtEndOfFile(int number);
// CR or CR LF ends a line; a lone LF is text; NUL is dropped; Ctrl+Z ends
// the file. Past the end: 62.
std::string ReadLine(int number);
// The next number of the file as a single-precision value; none: 62.
float ReadNumber(int number);
// 1-based position of the next byte to read.
int32_t FilePosition(int number);
void SetFilePosition(int number, int32_t position);
void SetLineWidth(int number, int width);
// Drive letter, ":", "\" and the path; "\" at the end only at a root.
std::string CurrentDirectory();

// PRINT # on an open file: the same column rules as the text screen.
void PrintText(int number, const std::string& text);
void PrintLine(int number, const std::string& text);
void PrintTab(int number, int column);
void PrintSpaces(int number, int count);
// "##": a whole number right-aligned in two characters.
void PrintWithFormat(int number, const std::string& format, double value);

}  // namespace du
