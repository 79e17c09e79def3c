/*
 * Exercises an AVI frame record: decoding frames by number, addressing pixels and rows, copying a
 * frame onto a DIB and composing one view from four neighbouring frames. The fixture writes a
 * small movie, opens its stream and decompressor, and ties both to a record; the tests then
 * compare pixels with values computed from frame, column and row, so a misplaced pixel shows up as
 * a wrong number. Open has to run before the record is used, and TearDown releases what it
 * acquired. IsVfw110 and DisplayDepth are globals that outlive a test, so they are put back
 * afterwards.
 */
#include "imaging/avireader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "support/imaging_fixtures.h"

namespace {

using imaging_fixtures::GreyInstall;
using imaging_fixtures::OwnedDib;

// A frame has 48 pixels, fewer than the 50 Pixel adds per frame, so values do not collide. With
// four frames the largest is 3 * 50 + 5 * 8 + 7 = 197, which still fits in a byte.
constexpr int W = 8, H = 6;

// Frame f, pixel (x, y from the top): every pixel of every frame differs.
uint32_t Pixel(int f, int x, int y) { return uint32_t(f * 50 + y * W + x); }

struct Movie : ::testing::Test {
  GreyInstall install;
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  PAVI record{};

  static void SetUpTestSuite() { ASSERT_TRUE(plat::testing::Start()); }
  static void TearDownTestSuite() { plat::testing::Stop(); }

  // For 24 bits the value is a colour: frame 1 at (2, 3) gives 0x101010 + 0x20 + 3 = 0x101033.
  void Open(int bits = 8, int frames = 4) {
    std::string path = install.File("m.avi");
    ASSERT_TRUE(imaging_fixtures::WriteMovie(path, W, H, bits, frames, [bits](int f, int x, int y) {
      return bits == 8 ? Pixel(f, x, y) : uint32_t(f * 0x101010 + x * 0x10 + y);
    }));
    ASSERT_EQ(AVIStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr), AVIERR_OK);
    getter = ZRW_AVIStreamOpenFrame(stream, bits);
    ASSERT_NE(getter, nullptr);
    PAVIInit(&record, getter, stream);
  }
  void TearDown() override {
    // The row table is a plain malloc block, and freeing null is harmless, so this also works when
    // no frame was decoded. The getter is closed before the stream it was opened on.
    std::free(record.rowTable);
    if (getter) AVIStreamGetFrameClose(getter);
    if (stream) AVIStreamRelease(stream);
    IsVfw110 = 0;
    DisplayDepth = -1;
  }
};

TEST_F(Movie, AFreshRecordIsStaleAndKnowsItsLength) {
  Open();
  EXPECT_EQ(record.frameCount, 4);
  EXPECT_EQ(record.currentFrameNumber, -1);
  EXPECT_TRUE(record.stale);
  EXPECT_EQ(record.currentFrame, nullptr);
  getAVIFrame(&record, 2);
  EXPECT_EQ(record.currentFrameNumber, 2);
  EXPECT_FALSE(record.stale);
  EXPECT_EQ(PAVIGetPixel(&record, 3, 1), Pixel(2, 3, 1));
}

TEST_F(Movie, TheCurrentFrameIsKeptUntilMarkedStaleThenDecodedCleanAgain) {
  for (int vfw110 : {1, 0}) {  // both ways of making the decompressor forget its last frame
    SCOPED_TRACE(vfw110);
    Open();
    InitDisplayCaps();
    IsVfw110 = vfw110;
    for (LONG n : {LONG(0), LONG(1)}) {
      getAVIFrame(&record, n);
      // 222 is the decoded value of neither frame (18 and 68 at this point), so it shows whether
      // the buffer was kept or decoded anew.
      PAVIPutPixel(&record, 2, 2, 222);
      getAVIFrame(&record, n);  // fresh: the drawing stays
      EXPECT_EQ(PAVIGetPixel(&record, 2, 2), 222u);
      getAVIFrame(PAVIMarkStale(&record), n);
      EXPECT_EQ(PAVIGetPixel(&record, 2, 2), Pixel(int(n), 2, 2));
      EXPECT_EQ(record.currentFrameNumber, n);
    }
    // Called by hand because the next Open overwrites the pointers. Clearing them afterwards keeps
    // the fixture's own TearDown from releasing the same objects twice.
    TearDown();
    record = {};
    getter = nullptr;
    stream = nullptr;
  }
}

TEST_F(Movie, OutOfRangeRequestsAreReportedAndShowTheLastFrame) {
  Open();
  // Valid numbers are 0 to 3, so 4 tests the exact limit. After the message the call carries on
  // with frame 3, whose first pixel is 150.
  for (LONG n : {LONG(4), LONG(9)}) {
    ErrorTrap trap;
    getAVIFrame(PAVIMarkStale(&record), n);
    ASSERT_EQ(trap.boxes().size(), 1u);
    EXPECT_NE(trap.firstText().find("getAVIFrame - Requested frame out-of-range. (Request " + std::to_string(n) +
                                    ", Max 3)"),
              std::string::npos);
    EXPECT_EQ(record.currentFrameNumber, 3);
    EXPECT_EQ(PAVIGetPixel(&record, 0, 0), Pixel(3, 0, 0));
  }
}

TEST_F(Movie, PixelsAreAddressedFromTheTopAndIgnoredOutsideTheFrame) {
  Open();
  getAVIFrame(&record, 0);
  // Only the low byte of 0x1F7 fits an 8-bit pixel, so 0xF7 is stored.
  PAVIPutPixel(&record, 1, 0, 0x1F7);
  EXPECT_EQ(record.rowTable[H - 1][1], 0xF7);  // the top row is the last row in memory
  const std::vector<uint8_t> before(record.rowTable[0], record.rowTable[0] + W);
  // The bounds check matters for rows too: y = H would give table index H - 1 - 6 = -1, and y = -1
  // would give 6, one past the end.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {W, 0}, {0, -1}, {0, H}}) PAVIPutPixel(&record, x, y, 9);
  EXPECT_EQ(std::vector<uint8_t>(record.rowTable[0], record.rowTable[0] + W), before);
  EXPECT_EQ(PAVIGetPixel(&record, W, 0), 0u);
  EXPECT_EQ(PAVIGetPixel(&record, 0, H), 0u);
}

// Writing takes red in the low byte, while reading returns the stored bytes with blue lowest. A
// value read from a 24-bit frame therefore needs its red and blue swapped before it is written
// back.
TEST_F(Movie, TrueColourPixelsUseTwoValueLayouts) {
  Open(24);
  getAVIFrame(&record, 1);
  EXPECT_EQ(PAVIGetPixel(&record, 2, 3), uint32_t(0x101010 + 2 * 0x10 + 3));
  PAVIPutPixel(&record, 4, 4, 0x0000FF);  // red in the low byte
  const uint8_t* p = record.rowTable[H - 1 - 4] + 4 * 3;
  EXPECT_EQ(p[0], 0);  // blue
  EXPECT_EQ(p[2], 255);  // red
  EXPECT_EQ(PAVIGetPixel(&record, 4, 4), 0xFF0000u);
}

TEST(PAVIRowTable, RowsOfAnOddWidthStartOnFourByteBoundaries) {
  OwnedDib frame(NewDib(8, 310, 3));
  ASSERT_NE(frame.header, nullptr);
  PAVI record{};
  record.currentFrame = frame.header;
  // -1 is no possible size, so finding 310 afterwards shows that the build recorded the frame's
  // width.
  record.tableWidth = record.tableHeight = -1;
  BuildPAVIRowTable(&record);
  EXPECT_EQ(record.tableWidth, 310);
  EXPECT_EQ(record.rowTable[1] - record.rowTable[0], 312);
  EXPECT_EQ(record.rowTable[0], DibBits(frame.header));
  uint8_t bytes[5];
  // With an odd count the ends swap pairwise (0 with 4, 1 with 3) and the middle row stays.
  uint8_t* rows[5] = {&bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4]};
  ReverseRowTable(5, rows);
  EXPECT_EQ(rows[0], &bytes[4]);
  EXPECT_EQ(rows[1], &bytes[3]);
  EXPECT_EQ(rows[2], &bytes[2]);
  std::free(record.rowTable);
}

TEST_F(Movie, CopyOntoADibPlacesTheFrameTopDownAndKeepsTheRecordUsable) {
  Open();
  getAVIFrame(&record, 1);
  OwnedDib dib(NewDib(8, 12, 9));
  // The frame covers columns 3 to 10 and rows 2 to 7, inside the 12 x 9 DIB.
  CopyPAVIOntoDIB(&record, dib.header, 3, 2);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(dib.At(3 + x, 2 + y), Pixel(1, x, y)) << x << "," << y;
  // Drawing into the frame and copying again still address the same rows.
  PAVIPutPixel(&record, 0, 0, 240);
  CopyPAVIOntoDIB(&record, dib.header, 0, 0);
  EXPECT_EQ(dib.At(0, 0), 240);
  EXPECT_EQ(dib.At(1, 5), Pixel(1, 1, 5));
}

TEST_F(Movie, CopyOntoADibRefusesMisuse) {
  Open();
  getAVIFrame(&record, 0);
  OwnedDib dib(NewDib(8, 10, 7));
  // The point is checked before the fit: row 8 of a 7-row DIB could not fit either, yet the
  // message names the point. In the last case the point is valid, but 3 + 8 = 11 columns exceed
  // 10.
  struct Case {
    PAVI* record;
    BITMAPINFOHEADER* dib;
    int x, y;
    const char* text;
  } cases[] = {
      {nullptr, dib.header, 0, 0, "CopyPAVIOntoDIB - passed NULL pavi."},
      {&record, nullptr, 0, 0, "CopyPAVIOntoDIB - passed NULL lpbi."},
      {&record, dib.header, -1, 0, "CopyPAVIOntoDIB - passed POINT off the destn DIB."},
      {&record, dib.header, 0, 8, "CopyPAVIOntoDIB - passed POINT off the destn DIB."},
      {&record, dib.header, 3, 0, "does not fit on DIB."},
  };
  for (const Case& c : cases) {
    ErrorTrap trap;
    EXPECT_THROW(CopyPAVIOntoDIB(c.record, c.dib, c.x, c.y), ProgramEnded);
    EXPECT_NE(trap.firstText().find(c.text), std::string::npos) << trap.firstText();
  }
}

TEST_F(Movie, ComposeBuildsTheViewFromFourNeighbours) {
  Open();
  getAVIFrame(&record, 0);
  const int x = 3, y = 2;  // the view starts 3 columns left of and 2 rows above frame 0's corner
  PAVIComposeFromFourFrames(&record, 1, 2, 3, x, y, 0, 0);
  // The buffer now holds a mixture although the number says 3, so the record must be stale or a
  // request for frame 3 would return the mixture.
  EXPECT_TRUE(record.stale);
  EXPECT_EQ(record.currentFrameNumber, 3);
  for (int vy = 0; vy < H; ++vy)
    for (int vx = 0; vx < W; ++vx) {
      // View (0, 0) comes from frame 0 at (5, 4), value 37; view (3, 2) is the first pixel of
      // frame 3, value 150.
      int f = (vx < x ? 0 : 1) + (vy < y ? 0 : 2);
      int sx = vx < x ? W - x + vx : vx - x, sy = vy < y ? H - y + vy : vy - y;
      ASSERT_EQ(PAVIGetPixel(&record, vx, vy), Pixel(f, sx, sy)) << vx << "," << vy;
    }
}

TEST_F(Movie, ComposeOnTheFrameEdgeDecodesOnlyTheNeighbourItNeeds) {
  Open();
  getAVIFrame(&record, 0);
  // With x = W no column is left for the right-hand frames. Rows 0 to 3 show rows 2 to 5 of frame
  // 0, and rows 4 and 5 show the top of frame 2.
  PAVIComposeFromFourFrames(&record, 1, 2, 3, W, 4, 0, 0);
  EXPECT_EQ(record.currentFrameNumber, 2);  // the right and diagonal frames were never decoded
  EXPECT_EQ(PAVIGetPixel(&record, 5, 0), Pixel(0, 5, H - 4));
  EXPECT_EQ(PAVIGetPixel(&record, 5, 4), Pixel(2, 5, 0));

  getAVIFrame(PAVIMarkStale(&record), 1);
  PAVIComposeFromFourFrames(&record, 1, 2, 3, W, H, 0, 0);  // the frame is the view
  EXPECT_FALSE(record.stale);
  PAVIComposeFromFourFrames(&record, 1, 2, 3, W + 1, 2, 0, 0);  // a corner off the frame changes nothing
  EXPECT_EQ(record.currentFrameNumber, 1);
  EXPECT_EQ(PAVIGetPixel(&record, 0, 0), Pixel(1, 0, 0));
}

TEST(ClippedBlocks, BlocksPastTheLimitsAreSkippedAndClipsCutToTheGlobe) {
  std::vector<uint8_t> src(500 * 4, 7), dst(500 * 4, 0);
  uint8_t* s[4] = {&src[0], &src[500], &src[1000], &src[1500]};
  uint8_t* d[4] = {&dst[0], &dst[500], &dst[1000], &dst[1500]};
  // 485 columns would fit in these 500-byte rows, so it is the limit and not the buffer that stops
  // the copy.
  CopyRowRectClipped(d, s, 0, 0, 485, 1, 0, 0, 0, 0);  // past 484 columns: skipped
  EXPECT_EQ(dst[0], 0);
  // Columns 300 to 319 are asked for; the twelve up to 311 are written, in rows 1 and 2.
  CopyRowRectClipped(d, s, 0, 0, 20, 2, 300, 1, 1, 0);  // cut at column 312
  EXPECT_EQ(dst[500 + 311], 7);
  EXPECT_EQ(dst[500 + 312], 0);
  EXPECT_EQ(dst[1000 + 311], 7);
  CopyRowRectClipped(d, s, 0, 0, 5, 3, 0, 0, 0, 1);
  EXPECT_EQ(dst[1500], 0);
}

TEST_F(Movie, StreamAndDecompressorFailuresEndTheProgram) {
  Open();
  {
    ErrorTrap trap;
    EXPECT_THROW(ZRW_AVIStreamOpenFrame(stream, 12), ProgramEnded);
    // rfind with position 0 is a prefix test, leaving the rest of the message open.
    EXPECT_EQ(trap.firstText().rfind("ZRW_AVIStreamOpenFrame - failed in AVIStreamGetFrameOpen.", 0), 0u);
  }
  {
    ErrorTrap trap;
    EXPECT_THROW(getIndexOfFinalFrame(nullptr), ProgramEnded);
    EXPECT_EQ(trap.firstText().rfind("getIndexOfFinalFrame - AVIStreamInfo returned -", 0), 0u);
  }
  // PAVIFree gives up the record but not the getter and stream, which TearDown still closes.
  PAVI* created = PAVICreate(getter, stream);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->frameCount, 4);
  getAVIFrame(created, 0);
  PAVIFree(created);
  PAVIFree(nullptr);
}

}  // namespace

namespace {

TEST(DrawDibContext, ThePaletteIsGivenOnlyOnAPaletteDisplay) {
  for (int bpp : {8, 32}) {
    plat::testing::StartOptions options;
    options.bpp = bpp;
    ASSERT_TRUE(plat::testing::Start(options));
    // Forgets the depth of the previous display, so the 32-bit pass does not work with the 8 of
    // the first.
    DisplayDepth = -1;
    // LOGPALETTE has room for one entry; the extra PALETTEENTRY makes space for the second.
    alignas(LOGPALETTE) uint8_t storage[sizeof(LOGPALETTE) + sizeof(PALETTEENTRY)];
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage);
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = {0, 0, 0, 0};
    lp->palPalEntry[1] = {255, 0, 0, 0};
    HPALETTE palette = CreatePalette(lp);
    HDRAWDIB context = DrawDibOpenAndSetPalette(palette);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(DrawDibGetPalette(context) == palette, bpp == 8) << bpp;
    DrawDibClose(context);
    DeleteObject(palette);
    plat::testing::Stop();
    DisplayDepth = -1;
  }
}

}  // namespace
