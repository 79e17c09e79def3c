// The "avivideo" device as the movie window sees it.
#pragma once

#include "platform/mm.h"
#include "platform/vfw.h"

namespace plat::vfw {

// Draws the device's current frame into `dc` at its destination rectangle (the movie window's
// WM_PAINT). False for an id that is not a movie device.
bool PaintMovie(MCIDEVICEID id, HDC dc);
// The movie's frame size; false for an id that is not a movie device.
bool MovieSize(MCIDEVICEID id, int* width, int* height);
// The palette the device draws with (the program's, or one made from the movie's colours).
HPALETTE MoviePalette(MCIDEVICEID id);
bool SetMoviePalette(MCIDEVICEID id, HPALETTE palette);

}  // namespace plat::vfw
