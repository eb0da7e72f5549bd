// The print-job dialogue on the plain text screen: year, printer type and
// copies, with a refused entry answered by two tones and a fresh prompt.
#pragma once

#include <cstdint>

#include "print_job.h"

namespace calendar {

// Sets every value of the job, leaves the "PRINTING ... " box on the screen
// and the colours at 7 on 0; the year 99 ends the program into "utils".
void AskPrintJob(PrintJob& job);

// An unsigned whole number of at most maxDigits digits, typed with echo at
// the cursor and ended by Enter; 0 (echoed as "0") when none was typed.
int16_t InputNumber(int16_t maxDigits);

}  // namespace calendar
