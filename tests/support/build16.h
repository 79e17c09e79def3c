// Whether the running test program is the 16-bit build's. The test objects of a folder whose code
// branches are linked into both builds' programs; a test of what only one build does asks here.
#pragma once

#include "platform/win.h"

// Defined by the 16-bit build alone (win16/).
int PrintMainWindowDib(HWND mainWindow, HPALETTE palette) __attribute__((weak));

inline bool Is16BitBuild() { return &PrintMainWindowDib != nullptr; }
