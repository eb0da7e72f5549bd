// A small program for the end-to-end tests of the terminal: shows a text
// in colours at a known cell, echoes every key and mouse event, and on
// chosen keys starts "utils", raises an error, plays tones or crashes.
// Started as "screen_probe break" the break key ends it.
#include <csignal>
#include <cstdio>
#include <string>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "deskutils/textscreen.h"

namespace {

void Show(int row, const std::string& text) {
  du::PlaceCursor(row, 1);
  du::PrintText(text + std::string(80 - text.size(), ' '));
}

std::string Describe(const du::InputEvent& event) {
  char line[80];
  if (const auto* key = std::get_if<du::KeyEvent>(&event)) {
    std::snprintf(line, sizeof line, "Key: %d %d %d", key->ch, key->scan, key->shift);
  } else {
    const auto& m = std::get<du::MouseEvent>(event);
    static const char* kKinds[] = {"press", "release", "double", "move", "wheelup", "wheeldown"};
    std::snprintf(line, sizeof line, "Mouse: %s %d %d %d", kKinds[static_cast<int>(m.kind)], m.row,
                  m.col, m.button);
  }
  return line;
}

void Probe(const std::string& name) {
  du::Console& console = du::TheConsole();
  du::SetTextColours(7, 0);
  du::ClearScreen();
  du::SetTextColours(14, 1);
  du::PlaceCursor(3, 5);
  du::PrintText("Probe ready");
  du::SetTextColours(7, 0);
  du::PlaceCursor(4, 5);
  du::PrintText("\xC9\xCD\xBB\x10\x11\xB1\xDB");
  Show(1, "Name: " + name);
  int count = 0;
  for (;;) {
    du::CheckBreak();
    console.present();
    console.pump(100);
    while (auto event = console.next_event()) {
      Show(6, Describe(*event));
      Show(7, "Count: " + std::to_string(++count));
      const auto* key = std::get_if<du::KeyEvent>(&*event);
      if (!key) continue;
      switch (key->ch) {
        case 's':
          du::StartProgram("utils");
        case 'e':
          du::RaiseError(5);
        case 'q':
          du::EndProgram();
        case 't':
          Show(8, "Tones coming");
          du::PlayTone(440, 2);
          du::PlayTone(880, 1);
          Show(8, "Tones started");
          break;
        case 'x':
          console.present();
          std::raise(SIGSEGV);
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  du::ProgramOptions options;
  options.break_ends_program = argc > 1 && std::string(argv[1]) == "break";
  return du::RunProgram(options, [&] { Probe(argv[0]); });
}
