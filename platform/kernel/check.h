// Checks of what the layer itself guarantees (a child is in its parent's list, a menu tracker is
// live, the desktop has a slot). They run in the sanitizer build and in debug builds, and a
// failed one names itself and stops the program. They never check the program's arguments: a bad
// argument gets the call's failure value and the last error.
#pragma once

#if defined(ORBEL_PLAT_CHECKS) || !defined(NDEBUG)
#define PLAT_CHECK(cond, why) ((cond) ? (void)0 : ::plat::CheckFailed(#cond, why, __FILE__, __LINE__))
#else
#define PLAT_CHECK(cond, why) ((void)0)
#endif

namespace plat {
[[noreturn]] void CheckFailed(const char* cond, const char* why, const char* file, int line);
}
