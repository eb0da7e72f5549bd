// One print job on the printer device: the bytes go to a file or device
// path, or through a pipe to a spooler command started for this job alone.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace du {

class PrinterJob {
 public:
  // target: a path (written, created if missing), or "|command" run by sh.
  // Cannot open or start: 25. The timeout bounds every wait of the job.
  static std::unique_ptr<PrinterJob> Open(const std::string& target,
                                          std::chrono::milliseconds timeout);
  ~PrinterJob();
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;

  // All bytes are taken, or the error is raised: 57 when the device fails,
  // 25 when the spooler has failed, 24 when nothing is taken in time.
  void Write(std::string_view bytes);
  // Ends the job and reports how it went: 57 when the device fails at
  // close, 25 when the spooler exits with a failure, 24 when it does not
  // end in time.
  void Finish();
  // Ends the job without a report, after an error has already been raised.
  void Abandon();
  // Hands over what the device takes at once of the bytes and lets the job
  // go on without this program: a spooler finishes it on its own.
  void Release(std::string_view bytes);

 private:
  PrinterJob(int fd, pid_t spooler, std::chrono::milliseconds timeout, std::string target)
      : fd_(fd), spooler_(spooler), timeout_(timeout), target_(std::move(target)) {}
  // The spooler's exit status, or -1 when it has not ended in time.
  int WaitForSpooler(std::chrono::milliseconds limit);
  // A pending break abandons the job before it ends the program.
  void CheckBreakOrAbandon();
  void KillSpooler();
  [[noreturn]] void Fail(int number);

  int fd_;
  pid_t spooler_;  // 0 for a path
  std::chrono::milliseconds timeout_;
  std::string target_;  // the setting's value, for the user's report
};

}  // namespace du
