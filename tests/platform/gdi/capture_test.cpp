/*
 * Draws one pixel, then checks it twice: in a capture held in memory and in a PNG file that libpng
 * reads back.
 */
#include <png.h>

#include <cstdio>
#include <string>

#include "gdi_fixture.h"
#include "platform/testing/gdi_capture.h"

namespace {

using Captures = GdiScreen;

TEST_F(Captures, BitmapPixelsAndPngFileShowWhatWasDrawn) {
  HDC dc = MemDC(3, 2);
  SetPixel(dc, 2, 1, RGB(10, 20, 30));
  plat::testing::Capture c;
  ASSERT_TRUE(plat::testing::CaptureDC(dc, &c));
  EXPECT_EQ(c.width, 3);
  // Red sits in the top byte here, the reverse of COLORREF: 10, 20, 30 is 0A 14 1E.
  EXPECT_EQ(c.At(2, 1), 0x0A141Eu);
  std::string path = std::string(ORBEL_BINARY_DIR) + "/gdi_capture_test.png";
  ASSERT_TRUE(plat::testing::SaveDCAsPng(dc, path));
  // Read it back with libpng.
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr));
  EXPECT_EQ(img.width, 3u);
  // Row 1, column 2 of three-byte pixels starts at byte 15; its blue is byte 17.
  EXPECT_EQ(buf[(1 * 3 + 2) * 3 + 2], 30);
  std::remove(path.c_str());
  EXPECT_FALSE(plat::testing::SaveDCAsPng(dc, "/nonexistent-dir/x.png"));
  EXPECT_FALSE(plat::testing::CaptureDC(nullptr, &c));
}

}  // namespace
