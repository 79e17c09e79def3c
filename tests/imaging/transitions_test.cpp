#include "imaging/transitions.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/gdi_capture.h"
#include "platform/testing/testing.h"
#include "support/solid_bitmap.h"

namespace {

namespace pt = plat::testing;

TEST(Dissolve, BitLengthsAndTapMasks) {
  EXPECT_EQ(BitLength(1), 1);
  EXPECT_EQ(BitLength(81), 7);
  EXPECT_EQ(BitLength(0x80000000u), 32);
  EXPECT_EQ(DissolveTapMask(8), 0xB8u);
  EXPECT_EQ(DissolveTapMask(16), 0xB400u);
  EXPECT_EQ(DissolveTapMask(0), 0u);
  EXPECT_EQ(DissolveTapMask(1), 0u);
  EXPECT_EQ(DissolveTapMask(33), 0u);
  // Each register runs through every non-zero value once before it comes back to 1.
  for (int w = 2; w <= 22; ++w) {
    const uint32_t mask = DissolveTapMask(w);
    uint32_t state = 1;
    uint64_t steps = 0;
    do {
      state = (state & 1) ? (state >> 1) ^ mask : state >> 1;
      ++steps;
    } while (state != 1 && steps <= (uint64_t{1} << w));
    EXPECT_EQ(steps, (uint64_t{1} << w) - 1) << w;
  }
}

struct TransitionScreen : test_bitmaps::ScreenDcTest {
  // A memory DC showing a bitmap of one colour, and a bitmap of another.
  HBITMAP Filled(int w, int h, COLORREF colour) {
    return test_bitmaps::FilledBitmap(screen, w, h, colour);
  }
  static int Count(HDC dc, uint32_t colour) {
    pt::Capture c;
    EXPECT_TRUE(pt::CaptureDC(dc, &c));
    int n = 0;
    for (uint32_t p : c.pixels) n += p == colour;
    return n;
  }
};

TEST_F(TransitionScreen, ADissolveLeavesTheWholeNewPictureShown) {
  for (auto [w, h, n] : std::vector<std::tuple<int, int, int>>{{640, 480, 3}, {640, 480, 6}, {37, 21, 2}, {20, 10, 31}}) {
    HBITMAP shown = Filled(w, h, RGB(0, 0, 0)), next = Filled(w, h, RGB(0, 255, 0));
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, shown);
    EXPECT_EQ(DissolveBitmap(dc, next, n), 1);
    EXPECT_EQ(Count(dc, 0x00FF00), w * h) << w << "x" << h << " n=" << n;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shown);
    DeleteObject(next);
  }
  EXPECT_EQ(DissolveBitmap(NULL, NULL, 3), 0);
}

TEST(Fade, MasksTakeNewBitsWhereSetAndTheTrailingHalfUsesTheLowHalf) {
  // Rows of one 32-bit unit and a trailing 16-bit unit (6 bytes), eight rows.
  std::vector<uint8_t> old(48, 0x11), fresh(48, 0xEE), out(48);
  MaskBlendRows(old.data(), fresh.data(), out.data(), 1, 1, 8, FadeFiveStepMasks[0]);
  EXPECT_EQ(out, old);  // the first step shows the old picture
  MaskBlendRows(old.data(), fresh.data(), out.data(), 1, 1, 8, FadeFiveStepMasks[4]);
  EXPECT_EQ(out, fresh);  // the last the new one
  MaskBlendRows(old.data(), fresh.data(), out.data(), 1, 1, 8, FadeFiveStepMasks[1]);
  // Row 1's mask 00FFFFFF: the three left pixels new, the fourth old; the trailing pair takes FFFF.
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 6, out.begin() + 12),
            (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 0x11, 0xEE, 0xEE}));
  // Row 2's mask FFFF0000: the low half is 0, so the trailing pair stays old.
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.begin() + 18),
            (std::vector<uint8_t>{0x11, 0x11, 0xEE, 0xEE, 0x11, 0x11}));
}

TEST_F(TransitionScreen, FadesEndOnTheNewPictureFromTheShownOneOrAGivenOne) {
  HBITMAP shown = Filled(30, 20, RGB(255, 0, 0)), next = Filled(30, 20, RGB(0, 0, 255));
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, shown);
  EXPECT_EQ(FadeBitmapFiveSteps(dc, next, NULL), 1);
  EXPECT_EQ(Count(dc, 0x0000FF), 600);
  HBITMAP other = Filled(30, 20, RGB(0, 255, 0));
  EXPECT_EQ(FadeBitmapFourSteps(dc, other, next), 1);
  EXPECT_EQ(Count(dc, 0x00FF00), 600);
  // An old picture of another depth is taken in the new one's format first.
  HBITMAP mono = CreateBitmap(30, 20, 1, 1, nullptr);
  EXPECT_EQ(FadeBitmapFourSteps(dc, next, mono), 1);
  EXPECT_EQ(Count(dc, 0x0000FF), 600);
  EXPECT_EQ(FadeBitmapFiveSteps(dc, NULL, NULL), 0);
  EXPECT_EQ(CopyScreenToBitmap(dc, 0, 5), nullptr);
  SelectObject(dc, old);
  DeleteDC(dc);
  for (HBITMAP b : {shown, next, other, mono}) DeleteObject(b);
}

}  // namespace
