// Borders, stipples and grey-outs painted into 8-bit DIBs, with the shade tables that darken and
// lighten palette indices.
#include "imaging/shading.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/errors.h"
#include "imaging/palette.h"

namespace {

// Paints relief and grey shading into 8-bit DIBs by replacing palette indices in place. Borders
// run ring by ring through darkening and lightening tables, which ShadeTables fills on first use
// and keeps until ResetShadeTables clears their flag. Grey-outs need no such tables: they take the
// DIB's own colours, average each pixel to a grey, dim it by its distance from an edge rectangle
// and look up the index for the result. The single-rectangle and list forms all end in
// ShadeRectsGreyWithEdges.
constexpr int kLevelFactors[10] = {254, 250, 244, 236, 230, 210, 200, 180, 150, 70};
// Brightness out of 256 by distance from the edge in pixels: 254 on the edge itself, 85 from five
// pixels inwards or outwards.
constexpr int kEdgeLevels[6] = {254, 245, 230, 210, 160, 85};

bool tablesBuilt = false;
uint8_t darkTables[10][256];
uint8_t lightTables[10][256];

// A negative biHeight marks a top-down DIB, so the row count is its absolute value.
LONG DibHeight(const BITMAPINFOHEADER* dib) { return dib->biHeight < 0 ? -dib->biHeight : dib->biHeight; }

// The rows of an 8-bit DIB, top row first; empty when the DIB is not one.
std::vector<uint8_t*> TopDownRows(BITMAPINFOHEADER* dib) {
  std::vector<uint8_t*> rows;
  if (!dib || dib->biBitCount != 8 || dib->biWidth <= 0 || DibHeight(dib) <= 0) return rows;
  if (!DibRowsAddressable(dib, "TopDownRows")) return rows;
  rows.resize(static_cast<size_t>(DibHeight(dib)));
  BuildDibRowTable(dib, rows.data());
  return rows;
}

using Table = uint8_t[10][256];

// The rings of a ten-pixel border, innermost (i = 0, level 9) last. `raised` swaps the tables and
// gives the bottom-right corner to the bottom row.
void BorderOnDib(BITMAPINFOHEADER* dib, int left, int top, int width, int height, bool raised) {
  // The outermost ring reaches column left + width + 9 and row top + height + 9, so the last ten
  // columns and rows must lie outside the rectangle.
  if (!dib || left < 10 || top < 10 || left + width > dib->biWidth - 10 || top + height > DibHeight(dib) - 10) return;
  std::vector<uint8_t*> rows = TopDownRows(dib);
  if (rows.empty()) return;
  ShadeTables();
  if (!tablesBuilt) return;  // without the palette a shade would be any colour
  const Table& upper = raised ? lightTables : darkTables;
  const Table& lower = raised ? darkTables : lightTables;
  // Reads and writes the same pixel, so a second pass over it would shade the already shaded
  // colour again.
  auto shade = [&](const Table& t, int level, int x, int y) { rows[size_t(y)][x] = t[level][rows[size_t(y)][x]]; };
  // Ring i = 9 is outermost and takes level 0, factor 254, barely visible; ring i = 0 takes level
  // 9, factor 70, the strongest.
  for (int i = 9; i >= 0; --i) {
    const int level = 9 - i;
    for (int x = left - i; x <= left + width + i - 1; ++x) shade(upper, level, x, top - i);
    for (int y = top - i; y <= top + height + i - 1; ++y) shade(upper, level, left - i, y);
    // Just one of the bottom row and right column reaches the corner (left + width + i, top +
    // height + i), so it is shaded once.
    const int bottomEnd = raised ? left + width + i : left + width + i - 1;
    const int rightEnd = raised ? top + height + i - 1 : top + height + i;
    for (int x = left - i; x <= bottomEnd; ++x) shade(lower, level, x, top + height + i);
    for (int y = top - i; y <= rightEnd; ++y) shade(lower, level, left + width + i, y);
  }
}

// Both ends of the area count, and pixels off the DIB are skipped one by one, so an area may
// overhang the picture.
void ShadeOneArea(std::vector<uint8_t*>& rows, int width, const uint8_t* greys, const PALETTEENTRY* palette,
                  const RECT& area, const RECT& edge) {
  const int height = static_cast<int>(rows.size());
  for (LONG y = area.top; y <= area.bottom; ++y) {
    if (y < 0 || y >= height) continue;
    for (LONG x = area.left; x <= area.right; ++x) {
      if (x < 0 || x >= width) continue;
      uint8_t& p = rows[size_t(y)][x];
      const PALETTEENTRY& e = palette[p];
      const int grey = (e.peRed + e.peGreen + e.peBlue) / 3;
      // A grey of 200 becomes 254 * 200 >> 8 = 198 on the edge and 85 * 200 >> 8 = 66 five pixels
      // away. The product never passes 253, so it stays inside greys.
      p = greys[(EdgeShadeLevel(&edge, x, y) * grey) >> 8];
    }
  }
}

}  // namespace

void ShadeTables() {
  if (tablesBuilt) return;
  // Leaving without setting tablesBuilt lets a later call try again once the palette is there.
  if (!TheProgramPalette.logical) return;
  const uint8_t* lookup = GetPaltable();
  if (!lookup) return;
  for (int level = 0; level < 10; ++level) {
    const int f = kLevelFactors[level];
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = TheProgramPalette.logical->palPalEntry[i];
      darkTables[level][i] = lookup[PaltableIndex(e.peRed * f >> 8, e.peGreen * f >> 8, e.peBlue * f >> 8)];
      // Lightening shrinks the distance to 255: at level 9 a red of 200 gives 255 - (55 * 70 >> 8)
      // = 240, where darkening gives 200 * 70 >> 8 = 54.
      lightTables[level][i] = lookup[PaltableIndex(255 - ((255 - e.peRed) * f >> 8), 255 - ((255 - e.peGreen) * f >> 8),
                                                   255 - ((255 - e.peBlue) * f >> 8))];
    }
  }
  tablesBuilt = true;
}

uint8_t DarkenedIndex(int level, uint8_t p) { return tablesBuilt && level >= 0 && level < 10 ? darkTables[level][p] : p; }
uint8_t LightenedIndex(int level, uint8_t p) { return tablesBuilt && level >= 0 && level < 10 ? lightTables[level][p] : p; }

// The old bytes stay in the arrays, but the index functions return p unchanged until ShadeTables
// has run again.
void ResetShadeTables() { tablesBuilt = false; }

void SunkenBorderOnDib(BITMAPINFOHEADER* dib, int left, int top, int width, int height) {
  BorderOnDib(dib, left, top, width, height, false);
}

void RaisedBorderOnDib(BITMAPINFOHEADER* dib, int left, int top, int width, int height) {
  BorderOnDib(dib, left, top, width, height, true);
}

void StippleDib(BITMAPINFOHEADER* dib, int sign) {
  if (sign == 0 || !dib || dib->biBitCount != 8) return;
  const int colours = dib->biClrUsed ? static_cast<int>(dib->biClrUsed) : 256;
  uint8_t* pixels = reinterpret_cast<uint8_t*>(dib) + sizeof(BITMAPINFOHEADER) + static_cast<size_t>(colours) * 4;
  const uint32_t stride = DibStride(dib);
  const uint8_t value = sign > 0 ? 255 : 0;
  const LONG height = DibHeight(dib);
  for (LONG r = 0; r < height; ++r) {
    uint8_t* row = pixels + static_cast<size_t>(stride) * static_cast<size_t>(r);
    // In a bottom-up DIB, biHeight - r is the row's number from the top, counted from 1, so the
    // top row starts at column 1 and the next at column 0. The test is against 0 because a
    // negative biHeight can leave a remainder of -1.
    const int s = ((dib->biHeight - r) % 2 != 0) ? 1 : 0;
    for (LONG k = 0, x = s; k < dib->biWidth / 2 && x < dib->biWidth; ++k, x += 2) row[x] = value;
  }
}

int FillGreysAndPaletteFromDib(BITMAPINFOHEADER* dib, uint8_t* greys, PALETTEENTRY* palette) {
  if (!dib) {
    ReportError(6, 0, "FillGreysAndPaletteFromDib passed NULL lpbi.");
    return 0;
  }
  const int count = DibColourCount(dib);
  // An odd count is reported but does not stop the work; the answer is the count as found, not cut
  // to 256.
  if (count != 0 && (count > 256 || count < 10))
    ReportError(6, 1, "FillGreysAndPaletteFromDib -found faulty no. of colors in 16/24 bit.");
  // The outputs hold 256 entries: a longer colour table is read only that far, and the entries a
  // shorter one leaves are black.
  const int used = count > 256 ? 256 : count;
  const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<uint8_t*>(dib) + dib->biSize);
  const uint8_t* lookup = GetPaltable();
  for (int i = 0; i < 256; ++i) {
    palette[i] = i < used ? PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0} : PALETTEENTRY{0, 0, 0, 0};
    // Without the lookup table a grey stands for its own index.
    greys[i] = lookup ? lookup[PaltableIndex(i, i, i)] : static_cast<uint8_t>(i);
  }
  return count;
}

// Takes the smallest distance to the four edge lines. With edge (0, 0, 100, 50), the point (3, 20)
// has distances 20, 30, 3 and 97, so the level is kEdgeLevels[3] = 210.
int EdgeShadeLevel(const RECT* edge, int x, int y) {
  LONG d = std::labs(y - edge->top);
  for (LONG other : {std::labs(y - edge->bottom), std::labs(x - edge->left), std::labs(x - edge->right)})
    if (other < d) d = other;
  return kEdgeLevels[d < 5 ? d : 5];
}

void ShadeRectsGreyWithEdges(BITMAPINFOHEADER* dib, int count, const RECT* pairs) {
  uint8_t greys[256];
  PALETTEENTRY palette[256];
  // Called before the NULL test so that it reports a NULL DIB; the arrays are then unset and must
  // not be read.
  FillGreysAndPaletteFromDib(dib, greys, palette);
  if (!dib || dib->biBitCount != 8) return;
  std::vector<uint8_t*> rows = TopDownRows(dib);
  if (rows.empty()) {
    ReportError(2, 0);
    return;
  }
  for (int i = 0; i < count; ++i) ShadeOneArea(rows, dib->biWidth, greys, palette, pairs[2 * i], pairs[2 * i + 1]);
}

void ShadeRectsGrey(BITMAPINFOHEADER* dib, int count, const RECT* rects) {
  std::vector<RECT> pairs;
  // Each rectangle serves as its own edge, so it is brightest along its border and darkest in the
  // middle.
  for (int i = 0; i < count; ++i) {
    pairs.push_back(rects[i]);
    pairs.push_back(rects[i]);
  }
  ShadeRectsGreyWithEdges(dib, count, pairs.data());
}

void ShadeRectGreyWithEdge(BITMAPINFOHEADER* dib, const RECT* area, const RECT* edge) {
  const RECT pair[2] = {*area, *edge};
  ShadeRectsGreyWithEdges(dib, 1, pair);
}

void ShadeRectGrey(BITMAPINFOHEADER* dib, const RECT* rect) { ShadeRectGreyWithEdge(dib, rect, rect); }
