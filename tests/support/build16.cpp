// The test programs' answers of which build they are, compiled once per build (ORBEL_WIN16 in the
// 16-bit build's programs).
#include "support/build16.h"

#if ORBEL_WIN16
#include "win16/win16.h"

bool Is16BitBuild() { return true; }
int16_t* GameShortMemoryWarnedFlag() { return &GameShortMemoryWarned; }
#else
bool Is16BitBuild() { return false; }
int16_t* GameShortMemoryWarnedFlag() { return nullptr; }
#endif
