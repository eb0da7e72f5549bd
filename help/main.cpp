// The help viewer: shows the suite's help text by topic.
#include "deskutils/program.h"
#include "help.h"

int main() {
  // Ctrl+C and Ctrl+Break do not end the help viewer.
  return du::RunProgram(du::ProgramOptions{.break_ends_program = false}, [] { help::HelpMain(); });
}
