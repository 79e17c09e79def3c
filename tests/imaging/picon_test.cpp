/*
 * Builds picons from a pair of small movies, one with the image and one with its opacity, and
 * checks the pixels blended into the main window's background bitmap. Start() writes the movies,
 * starts the test platform at a chosen colour depth and puts plain bitmaps into a real main
 * window; TearDown() undoes this. PiconFrames hands out frames by number, Picon picks the pair for
 * its state, and Blend() does the drawing. The PiconTables tests need none of that and cover
 * records, lists, error texts and resource tables.
 */
#include "imaging/picon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/gdi_capture.h"
#include "platform/testing/testing.h"
#include "support/solid_bitmap.h"
#include "support/error_trap.h"
#include "support/rc_support.h"
#include "support/imaging_fixtures.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

// Alpha by column of frame 0: the edges of each way of blending.
constexpr int kAlphas[] = {0, 7, 8, 128, 249, 250, 255};

// Image frames: frame 0 is white (index 1) everywhere, frame 1 red (index 2), later frames grey.
std::vector<uint32_t> ImagePalette() {
  // Entries are 0xRRGGBB greys, apart from the two colours that frames 0 and 1 use.
  std::vector<uint32_t> p;
  for (uint32_t i = 0; i < 256; ++i) p.push_back(i << 16 | i << 8 | i);
  p[1] = 0xFFFFFF;
  p[2] = 0xFF0000;
  return p;
}
uint32_t ImagePixel(int f, int, int) { return f == 0 ? 1 : f == 1 ? 2 : 100; }
// In frame 0 the opacity repeats every seven columns, so seven neighbouring pixels of one row
// cover each case. The later frames are opaque.
uint32_t AlphaPixel(int f, int x, int) { return f == 0 ? uint32_t(kAlphas[x % 7]) : 255; }

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

struct Picons : ::testing::Test {
  imaging_fixtures::GreyInstall install;
  HWND window = NULL;
  HDC screen = NULL;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  // Points into `real`, so it is good for as long as that object lives.
  OrbelWin* owner = nullptr;

  // Frames are `size` wide and half as high. The default gives the 160 x 80 of a picon place;
  // another size is for the test in which the blend refuses them.
  void Start(int bpp, int size = 160) {
    std::filesystem::create_directories(install.dir() / "avi");
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/exhib.avi"), size, size / 2, 8, 4, ImagePixel,
                                             ImagePalette()));
    ASSERT_TRUE(imaging_fixtures::WriteMovie(install.File("avi/exhbmask.avi"), size, size / 2, 8, 4, AlphaPixel));
    pt::StartOptions options;
    options.bpp = bpp;
    // The platform must run at the wanted depth before the palette, the main window and the
    // bitmaps are made.
    ASSERT_TRUE(pt::Start(options));
    LoadProgramPalette();
    real = std::make_unique<orbel::test::RealMainWindow>();
    owner = &real->get();
    // The test's own pictures in place of the background the main window loaded.
    DeleteObject(owner->backgroundBitmap);
    // Both fields get new bitmaps at the end of Start(), since Filled() needs `screen` first.
    DeleteObject(owner->piconBackground);
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "PiconTest";
    RegisterClass(&wc);
    window = CreateWindowEx(0, "PiconTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL, NULL, NULL);
    ASSERT_NE(window, nullptr);
    // From here on the main window object draws to the test's plain window.
    owner->SetHandle(window);
    screen = GetDC(NULL);
    // Neither index 0x33 nor blue occurs in the movies or in the picon background, so an untouched
    // pixel can be told from a drawn one.
    owner->backgroundBitmap = Filled(640, 480, bpp == 8 ? 0x33 : RGB(0, 0, 255));
    owner->piconBackground = Filled(160, 80, 0);
  }
  void TearDown() override {
    // A failed ASSERT can leave Start() halfway, hence the tests for null throughout.
    if (owner && owner->backgroundBitmap) DeleteObject(owner->backgroundBitmap);
    if (owner && owner->piconBackground) DeleteObject(owner->piconBackground);
    if (owner) {
      // Cleared before `real` goes, so that the main window is not left holding deleted bitmaps or
      // the test's window.
      owner->backgroundBitmap = owner->piconBackground = nullptr;
      owner->SetHandle(NULL);
    }
    real.reset();
    if (window) DestroyWindow(window);
    if (screen) ReleaseDC(NULL, screen);
    ResetProgramPalette();
    pt::Stop();
    // The depth is global and the tests run at both 8 and 32 bits, so it must not carry over.
    DisplayDepth = -1;
  }
  // A screen-format bitmap of one colour (an index on the palette screen).
  HBITMAP Filled(int w, int h, COLORREF colour) {
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    BITMAP info = {};
    GetObject(b, sizeof info, &info);
    if (info.bmBitsPixel == 8) {
      // Sized by bmWidthBytes and not by the width, because rows may be padded.
      std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * size_t(h), uint8_t(colour));
      SetBitmapBits(b, DWORD(bits.size()), bits.data());
    } else {
      test_bitmaps::FillBitmap(screen, b, w, h, colour);
    }
    return b;
  }
  PiconRecord Record(int16_t frame, int16_t targetMode = 2001, int16_t placeId = 3000) {
    // Filled by position: the place id is the fifth field, the frame the sixth and the target mode
    // the ninth.
    return PiconRecord{0, 0, 2000, 0, placeId, frame, 1, 500, targetMode, 1 << 26};
  }
  uint32_t Back(int x, int y) {
    pt::Capture c;
    EXPECT_TRUE(pt::CaptureBitmap(owner->backgroundBitmap, &c));
    return c.At(x, y);
  }
};

TEST_F(Picons, TheImageBlendsOverTheBackgroundByItsOpacity) {
  Start(32);
  // The main window may hold the library as well, so the counts are compared with this one and not
  // with zero.
  const int holds = AviFileHoldCount();
  PiconFrames frames("exhib.avi", "exhbmask.avi");
  EXPECT_EQ(AviFileHoldCount(), holds + 1) << "the frames hold the AVI library while they are open";
  EXPECT_EQ(frames.ImageFrameCount(), 4);
  PiconRecord record = Record(0);
  // The place covers x 430 to 589 and y 256 to 335.
  Picon picon(&record, &frames, owner, POINT{430, 256}, 160, 80);
  picon.Build(0, 0);
  // White over black: alpha 7 keeps the background, 8 to 249 give (255 a) >> 8, 250 on the image.
  const uint32_t want[] = {0x000000, 0x000000, 0x070707, 0x7F7F7F, 0xF8F8F8, 0xFFFFFF, 0xFFFFFF};
  // Alpha 8 gives 255 * 8 >> 8 = 7, alpha 128 gives 127 (0x7F) and alpha 249 gives 248 (0xF8).
  // Alpha 250 takes the image's white as it is; the formula would have given 249.
  for (int x = 0; x < 7; ++x) EXPECT_EQ(Back(430 + x, 256 + 40), want[x]) << "alpha " << kAlphas[x];
  EXPECT_EQ(Back(429, 256), 0x0000FFu);  // outside the picon place
  EXPECT_EQ(Back(430, 336), 0x0000FFu);
  EXPECT_EQ(picon.shown, 1);
  EXPECT_EQ(picon.highlighted, 0);

  EXPECT_EQ(picon.HighlightIfHit(POINT{300, 300}), 0);
  EXPECT_EQ(picon.HighlightIfHit(POINT{431, 257}), 1);  // the highlighted pair: red, opaque
  EXPECT_EQ(Back(500, 300), 0xFF0000u);
  EXPECT_EQ(pt::Pixel(500, 300), 0xFF0000u);  // and copied to the window
  // The same point again: the picon is already highlighted, so the answer is 0.
  EXPECT_EQ(picon.HighlightIfHit(POINT{431, 257}), 0);

  ErasePicon(&picon);
  EXPECT_EQ(picon.shown, 0);
  // Black is the picon background; the blue around the place does not come back here.
  EXPECT_EQ(Back(500, 300), 0x000000u);
  ErasePicon(nullptr);
}

TEST_F(Picons, RecordsBeyondTheMovieShowTheFirstPairAndPostcardsLeadToTheirCountry) {
  Start(32);
  PiconFrames frames("exhib.avi", "exhbmask.avi");
  PiconRecord beyond = Record(40, 2006, 124);
  Picon picon(&beyond, &frames, owner, POINT{430, 256}, 160, 80);
  // Mode 2006 makes the place id the target. With mode 2001, as below, the mode itself is the
  // target and the place id is left out.
  EXPECT_EQ(picon.target, 124);
  picon.Build(0, 0);
  // Frame 40 is past the four in the movie. Column 3 of frame 0 has alpha 128, hence white at half
  // strength over black.
  EXPECT_EQ(Back(433, 300), 0x7F7F7Fu);  // frame 0
  PiconRecord mode = Record(2, 2001, 3000);
  EXPECT_EQ(Picon(&mode, &frames, owner, POINT{430, 256}, 160, 80).target, 2001);
}

TEST_F(Picons, AMissingImageMovieIsReportedOnceAndItsPiconsFailToBuild) {
  Start(32);
  // Removed after Start() has written it; the mask movie stays, so just the image half fails to
  // open.
  std::filesystem::remove(install.dir() / "avi" / "exhib.avi");
  const int holds = AviFileHoldCount();
  ErrorTrap trap;
  {
    PiconFrames frames("exhib.avi", "exhbmask.avi");
    ASSERT_EQ(trap.boxes().size(), 1u);
    EXPECT_NE(trap.firstText().find(" - File(avi\\exhib.avi)"), std::string::npos) << trap.firstText();
    EXPECT_EQ(frames.GetImageFrame(0), nullptr);
    PiconRecord record = Record(0);
    Picon picon(&record, &frames, owner, POINT{430, 256}, 160, 80);
    picon.Build(1, 0);
    // The second box comes from Build(): asking for a frame and making the picon added none.
    ASSERT_EQ(trap.boxes().size(), 2u);
    EXPECT_EQ(trap.boxes()[1].text.rfind("Picon::Build failed. Blend() failed.", 0), 0u);
  }
  // The frames object has left its block, so its hold must be gone although the image movie did
  // not open.
  EXPECT_EQ(AviFileHoldCount(), holds);
}

TEST_F(Picons, FramesOfAnotherSizeAreRefusedByTheBlend) {
  // Frames of 100 x 50 against a place of 160 x 80.
  Start(32, 100);
  PiconFrames frames("exhib.avi", "exhbmask.avi");
  HGLOBAL image = frames.GetImageFrame(0), alpha = frames.GetAlphaFrame(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Blend(image, alpha, window, TheProgramPalette.handle, owner->backgroundBitmap, owner->piconBackground), 0);
  EXPECT_EQ(Back(430, 256), 0x0000FFu);
  // A frame handed out belongs to the caller, who frees it.
  GlobalFree(image);
  GlobalFree(alpha);
}

TEST_F(Picons, OnAPaletteDisplayBlendsAreLookedUpAndClearPixelsKeepTheirIndex) {
  Start(8);
  PiconFrames frames("exhib.avi", "exhbmask.avi");
  HGLOBAL image = frames.GetImageFrame(0), alpha = frames.GetAlphaFrame(0);
  ASSERT_EQ(Blend(image, alpha, window, TheProgramPalette.handle, owner->backgroundBitmap, owner->piconBackground), 1);
  BITMAP info = {};
  GetObject(owner->backgroundBitmap, sizeof info, &info);
  ASSERT_EQ(info.bmBitsPixel, 8);
  std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * 480);
  GetBitmapBits(owner->backgroundBitmap, LONG(bits.size()), bits.data());
  // Points at the left edge of the place in row 300, so row[x] is its column x and row[-1] the
  // pixel just outside.
  const uint8_t* row = &bits[size_t(info.bmWidthBytes) * 300 + 430];
  using imaging_fixtures::GreyOf565;
  EXPECT_EQ(row[1], 0);  // alpha 7: the background's own index
  // Alpha 128 leaves 127 in each channel. That packs to 0x7BEF, and the lookup table's byte there
  // is the index drawn.
  EXPECT_EQ(row[3], GreyOf565(PaltableIndex(127, 127, 127)));
  EXPECT_EQ(row[5], GreyOf565(PaltableIndex(255, 255, 255)));
  EXPECT_EQ(row[-1], 0x33);
  GlobalFree(image);
  GlobalFree(alpha);
}

TEST(PiconTables, RecordsListsAndTexts) {
  const PiconRecord end = {0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
  PiconRecord some = {1, 2, 2000, 0, 3000, 4, 1, 500, 2001, 99};
  EXPECT_TRUE(IsPiconListTerminator(&end));
  EXPECT_FALSE(IsPiconListTerminator(&some));
  PiconRecord copy{};
  EXPECT_EQ(assignPiconStructs(&copy, &some), &copy);
  EXPECT_TRUE(EqualPiconRecords(&copy, &some));
  // The destination comes back in each case: null for a null one, &copy even without a source.
  EXPECT_EQ(assignPiconStructs(nullptr, &some), nullptr);
  EXPECT_EQ(assignPiconStructs(&copy, nullptr), &copy);

  PiconList list;
  EXPECT_EQ(list.Next(), -1);  // no records: no next one
  EXPECT_EQ(list.Item(0), nullptr);
  // Room for eight from the start, so that the count can be raised from 3 to 8 below without a new
  // block.
  list.records = static_cast<PiconRecord*>(std::calloc(8, sizeof(PiconRecord)));
  list.count = 3;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(list.Next());
  // The call on the empty list did not move the position: the walk starts at 0, and after 2 it
  // wraps.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  list.count = 8;
  EXPECT_EQ(list.Item(8), nullptr);
  EXPECT_EQ(list.Item(7), &list.records[7]);
  list.FreeRecords();
  EXPECT_EQ(list.records, nullptr);

  EXPECT_STREQ(AviErrorText(0), "Unkown error");
  EXPECT_STREQ(AviErrorText(AVIERR_FILEOPEN), "Resource file open error");
  EXPECT_STREQ(AviErrorText(AVIERR_ERROR), "Generic error");
  EXPECT_STREQ(AviErrorText(REGDB_E_CLASSNOTREG), "Cannot find decompression handler");
}

TEST(PiconTables, AMissingTableIsAContinuableError) {
  ErrorTrap trap;
  HRSRC resource = NULL;
  HGLOBAL memory = NULL;
  // No ProgramEnded here: the message is shown, null is returned and the program goes on.
  EXPECT_EQ(LoadPiconResources(NULL, &resource, &memory, 27999), nullptr);
  EXPECT_EQ(trap.firstText().rfind("LoadPiconResources - failed to find resource.", 0), 0u);
}

// Readers walk a table up to its end record: a table without one is refused, one with it is not.
TEST(PiconTables, ATableWithoutItsEndRecordIsRefused) {
  PiconRecord records[3] = {};
  records[0].frame = 4;
  records[1].frame = 6;
  PiconRecord end = {0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
  ASSERT_TRUE(IsPiconListTerminator(&end));
  for (bool ended : {false, true}) {
    // Without an end record the third one is an ordinary record, so both tables have the same
    // length.
    records[2] = ended ? end : records[1];
    std::string script = "27005 RCDATA\nBEGIN\n";
    // The records are written out as 16-bit numbers, low byte first, so a field of -1 appears as
    // 65535.
    const auto* bytes = reinterpret_cast<const uint8_t*>(records);
    for (size_t i = 0; i < sizeof records; i += 2)
      script += std::to_string(bytes[i] | bytes[i + 1] << 8) + (i + 2 < sizeof records ? ", " : "\n");
    script += "END\n";
    // Must outlive the loaded table, which comes from its module; both last for one pass of the
    // loop.
    orbel::test::ScopedRcScript rc(script);
    ErrorTrap trap;
    HRSRC resource = NULL;
    HGLOBAL memory = NULL;
    const PiconRecord* got = LoadPiconResources(rc.module(), &resource, &memory, 27005);
    if (ended) {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got[1].frame, 6);
      EXPECT_TRUE(trap.boxes().empty());
    } else {
      EXPECT_EQ(got, nullptr);
      EXPECT_NE(trap.firstText().find("LoadPiconResources - the picon table 27005 has no end record."), std::string::npos)
          << trap.firstText();
    }
    FreePiconResources(memory);
  }
}

}  // namespace
