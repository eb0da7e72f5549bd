/*
 * Starts the calendar printer's main line, with break ending the program.
 */
#include "calendar_printer.h"
#include "deskutils/program.h"

int main() { return du::RunProgram({.break_ends_program = true}, calendar::CalendarPrinterMain); }
