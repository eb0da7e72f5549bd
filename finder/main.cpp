/*
 * Runs the file finder, with the break key ending the program.
 */
#include "deskutils/program.h"
#include "seek.h"

int main() { return du::RunProgram({.break_ends_program = true}, finder::SeekMain); }
