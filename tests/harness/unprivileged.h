// Runs part of a test as an ordinary user, so that checks of refused
// access hold where the tests run as root (as CI does).
#pragma once

#include <functional>

namespace du::test {

// Runs the body in a child process, as the user "nobody" when the test
// runs as root and as the test's own user otherwise, and returns what the
// body returned (0 to 254). A child that could not drop its privileges or
// did not end normally gives -1.
int RunUnprivileged(const std::function<int()>& body);

}  // namespace du::test
