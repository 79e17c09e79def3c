// DC surfaces and bitmaps captured as 0x00RRGGBB pixels or written as PNG files.
#include "platform/testing/gdi_capture.h"

#include <png.h>

#include <cstdio>

#include "platform/gdi/colour.h"
#include "platform/gdi/device.h"

namespace plat::testing {

namespace {

// Rows are stored one after another without padding, at index y * width + x, which is the layout
// Capture::At reads. PixelXrgb converts each raw value by the surface's format, so callers need
// not know the depth.
bool FromSurface(const plat::gdi::Surface& s, Capture* out) {
  out->width = s.w;
  out->height = s.h;
  out->pixels.resize(static_cast<size_t>(s.w) * s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) out->pixels[static_cast<size_t>(y) * s.w + x] = plat::gdi::PixelXrgb(s.fmt, s.Get(x, y));
  return true;
}

}  // namespace

bool CaptureDC(HDC dc, Capture* out) {
  auto s = plat::gdi::SurfaceOfDC(dc);
  return s && out && FromSurface(*s, out);
}

bool CaptureBitmap(HBITMAP bitmap, Capture* out) {
  plat::gdi::BitmapObj* bm = plat::gdi::PeekBitmap(bitmap);
  return bm && out && FromSurface(*bm->surf, out);
}

bool WritePng(const Capture& c, const std::string& path) {
  if (c.width <= 0 || c.height <= 0) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in any later png call
  // also ends in this cleanup. The null tests must come first, because png_jmpbuf needs a valid
  // `png`.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, c.width, c.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(c.width) * 3);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      uint32_t p = c.At(x, y);
      // The casts keep the low eight bits of each shifted value: 0x00336699 becomes the bytes
      // 0x33, 0x66, 0x99.
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at the close, so its result counts as part of the write.
  return std::fclose(f) == 0;
}

bool SaveDCAsPng(HDC dc, const std::string& path) {
  Capture c;
  // The file is opened only after the capture succeeds, so a DC without a surface leaves an
  // existing file at `path` untouched.
  return CaptureDC(dc, &c) && WritePng(c, path);
}

bool SaveBitmapAsPng(HBITMAP bitmap, const std::string& path) {
  Capture c;
  return CaptureBitmap(bitmap, &c) && WritePng(c, path);
}

}  // namespace plat::testing
