// Painting onto the screen: the desktop, class brushes, and the clipping of children and of
// overlapping top-level windows, read back from the screen.
#include "user_fixture.h"

using namespace usertest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kNavy = 0x000080, kTeal = 0x008080;

class PaintTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = Instance();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);  // navy
    wc.lpszClassName = "Navy";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  HWND Make(const char* cls, DWORD style, int x, int y, int w, int h, HWND parent = nullptr) {
    return CreateWindowEx(0, cls, "", style, x, y, w, h, parent, nullptr, Instance(), nullptr);
  }
  // Fills the window's whole client area through a plain GetDC, as a program painting over its
  // children does.
  static void FillClient(HWND w, int colour) {
    HDC dc = GetDC(w);
    RECT r;
    GetClientRect(w, &r);
    FillRect(dc, &r, GetSysColorBrush(colour));
    ReleaseDC(w, dc);
  }
};

TEST_F(PaintTest, TheDesktopAndClassBrushesShowOnTheScreen) {
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(5, 5), kTeal);
  HWND w = Make("LogClass", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(20, 20), kWhite);
  DestroyWindow(w);
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(20, 20), kTeal);  // what the window covered is painted again
}

TEST_F(PaintTest, ChildrenAreClippedOnlyWithClipChildren) {
  struct Case {
    DWORD parent_style;
    uint32_t child_pixel_after;
  } cases[] = {{WS_POPUP | WS_VISIBLE, kWhite}, {WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kNavy}};
  for (const Case& c : cases) {
    HWND parent = Make("LogClass", c.parent_style, 0, 0, 200, 200);
    Make("Navy", WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent);
    plat::user::RunUntilIdle();
    ASSERT_EQ(plat::testing::Pixel(60, 60), kNavy);
    FillClient(parent, COLOR_WINDOW);
    EXPECT_EQ(plat::testing::Pixel(60, 60), c.child_pixel_after) << std::hex << c.parent_style;
    DestroyWindow(parent);
  }
}

TEST_F(PaintTest, WindowsAboveAreAlwaysExcluded) {
  HWND below = Make("LogClass", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND above = Make("Navy", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
  plat::user::RunUntilIdle();
  FillClient(below, COLOR_WINDOW);
  EXPECT_EQ(plat::testing::Pixel(150, 150), kNavy);
  EXPECT_EQ(plat::testing::Pixel(50, 50), kWhite);
  // Bringing the lower one up repaints the part that was covered.
  SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(150, 150), kWhite);
  EXPECT_EQ(plat::testing::Pixel(250, 250), kNavy);
  (void)above;
}

TEST_F(PaintTest, SiblingsClipOnlyWithClipSiblings) {
  for (DWORD sib : {0ul, static_cast<unsigned long>(WS_CLIPSIBLINGS)}) {
    HWND parent = Make("LogClass", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND lower = Make("LogClass", WS_CHILD | WS_VISIBLE | sib, 0, 0, 100, 100, parent);
    Make("Navy", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent);  // created later: above
    // Put the white one at the bottom of the z-order, then paint it over its sibling.
    SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    plat::user::RunUntilIdle();
    FillClient(lower, COLOR_WINDOW);
    EXPECT_EQ(plat::testing::Pixel(70, 70), sib ? kNavy : kWhite);
    DestroyWindow(parent);
  }
}

TEST_F(PaintTest, TheCaptionIsDrawnInTheActiveColour) {
  HWND a = Make("LogClass", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
  plat::user::RunUntilIdle();
  // Frame 4, then the caption bar; a pixel right of the title, left of the boxes.
  EXPECT_EQ(plat::testing::Pixel(200, 16), 0x000080u);
  HWND b = Make("LogClass", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 10, 300, 200);
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(200, 16), 0x808080u);  // inactive now
  (void)b;
  (void)a;
}

}  // namespace
