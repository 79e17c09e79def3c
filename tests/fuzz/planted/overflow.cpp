// Not a fuzz target of the program: a signed overflow planted on purpose, which scripts/fuzz runs
// first to show that its gate fails on an undefined-behaviour finding.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  volatile int32_t big = INT32_MAX - 1;
  int32_t sum = big + static_cast<int32_t>(size) + 2;  // overflows for every input
  return sum == 0 && data ? 0 : 0;
}
