// Keys sent to the screen probe, one at a time, each checked against the
// event the probe shows for it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "harness/tmux.h"

namespace du::test {

struct KeyShown {
  const char* key;    // as tmux send-keys names it
  const char* shown;  // the probe's row 5: "Key: ASCII SCAN SHIFT"
};

// Sends each key once the probe has counted the one before; the probe's
// count starts at zero. `where` names the case in a failure.
inline void ExpectKeysShown(TmuxSession& t, std::initializer_list<KeyShown> keys, const std::string& where = "") {
  int count = 0;
  for (const KeyShown& k : keys) {
    t.send_key(k.key);
    ASSERT_TRUE(t.wait_for_row(6, "Count: " + std::to_string(++count) + " ")) << where << " " << k.key;
    const std::string shown = std::string(k.shown) + " ";
    EXPECT_EQ(t.row(5).substr(0, shown.size()), shown) << where << " " << k.key;
  }
}

}  // namespace du::test
