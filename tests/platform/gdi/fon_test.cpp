// Windows bitmap-font files (.fon): a small NE module with FONT resources, each a raster font in
// the 2.0 or 3.0 layout, written byte by byte here; added, matched by face name and height, drawn
// and measured.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdi_fixture.h"
#include "platform/print.h"

namespace {

// One glyph: its width and the pixels that are set (x, y from the cell's top left).
struct GlyphArt {
  int width;
  std::vector<std::pair<int, int>> on;
};

// Three glyphs, 'A' to 'C': a bar, a line and two lone pixels, 'C' wider than one byte column.
const std::vector<GlyphArt> kGlyphs = {
    {5, {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}},
    {6, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
    {9, {{8, 3}, {0, 9}}},
};

struct FaceSpec {
  int version;  // 0x200 or 0x300
  int height, ascent, internal_leading;
  int weight;
};

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A raster font resource in the documented layout: the header, the character table (one entry
// per character and one past the last), the face name, then each glyph's bits column by column.
std::vector<uint8_t> Fnt(const FaceSpec& f, const char* face) {
  const bool v3 = f.version == 0x300;
  const size_t header = v3 ? 148 : 118, entry = v3 ? 6 : 4;
  const int first = 'A', last = 'C', count = last - first + 1;
  const size_t name_at = header + entry * (count + 1);
  size_t bits_at = name_at + strlen(face) + 1;
  std::vector<uint8_t> b(bits_at, 0);
  std::vector<size_t> glyph_at;
  int max_w = 0, sum_w = 0;
  for (const GlyphArt& g : kGlyphs) {
    glyph_at.push_back(b.size());
    const int columns = (g.width + 7) / 8;
    std::vector<uint8_t> bits(size_t(columns * f.height), 0);
    for (auto [x, y] : g.on) bits[size_t((x / 8) * f.height + y)] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), bits.begin(), bits.end());
    max_w = std::max(max_w, g.width);
    sum_w += g.width;
  }
  Put16(b, 0, uint32_t(f.version));
  Put32(b, 2, uint32_t(b.size()));
  memcpy(b.data() + 6, "test font", 9);
  Put16(b, 66, 0);                                   // a raster font
  Put16(b, 68, uint32_t(f.height - f.internal_leading) * 72 / 96);
  Put16(b, 70, 96);
  Put16(b, 72, 96);
  Put16(b, 74, uint32_t(f.ascent));
  Put16(b, 76, uint32_t(f.internal_leading));
  Put16(b, 78, 1);                                   // external leading
  Put16(b, 83, uint32_t(f.weight));
  b[85] = 0;                                         // ANSI
  Put16(b, 86, 0);                                   // variable pitch: no fixed width
  Put16(b, 88, uint32_t(f.height));
  b[90] = 0x21;                                      // FF_SWISS, variable pitch
  Put16(b, 91, uint32_t(sum_w / count));
  Put16(b, 93, uint32_t(max_w));
  b[95] = first;
  b[96] = last;
  b[97] = 0;                                         // the default is 'A'
  b[98] = 0;
  Put16(b, 99, 2);
  Put32(b, 105, uint32_t(name_at));
  for (int i = 0; i <= count; ++i) {
    const size_t e = header + entry * size_t(i);
    const int w = i < count ? kGlyphs[size_t(i)].width : 8;
    const size_t at = i < count ? glyph_at[size_t(i)] : glyph_at[0];
    Put16(b, e, uint32_t(w));
    if (v3) {
      Put32(b, e + 2, uint32_t(at));
    } else {
      Put16(b, e + 2, uint32_t(at));
    }
  }
  memcpy(b.data() + name_at, face, strlen(face) + 1);
  return b;
}

// The module around the fonts: a DOS stub pointing at an NE header whose resource table lists
// the FONT resources (type 8), 16-byte aligned.
std::vector<uint8_t> Fon(const std::vector<std::vector<uint8_t>>& fonts) {
  std::vector<uint8_t> b(0x40 + 0x40, 0);
  b[0] = 'M', b[1] = 'Z';
  Put32(b, 0x3C, 0x40);
  b[0x40] = 'N', b[0x41] = 'E';
  const size_t table = b.size();
  const size_t table_size = 2 + 8 + 12 * fonts.size() + 2 + 1;
  Put16(b, 0x40 + 0x24, uint32_t(table - 0x40));               // resource table
  Put16(b, 0x40 + 0x26, uint32_t(table + table_size - 0x40));  // resident names
  b.resize(table + table_size + 2, 0);
  Put16(b, table, 4);  // alignment shift
  Put16(b, table + 2, 0x8008);
  Put16(b, table + 4, uint32_t(fonts.size()));
  for (size_t i = 0; i < fonts.size(); ++i) {
    b.resize((b.size() + 15) / 16 * 16, 0);
    const size_t at = b.size();
    b.insert(b.end(), fonts[i].begin(), fonts[i].end());
    const size_t e = table + 10 + 12 * i;
    Put16(b, e, uint32_t(at >> 4));
    Put16(b, e + 2, uint32_t((fonts[i].size() + 15) >> 4));
    Put16(b, e + 4, 0x1C30);
    Put16(b, e + 6, 0x8001 + uint32_t(i));
  }
  return b;
}

class BitmapFonts : public GdiScreen, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GdiScreen::SetUp();
    path_ = (std::filesystem::temp_directory_path() / ("orbel-fon-" + std::to_string(getpid()) + ".fon")).string();
  }
  void TearDown() override {
    RemoveFontResource(path_.c_str());
    std::filesystem::remove(path_);
    GdiScreen::TearDown();
  }
  std::string path_;
};

TEST_P(BitmapFonts, FacesAreMatchedByNameAndHeightAndDrawTheirGlyphs) {
  const int version = GetParam();
  {
    auto fon = Fon({Fnt({version, 10, 8, 2, 400}, "Test Fon"), Fnt({version, 13, 10, 2, 700}, "Test Fon")});
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(fon.data()), std::streamsize(fon.size()));
  }
  ASSERT_EQ(AddFontResource(path_.c_str()), 2);
  HDC dc = MemDC(60, 20);

  // The character height picks the face: 8 (the 10-pixel cell) and 11 (the 13-pixel, bold one).
  HFONT small = Keep(CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Test Fon"));
  HFONT big = Keep(CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "test fon"));
  SelectObject(dc, big);
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmWeight, 700);
  SelectObject(dc, small);
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 10);
  EXPECT_EQ(tm.tmAscent, 8);
  EXPECT_EQ(tm.tmDescent, 2);
  EXPECT_EQ(tm.tmInternalLeading, 2);
  EXPECT_EQ(tm.tmExternalLeading, 1);
  EXPECT_EQ(tm.tmWeight, 400);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_EQ(tm.tmMaxCharWidth, 9);
  EXPECT_EQ(tm.tmFirstChar, 'A');
  EXPECT_EQ(tm.tmLastChar, 'C');
  EXPECT_EQ(tm.tmDefaultChar, 'A');
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0);
  char face[LF_FACESIZE] = {};
  GetTextFace(dc, sizeof face, face);
  EXPECT_STREQ(face, "Test Fon");

  SIZE sz{};
  ASSERT_TRUE(GetTextExtentPoint32(dc, "ABC", 3, &sz));
  EXPECT_EQ(sz.cx, 5 + 6 + 9);
  EXPECT_EQ(sz.cy, 10);
  INT widths[3] = {};
  ASSERT_TRUE(GetCharWidth(dc, 'A', 'C', widths));
  EXPECT_EQ(widths[2], 9);
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Z", 1, &sz));
  EXPECT_EQ(sz.cx, 5);  // outside the font: its default character

  // The glyphs' pixels, exactly: nothing else is inked.
  Fill(dc, 0, 0, 60, 20, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  ASSERT_TRUE(TextOut(dc, 3, 4, "ABC", 3));
  std::vector<std::pair<int, int>> want;
  int pen = 3;
  for (const GlyphArt& g : kGlyphs) {
    for (auto [x, y] : g.on) want.push_back({pen + x, 4 + y});
    pen += g.width;
  }
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++inked;
  EXPECT_EQ(inked, int(want.size()));
  for (auto [x, y] : want) EXPECT_EQ(GetPixel(dc, x, y), RGB(0, 0, 0)) << x << "," << y;
}

// On a printer the program's bitmap faces, far from the device height a page's mapping gives,
// give way to a scalable face of the same pitch and family, so text grows with its height; near
// their size (and on the screen) they stay.
TEST_P(BitmapFonts, OnAPrinterAFaceFarFromItsSizeGivesWayToAScalableOne) {
  {
    auto fon = Fon({Fnt({GetParam(), 10, 8, 2, 400}, "Test Fon")});
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(fon.data()), std::streamsize(fon.size()));
  }
  ASSERT_EQ(AddFontResource(path_.c_str()), 1);
  setenv("ORBEL_PRINT_CUPS", "0", 1);
  setenv("ORBEL_PRINT_DPI", "300", 1);
  plat::print::ReloadPrinters();
  HDC page = CreateDC("winspool", "PDF File Printer", nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  auto face_on = [&](HDC dc, int height, SIZE* extent) {
    HFONT f = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY,
                         VARIABLE_PITCH | FF_SWISS, "Test Fon");
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    GetTextExtentPoint32(dc, "ABC", 3, extent);
    SelectObject(dc, old);
    DeleteObject(f);
    return tm;
  };
  SIZE at_size{}, small{}, large{}, screen{};
  // At its own size on the page the bitmap face stays.
  EXPECT_EQ(face_on(page, -8, &at_size).tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0);
  EXPECT_EQ(at_size.cx, 5 + 6 + 9);
  // Under a page-wide isotropic mapping 8 logical units are about 46 device pixels.
  SetMapMode(page, MM_ISOTROPIC);
  SetWindowExtEx(page, 426, 480, nullptr);
  SetViewportExtEx(page, GetDeviceCaps(page, HORZRES), GetDeviceCaps(page, HORZRES) * 480 / 426, nullptr);
  TEXTMETRIC tm = face_on(page, -8, &small);
  EXPECT_NE(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0);
  EXPECT_NEAR(tm.tmHeight, 10, 3);  // in logical units
  face_on(page, -16, &large);
  EXPECT_GT(large.cx, small.cx * 3 / 2);  // a font fitted to a width by its height converges
  // The screen keeps its bitmap face.
  HDC mem = MemDC(10, 10);
  EXPECT_EQ(face_on(mem, -8, &screen).tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0);
  DeleteDC(page);
  unsetenv("ORBEL_PRINT_CUPS");
  unsetenv("ORBEL_PRINT_DPI");
  plat::print::ReloadPrinters();
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapFonts, ::testing::Values(0x200, 0x300),
                         [](const auto& info) { return info.param == 0x200 ? std::string("v2") : std::string("v3"); });

using FontFiles = GdiScreen;
TEST_F(FontFiles, AFontFileCutShortIsRefused) {
  const std::string path = (std::filesystem::temp_directory_path() / ("orbel-bad-" + std::to_string(getpid()) + ".fon")).string();
  std::vector<uint8_t> fon = Fon({Fnt({0x200, 10, 8, 2, 400}, "Broken")});
  fon.resize(fon.size() / 2);  // the font resource cut short
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(fon.data()), std::streamsize(fon.size()));
  }
  EXPECT_EQ(AddFontResource(path.c_str()), 0);
  std::filesystem::remove(path);
}

}  // namespace
