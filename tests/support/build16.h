// Which build the running test program is: the test objects of a folder whose code branches are
// linked into both builds' programs, and a test of what only one build does asks here. Each
// program links support/build16.cpp as compiled for its own build.
#pragma once

#include <cstdint>

bool Is16BitBuild();

// The quiz game's warned-once flag of the free-memory test; null in the 32-bit build, which has
// no such test.
int16_t* GameShortMemoryWarnedFlag();
