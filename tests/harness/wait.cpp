/*
 * Polls a predicate every 20 ms against a steady-clock deadline, testing it before the clock so
 * even a zero timeout checks once.
 */
#include "wait.h"

#include <chrono>
#include <thread>

namespace du::test {

bool Eventually(const std::function<bool()>& pred, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (pred()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace du::test
