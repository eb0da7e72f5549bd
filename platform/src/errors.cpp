/*
 * Turns an error number into a thrown RuntimeError that carries the number, its fixed message and
 * an optional detail. Other code raises through RaiseError; the constructor looks the message up
 * by number, so the two cannot disagree.
 */
#include "deskutils/errors.h"

namespace du {

// The detail, such as which file was missing in which folder, is kept apart from the fixed text,
// so a handler can pass it on when it raises the error again.
RuntimeError::RuntimeError(int number, std::string detail)
    : number_(number), text_(ErrorText(number)), detail_(std::move(detail)) {}

// Never returns: callers use it as their last statement in functions that must yield a value, and
// rely on it to stop before a null or closed entry is used.
void RaiseError(int number, std::string detail) { throw RuntimeError(number, std::move(detail)); }

// The numbering has gaps. A number without a case, such as 8 or 0, still gets a text from the
// default, so building the error does not fail on it.
std::string ErrorText(int number) {
  switch (number) {
    case 3: return "RETURN without GOSUB";
    case 4: return "Out of DATA";
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "Duplicate definition";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 16: return "String formula too complex";
    case 19: return "No RESUME";
    case 20: return "RESUME without error";
    case 24: return "Device timeout";
    case 25: return "Device fault";
    case 27: return "Out of paper";
    case 39: return "CASE ELSE expected";
    case 40: return "Variable required";
    case 50: return "FIELD overflow";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 56: return "FIELD statement active";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 59: return "Bad record length";
    // The file code raises 61 and 63 through constants of its own, which must stay in step with
    // these cases.
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 64: return "Bad file name";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 69: return "Communication-buffer overflow";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 72: return "Disk-media error";
    case 73: return "Advanced feature unavailable";
    case 74: return "Rename across disks";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 365: return "Unable to unload within this context";
    case 380: return "Invalid property value";
    case 400: return "Form already displayed; can't show form modally";
    case 422: return "Property not found";
    default: return "Unprintable error";
  }
}

}  // namespace du
