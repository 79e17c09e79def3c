// What a failed internal check of the layer does: says which and where, then stops.
#include "platform/kernel/check.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

void CheckFailed(const char* cond, const char* why, const char* file, int line) {
  std::fprintf(stderr, "orbel: layer check failed at %s:%d: %s (%s)\n", file, line, cond, why);
  std::abort();
}

}  // namespace plat
