// Drawing a packed DIB into a DC, for DrawDib, the movie device and the movie window.
#pragma once

#include "platform/gdi.h"

namespace plat::vfw {

// Draws the source rectangle (counted from the picture's top row; -1 sizes: the whole picture)
// of a packed DIB stretched to (x, y, w, h) (-1 sizes: the source's). `bits` null: they follow
// the header and colour table. RLE8 pictures are expanded first.
BOOL DrawPackedDib(HDC dc, int x, int y, int w, int h, const BITMAPINFOHEADER* header, const void* bits, int src_x,
                   int src_y, int src_w, int src_h);

}  // namespace plat::vfw
