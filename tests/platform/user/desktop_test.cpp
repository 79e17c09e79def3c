// What the window manager shares with the desktop and draws for the program: the clipboard's
// text, the caret, cursors, the update region and the system colours.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/headless/headless.h"
#include "support/rc_support.h"
#include "user_fixture.h"

using namespace usertest;
namespace hl = plat::backend::headless;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

HGLOBAL TextBlock(const char* text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(GlobalLock(h), text, strlen(text) + 1);
  GlobalUnlock(h);
  return h;
}

std::string BlockText(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

TEST_F(UserTest, ClipboardTextCrossesToTheDesktopAsUtf8WithLineFeeds) {
  HWND w = Top(0, 0, 100, 100);
  const auto& be = plat::backend::Current();
  ASSERT_TRUE(OpenClipboard(w));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_NE(SetClipboardData(CF_TEXT, TextBlock("Caf\xE9 \x80" "5\r\nline 2")), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(be.get_clipboard_text(), "Caf\xC3\xA9 \xE2\x82\xAC" "5\nline 2");
  EXPECT_EQ(GetClipboardOwner(), w);

  // From the desktop: LF becomes CR LF (a CR LF stays one), UTF-8 becomes Windows-1252.
  be.set_clipboard_text("na\xC3\xAFve\nA\r\nB");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(BlockText(got), "na\xEFve\r\nA\r\nB");
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(UserTest, ClipboardCallsNeedItOpenAndOneOpenerAtATime) {
  HWND w = Top(0, 0, 100, 100);
  HWND other = Top(200, 0, 100, 100);
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), nullptr);
  EXPECT_EQ(GetLastError(), 1418u);  // ERROR_CLIPBOARD_NOT_OPEN
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(w));
  EXPECT_FALSE(OpenClipboard(other));
  EXPECT_EQ(GetOpenClipboardWindow(), w);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_TRUE(CloseClipboard());
  // The previous owner hears that its data went when another window empties the clipboard.
  ASSERT_TRUE(OpenClipboard(other));
  Log().clear();
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(Count(w, WM_DESTROYCLIPBOARD), 1);
  EXPECT_TRUE(CloseClipboard());
}

class CaretTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    hwnd = Top(100, 100, 200, 150, WS_POPUP | WS_VISIBLE);  // white client at the window's corner
    plat::user::RunUntilIdle();
  }
  uint32_t At(int x, int y) { return plat::testing::Pixel(100 + x, 100 + y) & 0xFFFFFF; }
  HWND hwnd = nullptr;
};

TEST_F(CaretTest, AShownCaretInvertsItsRectangleAndBlinksOnTheClock) {
  ASSERT_TRUE(CreateCaret(hwnd, nullptr, 2, 10));
  ASSERT_TRUE(SetCaretPos(20, 30));
  EXPECT_EQ(At(20, 30), kWhite);  // hidden until shown
  ASSERT_TRUE(ShowCaret(hwnd));
  EXPECT_EQ(plat::testing::CountPixels(120, 130, 2, 10, kBlack), 20);
  EXPECT_EQ(At(22, 30), kWhite);
  EXPECT_EQ(At(20, 40), kWhite);
  const UINT blink = GetCaretBlinkTime();
  ASSERT_GT(blink, 0u);
  plat::testing::AdvanceClock(blink - 1);
  EXPECT_EQ(At(21, 39), kBlack);
  plat::testing::AdvanceClock(1);
  EXPECT_EQ(At(21, 39), kWhite);
  plat::testing::AdvanceClock(blink);
  EXPECT_EQ(At(21, 39), kBlack);

  // Hiding nests; a hidden caret does not blink.
  EXPECT_TRUE(HideCaret(hwnd));
  EXPECT_TRUE(HideCaret(hwnd));
  EXPECT_EQ(At(20, 30), kWhite);
  EXPECT_TRUE(ShowCaret(hwnd));
  plat::testing::AdvanceClock(blink * 3);
  EXPECT_EQ(At(20, 30), kWhite);
  EXPECT_TRUE(ShowCaret(hwnd));
  EXPECT_EQ(At(20, 30), kBlack);

  // Moving takes the caret off its old place; destroying takes it off the screen.
  ASSERT_TRUE(SetCaretPos(50, 60));
  EXPECT_EQ(At(20, 30), kWhite);
  EXPECT_EQ(At(50, 60), kBlack);
  POINT p;
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 60);
  HWND other = Top(400, 0, 50, 50);
  EXPECT_FALSE(ShowCaret(other));  // not its caret
  EXPECT_FALSE(HideCaret(other));
  EXPECT_TRUE(DestroyCaret());
  EXPECT_EQ(plat::testing::CountPixels(150, 160, 2, 10, kWhite), 20);
  EXPECT_FALSE(SetCaretPos(1, 1));
  EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, ABlinkingCaretAloneDoesNotKeepAWaitingProgramBusy) {
  ASSERT_TRUE(CreateCaret(hwnd, nullptr, 1, 8));
  ASSERT_TRUE(ShowCaret(hwnd));
  const uint64_t before = plat::testing::Now();
  int idle_calls = 0;
  plat::testing::SetIdleHook([&] {
    ++idle_calls;
    PostQuitMessage(0);
    return true;
  });
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  plat::testing::SetIdleHook(nullptr);
  EXPECT_EQ(idle_calls, 1);
  EXPECT_EQ(plat::testing::Now(), before);  // the clock did not run on for the blink
}

TEST_F(CaretTest, DestroyingTheOwnerTakesTheCaretAway) {
  HWND c = Child(hwnd, 10, 10, 50, 50);
  ASSERT_TRUE(CreateCaret(c, nullptr, 3, 3));
  ASSERT_TRUE(ShowCaret(c));
  DestroyWindow(c);
  EXPECT_FALSE(DestroyCaret());  // already gone with its window
}

// A 32 x 32 monochrome cursor file: an 8 x 8 black square at (4,4), white elsewhere in the top
// half, the rest transparent; hot spot (6, 7).
std::vector<uint8_t> CursorFile() {
  std::vector<uint8_t> f;
  auto u8 = [&](int v) { f.push_back(static_cast<uint8_t>(v)); };
  auto u16 = [&](int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  const uint32_t image = 40 + 8 + 32 * 4 + 32 * 4;
  u16(0), u16(2), u16(1);                     // reserved, cursor, one image
  u8(32), u8(32), u8(2), u8(0), u16(6), u16(7);  // size, colours, hot spot
  u32(image), u32(6 + 16);
  u32(40), u32(32), u32(64), u16(1), u16(1), u32(0), u32(0), u32(0), u32(0), u32(2), u32(0);
  u32(0x000000), u32(0xFFFFFF);  // black, white
  // Colour bits, bottom row first: bit 1 is white.
  for (int row = 31; row >= 0; --row)
    for (int byte = 0; byte < 4; ++byte) {
      int bits = 0;
      for (int b = 0; b < 8; ++b) {
        int x = byte * 8 + b;
        bool black = row >= 4 && row < 12 && x >= 4 && x < 12;
        if (!black) bits |= 0x80 >> b;
      }
      u8(row < 16 ? bits : 0);
    }
  // AND mask: the bottom half is transparent.
  for (int row = 31; row >= 0; --row)
    for (int byte = 0; byte < 4; ++byte) u8(row < 16 ? 0x00 : 0xFF);
  return f;
}

TEST_F(UserTest, CursorsComeFromResourcesAndReachTheBackendWhileShown) {
  const auto dir = std::filesystem::temp_directory_path() / ("orbel-cursor-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "square.cur", std::ios::binary);
    auto bytes = CursorFile();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  orbel::test::ScopedRcScript rc("7 CURSOR \"square.cur\"\nHAND CURSOR \"square.cur\"\n", dir.string());
  ASSERT_NE(rc.module(), nullptr);

  HCURSOR c = LoadCursor(rc.module(), MAKEINTRESOURCE(7));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(LoadCursor(rc.module(), MAKEINTRESOURCE(7)), c);  // loaded once
  EXPECT_NE(LoadCursor(rc.module(), "HAND"), nullptr);
  SetLastError(0);
  EXPECT_EQ(LoadCursor(rc.module(), MAKEINTRESOURCE(8)), nullptr);
  EXPECT_EQ(GetLastError(), 1814u);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);  // no such system cursor
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));

  SetCursor(c);
  EXPECT_EQ(GetCursor(), c);
  int w = 0, h = 0, hx = 0, hy = 0;
  std::vector<uint32_t> img = hl::CursorImage(&w, &h, &hx, &hy);
  ASSERT_EQ(w, 32);
  ASSERT_EQ(h, 32);
  EXPECT_EQ(hx, 6);
  EXPECT_EQ(hy, 7);
  EXPECT_EQ(img[5 * 32 + 5], 0xFF000000u);   // the black square
  EXPECT_EQ(img[1 * 32 + 20], 0xFFFFFFFFu);  // white
  EXPECT_EQ(img[20 * 32 + 20] >> 24, 0u);    // transparent

  // ShowCursor counts: the cursor shows while the count is not negative.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_TRUE(hl::CursorImage(&w, &h, &hx, &hy).empty());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_TRUE(hl::CursorImage(&w, &h, &hx, &hy).empty());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_FALSE(hl::CursorImage(&w, &h, &hx, &hy).empty());
  SetCursor(nullptr);
  EXPECT_TRUE(hl::CursorImage(&w, &h, &hx, &hy).empty());
  std::filesystem::remove_all(dir);
}

TEST_F(UserTest, ClipCursorKeepsTheMouseInsideItsRectangle) {
  HWND w = Top(0, 0, 400, 300);
  plat::user::RunUntilIdle();
  RECT clip{100, 50, 200, 150};
  ASSERT_TRUE(ClipCursor(&clip));
  RECT got;
  ASSERT_TRUE(GetClipCursor(&got));
  EXPECT_TRUE(EqualRect(&got, &clip));
  plat::testing::MoveMouse(10, 300);
  POINT p;
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 149);  // the right and bottom edges are outside
  SetCursorPos(500, 0);
  plat::user::RunUntilIdle();
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 199);
  EXPECT_EQ(p.y, 50);
  RECT off{900, 900, 950, 950};
  EXPECT_FALSE(ClipCursor(&off));  // nothing of it on the screen
  ASSERT_TRUE(ClipCursor(nullptr));
  ASSERT_TRUE(GetClipCursor(&got));
  EXPECT_EQ(got.right, 800);
  plat::testing::MoveMouse(700, 500);
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 700);
  (void)w;
}

TEST_F(UserTest, GetUpdateRgnAnswersTheInvalidPartInClientCoordinates) {
  HWND w = Top(100, 100, 300, 200);
  plat::user::RunUntilIdle();
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), NULLREGION);
  RECT a{10, 10, 20, 20}, b{50, 10, 60, 30};
  InvalidateRect(w, &a, FALSE);
  EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), SIMPLEREGION);
  RECT box;
  GetRgnBox(rgn, &box);
  EXPECT_TRUE(EqualRect(&box, &a));
  InvalidateRect(w, &b, TRUE);
  EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(rgn, 15, 15));
  EXPECT_TRUE(PtInRegion(rgn, 55, 25));
  EXPECT_FALSE(PtInRegion(rgn, 35, 15));
  // With erase, the background is erased now and the region stays invalid.
  Log().clear();
  EXPECT_EQ(GetUpdateRgn(w, rgn, TRUE), COMPLEXREGION);
  EXPECT_EQ(Count(w, WM_ERASEBKGND), 1);
  ValidateRect(w, nullptr);
  EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), NULLREGION);
  EXPECT_EQ(GetUpdateRgn(w, nullptr, FALSE), ERROR);
  EXPECT_EQ(GetUpdateRgn(reinterpret_cast<HWND>(0x1234), rgn, FALSE), ERROR);
  DeleteObject(rgn);
}

TEST_F(UserTest, SetSysColorsChangesTheColourItsBrushAndThePaintedWindows) {
  HWND w = Top(100, 100, 200, 150, WS_POPUP | WS_VISIBLE);  // class brush COLOR_WINDOW + 1
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(150, 150) & 0xFFFFFF, kWhite);
  const COLORREF old = GetSysColor(COLOR_WINDOW);
  HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
  const INT index[] = {COLOR_WINDOW, 9999};
  const COLORREF colour[] = {RGB(0x12, 0x34, 0x56), RGB(1, 2, 3)};
  Log().clear();
  ASSERT_TRUE(SetSysColors(2, index, colour));  // an unknown index is passed over
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), brush);  // the same brush, in the new colour
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbColor, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(Count(w, WM_SYSCOLORCHANGE), 1);
  plat::user::RunUntilIdle();
  EXPECT_EQ(plat::testing::Pixel(150, 150) & 0xFFFFFF, 0x123456u);
  EXPECT_FALSE(SetSysColors(1, nullptr, colour));
  const INT back[] = {COLOR_WINDOW};
  ASSERT_TRUE(SetSysColors(1, back, &old));
  EXPECT_EQ(GetSysColor(-1), 0u);
}

}  // namespace
