// Colour-table translation: re-expressing an 8-bit picture in another colour table by the
// nearest colour under a weighted distance, the checkerboard translation that tints the globe,
// and the key-colour copy between equal-sized pictures.
#pragma once

#include <cstdint>

#include "imaging/bbits.h"

// palette: 256 entries of 4 bytes (red, green, blue, unused). colour: blue, green, red.
int NearestPaletteIndex(const RGBQUAD* colour, const PALETTEENTRY* palette);
uint8_t* BuildDIBColorTranslationTable(BITMAPINFOHEADER* dib, const PALETTEENTRY* palette);  // free()
PALETTEENTRY* BuildPaletteEntryOfDIBColorTable(BITMAPINFOHEADER* dib);                      // free()
int EqualColourTables(BITMAPINFOHEADER* a, BITMAPINFOHEADER* b);
void CopyDIBColorTable(BITMAPINFOHEADER* a, BITMAPINFOHEADER* b);
void TranslateDIBPixels(BITMAPINFOHEADER* dib, const uint8_t* table);
void ConvertDIBColors(BITMAPINFOHEADER* master, BITMAPINFOHEADER* target);
// tables: A in the first 256 bytes, B in the next 256.
void TranslatePixelsDithered(uint8_t* const* source, uint8_t* const* destination, const uint8_t* tables, int width,
                             int rows);
// key: in colour-table byte order, blue in the low byte.
void TransparentCopyDib(BITMAPINFOHEADER* destination, BITMAPINFOHEADER* source, DWORD key, int keyInSource);
void TransparentCopyDibKeyInSource(BITMAPINFOHEADER* destination, BITMAPINFOHEADER* source, DWORD key);
void TransparentCopyDibKeyInDestination(BITMAPINFOHEADER* destination, BITMAPINFOHEADER* source, DWORD key);
int SameRgb(DWORD a, DWORD b);
