// The globe's colours: the country-index movie, the political table, the statistics ramp, and each
// frame's pixels coloured by country.
#include "globe/colouring.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/translate.h"
#include "media/filename.h"
#include "stats/shadedchart.h"

// Recolours globe frames by country. ColourCountryFrame takes a globe frame and the same-numbered
// frame of a second movie whose pixel values are country indices, then joins them through palette
// tables on an 8-bit display or by multiplying colours otherwise. The tables come from the
// political colour file or from the statistics ramp. Both share
// theCountryColouring.countryPalette, and marker records which of them filled it, so each is
// rebuilt only after the other has been in use. The statistics key and the no-data fill draw with
// the same palette.
CountryColouring theCountryColouring = {};

namespace {

constexpr int kPathSize = 260;
constexpr int kGlobeSide = 312;
constexpr uint8_t kNoDataPaletteIndex = 70;
constexpr uint8_t kNoCountryPaletteIndex = 168;
// Country index 125 gets a fixed colour of its own in statistics mode, whatever the lookup table
// holds for it.
constexpr int kNoCountry = 125;
constexpr double kKeyStep = 0.8146964856230032;  // 255 / 313
constexpr int kKeyBottomRow = 399;
constexpr int kKeyLeft = 42;
constexpr int kKeyWidth = 12;

// Maps a colour to a program palette index through the shared lookup table; gives index 0 if there
// is no table.
uint8_t NearestIndex(int red, int green, int blue) {
  const uint8_t* table = GetPaltable();
  return table ? table[PaltableIndex(red, green, blue)] : 0;
}

// Loads the palette on first use. The result can still be null, so callers test it.
const LOGPALETTE* ProgramColours() {
  if (!TheProgramPalette.logical) LoadProgramPalette();
  return TheProgramPalette.logical;
}

// Goes by biSize and not by the size of the struct, since the colour table starts after the
// header's own stated length.
RGBQUAD* ColourTableOf(BITMAPINFOHEADER* frame) {
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(frame) + frame->biSize);
}

// The getter, once open, is the reader's (PAVIInit follows its opening at once).
void CloseMovieHandles(CountryColouring& c) {
  PAVICloseMovie(&c.file, &c.stream, &c.reader);
  c.getter = nullptr;
}

// One byte of the colour table file; the end of the file means the file is corrupt.
uint8_t ReadTableByte(FILE* file) {
  const int byte = std::fgetc(file);
  if (byte == EOF) {
    std::fclose(file);
    ReportError(kErrorOwnText, 0, "Political map CLUT is corrupt");
  }
  return static_cast<uint8_t>(byte);
}

// Limits the work to the 312 globe rows or to the rows the reader has, whichever is fewer.
int FrameRows(const PAVI* reader) { return reader->tableHeight < kGlobeSide ? reader->tableHeight : kGlobeSide; }
int FrameColumns(const PAVI* reader) { return reader->tableWidth < kGlobeSide ? reader->tableWidth : kGlobeSide; }

}  // namespace

// Does nothing if the movie is open. The opened flag is set last, so after a failure the next call
// tries again and reuses the path buffer.
void OpenCountryMovie() {
  CountryColouring& c = theCountryColouring;
  if (c.opened) return;
  if (!c.path) c.path = static_cast<char*>(std::malloc(kPathSize));
  if (!c.path) {
    ReportError(kErrorMemory, 1);
    return;
  }
  FileName("gcountry.avi", c.path);
  if (AVIFileOpen(&c.file, c.path, OF_READ, nullptr) != AVIERR_OK) {
    c.file = nullptr;
    ReportError(kErrorReadFile, 0, c.path);
    return;
  }
  if (AVIFileGetStream(c.file, &c.stream, streamtypeVIDEO, 0) != AVIERR_OK) {
    c.stream = nullptr;
    CloseMovieHandles(c);
    ReportError(kErrorOwnText, 0, "Stream constructor failed - (%s)", c.path);
    return;
  }
  // Country indices are the pixel values themselves, so the frames always come at 8 bits.
  BITMAPINFOHEADER wanted;
  std::memset(&wanted, 0, sizeof wanted);
  wanted.biSize = sizeof wanted;
  wanted.biPlanes = 1;
  wanted.biBitCount = 8;
  wanted.biCompression = BI_RGB;
  c.getter = AVIStreamGetFrameOpen(c.stream, &wanted);
  if (!c.getter) {
    CloseMovieHandles(c);
    ReportError(kErrorOwnText, 0, "AVIStreamOpenFrame failed on %s", c.path);
    return;
  }
  PAVIInit(&c.reader, c.getter, c.stream);
  // Taken once at opening; ColourCountryFrame chooses its blending path by this value until the
  // movie is opened again.
  c.eightBitDisplay = GetDisplayBitsPerPixel() == 8;
  c.opened = 1;
}

// Leaves marker and the colour tables alone, so they remain usable when the movie is opened again.
void CloseCountryMovie() {
  CountryColouring& c = theCountryColouring;
  ShadedStatsRecolourPending = 0;
  // The path buffer goes even when an opening failed half way.
  std::free(c.path);
  c.path = nullptr;
  if (!c.opened) return;
  CloseMovieHandles(c);
  c.opened = 0;
}

// Entry 1 is the no-data colour and entries 2 to 255 run from low to high. Entry 0 is not set
// here; ColourCountryFrame sets its own index 0 to black.
void BuildStatisticsRamp() {
  CountryColouring& c = theCountryColouring;
  if (c.marker == kStatisticsColours) return;
  c.countryPalette[1] = kNoDataPaletteIndex;
  for (int i = 2; i <= 255; ++i) {
    // Pale yellow to yellow, then yellow to red.
    const int red = 255;
    // Entry 2 is 255, 255, 252, entry 128 is pure yellow and entry 255 is 255, 2, 0. The fixed 255
    // up to entry 128 is needed: 2 * (256 - 128) is 256, which would wrap to 0 in a byte.
    const int green = i <= 128 ? 255 : 2 * (256 - i);
    const int blue = i <= 128 ? 256 - 2 * i : 0;
    c.rampColours[i] = {static_cast<BYTE>(blue), static_cast<BYTE>(green), static_cast<BYTE>(red), 0};
    c.countryPalette[i] = NearestIndex(red, green, blue);
  }
  // Tells LoadPoliticalTable that its entries have been overwritten and must be read again.
  c.marker = kStatisticsColours;
}

// If the file cannot be opened, the table is returned as it stands and marker is unchanged, so the
// next call tries again.
const uint8_t* LoadPoliticalTable() {
  CountryColouring& c = theCountryColouring;
  if (c.marker == kPoliticalColours) return c.countryPalette;
  char path[kPathSize];
  FileName("POLICLUT.STS", path);
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    ReportError(kErrorOwnText, 0, "Political map CLUT not available");
    return c.countryPalette;
  }
  // The header and entry 0 are skipped: country index 0 is black.
  for (int i = 0; i < 16; ++i) ReadTableByte(file);
  // Only the table that suits the display is filled: palette indices for 8 bits, full colours for
  // ColourMixHQInto otherwise.
  const bool eightBit = GetDisplayBitsPerPixel() == 8;
  if (eightBit)
    c.countryPalette[0] = 0;
  else
    c.countryColours[0] = {0, 0, 0, 0};
  // Each entry takes 8 bytes, so with the 16 skipped ones the file must hold at least 16 + 255 * 8
  // = 2056 bytes.
  for (int i = 1; i <= 255; ++i) {
    uint8_t entry[8];
    for (uint8_t& byte : entry) byte = ReadTableByte(file);
    // Big-endian 16-bit value, red, green and blue; the high byte of each colour counts.
    const uint8_t red = entry[2], green = entry[4], blue = entry[6];
    if (eightBit)
      c.countryPalette[i] = NearestIndex(red, green, blue);
    else
      c.countryColours[i] = {blue, green, red, 0};
  }
  std::fclose(file);
  c.marker = kPoliticalColours;
  return c.countryPalette;
}

// Tints a 24-bit globe frame in place: the globe gives the brightness and the country frame the
// colour.
void ColourMixHQInto(PAVI* globe, PAVI* country) {
  const RGBQUAD* colours = theCountryColouring.countryColours;
  if (!globe->rowTable || !country->rowTable || !globe->currentFrame || globe->currentFrame->biBitCount != 24) {
    ReportError(kErrorOwnText, 1, "ColourMixHQInto() couldn't get scratch mem.");
    return;
  }
  // Both row tables run from the bottom; the two frames are the same view.
  const int rows = FrameRows(globe) < FrameRows(country) ? FrameRows(globe) : FrameRows(country);
  const int columns = FrameColumns(globe) < FrameColumns(country) ? FrameColumns(globe) : FrameColumns(country);
  for (int r = 0; r < rows; ++r) {
    uint8_t* pixel = globe->rowTable[r];
    const uint8_t* index = country->rowTable[r];
    for (int x = 0; x < columns; ++x, pixel += 3) {
      const RGBQUAD& colour = colours[index[x]];
      // The globe is taken as grey, so its blue byte stands for all three. It is copied first
      // because the next line overwrites it.
      const int grey = pixel[0];
      // The shift divides by 256: a colour value of 200 at grey 128 gives 200 * 128 >> 8 = 100.
      // Full white on full grey gives 254.
      pixel[0] = static_cast<uint8_t>(colour.rgbBlue * grey >> 8);
      pixel[1] = static_cast<uint8_t>(colour.rgbGreen * grey >> 8);
      pixel[2] = static_cast<uint8_t>(colour.rgbRed * grey >> 8);
    }
  }
}

// Changes the globe frame in place and returns the same reader, or null if it has no frame. If the
// country movie or lookup table is unavailable, the frame comes back without country colours.
PAVI* ColourCountryFrame(PAVI* globe, LONG n, int32_t mode) {
  CountryColouring& c = theCountryColouring;
  BITMAPINFOHEADER* frame = globe ? globe->currentFrame : nullptr;
  if (!frame) {
    ReportError(kErrorOwnText, 1, "No frame in political/stats mode data!");
    return nullptr;
  }
  if (frame->biBitCount == 8) {
    const int colourCount = DibColourCount(frame);
    RGBQUAD* table = ColourTableOf(frame);
    // The second half of blendTables maps the globe's own pixel values to program palette indices.
    // It has to be built before the colour table is overwritten below, as it needs the movie's
    // colours; it is built once and kept for later frames.
    if (!c.blendTableBBuilt) {
      uint8_t* b = c.blendTables + 256;
      for (int i = 0; i < 256; ++i)
        b[i] = i < colourCount ? NearestIndex(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) : 0;
      c.blendTableBBuilt = 1;
    }
    // From now on the frame's pixels are read as program palette indices.
    if (const LOGPALETTE* palette = ProgramColours()) {
      for (int i = 0; i < colourCount && i < 256; ++i) {
        const PALETTEENTRY& e = palette->palPalEntry[i];
        table[i] = {e.peBlue, e.peGreen, e.peRed, 0};
      }
    }
  }

  const uint8_t* countryTable = mode == kStatisticsColours ? GetShadedStatsLookupTable() : LoadPoliticalTable();
  if (!c.opened) OpenCountryMovie();
  if (!c.opened || !countryTable) return globe;
  // The same number n for both movies, because the pixels are matched position by position and the
  // views must agree.
  getAVIFrame(&c.reader, n);

  uint8_t* a = c.blendTables;
  if (mode == kStatisticsColours) {
    // Must run before the loop: countryPalette may still hold the political colours.
    BuildStatisticsRamp();
    // Two lookups, from country to ramp entry to palette index. A country with ramp entry 1 gets
    // the no-data index 70, and one with entry 2 gets the index nearest to pale yellow.
    for (int i = 0; i < 256; ++i) a[i] = c.countryPalette[countryTable[i]];
    a[0] = 0;
    a[kNoCountry] = kNoCountryPaletteIndex;
  } else {
    std::memcpy(a, c.countryPalette, 256);
  }

  PAVI* country = &c.reader;
  if (country->currentFrame && country->rowTable && globe->rowTable) {
    if (c.eightBitDisplay) {
      if (frame->biBitCount == 8 && country->currentFrame->biBitCount == 8) {
        const int rows = FrameRows(globe) < FrameRows(country) ? FrameRows(globe) : FrameRows(country);
        const int columns = FrameColumns(globe) < FrameColumns(country) ? FrameColumns(globe) : FrameColumns(country);
        TranslatePixelsDithered(country->rowTable, globe->rowTable, c.blendTables, columns, rows);
      }
    } else {
      ColourMixHQInto(globe, country);
    }
  }
  // The pixels no longer match what the movie holds, so the frame is marked stale; tinting the
  // same pixels a second time would darken them further.
  PAVIMarkStale(globe);
  return globe;
}

// Draws the colour scale as a bar 12 pixels wide and 312 rows high straight into an 8-bit picture.
// Other depths, and pictures too small to hold row 399 or column 53, are left untouched.
void DrawStatisticsKey(BITMAPINFOHEADER* picture) {
  if (!picture) {
    ReportError(kErrorOwnText, 1, "DrawStatisticsKey - passed a NULL DIB.");
    return;
  }
  const int height = picture->biHeight < 0 ? -picture->biHeight : picture->biHeight;
  if (picture->biBitCount != 8 || height <= kKeyBottomRow || picture->biWidth < kKeyLeft + kKeyWidth) return;
  DibRowTable rows = static_cast<DibRowTable>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(height)));
  if (!rows) {
    ReportError(kErrorMemory, 1);
    return;
  }
  BuildDibRowTable(picture, rows);
  BuildStatisticsRamp();
  for (int i = 0; i < kGlobeSide; ++i) {
    // Spreads the entries over the rows: i = 0 gives 1.63, so entry 1, the no-data colour; i = 1
    // gives entry 2 and i = 100 gives 83. The 2 added keeps entry 0 out of the bar.
    const int entry = static_cast<int>((i + 2) * kKeyStep);
    std::memset(rows[kKeyBottomRow - i] + kKeyLeft, theCountryColouring.countryPalette[entry], kKeyWidth);
  }
  std::free(rows);
}

void FillDibRectNoDataColour(BITMAPINFOHEADER* picture, int x, int y, int width, int height) {
  if (!picture) {
    ReportError(kErrorOwnText, 1, "FillDibRectNoDataColour - passed a NULL DIB.");
    return;
  }
  const int pictureHeight = picture->biHeight < 0 ? -picture->biHeight : picture->biHeight;
  if (picture->biBitCount != 8 || pictureHeight <= 0) return;
  // Only the part of the rectangle that lies in the picture is filled.
  const int64_t left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
  const int64_t right = std::min<int64_t>(int64_t{x} + width, picture->biWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, pictureHeight);
  // Also catches a zero or negative size, which would otherwise turn into a huge length for
  // memset.
  if (left >= right || top >= bottom) return;
  DibRowTable rows = static_cast<DibRowTable>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(pictureHeight)));
  if (!rows) {
    ReportError(kErrorMemory, 1);
    return;
  }
  BuildDibRowTable(picture, rows);
  for (int r = top; r < bottom; ++r)
    std::memset(rows[r] + left, theCountryColouring.countryPalette[1], static_cast<size_t>(right - left));
  std::free(rows);
}
