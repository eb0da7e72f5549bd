// The calendar printer's main line and its one error trap.
#pragma once

namespace calendar {

// The whole program: the dialogue, the copies on the printer, then "utils".
// Every run-time error goes to ErrorTrap; an error inside it is not trapped.
void CalendarPrinterMain();

// Reports the error with two tones and an "ERROR" box, closes the printer
// and starts "utils".
[[noreturn]] void ErrorTrap(int errorCode);

}  // namespace calendar
