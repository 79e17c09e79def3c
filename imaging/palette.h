// The program palette and the colour lookup table. Everything is drawn with one 256-colour
// palette read from "orbelpal.sts"; a 64 KB table from "paltable.sts" gives the nearest palette
// index of every 16-bit 5-6-5 colour.
#pragma once

#include <cstdint>

#include "platform/win.h"

struct ProgramPalette {
  LOGPALETTE* logical;  // 256 entries, allocated once
  HPALETTE handle;
};
extern ProgramPalette TheProgramPalette;

// The lookup-table index of an 8-bit colour: (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3.
constexpr uint16_t PaltableIndex(int red, int green, int blue) {
  return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3));
}

void LoadProgramPalette();
HPALETTE ReadPaletteFile(LOGPALETTE* palette);
void RealizeProgramPalette(HDC dc);
int GetProgramPaletteEntries(int first, int count, uint8_t* slots);
void SetProgramPaletteEntry(int index, int red, int green, int blue);
const uint8_t* GetPaltable();
void LoadPaltable();
void FreePaltable();
DWORD ColourIndexToDibPixel(const BITMAPINFOHEADER* dib, int index);

// Forgets the palette, the table and the index cache so that tests can load them again.
void ResetProgramPalette();
