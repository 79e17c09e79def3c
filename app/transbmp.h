// Drawing helpers of the framework: a device bitmap drawn with one key colour transparent
// (thumbs, icons, list rows), a device bitmap of one colour (the bars' scale strips), and the
// text on a bar's thumb.
#pragma once

#include "platform/types.h"

// x and y are taken as signed 16-bit values. The bitmap is drawn at its full size; it is changed
// during the call and restored at its end.
void DrawBitmapTransparent(HDC dc, HBITMAP bitmap, int x, int y, COLORREF keyColour);
// The width is raised to a multiple of 4. On an 8-bit display the strip is palette index 61,
// whatever the colour. The caller owns the bitmap; null when it could not be made.
HBITMAP MakeSolidColourBitmap(COLORREF colour, int width, int height);
// The text of a bar's thumb, black on the thumb, centred in (x, y)-(x + width, y + 10). Nothing is
// drawn without a font or a text, or when the text does not fit width x height. The DC's settings
// are restored.
void DrawThumbText(HDC dc, HFONT font, const char* text, int x, int y, int width, int height);
