// The number of the run-time error an action raises, 0 when it raises none.
#pragma once

#include <functional>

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

}  // namespace du::test
