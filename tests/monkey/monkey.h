// A bounded, deterministic monkey for the form programs: a back end that
// hands the event loops a seeded stream of random keys and mouse actions
// whenever they wait, checks the screen as it goes, and ends the run by
// giving no more input once its budget is spent.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "deskutils/console.h"
#include "deskutils/input.h"

namespace monkey {

struct Options {
  // The characters typed as printable keys.
  std::string typed;
  // Actions (a key, a click, a drag ...) given before the input runs dry.
  int actions = 1000;
  int rows = 25;  // the screen's rows: 25, 43 or 50
  int mouse_percent = 35;  // the share of mouse actions
  // Prints each action and the screen it was given on (to find a fault).
  bool trace = false;
};

// Thrown by the back end when a loop keeps asking for input long after the
// budget is spent without ever waiting: a loop that does not end.
struct Hang {};

class MonkeyBackend : public du::Backend {
 public:
  MonkeyBackend(uint32_t seed, Options options) : rng_(seed), options_(std::move(options)) {}

  void present(du::Screen& screen) override { Check(screen); }
  void wait_input(du::EventQueue& queue, int timeout_ms) override;

  int given() const { return given_; }
  bool spent() const { return given_ >= options_.actions; }
  // The first broken screen invariant, empty while none.
  const std::string& problem() const { return problem_; }
  // The last actions given, oldest first.
  std::string Recent() const;

 private:
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  void Check(const du::Screen& screen);
  void Key(du::EventQueue& queue, const du::Screen& screen);
  void Mouse(du::EventQueue& queue, const du::Screen& screen);
  // A cell to aim at: anywhere, or a cell of a frame, scroll bar or button.
  std::pair<int, int> Target(const du::Screen& screen);
  void Note(std::string action);

  std::mt19937 rng_;
  Options options_;
  int given_ = 0;
  int idle_asks_ = 0;
  std::string problem_;
  std::deque<std::string> recent_;
};

// How a run ended.
struct Outcome {
  enum class Kind { kInputSpent, kEnded, kStarted, kBreak, kRuntimeError, kException, kHang, kBadScreen };
  Kind kind = Kind::kInputSpent;
  int error = 0;          // kRuntimeError: its number
  std::string started;    // kStarted: the program's path
  std::string detail;     // what went wrong, and the last actions
  int actions = 0;        // actions given before the end
  int starts = 0;         // times the program was started
  std::map<std::string, int> ends;  // how each start ended, counted
};

// The kind of end ("started ./utils"), and that with its details.
std::string EndOf(const Outcome& outcome);
std::string Describe(const Outcome& outcome);

// Runs the program's entry on a fresh headless console of the monkey's
// input, StartProgram launching nothing; after each allowed end it starts
// the program again until the input is spent. The outcome is the last end.
Outcome Run(uint32_t seed, const Options& options, bool break_ends_program,
            const std::function<void()>& program, const std::function<bool(const Outcome&)>& allowed);

}  // namespace monkey
