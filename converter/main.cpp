// prevod, the unit converter. Ctrl+C is an ordinary key here.
#include "deskutils/program.h"
#include "prevod.h"

int main() { return du::RunProgram({}, [] { converter::PREVOD_module_code(); }); }
