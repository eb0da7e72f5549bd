// Program start, end and the break key.
#pragma once

#include <functional>
#include <string>

namespace du {

// Thrown to end the program in an orderly way; caught by RunProgram.
struct ProgramExit {
  int code = 0;
  std::string started;  // the program a test launcher was asked to start
};

// Thrown by the break check; RunProgram writes "*Break*" and exits 0.
struct BreakRequest {};

struct ProgramOptions {
  // Ctrl+C (and Ctrl+Break, SIGINT) ends this program.
  bool break_ends_program = false;
};

// Builds the console from the settings, runs main and ends the program:
// an untrapped RuntimeError writes its message and gives 255, a break
// writes "*Break*" and gives 0. The terminal is always restored.
int RunProgram(const ProgramOptions& options, const std::function<void()>& main);

// Replaces this program with the named one of the current directory.
// Raises 53, 75 or 67 before anything is closed.
[[noreturn]] void StartProgram(const std::string& name);
[[noreturn]] void EndProgram();

// Finds the executable StartProgram would run; raises its errors.
std::string FindProgram(const std::string& name);

// Tests replace the exec with this; after it returns StartProgram throws
// ProgramExit{0, path}.
void SetProgramLauncher(std::function<void(const std::string& path)> launcher);

// Ends the program with BreakRequest when break ends this program and a
// break is pending: a SIGINT, or the break key (character 3) typed and not
// yet read. Elsewhere a break is forgotten and 3 stays an ordinary key.
void CheckBreak();
// Notes a break (the break key, SIGINT); CheckBreak acts on it. Safe in a
// signal handler.
void RequestBreak();
// True while a noted break waits for CheckBreak.
bool BreakPending();

// The program's own name, as messages after full-screen mode begin with it.
std::string ProgramName();

// Reads a DESKUTILS_ setting; fallback when unset or empty.
std::string Setting(const char* name, const std::string& fallback = "");

}  // namespace du
