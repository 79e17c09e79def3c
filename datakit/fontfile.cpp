// Rasterises each face of the program's font into an FNT 2.0 raster font and packs them as the
// resources of a 16-bit executable module.
#include "datakit/fontfile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "datakit/kit.h"

namespace datakit {

namespace {

// Works in two stages that share no state, only the byte layout of a font. RasteriseFace draws
// character codes 32 to 255 with FreeType at one pixel size and lays them out behind a fixed
// header; BuildFontFile then takes such finished fonts and reads the header fields back by
// position to build the directory and resource tables. The Put helpers write little-endian values
// at absolute offsets in a growing buffer, so fields can be filled in once the sizes they depend
// on are known.
constexpr int kFirst = 32, kLast = 255;

// The Windows ANSI characters 0x80-0x9F (the rest of 0xA0-0xFF is Latin-1).
constexpr uint16_t kAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Maps a character code to its Unicode value: 0x80 gives 0x20AC, while 0x41 and 0xE9 map to
// themselves. The undefined codes, such as 0x81, give 0, which the caller draws as a question
// mark.
uint32_t Unicode(int c) { return c >= 0x80 && c < 0xA0 ? kAnsiHigh[c - 0x80] : uint32_t(c); }

struct Glyph {
  int width = 0;                // advance in pixels
  std::vector<uint8_t> rows;    // height x width, 1 = ink
};

// Overwrites in place and grows the buffer with zeros only when the write runs past its end, so a
// later patch inside the buffer moves nothing.
void Put(std::vector<uint8_t>& v, size_t at, const void* p, size_t n) {
  if (v.size() < at + n) v.resize(at + n);
  std::memcpy(&v[at], p, n);
}
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  uint8_t b[2] = {uint8_t(x), uint8_t(x >> 8)};
  Put(v, at, b, 2);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  Put16(v, at, uint16_t(x));
  Put16(v, at + 2, uint16_t(x >> 16));
}

}  // namespace

// On failure, sets *error, returns false and leaves *fnt untouched; the result is moved out only
// after the size check and the header are done.
bool RasteriseFace(const BitmapFaceSpec& spec, std::vector<uint8_t>* fnt, std::string* error) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, spec.ttf.c_str(), 0, &face) != 0) {
    // lib is still null when FreeType itself failed to start; when only the face failed to open,
    // the library has to be closed here.
    if (lib) FT_Done_FreeType(lib);
    *error = "cannot open the font " + spec.ttf.string() + " (run scripts/setup)";
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.charHeight));
  const double scale = spec.charHeight / double(face->units_per_EM);
  // Both parts round up so that no row is cut off, and descender is negated because FreeType gives
  // it as a negative number below the baseline. With charHeight 16, 2048 units per em, ascender
  // 1900 and descender -500, ascent is 15, descent 4 and height 19.
  const int ascent = int(std::ceil(face->ascender * scale));
  const int descent = int(std::ceil(-face->descender * scale));
  const int height = ascent + descent;
  const bool embolden = spec.weight >= 800;

  std::vector<Glyph> glyphs;
  for (int c = kFirst; c <= kLast; ++c) {
    Glyph g;
    uint32_t u = Unicode(c);
    FT_UInt index = u ? FT_Get_Char_Index(face, u) : 0;
    // A code with no Unicode value and a character the face lacks both take this path. Each code
    // must yield one glyph, since the character table is indexed by code minus kFirst.
    if (index == 0) index = FT_Get_Char_Index(face, '?');
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) index = 0;
    // The strength is in 1/64 pixel, so 40 thickens the outline by about 0.6 pixel; the advance
    // below gets one extra pixel to make room for it.
    if (embolden && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&face->glyph->outline, 40);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
    const FT_GlyphSlot s = face->glyph;
    // The advance is in 1/64 pixel and is rounded to the nearest: 500 gives 532 >> 6 = 8, or 9
    // when emboldened. The minimum of 1 keeps each cell at least one pixel wide.
    g.width = std::max(1, int((s->advance.x + 32) >> 6) + (embolden ? 1 : 0));
    g.rows.assign(size_t(height) * size_t(g.width), 0);
    for (unsigned y = 0; y < s->bitmap.rows; ++y)
      for (unsigned x = 0; x < s->bitmap.width; ++x) {
        // The pitch is signed, so the row is found with signed arithmetic. Within a row, the
        // leftmost pixel is the top bit of its byte.
        const uint8_t* row = s->bitmap.buffer + ptrdiff_t(y) * s->bitmap.pitch;
        if (!(row[x >> 3] & (0x80 >> (x & 7)))) continue;
        int px = s->bitmap_left + int(x), py = ascent - s->bitmap_top + int(y);
        // Moves the ink from the glyph's own box to the character cell, whose baseline lies ascent
        // rows down. Ink that overhangs the cell, as with a negative left bearing, is clipped.
        if (px >= 0 && px < g.width && py >= 0 && py < height) g.rows[size_t(py) * size_t(g.width) + size_t(px)] = 1;
      }
    glyphs.push_back(std::move(g));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  // Header (118 bytes), character table (width, offset) with one sentinel entry, bitmaps in
  // columns of 8 pixels, then the face name.
  const size_t count = glyphs.size();
  // For the 224 codes the table takes 225 * 4 = 900 bytes, so the bitmaps start at 1018.
  const size_t tableAt = 118, bitsAt = tableAt + (count + 1) * 4;
  std::vector<uint8_t> f(bitsAt, 0);
  size_t at = bitsAt;
  int widthBytes = 0, maxWidth = 0, sumWidth = 0;
  for (size_t i = 0; i < count; ++i) {
    const Glyph& g = glyphs[i];
    Put16(f, tableAt + 4 * i, uint16_t(g.width));
    // The offset is 16 bits wide. It may wrap here for a huge font, but the size check after the
    // loop rejects such a font before it is returned.
    Put16(f, tableAt + 4 * i + 2, uint16_t(at));
    // A glyph 9 pixels wide takes 2 columns. All rows of the first column come before the second,
    // so at height 19 this glyph fills 38 bytes, and the unused bits on the right stay 0.
    const int columns = (g.width + 7) / 8;
    for (int c = 0; c < columns; ++c)
      for (int y = 0; y < height; ++y) {
        uint8_t b = 0;
        for (int k = 0; k < 8; ++k) {
          int x = c * 8 + k;
          if (x < g.width && g.rows[size_t(y) * size_t(g.width) + size_t(x)]) b |= uint8_t(0x80 >> k);
        }
        f.resize(at + 1);
        f[at++] = b;
      }
    widthBytes += columns;
    maxWidth = std::max(maxWidth, g.width);
    if (i + kFirst >= 'a' && i + kFirst <= 'z') sumWidth += g.width;
  }
  Put16(f, tableAt + 4 * count, uint16_t(glyphs[0].width));  // the sentinel
  Put16(f, tableAt + 4 * count + 2, uint16_t(at));
  const size_t faceAt = at;
  // Copies the terminating zero too, which BuildFontFile relies on to find the end of the name.
  Put(f, faceAt, spec.face.c_str(), spec.face.size() + 1);
  if (f.size() > 0xFFFF) {
    *error = spec.face + ": too large for a 2.0 font";
    return false;
  }

  Put16(f, 0, 0x0200);
  Put32(f, 2, uint32_t(f.size()));
  std::string copyright = "Rasterised from " + spec.ttf.filename().string();
  copyright.resize(60, '\0');
  Put(f, 6, copyright.data(), 60);
  Put16(f, 66, 0);                                          // raster
  // Pixels to points at 96 dpi: 16 pixels give 12 points.
  Put16(f, 68, uint16_t(std::lround(spec.charHeight * 72.0 / 96)));
  Put16(f, 70, 96);
  Put16(f, 72, 96);
  Put16(f, 74, uint16_t(ascent));
  Put16(f, 76, uint16_t(height - spec.charHeight));         // internal leading
  Put16(f, 78, 0);
  f[80] = f[81] = f[82] = 0;
  Put16(f, 83, uint16_t(spec.weight));
  f[85] = 0;                                                // ANSI
  Put16(f, 86, 0);                                          // variable width
  Put16(f, 88, uint16_t(height));
  f[90] = 0x21;                                             // variable pitch, swiss
  // Average width of the letters a to z, which alone are added to sumWidth.
  Put16(f, 91, uint16_t(std::max(1, sumWidth / 26)));
  Put16(f, 93, uint16_t(maxWidth));
  f[95] = uint8_t(kFirst);
  f[96] = uint8_t(kLast);
  f[97] = uint8_t('?' - kFirst);
  f[98] = 0;                                                // the space breaks words
  // Rounded up to an even number of bytes: 301 becomes 302.
  Put16(f, 99, uint16_t(widthBytes + (widthBytes & 1)));
  Put32(f, 101, 0);
  Put32(f, 105, uint32_t(faceAt));
  Put32(f, 109, 0);
  Put32(f, 113, uint32_t(bitsAt));
  f[117] = 0;
  *fnt = std::move(f);
  return true;
}

// Expects fonts laid out as RasteriseFace makes them, as it reads the header and the face name
// offset without checking lengths. Tables are built first with zeroed resource entries, because
// data positions depend on the size of the tables; the entries are patched afterwards without
// changing that size.
std::vector<uint8_t> BuildFontFile(const std::vector<std::vector<uint8_t>>& fonts, const std::string& description) {
  constexpr int kShift = 4;
  constexpr size_t kNe = 0x80;
  std::vector<uint8_t> out(kNe, 0);
  out[0] = 'M';
  out[1] = 'Z';
  Put16(out, 2, 0x80);   // bytes on the last page
  Put16(out, 4, 1);      // pages
  Put16(out, 8, 4);      // header paragraphs
  Put16(out, 0x18, 0x40);
  Put32(out, 0x3C, uint32_t(kNe));

  // The font directory: the count, then per font its ordinal, the first 113 bytes of its
  // header, an empty device name and its face name.
  std::vector<uint8_t> dir;
  PutLe16(dir, uint16_t(fonts.size()));
  for (size_t i = 0; i < fonts.size(); ++i) {
    PutLe16(dir, uint16_t(i + 1));
    dir.insert(dir.end(), fonts[i].begin(), fonts[i].begin() + 113);
    dir.push_back(0);
    uint32_t faceAt = uint32_t(fonts[i][105] | fonts[i][106] << 8 | fonts[i][107] << 16 | fonts[i][108] << 24);
    for (size_t k = faceAt; k < fonts[i].size() && fonts[i][k]; ++k) dir.push_back(fonts[i][k]);
    dir.push_back(0);
  }

  // Tables after the 64-byte NE header: resources, resident names, module references,
  // imported names, entries; then the non-resident names (the description) and the data.
  std::vector<uint8_t> res;
  PutLe16(res, kShift);
  const size_t types = 2;
  const size_t nameInfoStart = 2 + types * 8 + fonts.size() * 12 + 12;  // offsets patched below
  (void)nameInfoStart;
  // Filled in the same order as blobs below, the directory first and then the fonts, since the two
  // are matched by index.
  std::vector<size_t> patch;  // positions of NAMEINFO offset/length words
  PutLe16(res, 0x8007);
  PutLe16(res, 1);
  PutLe32(res, 0);
  patch.push_back(res.size());
  for (int k = 0; k < 6; ++k) PutLe16(res, 0);
  PutLe16(res, 0x8008);
  PutLe16(res, uint16_t(fonts.size()));
  PutLe32(res, 0);
  for (size_t i = 0; i < fonts.size(); ++i) {
    patch.push_back(res.size());
    for (int k = 0; k < 6; ++k) PutLe16(res, 0);
  }
  PutLe16(res, 0);  // end of types
  res.push_back(0); // no resource names

  std::vector<uint8_t> resident;
  const std::string module = "ORBELFT";
  resident.push_back(uint8_t(module.size()));
  resident.insert(resident.end(), module.begin(), module.end());
  PutLe16(resident, 0);
  resident.push_back(0);
  std::vector<uint8_t> entries = {0, 0};
  std::vector<uint8_t> nonresident;
  // The length is a single byte, so a longer description is cut to 255 bytes.
  nonresident.push_back(uint8_t(std::min<size_t>(description.size(), 255)));
  nonresident.insert(nonresident.end(), description.begin(), description.begin() + nonresident[0]);
  PutLe16(nonresident, 0);
  nonresident.push_back(0);

  // These offsets count from the NE header and must follow the order in which the tables are
  // appended below. The module reference table is empty, so it shares its offset with the imported
  // names, which take one byte. Only nonresAt counts from the start of the file, hence the added
  // kNe.
  const size_t resAt = 0x40, residentAt = resAt + res.size(), modrefAt = residentAt + resident.size();
  const size_t importAt = modrefAt, entryAt = importAt + 1, nonresAt = kNe + entryAt + entries.size();
  std::vector<uint8_t> ne(0x40, 0);
  ne[0] = 'N';
  ne[1] = 'E';
  ne[2] = 5;
  ne[3] = 10;
  Put16(ne, 0x04, uint16_t(entryAt));
  Put16(ne, 0x06, uint16_t(entries.size()));
  Put16(ne, 0x0C, 0x8000);  // a library
  Put16(ne, 0x20, uint16_t(nonresident.size()));
  Put16(ne, 0x22, 0x40);    // no segments
  Put16(ne, 0x24, uint16_t(resAt));
  Put16(ne, 0x26, uint16_t(residentAt));
  Put16(ne, 0x28, uint16_t(modrefAt));
  Put16(ne, 0x2A, uint16_t(importAt));
  Put32(ne, 0x2C, uint32_t(nonresAt));
  Put16(ne, 0x32, kShift);
  Put16(ne, 0x34, uint16_t(fonts.size() + 1));
  ne[0x36] = 2;             // Windows
  Put16(ne, 0x3E, 0x030A);

  // Data: the directory, then each font, each on a 16-byte boundary.
  size_t dataAt = nonresAt + nonresident.size();
  auto align = [](size_t x) { return (x + 15) & ~size_t(15); };
  // Holds pointers, not copies, so dir and fonts must stay unchanged until the data is written
  // out.
  std::vector<std::pair<size_t, const std::vector<uint8_t>*>> blobs;
  size_t pos = align(dataAt);
  blobs.push_back({pos, &dir});
  pos = align(pos + dir.size());
  for (const auto& f : fonts) {
    blobs.push_back({pos, &f});
    pos = align(pos + f.size());
  }
  for (size_t i = 0; i < blobs.size(); ++i) {
    size_t p = patch[i];
    // Offset and length are stored in units of 16 bytes, which is why each blob must start on such
    // a boundary: position 0x400 is stored as 0x40, and a 1030-byte font as 65 units.
    Put16(res, p, uint16_t(blobs[i].first >> kShift));
    Put16(res, p + 2, uint16_t(align(blobs[i].second->size()) >> kShift));
    Put16(res, p + 4, 0x1C30);  // moveable, pure, preloaded
    // The high bit marks a numeric id. Fonts get 1, 2 and so on, matching the ordinals in the
    // directory; the directory can also be 1 because it is of another type.
    Put16(res, p + 6, uint16_t(0x8000 | (i == 0 ? 1 : i)));
  }
  ne.insert(ne.end(), res.begin(), res.end());
  ne.insert(ne.end(), resident.begin(), resident.end());
  ne.push_back(0);  // no imported names
  ne.insert(ne.end(), entries.begin(), entries.end());
  out.insert(out.end(), ne.begin(), ne.end());
  out.insert(out.end(), nonresident.begin(), nonresident.end());
  for (const auto& [at, blob] : blobs) {
    out.resize(at, 0);
    out.insert(out.end(), blob->begin(), blob->end());
  }
  // The last length was rounded up to whole units, so the file is padded to contain all of it.
  out.resize(align(out.size()), 0);
  return out;
}

}  // namespace datakit
