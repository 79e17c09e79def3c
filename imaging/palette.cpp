// The program palette read from its file and realised, its entries, and the 5-6-5 colour lookup
// table.
#include "imaging/palette.h"

#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "imaging/bbits.h"
#include "media/filename.h"

// Keeps the program's 256 colours and a 64 KB table that turns a 5-6-5 colour into a palette
// index. LoadProgramPalette has to run before the entry functions have colours to work on, while
// the table is loaded by the first GetPaltable that needs it. ColourIndexToDibPixel uses both for
// 8-bit pictures and remembers its answers. ResetProgramPalette drops all of this, after which
// palette and table can be loaded again.
ProgramPalette TheProgramPalette = {nullptr, NULL};

namespace {

bool paletteLoaded = false;
HGLOBAL paltableBlock = NULL;
uint8_t* paltable = nullptr;
DWORD indexCache[256];
bool indexCached[256];

// One line without its line end; false at the end of the file.
bool ReadLine(FILE* f, char* line, int size) {
  if (!std::fgets(line, size, f)) return false;
  line[std::strcspn(line, "\r\n")] = '\0';
  return true;
}

}  // namespace

void LoadProgramPalette() {
  if (paletteLoaded) return;
  // Set before the work, so a failed load is not tried again, nor its message repeated, until
  // ResetProgramPalette.
  paletteLoaded = true;
  auto* logical = static_cast<LOGPALETTE*>(GlobalAlloc(GPTR, sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)));
  if (!logical) {
    ReportError(2, 0);
    return;
  }
  // Published before the file is read: if reading fails, logical stays set with a null handle, and
  // the entries not reached are zero from GPTR.
  TheProgramPalette.logical = logical;
  TheProgramPalette.handle = ReadPaletteFile(logical);
}

HPALETTE ReadPaletteFile(LOGPALETTE* palette) {
  char path[260];
  FileName("orbelpal.sts", path);
  FILE* f = fopen(path, "rt");
  if (!f) {
    ReportError(7, 0, path);
    return NULL;
  }
  char line[80];
  const char* expected[3] = {"JASC-PAL", "0100", "256"};
  for (const char* want : expected) {
    if (!ReadLine(f, line, sizeof line) || std::strcmp(line, want) != 0) {
      std::fclose(f);
      ReportError(6, 0, "Corrupt palette file");
      return NULL;
    }
  }
  for (int i = 0; i < 256; ++i) {
    // Numbers a short line lacks are taken as 0.
    int rgb[3] = {0, 0, 0};
    if (std::fscanf(f, "%d %d %d\n", &rgb[0], &rgb[1], &rgb[2]) < 1) {
      std::fclose(f);
      ReportError(7, 0, path);
      return NULL;
    }
    // Indices 10 to 245 are marked as open to palette animation; the ten at each end, where
    // Windows keeps its static colours, are not.
    palette->palPalEntry[i] = {BYTE(rgb[0]), BYTE(rgb[1]), BYTE(rgb[2]), BYTE(i >= 10 && i <= 245 ? PC_RESERVED : 0)};
  }
  palette->palVersion = 0x300;
  palette->palNumEntries = 256;
  std::fclose(f);
  HPALETTE handle = CreatePalette(palette);
  if (!handle) ReportError(6, 0, "Cannot create the palette");
  return handle;
}

void RealizeProgramPalette(HDC dc) {
  HPALETTE old = SelectPalette(dc, TheProgramPalette.handle, FALSE);
  InitDisplayCaps();
  if (DisplayDepth == 8) RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
}

int GetProgramPaletteEntries(int first, int count, uint8_t* slots) {
  if (first < 0 || first > 255 || !TheProgramPalette.logical) return 0;
  // Cuts the range at the last entry: first 250 with count 10 yields 6. The fourth byte of each
  // slot is left untouched.
  if (first + count > 256) count = 256 - first;
  for (int i = 0; i < count; ++i) {
    const PALETTEENTRY& e = TheProgramPalette.logical->palPalEntry[first + i];
    slots[i * 4] = e.peRed;
    slots[i * 4 + 1] = e.peGreen;
    slots[i * 4 + 2] = e.peBlue;
  }
  return count;
}

void SetProgramPaletteEntry(int index, int red, int green, int blue) {
  if (!TheProgramPalette.logical || index < 0 || index > 255) return;
  TheProgramPalette.logical->palPalEntry[index] = {BYTE(red), BYTE(green), BYTE(blue), PC_RESERVED};
}

const uint8_t* GetPaltable() {
  if (!paltable) LoadPaltable();
  return paltable;
}

void LoadPaltable() {
  // One byte for each of the 65536 possible 5-6-5 values. GPTR zeroes the block, so if the file
  // cannot be opened every colour maps to index 0, and the pointer, no longer null, keeps
  // GetPaltable from loading again.
  paltableBlock = GlobalAlloc(GPTR, 65536);
  paltable = static_cast<uint8_t*>(GlobalLock(paltableBlock));
  if (!paltable) {
    ReportError(2, 0);
    return;
  }
  char path[260];
  FileName("paltable.sts", path);
  FILE* f = fopen(path, "rb");
  if (!f) {
    ReportError(6, 0, "Error opening lookup table");
    return;
  }
  size_t items = std::fread(paltable, 4, 16384, f);
  std::fclose(f);
  if (items != 16384) ReportError(6, 0, "Error reading lookup table");
}

void FreePaltable() {
  if (!paltableBlock) return;
  GlobalUnlock(paltableBlock);
  GlobalFree(paltableBlock);
  paltableBlock = NULL;
  paltable = nullptr;
}

DWORD ColourIndexToDibPixel(const BITMAPINFOHEADER* dib, int index) {
  if (!TheProgramPalette.logical) return static_cast<DWORD>(index);
  if (dib->biBitCount != 8) {
    switch (index & 0xFF) {
      case 0: return 0x000000;
      case 255: return 0xFFFFFF;
      case 251: return 0x00FFFF;
      case 249: return 0x0000FF;
      case 47: return 0x00FF00;
      default: return static_cast<DWORD>(index);
    }
  }
  if ((index & 0xFF) == 255) return 255;
  int i = index & 0xFF;
  if (!indexCached[i]) {
    const PALETTEENTRY& e = TheProgramPalette.logical->palPalEntry[i];
    const uint8_t* table = GetPaltable();
    // Sends the palette colour through the same table as decoded JPEG pixels, so equal colours end
    // up at equal indices; without a table the index stands for itself.
    indexCache[i] = table ? table[PaltableIndex(e.peRed, e.peGreen, e.peBlue)] : static_cast<DWORD>(i);
    indexCached[i] = true;
  }
  return indexCache[i];
}

void ResetProgramPalette() {
  if (TheProgramPalette.handle) DeleteObject(TheProgramPalette.handle);
  if (TheProgramPalette.logical) GlobalFree(TheProgramPalette.logical);
  TheProgramPalette = {nullptr, NULL};
  paletteLoaded = false;
  FreePaltable();
  // The remembered pixels came from the palette and table just dropped. Clearing the flags is
  // enough, since indexCache is read only where its flag is set.
  std::memset(indexCached, 0, sizeof indexCached);
}
