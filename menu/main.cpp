// utils, the suite's main menu. Ctrl+C ends it.
#include "deskutils/program.h"
#include "main_menu.h"

int main() { return du::RunProgram({.break_ends_program = true}, [] { menu::UtilsMain(); }); }
