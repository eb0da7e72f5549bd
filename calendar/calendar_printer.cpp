/*
 * Runs one print job from the questions to the paper: the dialogue fills a PrintJob, file 1 is
 * opened on its device, and the same year page is printed once per copy. Normal and failed runs
 * both close file 1 and start "utils".
 */
#include "calendar_printer.h"

#include <cstdint>
#include <new>

#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "deskutils/program.h"
#include "deskutils/textscreen.h"
#include "print_job.h"
#include "print_job_dialogue.h"
#include "year_page.h"

namespace calendar {

void CalendarPrinterMain() {
  // The trap is set first: every run-time error from here on goes to it,
  // and nothing resumes.
  try {
    PrintJob job;
    AskPrintJob(job);
    du::OpenFile(job.printerDevice, 1, du::kDefaultRecordLength, du::FileMode::Output);
    du::SetLineWidth(1, 255);
    const int16_t copyLimit = job.copies;
    for (int16_t copyIndex = 1; copyIndex <= copyLimit; ++copyIndex) PrintYearPage(job);
    du::CloseFiles(1);
    du::StartProgram("utils");
  } catch (const du::RuntimeError& error) {
    // The trap runs inside a handler, outside the try block, so an error it raises cannot call it
    // again.
    ErrorTrap(error.number());
  } catch (const std::bad_alloc&) {
    ErrorTrap(du::err::kOutOfMemory);
  }
}

void ErrorTrap(int errorCode) {
  du::PlayTone(400, 1);
  du::PlayTone(200, 1);
  // The listed codes show their own error text; the others share one general message.
  switch (errorCode) {
    case 53:
    case 7:
    case 5:
    case 9:
    case 25:
    case 27:
    case 57:
      du::ShowMessageBox(du::ErrorText(errorCode), 0, "ERROR");
      break;
    default:
      du::ShowMessageBox("Error has occured", 0, "ERROR");
  }
  du::CloseFiles(1);
  du::StartProgram("utils");
}

}  // namespace calendar
