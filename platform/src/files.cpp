#include "deskutils/files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/drives.h"
#include "deskutils/errors.h"
#include "deskutils/numbers.h"
#include "deskutils/program.h"
#include "deskutils/screen.h"
#include "printer_job.h"

namespace du {

namespace {

constexpr int kMaxFileNumber = 255;
constexpr int kNoLineBreaks = 255;
constexpr int kPrinterLineWidth = 80;
constexpr std::size_t kReadBlockSize = 256 * 1024;
constexpr std::size_t kDiskFlushSize = 64 * 1024;
// Small, so that printer trouble shows while the page is being written.
constexpr std::size_t kPrinterFlushSize = 4096;
constexpr int kDiskFull = 61;
constexpr int kBadRecordNumber = 63;
constexpr unsigned char kCtrlZ = 26;

std::chrono::milliseconds g_device_timeout{30000};
std::size_t g_read_block_size = kReadBlockSize;

struct OpenedFile {
  FileMode mode = FileMode::Input;
  int fd = -1;
  std::unique_ptr<PrinterJob> printer;

  // Reading: buffer[0, len) holds the file's bytes from buffer_offset on.
  std::vector<unsigned char> buffer;
  std::size_t pos = 0;
  std::size_t len = 0;
  int64_t buffer_offset = 0;
  bool has_nul = false;   // buffer[0, len) holds a NUL
  bool stopped = false;   // a Ctrl+Z ends the buffer: nothing more is read
  bool after_lf = false;  // a CR at pos directly follows a text LF: it is text
  std::string assembled;  // a line part that the buffer does not hold as it is

  // Writing: pending bytes go to the file from offset written on.
  std::string pending;
  int64_t written = 0;
  int column = 1;
  int width = kNoLineBreaks;
  // The error a write raised; the file takes no more output after it.
  int failed = 0;
};

std::array<std::unique_ptr<OpenedFile>, kMaxFileNumber + 1> g_files;

void CheckNumber(int number) {
  if (number < 1 || number > kMaxFileNumber) RaiseError(err::kBadFileNumber);
}

OpenedFile& Opened(int number) {
  CheckNumber(number);
  if (!g_files[number]) RaiseError(err::kBadFileNumber);
  return *g_files[number];
}

OpenedFile& ForReading(int number) {
  OpenedFile& f = Opened(number);
  if (f.mode != FileMode::Input) RaiseError(err::kBadFileMode);
  return f;
}

OpenedFile& ForWriting(int number) {
  OpenedFile& f = Opened(number);
  if (f.mode == FileMode::Input) RaiseError(err::kBadFileMode);
  if (f.failed) RaiseError(f.failed);
  return f;
}

// ---- Names ---------------------------------------------------------------

bool IsPrinterName(const std::string& name) {
  for (const char* device : {"LPT1", "LPT1:", "PRN", "PRN:"})
    if (strcasecmp(name.c_str(), device) == 0) return true;
  return false;
}

void CheckName(const std::string& name) {
  if (name.empty()) RaiseError(err::kBadFileName);
  for (unsigned char c : name)
    if (c < 32 || std::strchr("*?<>|\"", c)) RaiseError(err::kBadFileName);
  char last = name.back();
  if (last == '\\' || last == '/' || last == ':') RaiseError(err::kBadFileName);
}

// The host name of the entry of dir whose DOS name the name is, case
// ignored; empty when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
  if (name == "." || name == "..") return name;
  std::vector<DirEntry> entries;
  try {
    entries = HostDrive(dir).list("", false);
  } catch (const RuntimeError& error) {
    if (error.number() == err::kTooManyFiles) throw;
    return {};
  }
  DirListing listing(std::move(entries));
  const DirEntry* entry = listing.find(DosUpper(name));
  return entry ? entry->name : std::string();
}

// A host folder as a message shows it: whole, not relative.
std::string ShownFolder(const std::string& dir) {
  char real[PATH_MAX];
  return realpath(dir.c_str(), real) ? real : dir;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host directory where a name with a drive or a leading backslash
// points, through the drive map; what is left of the name goes to parts.
std::string DriveDirectory(const std::string& path, bool has_drive, std::vector<std::string>& parts) {
  std::size_t cut = path.find_last_of('\\');
  std::string dir_text = cut == std::string::npos ? path.substr(0, 2) : path.substr(0, cut);
  if (dir_text.empty() || (has_drive && dir_text.size() == 2 && cut != std::string::npos)) dir_text += '\\';
  parts.push_back(path.substr(cut == std::string::npos ? 2 : cut + 1));
  const DriveTable& drives = ProgramDrives();
  ResolvedDirectory dir = drives.resolve(dir_text, drives.current_directory(drives.current_drive()));
  const auto* host = dynamic_cast<const HostDrive*>(&drives.drive(dir.drive));
  if (!host) RaiseError(err::kPathNotFound);
  if (dir.host_path.empty()) return host->root();
  return host->root() == "/" ? "/" + dir.host_path : host->root() + "/" + dir.host_path;
}

// The host path of a file name. "\" and "/" both separate names; a name
// with a drive letter or a leading backslash goes through the drive map,
// any other from the current directory; each name is matched against the
// DOS names of its directory, case ignored. A missing directory raises 76; a missing file 53 unless it is to be
// created.
std::string HostPathFor(const std::string& name, bool create) {
  std::string path = name;
  for (char& c : path)
    if (c == '/') c = '\\';
  bool has_drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  std::vector<std::string> parts;
  std::string dir;
  if (has_drive || path[0] == '\\') {
    dir = DriveDirectory(path, has_drive, parts);
  } else {
    dir = ".";
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find('\\', start);
      if (end == std::string::npos) end = path.size();
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string found = FindEntry(dir, parts[i]);
    if (found.empty()) {
      if (!last) RaiseError(err::kPathNotFound);
      if (!create) RaiseError(err::kFileNotFound, "no file " + DosUpper(parts[i]) + " in " + ShownFolder(dir));
      // A new file's host name is its DOS name in UTF-8, which names it
      // again as it was typed.
      found = Cp437ToUtf8(parts[i]);
    }
    dir = dir == "/" ? "/" + found : dir + "/" + found;
    if (!last && !IsDirectory(dir)) RaiseError(err::kPathNotFound);
  }
  return dir;
}

[[noreturn]] void RaiseOpenError(int error, FileMode mode) {
  switch (error) {
    case ENOENT:
      RaiseError(mode == FileMode::Input ? err::kFileNotFound : err::kPathNotFound);
    case ENOTDIR:
      RaiseError(err::kPathNotFound);
    case EMFILE:
    case ENFILE:
      RaiseError(err::kTooManyFiles);
    case ENAMETOOLONG:
      RaiseError(err::kBadFileName);
    case ENOSPC:
    case EDQUOT:
      RaiseError(kDiskFull);
    default:
      RaiseError(err::kPathFileAccess);
  }
}

// ---- Reading -------------------------------------------------------------

// Reads the next block; false at the end of the data. A block is cut at
// its first Ctrl+Z: nothing after it is read.
bool Refill(OpenedFile& f) {
  if (f.stopped) return false;
  f.buffer_offset += static_cast<int64_t>(f.len);
  f.pos = f.len = 0;
  for (;;) {
    ssize_t n = read(f.fd, f.buffer.data(), f.buffer.size());
    if (n > 0) {
      const unsigned char* data = f.buffer.data();
      auto size = static_cast<std::size_t>(n);
      if (const void* eof = std::memchr(data, kCtrlZ, size)) {
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(eof) - data);
        f.stopped = true;
      }
      f.len = size;
      f.has_nul = std::memchr(data, 0, size) != nullptr;
      return size > 0;
    }
    if (n == 0) return false;
    if (errno != EINTR) RaiseError(err::kDeviceIOError);
  }
}

// True when a byte is at buffer[pos]; refills the buffer when it is used up.
inline bool Fill(OpenedFile& f) { return f.pos < f.len || Refill(f); }

void SkipNuls(OpenedFile& f) {
  while (Fill(f) && f.buffer[f.pos] == 0) ++f.pos;
}

// NUL bytes are dropped, so a file that holds nothing else before its end
// holds no more data.
inline bool AtEnd(OpenedFile& f) {
  if (f.pos < f.len && f.buffer[f.pos] != 0) return false;
  SkipNuls(f);
  return !Fill(f);
}

// At a CR that ends the line: passes over it and an LF after it.
void PassLineEnd(OpenedFile& f) {
  ++f.pos;
  if (f.pos == f.len || f.buffer[f.pos] == 0) SkipNuls(f);
  if (f.pos < f.len && f.buffer[f.pos] == '\n') ++f.pos;
  f.after_lf = false;
}

// Takes the next part of the line straight from the buffer where nothing
// is to be dropped or looked up beyond it: no NUL in the block, no text LF
// just before, and in the buffer the CR that ends the line with the byte
// after it, or the byte after limit bytes of text. False leaves the line
// to ReadLineInto.
inline bool TakePlainPart(OpenedFile& f, std::size_t limit, LinePart& part) {
  if (f.has_nul || f.after_lf || f.pos >= f.len) return false;
  const unsigned char* p = f.buffer.data() + f.pos;
  const std::size_t size = f.len - f.pos;
  const char* text = reinterpret_cast<const char*>(p);
  const void* found = std::memchr(p, '\r', limit < size ? limit + 1 : size);
  if (!found) {
    if (limit >= size) return false;
    // The byte after the part is text, so no CR follows its last byte.
    part = {std::string_view(text, limit), false};
    f.pos += limit;
    return true;
  }
  auto cr = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - p);
  if (cr + 1 == size || (cr > 0 && p[cr - 1] == '\n')) return false;
  part = {std::string_view(text, cr), true};
  f.pos += cr + (p[cr + 1] == '\n' ? 2 : 1);
  return true;
}

// A CR ends the line, and an LF directly after it belongs to the line end.
// An LF anywhere else is text, and so is a CR directly after such an LF
// (NULs between them are dropped, so they do not count). Takes at most
// limit bytes; true when the line's end was reached, false when more of
// its text follows.
bool ReadLineInto(OpenedFile& f, std::string& line, std::size_t limit) {
  line.clear();
  while (Fill(f)) {
    const unsigned char* p = f.buffer.data() + f.pos;
    if (*p == 0) {
      ++f.pos;
      continue;
    }
    if (*p == '\r') {
      if (!f.after_lf) {
        PassLineEnd(f);
        return true;
      }
      if (line.size() == limit) return false;
      line.push_back('\r');
      ++f.pos;
      f.after_lf = false;
      continue;
    }
    if (line.size() == limit) return false;
    // Text up to the next CR or NUL, within this block and the limit.
    std::size_t size = std::min(f.len - f.pos, limit - line.size());
    if (const void* cr = std::memchr(p, '\r', size))
      size = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - p);
    if (f.has_nul) {
      if (const void* nul = std::memchr(p, 0, size))
        size = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - p);
    }
    line.append(reinterpret_cast<const char*>(p), size);
    f.pos += size;
    f.after_lf = p[size - 1] == '\n';
  }
  f.after_lf = false;
  return true;
}

// ---- Writing -------------------------------------------------------------

void Flush(OpenedFile& f) {
  if (f.pending.empty()) return;
  if (f.printer) {
    try {
      f.printer->Write(f.pending);
    } catch (const RuntimeError& error) {
      f.failed = error.number();
      f.pending.clear();
      throw;
    } catch (const BreakRequest&) {
      // A break while the printer stalled has abandoned the job.
      f.failed = err::kDeviceIOError;
      f.pending.clear();
      throw;
    }
  } else {
    const char* data = f.pending.data();
    std::size_t left = f.pending.size();
    while (left > 0) {
      ssize_t n = write(f.fd, data, left);
      if (n > 0) {
        data += n;
        left -= static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      f.failed = (n < 0 && (errno == ENOSPC || errno == EDQUOT)) ? kDiskFull : err::kDeviceIOError;
      f.pending.clear();
      RaiseError(f.failed);
    }
  }
  f.written += static_cast<int64_t>(f.pending.size());
  f.pending.clear();
}

void FlushWhenFull(OpenedFile& f) {
  if (f.pending.size() >= (f.printer ? kPrinterFlushSize : kDiskFlushSize)) Flush(f);
}

void PutLineEnd(OpenedFile& f) {
  f.pending += "\r\n";
  f.column = 1;
}

// Bytes as PRINT # writes them: a CR starts the column count again, and a
// width other than 255 breaks a line before a character that would pass it.
void PutText(OpenedFile& f, std::string_view text) {
  for (char c : text) {
    if (c == '\r') {
      f.pending.push_back(c);
      f.column = 1;
      continue;
    }
    if (c != '\n' && f.width != kNoLineBreaks && f.column > f.width) {
      CheckBreak();
      PutLineEnd(f);
    }
    f.pending.push_back(c);
    if (c != '\n') ++f.column;
  }
  FlushWhenFull(f);
}

// Closes the file; report says whether its errors are raised. A file whose
// writing failed has reported that already and closes quietly.
void CloseFile(std::unique_ptr<OpenedFile> f, bool report) {
  if (!report && f->printer && !f->failed) {
    // Nothing is reported, so nothing is waited for: a program that ends
    // (a break while printing) ends at once, and the job goes on with what
    // the printer has taken.
    f->printer->Release(f->pending);
    return;
  }
  int error = 0;
  std::string detail;
  if (f->mode != FileMode::Input && !f->failed) {
    try {
      Flush(*f);
    } catch (const RuntimeError& e) {
      error = e.number();
      detail = e.detail();
    }
  }
  if (f->printer) {
    if (f->failed) {
      f->printer->Abandon();
    } else {
      try {
        f->printer->Finish();
      } catch (const RuntimeError& e) {
        error = e.number();
        detail = e.detail();
      }
    }
  }
  if (f->fd >= 0 && close(f->fd) != 0 && f->mode != FileMode::Input && !f->failed && error == 0 &&
      errno != EINTR)
    error = err::kDeviceIOError;
  if (report && error != 0) RaiseError(error, detail);
}

int32_t ToPosition(int64_t offset) {
  if (offset + 1 > INT32_MAX) RaiseError(err::kOverflow);
  return static_cast<int32_t>(offset + 1);
}

}  // namespace

void OpenFile(const std::string& name, int number, int /*record_length*/, FileMode mode) {
  CheckNumber(number);
  if (g_files[number]) RaiseError(err::kFileAlreadyOpen);
  auto f = std::make_unique<OpenedFile>();
  f->mode = mode;
  if (IsPrinterName(name)) {
    if (mode == FileMode::Input) RaiseError(err::kBadFileMode);
    // The screen is shown only where a program reads keys; a print run
    // reads none, so the picture drawn before it is shown now and stays
    // on the screen while the job goes out.
    if (Console* console = Console::current()) console->present();
    f->printer = PrinterJob::Open(Setting("DESKUTILS_LPT1", "|lp"), g_device_timeout);
    f->width = kPrinterLineWidth;
    g_files[number] = std::move(f);
    return;
  }
  CheckName(name);
  std::string path = HostPathFor(name, mode != FileMode::Input);
  int flags = O_CLOEXEC;
  if (mode == FileMode::Input) flags |= O_RDONLY;
  if (mode == FileMode::Output) flags |= O_WRONLY | O_CREAT | O_TRUNC;
  if (mode == FileMode::Append) flags |= O_WRONLY | O_CREAT | O_APPEND;
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) RaiseOpenError(errno, mode);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    RaiseError(err::kPathFileAccess);
  }
  f->fd = fd;
  if (mode == FileMode::Input) {
    try {
      f->buffer.resize(g_read_block_size);
    } catch (const std::bad_alloc&) {
      close(fd);
      RaiseError(err::kOutOfMemory);
    }
  }
  if (mode == FileMode::Append) {
    off_t end = lseek(fd, 0, SEEK_END);
    f->written = end < 0 ? 0 : end;
  }
  g_files[number] = std::move(f);
}

void CloseFiles(int number) {
  CheckNumber(number);
  if (!g_files[number]) return;
  // The number is free again whatever the close reports.
  CloseFile(std::move(g_files[number]), true);
}

void CloseAllFiles() {
  for (auto& f : g_files) {
    if (!f) continue;
    try {
      CloseFile(std::move(f), false);
    } catch (...) {
      // Closing at the end of a program reports nothing.
    }
  }
}

int NextFreeFileNumber() {
  for (int n = 1; n <= kMaxFileNumber; ++n)
    if (!g_files[n]) return n;
  RaiseError(err::kTooManyFiles);
}

bool AtEndOfFile(int number) { return AtEnd(ForReading(number)); }

std::string ReadLine(int number) {
  std::string line;
  ReadLine(number, line);
  return line;
}

void ReadLine(int number, std::string& line) {
  OpenedFile& f = ForReading(number);
  if (AtEnd(f)) RaiseError(err::kInputPastEnd);
  try {
    LinePart part;
    if (TakePlainPart(f, line.max_size(), part)) {
      line.clear();
      line.append(part.text);
    } else {
      ReadLineInto(f, line, line.max_size());
    }
  } catch (const std::bad_alloc&) {
    RaiseError(err::kOutOfMemory);
  }
}

LinePart ReadLinePart(int number, std::size_t limit) {
  OpenedFile& f = ForReading(number);
  if (limit == 0) RaiseError(err::kIllegalFunctionCall);
  if (AtEnd(f)) RaiseError(err::kInputPastEnd);
  LinePart part;
  if (TakePlainPart(f, limit, part)) return part;
  try {
    part.whole = ReadLineInto(f, f.assembled, limit);
  } catch (const std::bad_alloc&) {
    RaiseError(err::kOutOfMemory);
  }
  part.text = f.assembled;
  return part;
}

void SetReadBlockSize(std::size_t bytes) { g_read_block_size = bytes == 0 ? kReadBlockSize : bytes; }

float ReadNumber(int number) {
  OpenedFile& f = ForReading(number);
  f.after_lf = false;
  auto is_blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; };
  while (Fill(f) && is_blank(f.buffer[f.pos])) ++f.pos;
  if (AtEnd(f)) RaiseError(err::kInputPastEnd);
  // The number runs to a blank, a comma, a line end or the end of the file.
  std::string text;
  while (Fill(f)) {
    unsigned char c = f.buffer[f.pos];
    if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == kCtrlZ) break;
    if (c != 0) text.push_back(static_cast<char>(c));
    ++f.pos;
  }
  while (Fill(f) && (f.buffer[f.pos] == ' ' || f.buffer[f.pos] == '\t')) ++f.pos;
  if (Fill(f)) {
    unsigned char c = f.buffer[f.pos];
    if (c == ',' || c == '\n') {
      ++f.pos;
    } else if (c == '\r') {
      ++f.pos;
      if (Fill(f) && f.buffer[f.pos] == '\n') ++f.pos;
    }
  }
  return ToSingle(TextToNumber(text));
}

int32_t FilePosition(int number) {
  OpenedFile& f = Opened(number);
  if (f.printer) RaiseError(err::kBadFileMode);
  if (f.mode == FileMode::Input) return ToPosition(f.buffer_offset + static_cast<int64_t>(f.pos));
  return ToPosition(f.written + static_cast<int64_t>(f.pending.size()));
}

void SetFilePosition(int number, int32_t position) {
  OpenedFile& f = Opened(number);
  if (f.printer) RaiseError(err::kBadFileMode);
  if (position < 1) RaiseError(kBadRecordNumber);
  int64_t offset = position - 1;
  if (f.mode == FileMode::Input) {
    f.after_lf = false;
    if (offset >= f.buffer_offset && offset <= f.buffer_offset + static_cast<int64_t>(f.len)) {
      f.pos = static_cast<std::size_t>(offset - f.buffer_offset);
      return;
    }
    if (lseek(f.fd, offset, SEEK_SET) < 0) RaiseError(kBadRecordNumber);
    f.buffer_offset = offset;
    f.pos = f.len = 0;
    f.stopped = false;
    return;
  }
  if (f.failed) RaiseError(f.failed);
  Flush(f);
  if (lseek(f.fd, offset, SEEK_SET) < 0) RaiseError(kBadRecordNumber);
  f.written = offset;
}

void SetLineWidth(int number, int width) {
  OpenedFile& f = Opened(number);
  if (width < 1 || width > 255) RaiseError(err::kIllegalFunctionCall);
  f.width = width;
}

void PrintText(int number, const std::string& text) { PutText(ForWriting(number), text); }

void PrintLine(int number, const std::string& text) {
  CheckBreak();
  OpenedFile& f = ForWriting(number);
  PutText(f, text);
  PutLineEnd(f);
  FlushWhenFull(f);
}

void PrintTab(int number, int column) {
  OpenedFile& f = ForWriting(number);
  if (column < 1) column = 1;
  if (f.column > column) {
    CheckBreak();
    PutLineEnd(f);
  }
  PutText(f, std::string(static_cast<std::size_t>(column - f.column), ' '));
}

void PrintSpaces(int number, int count) {
  OpenedFile& f = ForWriting(number);
  if (count > 0) PutText(f, std::string(static_cast<std::size_t>(count), ' '));
}

void PrintWithFormat(int number, const std::string& format, double value) {
  OpenedFile& f = ForWriting(number);
  if (format.empty() || format.find_first_not_of('#') != std::string::npos)
    RaiseError(err::kIllegalFunctionCall);
  double rounded = std::round(value);
  if (rounded == 0) rounded = 0;  // no "-0"
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", rounded);
  std::string text = digits;
  // A number wider than the field is written whole, marked with "%".
  if (text.size() > format.size()) text = "%" + text;
  else text.insert(0, format.size() - text.size(), ' ');
  PutText(f, text);
}

void SetDeviceTimeout(int milliseconds) {
  g_device_timeout = std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
}

}  // namespace du
