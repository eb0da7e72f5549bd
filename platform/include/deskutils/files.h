// Numbered files and devices ("LPT1:", "PRN"), read and written as bytes.
//
// File numbers run from 1 to 255. Errors: 52 for a number outside that
// range or not open, 53 for a missing file, 76 for a missing directory,
// 75 when access is refused, 64 for a bad name, 55 for a number already
// open, 67 when no more files can be open, 54 for an operation the mode
// does not allow. The printer device raises 25 when it cannot be opened or
// started, 57 when a write fails and 24 when it takes nothing in time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace du {

enum class FileMode { Input, Output, Append };

constexpr int kDefaultRecordLength = -1;

void OpenFile(const std::string& name, int number, int record_length, FileMode mode);
void CloseFiles(int number);  // nothing when that number is not open
// Flushes and closes every file and reports nothing; a print job gets what
// the printer takes at once and is not waited for.
void CloseAllFiles();
int NextFreeFileNumber();
bool AtEndOfFile(int number);
// CR or CR LF ends a line; a lone LF is text; NUL is dropped; Ctrl+Z ends
// the file. Past the end: 62.
std::string ReadLine(int number);
// The same, into the caller's text, whose storage is reused: for readers
// that take millions of lines.
void ReadLine(int number, std::string& line);
// Part of a line, as ReadLinePart gives it.
struct LinePart {
  std::string_view text;
  bool whole = true;  // false: more of the line's text follows
};
// At most limit bytes (1 or more) of the line, by the same rules, for
// readers that cannot take longer lines or need not keep them. The text
// stays valid until the next read from the file. When it is not the whole
// rest of the line, the next call goes on with that line. Past the end: 62.
LinePart ReadLinePart(int number, std::size_t limit);
// The next number of the file as a single-precision value; none: 62.
float ReadNumber(int number);
// 1-based position of the next byte to read.
int32_t FilePosition(int number);
void SetFilePosition(int number, int32_t position);
// 1 to 255; 255 adds no line breaks. Files start at 255, the printer at 80.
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

// How many bytes an input file reads at a time, for files opened after
// the call (256 KiB; 0 sets that back); tests make it small.
void SetReadBlockSize(std::size_t bytes);

// How long the printer may neither take data nor fail before 24 "Device
// timeout" (30 seconds); tests shorten it.
void SetDeviceTimeout(int milliseconds);

}  // namespace du
