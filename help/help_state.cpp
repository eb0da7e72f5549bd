/*
 * Keeps the single engine state, built on first use, reset in place.
 */
#include "help_state.h"

namespace help {

namespace {
HelpState& State() {
  static HelpState state;
  return state;
}
}  // namespace

HelpState& TheHelp() { return State(); }

void ResetHelpState() { State() = HelpState{}; }

}  // namespace help
