// What a pending double does when the road reaches an operation that is not built yet: it names
// the operation on the error stream and ends the test's process.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void PendingCall(const char* operation) {
  std::fprintf(stderr, "not built yet: %s\n", operation);
  std::abort();
}
