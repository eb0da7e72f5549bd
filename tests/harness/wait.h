// Waiting in tests: for a state the test can see, never for time to pass.
#pragma once

#include <functional>

namespace du::test {

// How long a wait lasts before it fails: far beyond what any step takes,
// so only a step that never comes ends it, even on a machine under load.
constexpr int kWaitMs = 20000;

// Polls until the predicate holds (true) or the timeout passes (false).
bool Eventually(const std::function<bool()>& pred, int timeout_ms = kWaitMs);

}  // namespace du::test
