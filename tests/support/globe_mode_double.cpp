/*
 * Answers GetModeAndSubmode with the last value set, which outlives a single test.
 */
#include "globe_mode_double.h"

#include <cstdint>

#include "mainwin/orbelwin.h"

namespace {
int modeAndSubmode = -1;
}

void globe_mode_double::SetModeAndSubmode(int value) { modeAndSubmode = value; }

int32_t GetModeAndSubmode() { return modeAndSubmode; }
