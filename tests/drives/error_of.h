// The run-time error an action raises: its number, 0 when it raises none,
// and its detail.
#pragma once

#include <functional>
#include <string>

#include "deskutils/errors.h"

namespace du::test {

inline int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return 0;
}

// What the error an action raises adds to its message.
inline std::string DetailOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.detail();
  }
  return "(no error)";
}

}  // namespace du::test
