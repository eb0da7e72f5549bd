// Numbered run-time errors of the platform.
#pragma once

#include <exception>
#include <string>

namespace du {

namespace err {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIOError = 57;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kDiskNotReady = 71;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kUnableToUnload = 365;
constexpr int kInvalidPropertyValue = 380;
constexpr int kFormAlreadyModal = 400;
constexpr int kPropertyNotFound = 422;
}  // namespace err

// One exception type for every numbered error. An error trap is a
// try/catch around the scope that sets it; nothing ever resumes.
class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(int number, std::string detail = {});
  int number() const noexcept { return number_; }
  const char* what() const noexcept override { return text_.c_str(); }
  // What the user can do about it, where a setting or a file of ours
  // explains it ("drive D: is /media/usb (DESKUTILS_DRIVES)"); shown
  // under the message when nothing traps the error.
  const std::string& detail() const noexcept { return detail_; }

 private:
  int number_;
  std::string text_;
  std::string detail_;
};

[[noreturn]] void RaiseError(int number, std::string detail = {});

// The standard message of an error number; "Unprintable error" for others.
std::string ErrorText(int number);

}  // namespace du
