/*
 * Checks when a hidden picture is drawn over the globe frame in place of the grid, and where its
 * pixels land. The fixture writes two bitmaps, registers them as program resources, sets the pin
 * file name and holds Shift and Ctrl, so a test starts with the picture enabled. Tests draw into a
 * Frame filled with 7, a value the pictures here do not contain, and read pixels back to tell
 * drawn from untouched. The globe pointer, program instance and pin name are globals, which
 * teardown clears.
 */
#include "globe/grid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "app/program.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/kernel/hostpath.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "features/mappins.h"
#include "support/globe_frame_dib.h"
#include "support/globe_view_fixture.h"
#include "support/imaging_fixtures.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;

// A 312 x 312 frame of one value with a grey colour table, as a reader holds it after a fetch.
struct Frame : globe_frame_dib::FrameDib {
  explicit Frame(int bits) : FrameDib(bits, 7) {
    if (bits == 8) {
      // The colour table follows the 40-byte BITMAPINFOHEADER. Entry i is grey level i, so an
      // index read back equals the brightness drawn.
      auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(reader.currentFrame) + 40);
      for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
  }
  DWORD At(int x, int y) { return PAVIGetPixel(&reader, x, y); }
};

// An 8-bit grey bitmap file whose pixel (x, y) (y from the top) is value(x, y).
void WriteBitmap(const std::string& hostPath, int width, int height, const std::function<int(int, int)>& value) {
  HGLOBAL dib = NewDib(8, width, height);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(h) + h->biSize);
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  for (int y = 0; y < height; ++y) {
    // DIB rows are stored bottom up: with a height of 179, y = 0 goes to stored row 178 and y =
    // 178 to row 0.
    uint8_t* row = DibBits(h) + DibStride(h) * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(value(x, y));
  }
  GlobalUnlock(dib);
  ASSERT_EQ(SaveDibFile(hostPath.c_str(), dib), 1);
  FreeGlobalHandle(dib);
}

// White in its top-left corner and along its right and bottom edges, black elsewhere: colours
// that every route of a bitmap through the palette keeps.
int Photo(int x, int y) { return (x < 10 && y < 10) || x == 239 || y == 178 ? 255 : 0; }

struct HiddenPicture : ::testing::Test {
  imaging_fixtures::GreyInstall install;
  HINSTANCE module = nullptr;
  globe_view_fixture::View view;

  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    LoadProgramPalette();
    WriteBitmap(install.File("photo.bmp"), 240, 179, Photo);
    WriteBitmap(install.File("second.bmp"), 240, 180, [](int, int) { return 255; });
    // Resource 152 is the photograph shown without Alt, AN_ICON the one shown with it.
    module = orbel::test::RegisterRcScript("152 BITMAP \"photo.bmp\"\nAN_ICON BITMAP \"second.bmp\"\n",
                                           install.dir().string());
    ASSERT_NE(module, nullptr);
    AppInstance = module;
    RemoveAllMapPins();
    ResetCurrentPinFileName("C:\\Windows\\TAVOLMIK.PIN");
    theMainGlobe = &view.record;
    Hold(VK_SHIFT, true);
    Hold(VK_CONTROL, true);
  }
  void TearDown() override {
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
    theMainGlobe = nullptr;
    AppInstance = nullptr;
    if (module) plat::UnregisterResourceArchive(module);
    plat::testing::Stop();
  }
  // Sends the key event, then empties the message queue: under Win32 a thread's key state follows
  // the key messages it has taken out, so an undrained key would still read as unchanged.
  static void Hold(int vk, bool down) {
    if (down)
      plat::testing::KeyDown(vk);
    else
      plat::testing::KeyUp(vk);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Where the picture's data files go.
  static std::string DataFile(const char* name) {
    char path[260];
    FileName(name, path);
    std::string host = plat::kernel::HostPath(path);
    fs::create_directories(fs::path(host).parent_path());
    return host;
  }
};

constexpr uint32_t kBoth = kShowMountains | kShowOceanDepths;

TEST_F(HiddenPicture, TakesTheGridsPlaceOnlyWhenEverythingHolds) {
  {
    Frame frame(8);
    EXPECT_EQ(GlobeGridOverlay(&frame.reader, kBoth | kShowGrid, 1), 1);
    // The photograph's top-left pixel lands at (36, 66): centred, each half truncated.
    EXPECT_EQ(frame.At(36, 66), 255u);
    // The white corner is 10 pixels square, so offset 9 is its last white pixel and offset 10 the
    // first black one; a shift by one would fail here.
    EXPECT_EQ(frame.At(36 + 9, 66 + 9), 255u);
    EXPECT_EQ(frame.At(36 + 10, 66 + 10), 0u);
    EXPECT_EQ(frame.At(36 + 100, 66 + 50), 0u);
    EXPECT_EQ(frame.At(36 + 239, 66 + 100), 255u);
    EXPECT_EQ(frame.At(36 + 100, 66 + 178), 255u);
    EXPECT_EQ(frame.At(35, 66), 7u);
    EXPECT_EQ(frame.At(36, 66 + 179), 7u);
    EXPECT_NE(frame.reader.stale, 0);
  }
  // Each case spoils a single condition: one of the two flags missing, Shift up, Ctrl up, another
  // pin file, no pin file.
  struct Case {
    uint32_t flags;
    bool shift, ctrl;
    const char* pin;
  } cases[] = {
      {kShowMountains, true, true, "c:\\windows\\tavolmik.pin"},
      {kShowOceanDepths, true, true, "c:\\windows\\tavolmik.pin"},
      {kBoth, false, true, "c:\\windows\\tavolmik.pin"},
      {kBoth, true, false, "c:\\windows\\tavolmik.pin"},
      {kBoth, true, true, "c:\\windows\\other.pin"},
      {kBoth, true, true, nullptr},
  };
  for (const Case& c : cases) {
    Hold(VK_SHIFT, c.shift);
    Hold(VK_CONTROL, c.ctrl);
    ResetCurrentPinFileName(c.pin);
    Frame frame(8);
    EXPECT_EQ(DrawHiddenPicture(&frame.reader, c.flags), 0) << c.flags << c.shift << c.ctrl;
    // This point is black in the photograph, so 7 means nothing was drawn.
    EXPECT_EQ(frame.At(36 + 100, 66 + 50), 7u);
  }
}

TEST_F(HiddenPicture, TheDataFilePictureComesFirstAndAltShowsTheSecondPhotograph) {
  ASSERT_TRUE(imaging_fixtures::WriteJpeg(DataFile("bgvomtl.jpg"), 240, 180, [](int, int) { return 0x646464u; }));
  Frame frame(8);
  EXPECT_EQ(DrawHiddenPicture(&frame.reader, kBoth), 1);
  // The photograph is black here, so about 100 (0x64) proves the data file was used. JPEG is
  // lossy, hence the tolerance.
  EXPECT_NEAR(static_cast<int>(frame.At(156, 156)), 100, 4);
  Hold(VK_MENU, true);
  Frame second(8);
  EXPECT_EQ(DrawHiddenPicture(&second.reader, kBoth), 1);
  // second.bmp is all white; 255 shows that Alt bypasses the data file, which is still in place.
  EXPECT_EQ(second.At(156, 156), 255u);
  Hold(VK_MENU, false);
}

TEST_F(HiddenPicture, APictureLargerThanTheFrameIsCutToIt) {
  WriteBitmap(DataFile("bgvomtl.bmp"), 400, 350, [](int x, int y) { return x == 44 && y == 19 ? 255 : 0; });
  Frame frame(8);
  EXPECT_EQ(DrawHiddenPicture(&frame.reader, kBoth), 1);
  // Offset (-44, -19): the frame's top-left pixel shows the picture's pixel (44, 19).
  int changed = 0;
  for (int y = 0; y < 312; ++y)
    for (int x = 0; x < 312; ++x) changed += frame.At(x, y) != 7;
  // The picture holds just 0 and 255, so a pixel that is no longer 7 was drawn; the full count
  // means no gap at the edges.
  EXPECT_EQ(changed, 312 * 312);
  EXPECT_EQ(frame.At(0, 0), 255u);
  EXPECT_EQ(frame.At(1, 0), 0u);
}

TEST_F(HiddenPicture, TrueColourFramesTakeThePhotographsColours) {
  // At 24 bits a pixel is three colour bytes rather than a palette index, so white reads 0xFFFFFF
  // and the untouched fill 0x070707.
  Frame frame(24);
  EXPECT_EQ(DrawHiddenPicture(&frame.reader, kBoth), 1);
  EXPECT_EQ(frame.At(36 + 5, 66 + 5), 0xFFFFFFu);
  EXPECT_EQ(frame.At(36 + 100, 66 + 50), 0u);
  EXPECT_EQ(frame.At(35, 66), 0x070707u);
}

}  // namespace
