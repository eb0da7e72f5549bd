// Stand-in main menu until the forms runtime lands.
#include "deskutils/program.h"
#include "deskutils/textscreen.h"

int main() {
  return du::RunProgram({.break_ends_program = true}, [] {
    du::ClearScreen();
    du::PrintLine("The main menu is not built yet. Press a key to leave.");
    while (du::ReadKeyNoWait().empty()) {
    }
  });
}
