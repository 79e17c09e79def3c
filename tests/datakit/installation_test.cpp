// The test installation, opened through the program's own code: the path resolver, the program
// palette and its lookup table, the tiling tables and the globe records, and the movie reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datakit/countries.h"
#include "datakit/kit.h"
#include "globe/tiling.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/win.h"
#include "app/program.h"
#include "stats/statdata.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;

// Checks a built test installation from two sides: raw bytes of its generated tables, fonts and
// bitmaps, and the same data opened through the program's own path, palette, tiling and movie
// code. The suite setup makes the installation the working folder, resets the path lookup, opens
// the movie library and loads the country table, and the tests rely on that state. Small wrapper
// types own the tiling table and the movie handles, so an early return from a failed assertion
// still releases them. Country pixel values tie the parts together: they index the colour table,
// the mini icons and the country movie. The program palette is global, so tests that use it reset
// and reload it first.
const fs::path kInstall = fs::path(ORBEL_BINARY_DIR) / "install";

// Takes what follows the first '=' of the stamp's first line, so "profile=full" gives "full".
// Without an '=' the search gives npos, npos + 1 wraps to 0 and the whole line comes back; a
// missing stamp gives an empty string.
std::string Profile() {
  std::ifstream f(kInstall / "datakit.stamp");
  std::string line;
  std::getline(f, line);
  return line.substr(line.find('=') + 1);
}

// A converted tiling table from the generated resource input.
struct Table {
  TilingTable* t = nullptr;
  // A resource that cannot be opened leaves bytes empty, and the converter is then called with
  // size 0. The raw bytes stay in the object beside the converted table so that a test can look at
  // the input as well.
  explicit Table(int id) {
    std::ifstream f(kInstall / "resources" / ("tile" + std::to_string(id) + ".bin"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    t = ConvertTileTable(bytes.data(), bytes.size());
  }
  ~Table() { FreeTilingTable(t); }
  std::vector<uint8_t> bytes;
};

// An 8-bit frame of a movie of the installation, rows top first.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  // Rows are packed without padding, so in a 160-pixel-wide frame At(2, 1) reads pixels[162]. The
  // coordinates are not range checked.
  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Owns the two handles of a video stream. The frame getter is opened only when the stream opened,
// so open(), which looks at the getter alone, covers both steps.
class Movie {
 public:
  explicit Movie(const char* name) {
    char path[260];
    FileName(name, path);
    // A failed open sets the handle back to null, which is what the constructor's next step and
    // the destructor test before using it.
    if (AVIStreamOpenFromFile(&stream_, path, streamtypeVIDEO, 0, OF_READ, nullptr) != 0) stream_ = nullptr;
    if (stream_) getter_ = AVIStreamGetFrameOpen(stream_, nullptr);
  }
  ~Movie() {
    // The getter reads from the stream, so it is closed before the stream is released.
    if (getter_) AVIStreamGetFrameClose(getter_);
    if (stream_) AVIStreamRelease(stream_);
  }
  bool open() const { return getter_ != nullptr; }
  long length() const { return AVIStreamLength(stream_); }
  // Decodes one frame and copies it out, because the returned bitmap belongs to the getter and is
  // only good until its next frame is fetched. The copy lets a test hold two frames of one movie
  // at once. Returns false, leaving f untouched, when there is no frame or it is not 8-bit.
  bool Read(int pos, Frame* f) const {
    auto* dib = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter_, pos));
    if (!dib || dib->biBitCount != 8) return false;
    f->width = dib->biWidth;
    f->height = std::abs(dib->biHeight);
    // A biClrUsed of 0 means the full 256 colours at this depth. The pixels follow the header and
    // the 4-byte colour entries, so a 40-byte header with 256 colours puts them at byte 1064.
    size_t colours = dib->biClrUsed ? dib->biClrUsed : 256;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + dib->biSize + colours * 4;
    // Bitmap rows are padded to a multiple of four bytes: a width of 312 keeps a stride of 312,
    // while 313 would need 316.
    size_t stride = (size_t(f->width) + 3) & ~size_t(3);
    f->pixels.resize(size_t(f->width) * size_t(f->height));
    for (int y = 0; y < f->height; ++y) {
      // A positive biHeight means the bottom row is stored first, so row 0 of a 312-row frame
      // comes from source row 311. A negative height is already top first and is copied straight.
      int src = dib->biHeight > 0 ? f->height - 1 - y : y;
      std::copy_n(bits + size_t(src) * stride, f->width, &f->pixels[size_t(y) * size_t(f->width)]);
    }
    return true;
  }

 private:
  PAVISTREAM stream_ = nullptr;
  PGETFRAME getter_ = nullptr;
};

// A main-globe record on table 16100 at a zoom level, 312 x 312 at the window's origin.
struct Globe {
  Table table{16100};
  GlobeRecord r{};
  // Fills in a zeroed record just far enough for the view selection and projection calls. The
  // record borrows the table's pointer, while the Table member stays responsible for freeing it.
  explicit Globe(int level) {
    r.tilingTable = table.t;
    r.zoomLevel = level;
    r.frameMultiplier = 1;
    r.framesPerView = 1;
    r.right = r.bottom = 312;
    r.cameraStale = 1;
  }
  // This body runs before the members are destroyed, so handing the pointer back makes Table free
  // whichever tiling table the record holds at that moment.
  ~Globe() { table.t = r.tilingTable; }
  // Selects the view nearest to a place and returns the frame number that the selection leaves in
  // the record. Point projects through the same record, so call Show first to settle which view it
  // works on.
  int Show(double lat, double lon) {
    SelectNearestView(&r, DegreesToBinaryAngle(lat), DegreesToBinaryAngle(lon));
    return r.frame;
  }
  ScreenPoint Point(double lat, double lon) {
    return LatLongToGlobePoint(&r, DegreesToBinaryAngle(lat), DegreesToBinaryAngle(lon));
  }
};

class Installation : public ::testing::Test {
 protected:
  // Runs once for the suite. The stamp is checked before the working folder changes, and the path
  // lookup is reset after the change so that names resolve against the installation.
  // TearDownTestSuite undoes these steps, and also drops the palette that tests may have loaded.
  static void SetUpTestSuite() {
    ASSERT_TRUE(fs::exists(kInstall / "datakit.stamp")) << "build the datakit_test_install target first";
    old_ = fs::current_path();
    fs::current_path(kInstall);
    ResetInstallPaths();
    AVIFileInit();
    std::string error;
    datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, kInstall);
    ASSERT_TRUE(datakit::LoadCountries(kit.WorldMap(), &countries_, &error)) << error;
  }
  static void TearDownTestSuite() {
    AVIFileExit();
    ResetProgramPalette();
    ResetInstallPaths();
    fs::current_path(old_);
  }
  // Gives -1 for a code the country table lacks. No 8-bit pixel has that value, so a comparison
  // with a movie pixel then fails instead of matching by chance.
  static int Pixel(const std::string& iso2) {
    const datakit::Country* c = countries_.FindIso2(iso2);
    return c ? c->pixel : -1;
  }
  // Static because gtest builds a new fixture object for each test, while the saved folder and the
  // country table must last for the whole suite.
  static fs::path old_;
  static datakit::CountryTable countries_;
};
fs::path Installation::old_;
datakit::CountryTable Installation::countries_;

TEST_F(Installation, PaletteKeepsTheNamedEntriesAndTheTableFindsThem) {
  // Resetting first makes the load start afresh instead of from a palette that an earlier test
  // left in the global.
  ResetProgramPalette();
  LoadProgramPalette();
  ASSERT_NE(TheProgramPalette.handle, nullptr);
  const PALETTEENTRY* e = TheProgramPalette.logical->palPalEntry;
  struct Named {
    int index, r, g, b;
  } named[] = {{0, 0, 0, 0},       {7, 192, 192, 192}, {9, 166, 202, 240}, {47, 0, 255, 0},
               {61, 222, 123, 49}, {246, 255, 251, 240}, {249, 255, 0, 0}, {251, 255, 255, 0},
               {252, 0, 0, 255},   {255, 255, 255, 255}};
  const uint8_t* table = GetPaltable();
  ASSERT_NE(table, nullptr);
  for (const Named& n : named) {
    SCOPED_TRACE(n.index);
    EXPECT_EQ(e[n.index].peRed, n.r);
    EXPECT_EQ(e[n.index].peGreen, n.g);
    EXPECT_EQ(e[n.index].peBlue, n.b);
  }
  EXPECT_EQ(table[PaltableIndex(0, 0, 0)], 0);
  EXPECT_EQ(table[PaltableIndex(255, 255, 255)], 255);
  EXPECT_EQ(table[PaltableIndex(255, 0, 0)], 249);
  EXPECT_EQ(table[PaltableIndex(255, 255, 0)], 251);
  EXPECT_EQ(table[PaltableIndex(0, 255, 0)], 47);  // the lower of the two equal greens
  // The shaded globe's true-colour "no country" entry looks like the 8-bit one.
  EXPECT_EQ(e[125].peRed, e[168].peRed);
  EXPECT_EQ(e[125].peGreen, e[168].peGreen);
  EXPECT_EQ(e[125].peBlue, e[168].peBlue);
  FreePaltable();
}

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<uint8_t> StatsFile(const char* name) {
  std::ifstream f(kInstall / "stats" / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TEST_F(Installation, PoliticalColoursTellNeighboursApart) {
  std::vector<uint8_t> t = StatsFile("POLICLUT.STS");
  ASSERT_EQ(t.size(), 16u + 255u * 8u);
  auto colour = [&](int pixel) {
    // Records of 8 bytes follow a 16-byte header, and the first one belongs to pixel value 1, as 0
    // has none. Pixel 103 is therefore read from 16 + 8 * 102 + 2 = 834.
    size_t at = 16 + 8 * size_t(pixel - 1) + 2;
    // Each component takes two bytes, high byte first. Only the high bytes are packed into the
    // result, so two colours that differ just in the low bytes count as equal here.
    return (uint32_t(t[at]) << 16) | (uint32_t(t[at + 2]) << 8) | t[at + 4];  // high bytes
  };
  const std::pair<const char*, const char*> borders[] = {{"fr", "es"}, {"fr", "it"}, {"fr", "ch"}, {"fr", "be"},
                                                          {"br", "ar"}, {"cn", "in"}, {"ru", "kz"}, {"eg", "ly"}};
  for (auto [a, b] : borders) EXPECT_NE(colour(Pixel(a)), colour(Pixel(b))) << a << " " << b;
  EXPECT_NE(colour(Pixel("fr")), colour(103));  // France and (West) Germany
}

TEST_F(Installation, BlendTablesGiveTheLowerIndexMoreShareAtHigherLevels) {
  std::vector<uint8_t> b = StatsFile("blends.sts");
  ASSERT_EQ(b.size(), 6u * 65536u);
  ResetProgramPalette();
  LoadProgramPalette();
  const PALETTEENTRY* e = TheProgramPalette.logical->palPalEntry;
  // Black (0) mixed into white (255): darker at every level.
  int last = 1 << 30;
  for (int k = 1; k <= 11; ++k) {
    // Eleven levels share six tables of 65536 entries: level 1 uses table 0, levels 2 and 3 use
    // table 1, and so on up to levels 10 and 11 in table 5.
    const uint8_t* t = &b[size_t(k >> 1) * 65536];
    // Even levels look the pair up directly, here at 255 * 256 + 0 = 65280. Odd levels complement
    // both indices first, which turns the same pair into row 0, column 255, entry 255.
    uint8_t index = (k % 2 == 0) ? t[255 * 256 + 0] : t[(255 - 255) * 256 + (255 - 0)];
    int grey = e[index].peRed + e[index].peGreen + e[index].peBlue;
    // Equality is allowed because a blend can only land on one of 256 palette colours, so two
    // neighbouring levels may share an entry.
    EXPECT_LE(grey, last) << "level " << k;
    last = grey;
  }
  EXPECT_GT(last, 0);
  // The limit applies to the sum of three channels, so the last level must average below 64 per
  // channel without reaching black.
  EXPECT_LT(last, 3 * 64);
  // A colour mixed with itself stays itself.
  for (int i : {0, 47, 128, 255}) EXPECT_EQ(b[size_t(i) * 256 + size_t(i)], i);
}

TEST_F(Installation, FontFileGivesTheFacesTheProgramAsksFor) {
  // AddFontResource returns how many fonts it added, so this also checks that the file carries
  // three.
  ASSERT_EQ(AddFontResource("orbelft.fon"), 3);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  struct Face {
    const char* name;
    int height, weight;
  } faces[] = {{"Orbel 10", -10, 400}, {"OrbelB 11", -11, 700}, {"OrbelXB 11", -11, 700}};
  for (const Face& f : faces) {
    SCOPED_TRACE(f.name);
    LOGFONT lf{};
    lf.lfHeight = f.height;
    lf.lfWeight = f.weight;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", f.name);
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFace(dc, LF_FACESIZE, face);
    // Font creation succeeds even when no such face exists, because the font mapper substitutes
    // another one. Reading back the name of the selected face is what shows that the requested
    // font was found.
    EXPECT_STREQ(face, f.name);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // A negative lfHeight asks for a character height, not a cell height. The cell height less its
    // internal leading must therefore come to 10 for a request of -10.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -f.height);
    EXPECT_EQ(tm.tmWeight >= FW_SEMIBOLD, f.weight >= FW_SEMIBOLD);
    SIZE text{};
    GetTextExtentPoint32(dc, "Orbel", 5, &text);
    EXPECT_GT(text.cx, 0);
    EXPECT_EQ(text.cy, tm.tmHeight);
    // A font must not be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  DeleteDC(dc);
  RemoveFontResource("orbelft.fon");
}

// The file's own layout: the module's resource table leads to three raster fonts whose width
// tables make them proportional.
TEST_F(Installation, FontFileHoldsProportionalRasterFonts) {
  std::ifstream f(kInstall / "orbelft.fon", std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
  ASSERT_GT(b.size(), 0x100u);
  // Reads a little-endian word through at(), so an offset beyond a truncated file throws instead
  // of reading outside the buffer.
  auto u16 = [&](size_t at) { return size_t(b.at(at) | b.at(at + 1) << 8); };
  ASSERT_EQ(b[0], 'M');
  // The word at 0x3C of the DOS header locates the NE header. The word at 0x24 in that header
  // locates the resource table, counted from the NE header and not from the start of the file.
  const size_t ne = u16(0x3C);
  ASSERT_EQ(b.at(ne), 'N');
  ASSERT_EQ(b.at(ne + 1), 'E');
  size_t at = ne + u16(ne + 0x24);
  // Resource offsets are stored in units of 1 << shift bytes: with a shift of 4, a stored 0x20
  // means byte 0x200.
  const size_t shift = u16(at);
  at += 2;
  std::vector<size_t> fonts;
  // Walks the type blocks until a zero type ends the list. A block is an 8-byte head and 12 bytes
  // per resource, so one with two resources is 32 bytes long. Type 0x8008 is the font type with
  // the high bit that marks a numeric type.
  while (size_t type = u16(at)) {
    size_t count = u16(at + 2);
    for (size_t i = 0; i < count; ++i)
      if (type == 0x8008) fonts.push_back(u16(at + 8 + 12 * i) << shift);
    at += 8 + 12 * count;
  }
  ASSERT_EQ(fonts.size(), 3u);
  for (size_t font : fonts) {
    EXPECT_EQ(u16(font), 0x200u);                                  // FNT 2.0
    EXPECT_EQ(u16(font + 66) & 1, 0u);                             // raster
    EXPECT_EQ(b.at(font + 95), 32);                                // first character
    // The character table starts at byte 118 with 4-byte entries whose first word is the width. It
    // begins at character 32, so 'i' (105) is read at 118 + 4 * 73 = 410 from the start of the
    // font.
    auto width = [&](int c) { return u16(font + 118 + 4 * size_t(c - 32)); };
    EXPECT_LT(width('i'), width('W'));
    EXPECT_GT(width('i'), 0u);
  }
}

TEST_F(Installation, MainTilingTableHasTheLevelsAndFramesTheGlobeCodeExpects) {
  Table main(16100);
  ASSERT_NE(main.t, nullptr);
  const TileHeader& h = main.t->header;
  EXPECT_EQ(h.levelCount, 9);
  EXPECT_EQ(h.rectangleCount, 389);
  EXPECT_EQ(h.cameraDistance, 51022000);
  EXPECT_EQ(h.levelScale[0], 500101);
  EXPECT_EQ(h.levelScale[8], 8001610);
  const int perLevel[9] = {1, 1, 1, 1, 74, 74, 111, 63, 63};
  int count[9] = {}, frame = 0, lastLevel = 0;
  for (int i = 0; i < h.rectangleCount; ++i) {
    const ViewRectangle& r = main.t->rect[i];
    SCOPED_TRACE(i);
    // Levels may not decrease, and lastLevel starts at 0, so together with the upper bound this
    // keeps the level within 0 to 8 before it indexes count.
    ASSERT_GE(r.level, lastLevel);
    ASSERT_LT(r.level, 9);
    lastLevel = r.level;
    ++count[r.level];
    EXPECT_EQ(r.firstFrame, frame);  // frames follow the rectangles without gaps
    frame += r.rows * r.cols;
    // Zoom links lead one level down and up.
    if (r.level > 0) {
      // The range is asserted before the link is used as an index, so a bad link stops the test
      // instead of reading past the rectangles.
      ASSERT_TRUE(r.zoomOutLink >= 0 && r.zoomOutLink < h.rectangleCount);
      EXPECT_EQ(main.t->rect[r.zoomOutLink].level, r.level - 1);
    }
    if (r.level < 8) {
      ASSERT_TRUE(r.zoomInLink >= 0 && r.zoomInLink < h.rectangleCount);
      EXPECT_EQ(main.t->rect[r.zoomInLink].level, r.level + 1);
    }
    if (r.level >= 4) {
      // Small grids must not wrap round the date line.
      EXPECT_NE(r.neighbour[2], -1);
      EXPECT_NE(r.neighbour[3], -1);
    }
  }
  EXPECT_EQ(frame, 3362);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(count[k], perLevel[k]) << "level " << k;
  const ViewRectangle& world = main.t->rect[0];
  EXPECT_EQ(uint32_t(world.topLatitude), 0x3FFFFAD4u);
  EXPECT_EQ(uint32_t(world.leftLongitude), 0x9000090Du);
  // Exactly twice topLatitude (2 * 0x3FFFFAD4), so the grid reaches equally far on both sides of
  // latitude zero.
  EXPECT_EQ(world.latitudeSpan, 0x7FFFF5A8u);
  EXPECT_EQ(world.longitudeSpan, 0xEFFFEC9Bu);
}

TEST_F(Installation, OtherTilingTablesHaveTheirGridsAndFirstFrames) {
  struct Expect {
    int id, levels;
    std::vector<int> first, rows, cols;
  } tables[] = {{16101, 1, {0}, {9}, {16}},
                {16102, 1, {0, 144, 288}, {9, 9, 9}, {16, 16, 16}},
                {16103, 1, {0, 182, 1638}, {1, 2, 1}, {1, 4, 1}},
                {16104, 5, {0, 80, 160, 240, 320}, {5, 5, 5, 5, 5}, {16, 16, 16, 16, 16}},
                {16105, 1, {0}, {5}, {8}},
                {16106, 1, {0, 26, 234}, {1, 2, 1}, {1, 4, 1}}};
  for (const Expect& x : tables) {
    SCOPED_TRACE(x.id);
    Table t(x.id);
    ASSERT_NE(t.t, nullptr);
    EXPECT_EQ(t.t->header.levelCount, x.levels);
    ASSERT_EQ(t.t->header.rectangleCount, int(x.first.size()));
    for (size_t i = 0; i < x.first.size(); ++i) {
      // In some tables a grid cell takes several frames. Table 16103 uses 182 per cell: one cell
      // ends at 182, and the 2 x 4 grid then ends at 182 + 8 * 182 = 1638. Table 16106 does the
      // same with 26, giving 26 and 234.
      EXPECT_EQ(t.t->rect[i].firstFrame, x.first[i]);
      EXPECT_EQ(t.t->rect[i].rows, x.rows[i]);
      EXPECT_EQ(t.t->rect[i].cols, x.cols[i]);
    }
  }
  Table small(16102);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(small.t->rect[i].level, i);
    EXPECT_EQ(small.t->header.levelScale[i], 500101);
  }
  EXPECT_EQ(Table(16106).bytes[0], 0xB6);
}

TEST_F(Installation, MoviesHoldAFrameForEveryRenderedView) {
  // The full count equals the frame total of the main tiling table, 3362. A stamp with any other
  // profile expects the reduced count.
  const long globeFrames = Profile() == "full" ? 3362 : 288;
  struct Expect {
    const char* name;
    long frames;
    int size;
  } movies[] = {{"genv.avi", globeFrames, 312},   {"gphys.avi", globeFrames, 312}, {"gcountry.avi", globeFrames, 312},
                {"gshaded.avi", globeFrames, 312}, {"gslave.avi", 432, 64},         {"GDAY.AVI", 144, 312},
                {"gnight.avi", 144, 312}};
  for (const Expect& m : movies) {
    SCOPED_TRACE(m.name);
    Movie movie(m.name);
    ASSERT_TRUE(movie.open());
    EXPECT_EQ(movie.length(), m.frames);
    Frame f;
    // Decoding the last frame shows that the stated length is backed by picture data, which the
    // length alone would not.
    ASSERT_TRUE(movie.Read(int(m.frames) - 1, &f));
    EXPECT_EQ(f.width, m.size);
    EXPECT_EQ(f.height, m.size);
  }
}

TEST_F(Installation, FlagPiconsPairEveryRecordWithItsFrames) {
  std::ifstream f(kInstall / "resources" / "picflags.bin", std::ios::binary);
  std::vector<uint8_t> t((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(t.size(), 194u * 26u);
  auto i16 = [&](size_t at) { return int16_t(t[at] | t[at + 1] << 8); };
  std::set<int> ids;
  int france = -1;
  // The table has 194 records of 26 bytes, and the last one is the terminator, so the loop stops
  // at 193. Two frames per record give the 386 frames that both movies must have.
  for (size_t r = 0; r < 193; ++r) {
    const size_t at = r * 26;
    EXPECT_EQ(i16(at + 8), 2002);            // home mode: the political globe
    EXPECT_EQ(i16(at + 14), int(2 * r));     // frames 0, 2, ... 384
    EXPECT_EQ(i16(at + 20), 2006);           // leads to the country's postcard
    EXPECT_TRUE(ids.insert(i16(at + 12)).second);
    // Remembers the even frame number of France's record. The next odd number is its highlighted
    // frame, and -1 remains if no record matched.
    if (i16(at + 12) == Pixel("fr")) france = i16(at + 14);
  }
  for (size_t b = 193 * 26 + 8; b < 194 * 26; ++b) EXPECT_EQ(t[b], 0xFF);  // the terminator
  ASSERT_GE(france, 0);

  Movie image("flag.avi"), alpha("flagmask.avi");
  ASSERT_TRUE(image.open() && alpha.open());
  EXPECT_EQ(image.length(), 386);
  EXPECT_EQ(alpha.length(), 386);
  Frame normal, lit, picture;
  ASSERT_TRUE(alpha.Read(france, &normal));
  ASSERT_TRUE(alpha.Read(france + 1, &lit));
  ASSERT_TRUE(image.Read(france, &picture));
  EXPECT_EQ(picture.width, 160);
  EXPECT_EQ(picture.height, 80);
  EXPECT_EQ(normal.At(80, 40), 255);  // the flag is opaque, the corners see through
  EXPECT_EQ(normal.At(0, 0), 0);
  int opaque = 0, litOpaque = 0;
  for (uint8_t a : normal.pixels) opaque += a == 255;
  for (uint8_t a : lit.pixels) litOpaque += a == 255;
  EXPECT_GT(litOpaque, opaque);  // the highlighted frame has its rim
  // The tricolour: blue at the hoist, white in the middle, red at the fly.
  ResetProgramPalette();
  LoadProgramPalette();
  const PALETTEENTRY* e = TheProgramPalette.logical->palPalEntry;
  const PALETTEENTRY& hoist = e[picture.At(30, 40)];
  const PALETTEENTRY& middle = e[picture.At(80, 40)];
  const PALETTEENTRY& fly = e[picture.At(130, 40)];
  EXPECT_GT(hoist.peBlue, hoist.peRed + 40);
  // The sum of three channels must pass 600, an average above 200. The margins in these colour
  // checks leave room for the nearest palette entry not being pure.
  EXPECT_GT(middle.peRed + middle.peGreen + middle.peBlue, 600);
  EXPECT_GT(fly.peRed, fly.peBlue + 60);
}

TEST_F(Installation, SmallSovereignStatesHaveFlagPiconsBeforeTerritories) {
  std::ifstream f(kInstall / "resources" / "picflags.bin", std::ios::binary);
  std::vector<uint8_t> t((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(t.size(), 194u * 26u);
  std::set<int> ids;
  // The country id is the little-endian word at byte 12 of a record. The terminator record is left
  // out.
  for (size_t r = 0; r < 193; ++r) ids.insert(int16_t(t[r * 26 + 12] | t[r * 26 + 13] << 8));
  auto id = [](const char* iso2) {
    const datakit::Country* c = countries_.FindIso2(iso2);
    return c ? c->id : -1;
  };
  for (const char* state : {"sg", "mt", "mv", "mc", "to", "bb", "gd", "tv", "li", "sm", "nr"})
    EXPECT_TRUE(ids.count(id(state))) << state << " has no flag picon";
  // The member states of the United Nations come first: no territory takes a picon from them.
  for (const char* territory : {"ax", "as", "ai", "aw"}) EXPECT_FALSE(ids.count(id(territory))) << territory;
}

TEST_F(Installation, MiniIconStripAndIdTableAgree) {
  std::ifstream t(kInstall / "resources" / "miniids.bin", std::ios::binary);
  std::vector<uint8_t> raw((std::istreambuf_iterator<char>(t)), {});
  ASSERT_EQ(raw.size(), 431u * 2u);
  std::vector<int> ids;
  // The position in this list is also the cell number in the icon strip, so the order matters as
  // much as the values.
  for (size_t i = 0; i < raw.size(); i += 2) ids.push_back(int16_t(raw[i] | raw[i + 1] << 8));
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 10), (std::vector<int>{128, 129, 130, 132, 150, 151, 152, 153, 196, 197}));
  EXPECT_EQ(std::vector<int>(ids.end() - 5, ids.end()), (std::vector<int>{1384, 1385, 1386, 1387, 2304}));

  std::ifstream f(kInstall / "dibs" / "minicons.bmp", std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
  ASSERT_GT(b.size(), 1078u);
  // The top byte is widened to unsigned before the shift, since shifting a set high bit into a
  // signed int's sign bit could overflow.
  auto le32 = [&](size_t at) { return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
  const int width = le32(18), height = le32(22);
  // 25 columns by 18 rows make 450 cells, enough for the 431 ids.
  EXPECT_EQ(width, 25 * 16);
  EXPECT_EQ(height, 18 * 16);
  EXPECT_EQ(b[28], 8);
  // The cell of France's flag shows the tricolour.
  const int k = int(std::find(ids.begin(), ids.end(), 1000 + Pixel("fr")) - ids.begin());
  ASSERT_LT(k, 431);
  auto colour = [&](int x, int y) {
    // Cells run left to right, then down: k = 30 is column 5 of row 1, so its top left pixel is
    // (80, 16).
    const int px = (k % 25) * 16 + x, py = (k / 25) * 16 + y;
    // The file stores the bottom row first, hence the flipped row. The width of 400 is a multiple
    // of four, so rows carry no padding and the width serves as the stride.
    const uint8_t index = b[size_t(le32(10)) + size_t(height - 1 - py) * size_t(width) + size_t(px)];
    // The colour table follows the 14-byte file header and the 40-byte info header. Its entries
    // are stored blue first, so they are turned round to give red, green, blue.
    const uint8_t* q = &b[54 + 4 * size_t(index)];
    return std::array<int, 3>{q[2], q[1], q[0]};
  };
  EXPECT_GT(colour(2, 8)[2], colour(2, 8)[0] + 40);   // blue at the hoist
  EXPECT_GT(colour(13, 8)[0], colour(13, 8)[2] + 60);  // red at the fly
}

TEST_F(Installation, StartUpPicturesFitTheirFrame) {
  for (const char* name : {"qj.bmp", "vxqsplsh.bmp", "zrw.bmp"}) {
    SCOPED_TRACE(name);
    std::ifstream f(kInstall / "dibs" / name, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GT(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[18] | b[19] << 8, 320);
    EXPECT_EQ(b[22] | b[23] << 8, 240);
    EXPECT_EQ(b[28], 8);
  }
  Movie startup("startup.avi");
  ASSERT_TRUE(startup.open());
  Frame f;
  ASSERT_TRUE(startup.Read(0, &f));
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.height, 240);
  EXPECT_NE(f.At(160, 120), 0);  // the Earth in the middle
  EXPECT_EQ(f.At(2, 2), 0);      // space in the corner
  // The Earth turns eastward: what frame 0 shows near the centre lies further right in frame 1.
  Frame next;
  ASSERT_TRUE(startup.Read(1, &next));
  // Counts equal pixels between a central 80 x 60 window of frame 0 and the same window moved
  // sideways in frame 1. Shifts up to 30 either way touch columns 90 to 229, well inside the
  // 320-pixel width.
  auto matches = [&](int shift) {
    int same = 0;
    for (int y = 90; y < 150; ++y)
      for (int x = 120; x < 200; ++x) same += f.At(x, y) == next.At(x + shift, y);
    return same;
  };
  // Starting at 0 and replacing only on a strictly better match means that two identical frames
  // give 0 and fail the check below.
  int best = 0;
  for (int shift = -30; shift <= 30; ++shift)
    if (matches(shift) > matches(best)) best = shift;
  EXPECT_GT(best, 0);
}

TEST_F(Installation, CityZoomTablesDescribeTheirMovies) {
  struct City {
    int id;
    const char* movie;
  } cities[] = {{28100, "clondon.avi"}, {28101, "cnewyork.avi"}, {28102, "ctokyo.avi"}, {28103, "cmoscow.avi"},
                {28104, "cbombay.avi"}};
  for (const City& c : cities) {
    SCOPED_TRACE(c.movie);
    std::ifstream f(kInstall / "resources" / ("zoom" + std::to_string(c.id) + ".bin"), std::ios::binary);
    std::vector<uint8_t> t((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GE(t.size(), 80u);
    // These tables store their numbers high byte first, unlike the picon tables, so they need
    // their own reader.
    auto be = [&](size_t at) { return int32_t(uint32_t(t[at]) << 24 | uint32_t(t[at + 1]) << 16 | uint32_t(t[at + 2]) << 8 | t[at + 3]); };
    EXPECT_EQ(std::string(t.begin(), t.begin() + 4), "ZmCy");
    const int levels = be(12);
    ASSERT_GE(levels, 2);
    ASSERT_EQ(be(16), levels);
    ASSERT_EQ(t.size(), 80u + 40u * size_t(levels));
    int frames = 0;
    for (int i = 0; i < levels; ++i) {
      const size_t r = 80 + 40 * size_t(i);
      EXPECT_EQ(be(r), be(r + 4));                  // square grids of tiles
      // The two links chain the levels: this one leads to the next level and ends in -1, the one
      // below leads to the previous level and is -1 for level 0.
      EXPECT_EQ(be(r + 24), i + 1 < levels ? i + 1 : -1);
      EXPECT_EQ(be(r + 28), i - 1);
      // A level's first frame is the number of tiles before it. Grids of 1 x 1 and 2 x 2 would
      // start at frames 0 and 1 and need a movie of 5 frames.
      EXPECT_EQ(be(r + 32), frames);
      EXPECT_EQ(be(r + 36), i);
      frames += be(r) * be(r + 4);
    }
    Movie movie(c.movie);
    ASSERT_TRUE(movie.open());
    EXPECT_EQ(movie.length(), frames);
    Frame tile;
    ASSERT_TRUE(movie.Read(0, &tile));
    EXPECT_EQ(tile.width, tile.height);
    EXPECT_GE(tile.width, 312);
    EXPECT_LE(tile.width, 484);
  }
}

TEST_F(Installation, ExhibitPiconsLeadToOneModeEach) {
  std::ifstream f(kInstall / "resources" / "picexhib.bin", std::ios::binary);
  std::vector<uint8_t> t((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(t.size(), 54u * 26u);
  auto i16 = [&](size_t at) { return int16_t(t[at] | t[at + 1] << 8); };
  std::set<int> modes;
  for (size_t r = 0; r < 53; ++r) {
    const size_t at = r * 26;
    EXPECT_TRUE(i16(at + 8) == 2000 || i16(at + 8) == 2001);
    EXPECT_EQ(i16(at + 14), int(2 * r));
    EXPECT_GE(i16(at + 18), 200);
    EXPECT_LE(i16(at + 18), 1000);
    // The insertion fails on a repeated value, so two picons that lead to the same mode are
    // reported along with that mode.
    EXPECT_TRUE(modes.insert(i16(at + 20)).second) << i16(at + 20);
  }
  EXPECT_TRUE(modes.count(2505));  // the story city picon of San Francisco
  Movie image("exhib.avi"), alpha("exhbmask.avi");
  ASSERT_TRUE(image.open() && alpha.open());
  EXPECT_EQ(image.length(), 106);
  Frame mask;
  // Frame 2 is the first frame of the second record, as record r starts at frame 2 * r.
  ASSERT_TRUE(alpha.Read(2, &mask));
  EXPECT_EQ(mask.At(80, 40), 255);
  EXPECT_EQ(mask.At(0, 0), 0);
}

TEST_F(Installation, Frame71IsTheViewCentredOnTheEquatorAndTheMeridian) {
  Globe globe(0);
  EXPECT_EQ(globe.Show(0, 0), 71);
  Movie genv("genv.avi");
  Frame f;
  ASSERT_TRUE(genv.Read(71, &f));
  // The Earth's disc (radius 150 pixels) is centred in the frame: space at the corners and just
  // beyond the rim, Earth just inside it.
  EXPECT_EQ(f.At(0, 0), 0);
  EXPECT_EQ(f.At(311, 311), 0);
  // With the centre at 156 and a radius of 150 the rim lies at 6 and 306. The points at 3 and 309
  // are 153 pixels out and must be space; those at 10 and 302 are 146 out and must be Earth.
  for (auto [x, y] : {std::pair{156, 3}, {156, 309}, {3, 156}, {309, 156}}) EXPECT_EQ(f.At(x, y), 0) << x << "," << y;
  for (auto [x, y] : {std::pair{156, 10}, {156, 302}, {10, 156}, {302, 156}}) EXPECT_NE(f.At(x, y), 0) << x << "," << y;

  // The index frame agrees with the program's projection: Accra lies in Ghana, the centre in the
  // Gulf of Guinea.
  Movie country("gcountry.avi");
  Frame c;
  ASSERT_TRUE(country.Read(71, &c));
  // The projected point is used directly as a pixel position in the index frame, so this fails if
  // the projection and the rendered movie disagree about where a place lies.
  ScreenPoint accra = globe.Point(5.56, -0.20);
  EXPECT_EQ(c.At(accra.x, accra.y), Pixel("gh"));
  EXPECT_EQ(c.At(156, 156), 0);
}

TEST_F(Installation, CountryUnderTheCentreOfAViewOverFranceIsFrance) {
  Globe globe(1);
  // The frame number chosen from the tiling table serves unchanged as a position in the movie,
  // which ties the table's numbering to the order of the rendered frames.
  int frame = globe.Show(46.5, 2.5);
  Movie country("gcountry.avi");
  Frame c;
  ASSERT_TRUE(country.Read(frame, &c));
  EXPECT_EQ(c.At(156, 156), Pixel("fr"));
  ScreenPoint paris = globe.Point(48.86, 2.35);
  EXPECT_EQ(c.At(paris.x, paris.y), Pixel("fr"));
  ScreenPoint madrid = globe.Point(40.42, -3.70);
  EXPECT_EQ(c.At(madrid.x, madrid.y), Pixel("es"));

  // Index frames are never blended: every value is sea or a country's own pixel value.
  std::set<int> valid = {0};
  for (const datakit::Country& k : countries_.countries) valid.insert(k.pixel);
  // ASSERT stops at the first bad pixel; otherwise a wrong frame could report up to 312 * 312 =
  // 97344 failures.
  for (uint8_t p : c.pixels) ASSERT_TRUE(valid.count(p)) << int(p);
}

}  // namespace
