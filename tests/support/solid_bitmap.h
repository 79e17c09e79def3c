// Bitmaps of one colour for the tests that draw with them, and a fixture holding the screen's DC.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "platform/win.h"

namespace test_bitmaps {

// Fills a w x h bitmap with one colour through a memory DC compatible with `like`.
inline void FillBitmap(HDC like, HBITMAP bitmap, int w, int h, COLORREF colour) {
  HDC dc = CreateCompatibleDC(like);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r = {0, 0, w, h};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
}

// A bitmap of `like`'s format and one colour; the caller deletes it.
inline HBITMAP FilledBitmap(HDC like, int w, int h, COLORREF colour) {
  HBITMAP bitmap = CreateCompatibleBitmap(like, w, h);
  FillBitmap(like, bitmap, w, h, colour);
  return bitmap;
}

// The headless layer started and the screen's DC held for the test.
struct ScreenDcTest : ::testing::Test {
  HDC screen = NULL;
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    screen = GetDC(NULL);
  }
  void TearDown() override {
    ReleaseDC(NULL, screen);
    plat::testing::Stop();
  }
};

}  // namespace test_bitmaps
