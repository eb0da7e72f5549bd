#include "deskutils/program.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <new>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "terminal/signals.h"

namespace du {

namespace {
std::atomic<bool> g_break_pending{false};
std::function<void(const std::string&)> g_launcher;

bool HasExtension(const std::string& name) {
  auto slash = name.find_last_of("/\\");
  auto dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

void LeaveFullScreen() {
  if (Console* c = Console::current()) {
    c->present();
    c->backend().shutdown();
  }
}
}  // namespace

std::string ProgramName() { return program_invocation_short_name; }

std::string Setting(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return value;
}

void RequestBreak() { g_break_pending = true; }

bool BreakPending() { return g_break_pending; }

void CheckBreak() {
  Console* c = Console::current();
  if (c && !c->break_enabled) {
    g_break_pending = false;
    return;
  }
  if (g_break_pending.exchange(false)) throw BreakRequest{};
  if (!c) return;
  // A break key typed since the last read counts before any key before it.
  if (c->backend().interactive()) c->pump(0);
  if (c->events().has_key_char(3)) {
    c->events().clear();
    throw BreakRequest{};
  }
}

std::string FindProgram(const std::string& name) {
  // The name as DOS takes it: with no extension ".EXE" (or ".COM") is
  // tried; an extension given must be one of those. The Linux executable
  // may carry the extension or not, in any case.
  std::string base = name;
  std::vector<std::string> extensions = {"", ".exe", ".com"};
  if (HasExtension(name)) {
    auto dot = name.find_last_of('.');
    base = name.substr(0, dot);
    std::string ext = name.substr(dot);
    if (strcasecmp(ext.c_str(), ".exe") != 0 && strcasecmp(ext.c_str(), ".com") != 0)
      RaiseError(err::kFileNotFound);
    extensions = {"", ext};
  }
  if (base.empty() || base.find('/') != std::string::npos || base.find('\\') != std::string::npos)
    RaiseError(err::kFileNotFound);

  DIR* dir = opendir(".");
  if (!dir) RaiseError(errno == EMFILE || errno == ENFILE ? err::kTooManyFiles : err::kPathFileAccess);
  // The best match: the bare name first, then in the order of extensions.
  std::string found;
  std::size_t found_rank = extensions.size();
  while (dirent* entry = readdir(dir)) {
    const char* n = entry->d_name;
    for (std::size_t rank = 0; rank < found_rank; ++rank) {
      std::string candidate = base + extensions[rank];
      if (strcasecmp(n, candidate.c_str()) != 0) continue;
      struct stat st;
      if (stat(n, &st) == 0 && S_ISREG(st.st_mode)) {
        found = n;
        found_rank = rank;
      }
      break;
    }
  }
  closedir(dir);
  if (found.empty()) RaiseError(err::kFileNotFound, "no program " + base + " in " + CurrentFolder());
  if (access(found.c_str(), X_OK) != 0)
    RaiseError(err::kPathFileAccess, found + " in " + CurrentFolder() + " is not executable");
  return "./" + found;
}

void SetProgramLauncher(std::function<void(const std::string&)> launcher) {
  g_launcher = std::move(launcher);
}

void StartProgram(const std::string& name) {
  // A break already typed ends this program before anything starts.
  CheckBreak();
  std::string path = FindProgram(name);
  // A spare descriptor is needed to start a program at all.
  int probe = dup(0);
  if (probe < 0 && (errno == EMFILE || errno == ENFILE)) RaiseError(err::kTooManyFiles);
  if (probe >= 0) close(probe);

  CloseAllFiles();
  if (g_launcher) {
    g_launcher(path);
    throw ProgramExit{0, path};
  }
  std::fflush(nullptr);
  LeaveFullScreen();
  std::fflush(nullptr);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  // The file was there and executable a moment ago; report as DOS would.
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), ErrorText(err::kPathFileAccess).c_str());
  std::_Exit(255);
}

void EndProgram() { throw ProgramExit{0, {}}; }

int RunProgram(const ProgramOptions& options, const std::function<void()>& main) {
  int code = 0;
  std::string message;
  std::string detail;
  bool is_break = false;
  // Before the console starts ncurses, which would take these signals.
  InstallSignalHandlers();
  try {
    Console& console = TheConsole();
    console.break_enabled = options.break_ends_program;
    main();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const BreakRequest&) {
    message = "*Break*";
    is_break = true;
    code = 0;
  } catch (const RuntimeError& error) {
    message = error.what();
    detail = error.detail();
    code = 255;
  } catch (const std::bad_alloc&) {
    message = ErrorText(err::kOutOfMemory);
    code = 255;
  }
  CloseAllFiles();
  LeaveFullScreen();
  std::fflush(nullptr);
  // After the terminal is back. An error goes to stderr under the
  // program's name, so output sent elsewhere keeps it out; "*Break*" is
  // written as it stands.
  if (is_break) {
    std::printf("%s\n", message.c_str());
  } else if (!message.empty()) {
    std::string name = ProgramName();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    if (!detail.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), detail.c_str());
  }
  std::fflush(nullptr);
  return code;
}

}  // namespace du
