/*
 * Starts the clock program and lets a break end it.
 */
#include "deskutils/program.h"
#include "monitor.h"

int main() {
  return du::RunProgram({.break_ends_program = true}, [] { monitor::MonitorMain(); });
}
