// The number of the run-time error that an action raises, 0 when none.
#pragma once

#include "deskutils/errors.h"

template <typename Action>
int ErrorOf(Action&& action) {
  try {
    action();
  } catch (const du::RuntimeError& error) {
    return error.number();
  }
  return 0;
}
