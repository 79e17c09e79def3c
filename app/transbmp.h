// Two drawing helpers of the framework: a device bitmap drawn with one key colour transparent
// (thumbs, icons, list rows), and a device bitmap of one colour (the bars' scale strips).
#pragma once

#include "platform/types.h"

// x and y are taken as signed 16-bit values. The bitmap is drawn at its full size; it is changed
// during the call and restored at its end.
void DrawBitmapTransparent(HDC dc, HBITMAP bitmap, int x, int y, COLORREF keyColour);
// The width is raised to a multiple of 4. On an 8-bit display the strip is palette index 61,
// whatever the colour. The caller owns the bitmap; null when it could not be made.
HBITMAP MakeSolidColourBitmap(COLORREF colour, int width, int height);
