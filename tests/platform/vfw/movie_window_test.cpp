// The movie window and DrawDib on the headless screen: frames shown on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/aviwriter.h"
#include "platform/win.h"
#include "support/scratch_folder.h"

namespace pt = plat::testing;

namespace {

// Frame f is filled with colour index f + 1; the palette gives each index its own colour.
constexpr uint32_t Colour(int index) { return uint32_t(index * 40) << 16 | uint32_t(200 - index * 30) << 8 | 0x33; }

// Collects the wParam of every MM_MCINOTIFY that Parent receives. Tests compare the whole vector,
// so a missing, repeated or extra notification fails as surely as a wrong code. Being global, it
// outlives each fixture and has to be cleared before a new expectation.
std::vector<UINT> g_codes;
LRESULT CALLBACK Parent(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY) {
    g_codes.push_back(UINT(wp));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Writes a five-frame movie at 10 frames a second into a scratch folder, then starts the headless
// layer and opens a parent window for the movie or drawing. Each frame is a single colour, so one
// pixel is enough to tell which frame is on screen.
class MovieWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("/tmp/orbel_mciwnd_"));
    plat::vfw::AviWriter w;
    plat::vfw::AviVideoOptions v;
    v.width = 40;
    v.height = 30;
    v.rate = 10;
    // Eight entries, though the frames use only indexes 1 to 5, so Colour(0) never appears in a
    // picture.
    for (int i = 0; i < 8; ++i) v.palette.push_back(Colour(i));
    ASSERT_TRUE(w.Create("m.avi", v));
    for (int f = 0; f < 5; ++f) {
      std::vector<uint8_t> rows(40 * 30, uint8_t(f + 1));
      ASSERT_TRUE(w.AddFrame(rows.data(), 40));
    }
    ASSERT_TRUE(w.Close());
    ASSERT_TRUE(pt::Start());
    WNDCLASS wc{};
    wc.lpfnWndProc = Parent;
    wc.lpszClassName = "MovieParent";
    RegisterClass(&wc);
    // A plain WS_POPUP has no border or caption, so client point (0, 0) is screen point (100,
    // 100). That is why the pixel checks add 100 to client coordinates.
    parent_ = CreateWindowEx(0, "MovieParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent_);
    g_codes.clear();
  }
  void TearDown() override {
    DestroyWindow(parent_);
    pt::Stop();
    folder_.Leave();
  }
  // Lets pending messages and painting finish first, then samples the middle of a 40 x 30 picture
  // placed at the parent's client origin.
  uint32_t Shown() {
    pt::RunUntilIdle();
    return pt::Pixel(100 + 20, 100 + 15);
  }
  ScratchFolder folder_;
  HWND parent_ = nullptr;
};

TEST_F(MovieWindow, PlaysFramesOnTheVirtualClockAndTellsItsOwner) {
  HWND movie = MCIWndCreate(parent_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOPLAYBAR | MCIWNDF_NOMENU, "m.avi");
  ASSERT_TRUE(movie);
  RECT r;
  GetClientRect(movie, &r);
  EXPECT_EQ(r.right, 40);  // sized to the movie, no play bar
  EXPECT_EQ(r.bottom, 30);
  EXPECT_EQ(MCIWndGetLength(movie), 5);
  EXPECT_EQ(Shown(), Colour(1));

  MCIDEVICEID id = MCIWndGetDeviceID(movie);
  ASSERT_NE(id, 0u);
  // The first member is the window to notify, the second the start frame, read only when MCI_FROM
  // is passed. The end frame goes unused because no call here sets MCI_TO.
  MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(parent_), 0, 0};
  uint64_t t0 = pt::Now();
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  pt::AdvanceClock(250);
  EXPECT_EQ(Shown(), Colour(3));  // frame 2 at 200-299 ms
  EXPECT_EQ(MCIWndGetPosition(movie), 2);
  // Now 550 ms into a 500 ms movie: the last frame, number 4 in Colour(5), stays on screen while
  // the position reads 5, the length.
  pt::AdvanceClock(300);
  EXPECT_EQ(Shown(), Colour(5));
  EXPECT_EQ(g_codes, (std::vector<UINT>{MCI_NOTIFY_SUCCESSFUL}));
  EXPECT_GE(pt::Now() - t0, 500u);
  EXPECT_EQ(MCIWndGetPosition(movie), 5);

  // Seeking shows the frame at once; a stop during a play aborts its notification.
  MCIWndSeek(movie, 1);
  EXPECT_EQ(Shown(), Colour(2));
  g_codes.clear();
  // Without MCI_FROM the play continues from frame 1, leaving about 400 ms to run, so the stop 100
  // ms later lands in mid-play.
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  pt::AdvanceClock(100);
  MCIWndStop(movie);
  pt::RunUntilIdle();
  EXPECT_EQ(g_codes, (std::vector<UINT>{MCI_NOTIFY_ABORTED}));
  MCIWndDestroy(movie);
  EXPECT_FALSE(IsWindow(movie));
}

TEST_F(MovieWindow, PlayBarAddsSixteenPixels) {
  HWND movie = MCIWndCreate(parent_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOMENU, "m.avi");
  ASSERT_TRUE(movie);
  RECT r;
  GetClientRect(movie, &r);
  EXPECT_EQ(r.bottom, 30 + 16);
  EXPECT_EQ(Shown(), Colour(1));
  // Row 30 + 8 is halfway down the 16-pixel bar below the picture.
  EXPECT_NE(pt::Pixel(100 + 30, 100 + 30 + 8), Colour(1));  // the bar, not the picture
  MCIWndDestroy(movie);
}

TEST_F(MovieWindow, AMissingMovieLeavesAnEmptyWindowWithItsError) {
  HWND movie = MCIWndCreate(parent_, nullptr, WS_CHILD | WS_VISIBLE | MCIWNDF_NOPLAYBAR, "gone.avi");
  // A failed open still yields a window; the failure shows in the zero device ID and the stored
  // error.
  ASSERT_TRUE(movie);
  EXPECT_EQ(MCIWndGetDeviceID(movie), 0u);
  char text[128] = "";
  EXPECT_EQ(MCIWndGetError(movie, text, sizeof text), LONG(MCIERR_FILE_NOT_FOUND));
  EXPECT_NE(MCIWndPlay(movie), 0);
  MCIWndDestroy(movie);
}

TEST_F(MovieWindow, DrawDibStretchesAFrameIntoADC) {
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIStreamOpenFromFile(&s, "m.avi", streamtypeVIDEO, 0, OF_READ, nullptr), AVIERR_OK);
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  // The returned header and pixels belong to the frame getter, so it must stay open until the last
  // draw. Frame 3 is filled with index 4, hence Colour(4).
  auto* dib = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(g, 3));
  ASSERT_TRUE(dib);
  HDRAWDIB dd = DrawDibOpen();
  ASSERT_TRUE(dd);
  HDC dc = GetDC(parent_);
  // The null bits pointer means the pixels follow the header and colour table. The target covers
  // client x 10 to 89 and y 10 to 69, so (89, 69) is painted and (90, 70) is not.
  ASSERT_TRUE(DrawDibDraw(dd, dc, 10, 10, 80, 60, dib, nullptr, 0, 0, -1, -1, 0));
  ReleaseDC(parent_, dc);
  EXPECT_EQ(pt::Pixel(100 + 10, 100 + 10), Colour(4));
  EXPECT_EQ(pt::Pixel(100 + 89, 100 + 69), Colour(4));
  EXPECT_NE(pt::Pixel(100 + 90, 100 + 70), Colour(4));
  EXPECT_TRUE(DrawDibClose(dd));
  EXPECT_FALSE(DrawDibClose(dd));
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

TEST_F(MovieWindow, FullScreenPlayCoversTheScreenAndGoesAwayAtTheEndOrOnAKeyOrClick) {
  MCI_OPEN_PARMS open{};
  open.lpstrDeviceType = "avivideo";
  open.lpstrElementName = "m.avi";
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
  const MCIDEVICEID id = open.wDeviceID;
  pt::RunUntilIdle();
  // Sampled before any play, at a point outside the parent window, as the reference for the screen
  // being restored.
  const uint32_t desktop = pt::Pixel(700, 500);
  MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(parent_), 0, 0};

  // The 40 x 30 movie grows by the largest whole factor that fits the 800 x 600 screen: 20.
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  pt::RunUntilIdle();
  EXPECT_EQ(pt::Pixel(0, 0), Colour(1));
  EXPECT_EQ(pt::Pixel(799, 599), Colour(1));
  pt::AdvanceClock(250);
  EXPECT_EQ(pt::Pixel(400, 300), Colour(3));
  pt::AdvanceClock(300);
  EXPECT_EQ(g_codes, (std::vector<UINT>{MCI_NOTIFY_SUCCESSFUL}));
  pt::RunUntilIdle();
  EXPECT_EQ(pt::Pixel(700, 500), desktop);  // the full-screen window is gone

  // Twice the size, centred on black; a click or a key ends the play with ABORTED.
  struct Case {
    const char* what;
    std::function<void()> interrupt;
  } cases[] = {{"click", [] { pt::Click(400, 300); }}, {"key", [] { pt::PressKey(VK_SPACE); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_codes.clear();
    // MCI_FROM rewinds to frame 0, as the previous play left the position elsewhere. The doubled
    // picture is 80 x 60, so its left edge is (800 - 80) / 2 = 360 and its top (600 - 60) / 2 =
    // 270, ending at 439 and 329.
    ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_FROM | MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLBY2, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    pt::AdvanceClock(50);
    EXPECT_EQ(pt::Pixel(360, 270), Colour(1));
    EXPECT_EQ(pt::Pixel(439, 329), Colour(1));
    EXPECT_EQ(pt::Pixel(359, 300), 0u);
    EXPECT_EQ(pt::Pixel(700, 500), 0u);
    c.interrupt();
    pt::RunUntilIdle();
    EXPECT_EQ(g_codes, (std::vector<UINT>{MCI_NOTIFY_ABORTED}));
    EXPECT_EQ(pt::Pixel(700, 500), desktop);
    MCI_STATUS_PARMS st{};
    st.dwItem = MCI_STATUS_MODE;
    ASSERT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)), 0u);
    EXPECT_EQ(st.dwReturn, DWORD_PTR(MCI_MODE_STOP));
  }
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MovieWindow, DrawDibOnThePaletteScreenShowsTheFrameInTheGivenPalette) {
  // SetUp has already started the layer at its default depth, so the window and layer are
  // replaced. The new window goes into parent_ so that TearDown destroys it; the movie file stays
  // in the scratch folder.
  DestroyWindow(parent_);
  pt::Stop();
  pt::StartOptions eight;
  eight.bpp = 8;
  ASSERT_TRUE(pt::Start(eight));
  WNDCLASS wc{};
  wc.lpfnWndProc = Parent;
  wc.lpszClassName = "MovieParent";
  RegisterClass(&wc);  // the class may have outlived the layer's restart
  parent_ = CreateWindowEx(0, "MovieParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(parent_);
  PAVISTREAM s = nullptr;
  ASSERT_EQ(AVIStreamOpenFromFile(&s, "m.avi", streamtypeVIDEO, 0, OF_READ, nullptr), AVIERR_OK);
  PGETFRAME g = AVIStreamGetFrameOpen(s, nullptr);
  auto* dib = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(g, 3));
  ASSERT_TRUE(dib);
  HDRAWDIB dd = DrawDibOpen();
  HDC dc = GetDC(parent_);

  // Without a palette the frame's colour becomes the nearest of the static colours.
  ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 40, 30, dib, nullptr, 0, 0, -1, -1, 0));
  EXPECT_NE(pt::Pixel(110, 110), Colour(4));

  // The program's palette, in an order of its own, realised: the frame shows in its colours.
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 8;
  for (int i = 0; i < 8; ++i) {
    // Reversed order puts Colour(4) at entry 3, since 7 - 3 = 4. Copying the frame's raw index 4
    // would show Colour(3), so the checks pass only if colours are matched.
    uint32_t c = Colour(7 - i);
    lp->palPalEntry[i] = {BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
  }
  HPALETTE pal = CreatePalette(lp);
  ASSERT_TRUE(DrawDibSetPalette(dd, pal));
  EXPECT_EQ(DrawDibGetPalette(dd), pal);
  // The palette has to be set before it is realised, and realised before the draw that relies on
  // it.
  EXPECT_GT(DrawDibRealize(dd, dc, FALSE), 0u);
  ASSERT_TRUE(DrawDibDraw(dd, dc, 0, 0, 80, 60, dib, nullptr, 0, 0, -1, -1, 0));
  EXPECT_EQ(pt::Pixel(100, 100), Colour(4));
  EXPECT_EQ(pt::Pixel(179, 159), Colour(4));
  ReleaseDC(parent_, dc);
  DrawDibClose(dd);
  // The palette still belongs to the test, and is deleted only after the DrawDib handle using it
  // is closed.
  DeleteObject(pal);
  AVIStreamGetFrameClose(g);
  AVIStreamRelease(s);
}

}  // namespace
