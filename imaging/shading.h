// Relief and shading painted straight into 8-bit packed DIBs in the program palette: ten-pixel
// sunken and raised borders, a checkerboard stipple that greys a picture out, and grey-outs of
// rectangles that brighten toward an edge. A shaded colour is the palette index that the colour
// lookup table gives for the shaded red, green and blue.
#pragma once

#include "imaging/bbits.h"

// Builds the ten darkening and ten lightening tables once the program palette is loaded.
void ShadeTables();
// Index p darkened (or lightened) at level 0-9; p itself before the tables are built.
uint8_t DarkenedIndex(int level, uint8_t p);
uint8_t LightenedIndex(int level, uint8_t p);

// Nothing unless the ten-pixel border fits inside the DIB around the rectangle.
void SunkenBorderOnDib(BITMAPINFOHEADER* dib, int left, int top, int width, int height);
void RaisedBorderOnDib(BITMAPINFOHEADER* dib, int left, int top, int width, int height);
// sign > 0: a checkerboard of 255; sign < 0: of 0; 0: nothing.
void StippleDib(BITMAPINFOHEADER* dib, int sign);
// greys: 256 bytes; palette: 256 entries (those past the DIB's colours are cleared). Answers the
// DIB's colour count, 0 for a NULL DIB.
int FillGreysAndPaletteFromDib(BITMAPINFOHEADER* dib, uint8_t* greys, PALETTEENTRY* palette);
// Rectangles are inclusive (left, top, right, bottom), y from the top.
int EdgeShadeLevel(const RECT* edge, int x, int y);
// pairs: count pairs of (area, edge rectangle).
void ShadeRectsGreyWithEdges(BITMAPINFOHEADER* dib, int count, const RECT* pairs);
void ShadeRectsGrey(BITMAPINFOHEADER* dib, int count, const RECT* rects);
void ShadeRectGreyWithEdge(BITMAPINFOHEADER* dib, const RECT* area, const RECT* edge);
void ShadeRectGrey(BITMAPINFOHEADER* dib, const RECT* rect);

// Forgets the tables so that tests can build them again for another palette.
void ResetShadeTables();
