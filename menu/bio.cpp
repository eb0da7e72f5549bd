// bio, which the clock starts when it finds no graphics: the main menu in
// its place.
#include "deskutils/program.h"

int main() { return du::RunProgram({.break_ends_program = true}, [] { du::StartProgram("utils"); }); }
