/*
 * Drives a whole program with random keys and mouse actions and reports how it ended. Run installs
 * the backend in a console and calls the program; when the program waits for input, wait_input
 * checks the screen and queues one more action, until the budget is spent. Programs end by
 * throwing, so Run turns the exception into an Outcome and, while the caller allows that end and
 * input is left, starts the program again with the same backend. The action count and the recent
 * actions therefore run on across starts.
 */
#include "monkey/monkey.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "deskutils/forms.h"
#include "deskutils/program.h"

namespace monkey {

namespace {

constexpr std::size_t kRecentKept = 40;
// A walk asks once per directory; far more asks than that after the last
// action mean a loop that never waits for the input it lacks.
constexpr int kIdleAsksAllowed = 5000;

// Frame lines, shades and arrows: where drags on frames and scroll bars start.
bool Aimed(uint8_t ch) {
  return (ch >= 176 && ch <= 223) || ch == 16 || ch == 17 || ch == 24 || ch == 25 || ch == 26 ||
         ch == 27 || ch == 30 || ch == 31 || ch == 254;
}

}  // namespace

// Called once the events are queued but before the program handles them, so the traced screen
// shows the state the action was chosen on.
void MonkeyBackend::Note(std::string action) {
  if (options_.trace) {
    const du::Screen& screen = du::Console::current()->screen();
    for (int r = 0; r < screen.rows(); ++r) std::printf("|%s|\n", screen.row_utf8(r).c_str());
    std::printf("action %d: %s\n", given_, action.c_str());
  }
  recent_.push_back(std::to_string(given_) + ":" + std::move(action));
  if (recent_.size() > kRecentKept) recent_.pop_front();
}

std::string MonkeyBackend::Recent() const {
  std::string text;
  for (const auto& action : recent_) text += action + " ";
  return text;
}

// Keeps the first problem found and looks no further. A hidden cursor may be anywhere.
void MonkeyBackend::Check(const du::Screen& screen) {
  if (!problem_.empty() || !screen.cursor_visible()) return;
  if (!screen.contains(screen.cursor_row(), screen.cursor_col()))
    problem_ = "cursor outside the screen at " + std::to_string(screen.cursor_row()) + "," +
               std::to_string(screen.cursor_col());
}

void MonkeyBackend::wait_input(du::EventQueue& queue, int) {
  const du::Screen& screen = du::Console::current()->screen();
  Check(screen);
  // With the budget spent nothing is queued, so a program that keeps asking is stopped at the
  // 5001st such ask by throwing Hang through it.
  if (spent()) {
    if (++idle_asks_ > kIdleAsksAllowed) throw Hang{};
    return;
  }
  // One action may queue several events, as a drag does; it still counts once.
  ++given_;
  if (static_cast<int>(Below(100)) < options_.mouse_percent)
    Mouse(queue, screen);
  else
    Key(queue, screen);
}

void MonkeyBackend::Key(du::EventQueue& queue, const du::Screen&) {
  using du::CharKey;
  using du::ScanKey;
  namespace scan = du::scan;
  struct Named {
    const char* name;
    du::KeyEvent key;
  };
  // CtrlC has to stay the last entry: the choice below treats the last one as the rare key.
  static const Named kKeys[] = {
      {"Tab", CharKey(9)},
      {"ShiftTab", ScanKey(scan::kShiftTab, du::kShiftKey)},
      {"Enter", CharKey(13)},
      {"Esc", CharKey(27)},
      {"Space", CharKey(' ')},
      {"Backspace", CharKey(8)},
      {"Up", ScanKey(scan::kUp)},
      {"Down", ScanKey(scan::kDown)},
      {"Left", ScanKey(scan::kLeft)},
      {"Right", ScanKey(scan::kRight)},
      {"Home", ScanKey(scan::kHome)},
      {"End", ScanKey(scan::kEnd)},
      {"PgUp", ScanKey(scan::kPgUp)},
      {"PgDn", ScanKey(scan::kPgDn)},
      {"CtrlHome", ScanKey(scan::kCtrlHome, du::kCtrlKey)},
      {"CtrlEnd", ScanKey(scan::kCtrlEnd, du::kCtrlKey)},
      {"ShiftHome", ScanKey(scan::kHome, du::kShiftKey)},
      {"ShiftEnd", ScanKey(scan::kEnd, du::kShiftKey)},
      {"F10", ScanKey(scan::kF10)},
      {"F1", ScanKey(scan::kF1)},
      {"Delete", ScanKey(scan::kDelete)},
      {"Insert", ScanKey(scan::kInsert)},
      {"CtrlF4", ScanKey(scan::kCtrlF4, du::kCtrlKey)},
      {"AltF4", ScanKey(scan::kAltF4, du::kAltKey)},
      {"ShiftLeft", ScanKey(scan::kLeft, du::kShiftKey)},
      {"ShiftRight", ScanKey(scan::kRight, du::kShiftKey)},
      {"CtrlC", CharKey(3)},
  };
  // Of 100 picks, 3 give a burst of typing, 32 one typed character, 10 an Alt key and 55 a named
  // key. With no characters to type, the first 45 go to Alt keys.
  uint32_t pick = Below(100);
  if (pick < 3 && !options_.typed.empty()) {
    // A burst of typing: long texts in the text boxes.
    int count = 10 + static_cast<int>(Below(150));
    std::string text;
    for (int i = 0; i < count; ++i) {
      char ch = options_.typed[Below(static_cast<uint32_t>(options_.typed.size()))];
      queue.push(CharKey(static_cast<uint8_t>(ch)));
      text.push_back(ch);
    }
    Note("'" + text + "'");
  } else if (pick < 35 && !options_.typed.empty()) {
    char ch = options_.typed[Below(static_cast<uint32_t>(options_.typed.size()))];
    queue.push(CharKey(static_cast<uint8_t>(ch)));
    Note(std::string("'") + ch + "'");
  } else if (pick < 45) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    char letter = kLetters[Below(sizeof kLetters - 1)];
    queue.push(du::AltKey(letter));
    Note(std::string("Alt+") + letter);
  } else {
    // Ctrl+C ends some programs at once: seldom, so that runs get long.
    uint32_t n = sizeof kKeys / sizeof kKeys[0];
    // With 27 entries the last one comes up once in 108 picks, when Below(108) gives 0; otherwise
    // Below(26) picks among the others.
    const Named& key = kKeys[Below(n * 4) < 1 ? n - 1 : Below(n - 1)];
    queue.push(key.key);
    Note(key.name);
  }
}

// About half of the calls aim at a cell with a frame, shade or arrow character. A screen without
// such cells falls back to a cell anywhere.
std::pair<int, int> MonkeyBackend::Target(const du::Screen& screen) {
  if (Below(2) == 0) {
    std::vector<std::pair<int, int>> aimed;
    for (int r = 0; r < screen.rows(); ++r)
      for (int c = 0; c < screen.columns(); ++c)
        if (Aimed(screen.at(r, c).ch)) aimed.emplace_back(r, c);
    if (!aimed.empty()) return aimed[Below(static_cast<uint32_t>(aimed.size()))];
  }
  return {static_cast<int>(Below(static_cast<uint32_t>(screen.rows()))),
          static_cast<int>(Below(static_cast<uint32_t>(screen.columns())))};
}

void MonkeyBackend::Mouse(du::EventQueue& queue, const du::Screen& screen) {
  using Kind = du::MouseEvent::Kind;
  auto [row, col] = Target(screen);
  int button = Below(10) == 0 ? 2 : 1;
  auto push = [&](Kind kind, int r, int c) { queue.push(du::MouseEvent{kind, r, c, button, 0}); };
  std::string at = std::to_string(row) + "," + std::to_string(col);
  uint32_t pick = Below(100);
  // The shares are 40 clicks, 15 double clicks, 15 wheel turns, 22 drags, 4 lone presses and 4
  // lone releases in 100.
  if (pick < 40) {
    push(Kind::Press, row, col);
    push(Kind::Release, row, col);
    Note("click@" + at);
  } else if (pick < 55) {
    push(Kind::Press, row, col);
    push(Kind::Release, row, col);
    // DoubleClick takes the place of the second press, so it needs its own release.
    push(Kind::DoubleClick, row, col);
    push(Kind::Release, row, col);
    Note("double@" + at);
  } else if (pick < 70) {
    bool up = Below(2) == 0;
    push(up ? Kind::WheelUp : Kind::WheelDown, row, col);
    Note(std::string(up ? "wheelup@" : "wheeldown@") + at);
  } else if (pick < 92) {
    // A drag: some moves near the press or anywhere, then the release
    // (sometimes off the screen's edge).
    push(Kind::Press, row, col);
    std::string path = "drag@" + at;
    int moves = 1 + static_cast<int>(Below(5));
    int r = row, c = col;
    for (int i = 0; i < moves; ++i) {
      if (Below(3) == 0) {
        r = static_cast<int>(Below(static_cast<uint32_t>(screen.rows())));
        c = static_cast<int>(Below(static_cast<uint32_t>(screen.columns())));
      } else {
        // A near move shifts by up to 3 rows and 5 columns either way. The steps add up unclamped,
        // so the path and its release can leave the screen.
        r += static_cast<int>(Below(7)) - 3;
        c += static_cast<int>(Below(11)) - 5;
      }
      push(Kind::Move, r, c);
      path += ">" + std::to_string(r) + "," + std::to_string(c);
    }
    push(Kind::Release, r, c);
    Note(path);
  } else if (pick < 96) {
    // The button stays down until a later action releases it, so keys and moves may come in
    // between.
    push(Kind::Press, row, col);
    Note("press@" + at);
  } else {
    push(Kind::Release, row, col);
    Note("release@" + at);
  }
}

// Run counts ends by this text, so the detail stays out of it and equal ends fall under one key.
std::string EndOf(const Outcome& outcome) {
  using Kind = Outcome::Kind;
  std::string text;
  switch (outcome.kind) {
    case Kind::kInputSpent: text = "input spent"; break;
    case Kind::kEnded: text = "ended"; break;
    case Kind::kStarted: text = "started " + outcome.started; break;
    case Kind::kBreak: text = "break"; break;
    case Kind::kRuntimeError: text = "run-time error " + std::to_string(outcome.error); break;
    case Kind::kException: text = "exception"; break;
    case Kind::kHang: text = "hang"; break;
    case Kind::kBadScreen: text = "bad screen"; break;
  }
  return text;
}

std::string Describe(const Outcome& outcome) {
  std::string text = EndOf(outcome);
  text += " after " + std::to_string(outcome.actions) + " actions";
  if (!outcome.detail.empty()) text += ": " + outcome.detail;
  return text;
}

Outcome Run(uint32_t seed, const Options& options, bool break_ends_program,
            const std::function<void()>& program, const std::function<bool(const Outcome&)>& allowed) {
  auto owned = std::make_unique<MonkeyBackend>(seed, options);
  // The console takes over the backend; this reference stays good as long as the console lives, to
  // the end of Run.
  MonkeyBackend& backend = *owned;
  du::Console console(std::move(owned), options.rows);
  du::ConsoleScope scope(console);
  console.break_enabled = break_ends_program;
  // A launcher that does nothing keeps the program from really starting another; the name is read
  // from ProgramExit below.
  du::SetProgramLauncher([](const std::string&) {});

  using Kind = Outcome::Kind;
  Outcome outcome;
  // An allowed end starts the program again on the rest of the input, as
  // the menu would.
  do {
    ++outcome.starts;
    outcome.error = 0;
    outcome.started.clear();
    outcome.detail.clear();
    // The previous start may have been left by an exception at any point, so its forms, open files
    // and queued events are cleared.
    du::ResetFormsRuntime();
    du::CloseAllFiles();
    console.events().clear();
    try {
      program();
      // A program is expected to leave by ProgramExit, so a plain return is reported under
      // kException.
      outcome.kind = Kind::kException;
      outcome.detail = "the program returned";
    } catch (const du::ProgramExit& exit) {
      if (!exit.started.empty()) {
        outcome.kind = Kind::kStarted;
        outcome.started = exit.started;
      } else {
        // The same exit means two things: once the budget is spent it ends the run, before that it
        // is an end the caller judges.
        outcome.kind = backend.spent() ? Kind::kInputSpent : Kind::kEnded;
      }
    } catch (const du::BreakRequest&) {
      outcome.kind = Kind::kBreak;
    } catch (const du::RuntimeError& error) {
      outcome.kind = Kind::kRuntimeError;
      outcome.error = error.number();
      outcome.detail = error.what();
    } catch (const Hang&) {
      outcome.kind = Kind::kHang;
    } catch (const std::exception& error) {
      outcome.kind = Kind::kException;
      outcome.detail = error.what();
    } catch (...) {
      outcome.kind = Kind::kException;
      outcome.detail = "unknown exception";
    }
    // A bad screen outranks whatever way the program ended, and the problem is not cleared for a
    // later start.
    if (!backend.problem().empty()) {
      outcome.kind = Kind::kBadScreen;
      outcome.detail = backend.problem();
    }
    ++outcome.ends[EndOf(outcome)];
  } while (allowed(outcome) && outcome.kind != Kind::kInputSpent && !backend.spent());
  outcome.actions = backend.given();
  outcome.detail += (outcome.detail.empty() ? "" : "; ") + std::string("last actions: ") + backend.Recent();

  du::ResetFormsRuntime();
  du::CloseAllFiles();
  du::SetProgramLauncher(nullptr);
  return outcome;
}

}  // namespace monkey
