// Bitmaps of one colour for the tests that draw with them, a 24-bit BMP file written pixel by
// pixel, and a fixture holding the screen's DC.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// Writes a 24-bit bottom-up BMP file whose pixel x, y (y from the top) is colour(x, y), given as
// 0x00RRGGBB; false when the file cannot be written.
inline bool WriteBmp24(const std::string& path, int width, int height,
                       const std::function<uint32_t(int x, int y)>& colour) {
  const int stride = (width * 3 + 3) & ~3;
  const uint32_t imageSize = static_cast<uint32_t>(stride * height);
  std::vector<uint8_t> file(54 + imageSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  put32(34, imageSize);
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;  // rows are stored bottom-up
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      uint8_t* px = &file[54 + static_cast<size_t>(row) * stride + static_cast<size_t>(x) * 3];
      px[0] = static_cast<uint8_t>(c);
      px[1] = static_cast<uint8_t>(c >> 8);
      px[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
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
