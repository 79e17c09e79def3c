// Colour-table translation by the nearest colour, the tinting checkerboard, and the key-colour copy
// between pictures.
#include "imaging/translate.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "imaging/palette.h"

namespace {

// Moves pictures from one colour table to another and merges pictures by a key colour or a
// checkerboard. ConvertDIBColors is the main path: it compares the two tables, finds the nearest
// master colour for each target colour, rewrites the target's pixels through that list and finally
// gives it the master's table. The nearest-colour search weighs squared differences taken from a
// table built at compile time. The Build functions return memory that the caller must release with
// free, or NULL after reporting an error.
struct Squares {
  uint16_t v[256];
  constexpr Squares() : v() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<uint16_t>(i * i);
  }
};
constexpr Squares kSquares;

// The table follows the header, whose length is read from biSize, so longer header variants work
// too.
RGBQUAD* ColourTable(BITMAPINFOHEADER* dib) {
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(dib) + dib->biSize);
}

// Red lands in bits 16 to 23 and blue in the lowest byte, the reverse of a COLORREF, so pure red
// is 0xFF0000. Key colours must use the same order.
DWORD AsDword(const RGBQUAD& q) { return DWORD(q.rgbBlue) | DWORD(q.rgbGreen) << 8 | DWORD(q.rgbRed) << 16; }

int Abs(int v) { return v < 0 ? -v : v; }

}  // namespace

// The top byte is masked off, so flags or a reserved byte there do not matter.
int SameRgb(DWORD a, DWORD b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF) ? 1 : 0; }

// Expects 256 palette entries. Green differences weigh 4, blue 3 and red 2: being 2 off in red
// costs 2 * 4 = 8, in green 4 * 4 = 16. The largest sum, 9 * 65025, fits easily in 32 bits.
int NearestPaletteIndex(const RGBQUAD* colour, const PALETTEENTRY* palette) {
  uint32_t best = UINT32_MAX;
  int bestIndex = 0;
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = palette[i];
    uint32_t d = 2u * kSquares.v[Abs(e.peRed - colour->rgbRed)] + 4u * kSquares.v[Abs(e.peGreen - colour->rgbGreen)] +
                 3u * kSquares.v[Abs(e.peBlue - colour->rgbBlue)];
    if (d == 0) return i;
    // A strict comparison, so of equally near entries the lowest index wins.
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

uint8_t* BuildDIBColorTranslationTable(BITMAPINFOHEADER* dib, const PALETTEENTRY* palette) {
  if (!dib) {
    ReportError(6, 0, "BuildDIBColorTranslationTable passed a NULL DIB for parameter a.");
    return nullptr;
  }
  if (!palette) {
    ReportError(6, 0, "BuildDIBColorTranslationTable passed a NULL PALETTEENTRY\t*pal parameter.");
    return nullptr;
  }
  int n = DibColourCount(dib);
  // Asks for at least one byte, so that a DIB without a colour table still gets a block and NULL
  // means failure.
  auto* table = static_cast<uint8_t*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
  if (!table) {
    ReportError(6, 0, "BuildDIBColorTranslationTable - failed to build clut.");
    return nullptr;
  }
  const RGBQUAD* colours = ColourTable(dib);
  for (int i = 0; i < n; ++i) table[i] = static_cast<uint8_t>(NearestPaletteIndex(&colours[i], palette));
  return table;
}

PALETTEENTRY* BuildPaletteEntryOfDIBColorTable(BITMAPINFOHEADER* dib) {
  if (!dib) {
    ReportError(6, 0, "BuildPaletteEntryOfDIBColorTable passed a NULL DIB for parameter a.");
    return nullptr;
  }
  int n = DibColourCount(dib);
  // At least 256 entries: the nearest-colour search always scans 256.
  auto* entries = static_cast<PALETTEENTRY*>(std::calloc(n > 256 ? static_cast<size_t>(n) : 256, sizeof(PALETTEENTRY)));
  if (!entries) {
    ReportError(6, 0, "BuildPaletteEntryOfDIBColorTable failed to create palTable.");
    return nullptr;
  }
  const RGBQUAD* colours = ColourTable(dib);
  // Entries beyond the DIB's colours stay black from calloc and take part in the nearest-colour
  // search like real ones.
  for (int i = 0; i < n; ++i) entries[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  return entries;
}

// Compares the colours position by position, so the same colours in another order count as
// different. Two DIBs without colours are equal.
int EqualColourTables(BITMAPINFOHEADER* a, BITMAPINFOHEADER* b) {
  if (!a) {
    ReportError(6, 0, "EqualColourTables passed a NULL DIB for parameter a.");
    return 0;
  }
  if (!b) {
    ReportError(6, 0, "EqualColourTables passed a NULL DIB for parameter b.");
    return 0;
  }
  int n = DibColourCount(a);
  if (n != DibColourCount(b)) return 0;
  const RGBQUAD *ca = ColourTable(a), *cb = ColourTable(b);
  for (int i = 0; i < n; ++i)
    if (!SameRgb(AsDword(ca[i]), AsDword(cb[i]))) return 0;
  return 1;
}

void CopyDIBColorTable(BITMAPINFOHEADER* a, BITMAPINFOHEADER* b) {
  if (!a) {
    ReportError(6, 0, "CopyDIBColorTable passed a NULL DIB for parameter a.");
    return;
  }
  if (!b) {
    ReportError(6, 0, "CopyDIBColorTable passed a NULL DIB for parameter b.");
    return;
  }
  int n = DibColourCount(a);
  if (n != DibColourCount(b)) {
    ReportError(6, 0, "CopyDIBColorTable - passed two DIBS with unequal color table sizes.");
    return;
  }
  // The copy goes from b to a, which has to have the same number of entries since the table cannot
  // grow in front of the pixels.
  std::memcpy(ColourTable(a), ColourTable(b), static_cast<size_t>(n) * sizeof(RGBQUAD));
}

void TranslateDIBPixels(BITMAPINFOHEADER* dib, const uint8_t* table) {
  if (!dib) {
    ReportError(6, 0, "TranslateDIBPixels passed a NULL DIB for parameter a.");
    return;
  }
  if (!table) {
    ReportError(6, 0, "TranslateDIBPixels passed a NULL BYTE* clut parameter.");
    return;
  }
  if (!DibRowsAddressable(dib, "TranslateDIBPixels")) return;
  std::vector<uint8_t*> rows;
  try {
    rows.resize(static_cast<size_t>(dib->biHeight));
  } catch (const std::bad_alloc&) {
    ReportError(2, 0);
    return;
  }
  BuildDibRowTable(dib, rows.data());
  // Takes one byte per pixel and changes it in place, so the table must reach the highest index
  // the picture holds.
  for (uint8_t* row : rows)
    for (LONG x = 0; x < dib->biWidth; ++x) row[x] = table[row[x]];
}

void ConvertDIBColors(BITMAPINFOHEADER* master, BITMAPINFOHEADER* target) {
  if (!master) {
    ReportError(6, 0, "ConvertDIBColors - passed a NULL 'master' parameter DIB.");
    return;
  }
  if (!target) {
    ReportError(6, 0, "ConvertDIBColors - passed a NULL 'target' parameter DIB.");
    return;
  }
  // With equal tables the indices already mean the same colours, and the pixels stay as they are.
  if (EqualColourTables(master, target)) return;
  PALETTEENTRY* palette = BuildPaletteEntryOfDIBColorTable(master);
  // The translation is built from the target's own colours, so it must come before
  // CopyDIBColorTable replaces them. If target index 3 is a red that the master first holds at 17,
  // pixels of 3 become 17, which is that red once the table is copied.
  uint8_t* table = BuildDIBColorTranslationTable(target, palette);
  TranslateDIBPixels(target, table);
  CopyDIBColorTable(target, master);
  std::free(palette);
  std::free(table);
}

// Lays a checkerboard: half the pixels come from the source through the first 256 bytes of
// `tables`, the others are the destination's own pixels passed through the second 256. It
// therefore needs 512 bytes and a destination that already holds a picture.
void TranslatePixelsDithered(uint8_t* const* source, uint8_t* const* destination, const uint8_t* tables, int width,
                             int rows) {
  const uint8_t* a = tables;
  const uint8_t* b = tables + 256;
  uint8_t pairs = static_cast<uint8_t>(width / 2);
  // The pattern hangs on the countdown, so the last row is always an odd one and its even columns
  // keep the destination's picture.
  for (int r = 0, counter = rows; counter >= 1; ++r, --counter) {
    const uint8_t* s = source[r];
    uint8_t* d = destination[r];
    for (int p = 0; p < pairs; ++p) {
      int x = p * 2;
      if (counter % 2 == 0) {
        d[x] = a[s[x]];
        d[x + 1] = b[d[x + 1]];
      } else {
        d[x] = b[d[x]];
        d[x + 1] = a[s[x + 1]];
      }
    }
  }
}

void TransparentCopyDib(BITMAPINFOHEADER* destination, BITMAPINFOHEADER* source, DWORD key, int keyInSource) {
  if (!destination) {
    ReportError(6, 0, "TransparentCopyDib - passed a NULL destn. DIB.");
    return;
  }
  if (!source) return;
  if (destination->biWidth != source->biWidth || destination->biHeight != source->biHeight) {
    ReportError(6, 0, "TransparentCopyDib - passed DIB's of unequal dimensions.");
    return;
  }
  const RGBQUAD *st = ColourTable(source), *dt = ColourTable(destination);
  bool equal = true;
  bool isKey[256];
  uint8_t map[256];
  // Reads 256 entries from both colour tables, so both must be that long.
  for (int i = 0; i < 256; ++i) {
    if (!SameRgb(AsDword(st[i]), AsDword(dt[i]))) equal = false;
    // The key is matched by colour, not by index, so several indices with that colour all count as
    // key.
    isKey[i] = SameRgb(AsDword(keyInSource ? st[i] : dt[i]), key);
  }
  // The source's colours in the program palette, made when the first pixel is copied.
  bool mapped = false;
  // Runs at most once per call, and not at all when the tables agree or no pixel is copied.
  auto buildMap = [&] {
    const uint8_t* lookup = GetPaltable();
    for (int i = 0; i < 256; ++i) map[i] = lookup ? lookup[PaltableIndex(st[i].rgbRed, st[i].rgbGreen, st[i].rgbBlue)] : uint8_t(i);
    mapped = true;
  };
  if (!DibRowsAddressable(source, "TransparentCopyDib") || !DibRowsAddressable(destination, "TransparentCopyDib")) return;
  std::vector<uint8_t*> srcRows, dstRows;
  try {
    srcRows.resize(static_cast<size_t>(source->biHeight));
    dstRows.resize(static_cast<size_t>(destination->biHeight));
  } catch (const std::bad_alloc&) {
    ReportError(2, 0);
    return;
  }
  BuildDibRowTable(source, srcRows.data());
  BuildDibRowTable(destination, dstRows.data());
  for (LONG r = 0; r < source->biHeight; ++r) {
    const uint8_t* s = srcRows[static_cast<size_t>(r)];
    uint8_t* d = dstRows[static_cast<size_t>(r)];
    for (LONG x = 0; x < source->biWidth; ++x) {
      // With the key in the source, all but the key pixels are copied; with it in the destination,
      // only pixels that show the key there are replaced.
      bool copy = keyInSource ? !isKey[s[x]] : isKey[d[x]];
      if (!copy) continue;
      if (!equal && !mapped) buildMap();
      // Equal tables let the index through unchanged. Otherwise the map gives an index of the
      // program palette, not one searched for in the destination's own table.
      d[x] = equal ? s[x] : map[s[x]];
    }
  }
}

// Lays the source over the destination, with the key colour as the see-through part.
void TransparentCopyDibKeyInSource(BITMAPINFOHEADER* destination, BITMAPINFOHEADER* source, DWORD key) {
  TransparentCopyDib(destination, source, key, 1);
}

// Lets the source show through wherever the destination has the key colour.
void TransparentCopyDibKeyInDestination(BITMAPINFOHEADER* destination, BITMAPINFOHEADER* source, DWORD key) {
  TransparentCopyDib(destination, source, key, 0);
}
