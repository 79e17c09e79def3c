/*
 * Makes the inputs of imaging tests: a temporary installation with a grey palette, and movies and
 * JPEG files painted by a function that is asked for each pixel. GreyInstall turns its folder into
 * the current directory and resets the install paths and the program palette, both on entry and on
 * leaving. OwnedDib keeps a global memory block locked for its own lifetime and frees it at the
 * end.
 */
#include "imaging_fixtures.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/aviwriter.h"

extern "C" {
#include <jpeglib.h>
}

namespace imaging_fixtures {

namespace fs = std::filesystem;

// The fields are shifted up to 8 bits with their low bits left 0, so 0xFFFF gives (248 + 252 + 248
// + 1) / 3 = 249, not 255.
uint8_t GreyOf565(uint16_t key) {
  int r = (key >> 11) << 3, g = ((key >> 5) & 63) << 2, b = (key & 31) << 3;
  return static_cast<uint8_t>((r + g + b + 1) / 3);
}

GreyInstall::GreyInstall() {
  static std::atomic<int> serial{0};
  old_ = fs::current_path();
  dir_ = fs::temp_directory_path() / ("orbel-imaging-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  fs::create_directories(dir_ / "stats");
  {
    // The inner block closes the stream, so the palette file is complete before anything reads it.
    std::ofstream f(dir_ / "stats" / "orbelpal.sts", std::ios::binary);
    f << "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) f << i << ' ' << i << ' ' << i << "\r\n";
  }
  std::vector<uint8_t> table(65536);
  // Palette entry i is grey level i, so the grey of a 16-bit colour is also its palette index.
  for (size_t k = 0; k < table.size(); ++k) table[k] = GreyOf565(static_cast<uint16_t>(k));
  std::ofstream(dir_ / "stats" / "paltable.sts", std::ios::binary)
      .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  // The current directory belongs to the whole process, so nested installs must end in reverse
  // order.
  fs::current_path(dir_);
  ResetInstallPaths();
  ResetProgramPalette();
}

GreyInstall::~GreyInstall() {
  ResetProgramPalette();
  ResetInstallPaths();
  fs::current_path(old_);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

bool WriteMovie(const std::string& hostPath, int width, int height, int bits, int frames, const PixelFunction& pixel,
                const std::vector<uint32_t>& palette) {
  plat::vfw::AviVideoOptions v;
  v.width = width;
  v.height = height;
  v.bits = bits;
  if (bits == 8) {
    v.palette = palette;
    if (v.palette.empty())
      for (uint32_t i = 0; i < 256; ++i) v.palette.push_back(i << 16 | i << 8 | i);
  }
  plat::vfw::AviWriter w;
  if (!w.Create(hostPath, v)) return false;
  const int bytes = bits / 8;
  // Rows are packed without padding. `bits` has to be 8, 24 or 32; at 32 the fourth byte of a
  // pixel stays 0.
  const int stride = width * bytes;
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * static_cast<size_t>(height));
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t p = pixel(f, x, y);
        uint8_t* at = &rows[static_cast<size_t>(y * stride + x * bytes)];
        // For 8 bits the pixel function answers a palette index, otherwise a colour as 0xRRGGBB.
        if (bytes == 1) {
          at[0] = static_cast<uint8_t>(p);
        } else {
          at[0] = static_cast<uint8_t>(p);        // blue
          at[1] = static_cast<uint8_t>(p >> 8);   // green
          at[2] = static_cast<uint8_t>(p >> 16);  // red
        }
      }
    if (!w.AddFrame(rows.data(), stride)) return false;
  }
  return w.Close();
}

bool WriteJpeg(const std::string& hostPath, int width, int height, const std::function<uint32_t(int x, int y)>& rgb,
               bool progressive, int quality) {
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // The defaults store colour at half resolution; factors of 1 keep it for each pixel. This must
  // follow jpeg_set_defaults, which sets the factors itself.
  for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = rgb(x, y);
      row[size_t(x) * 3] = JSAMPLE(p >> 16);
      row[size_t(x) * 3 + 1] = JSAMPLE(p >> 8);
      row[size_t(x) * 3 + 2] = JSAMPLE(p);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Closing flushes the last bytes, so a late write error shows up here.
  return std::fclose(f) == 0;
}

OwnedDib::OwnedDib(HGLOBAL h) : handle(h), header(h ? static_cast<BITMAPINFOHEADER*>(GlobalLock(h)) : nullptr) {}

OwnedDib::~OwnedDib() {
  if (!handle) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// Rows are stored bottom up: in a picture 100 high, row 0, the top, lies 99 strides in. Needs a
// valid handle and a positive biHeight.
uint8_t* OwnedDib::Row(int y) const {
  LONG height = header->biHeight;
  return DibBits(header) + static_cast<size_t>(DibStride(header)) * static_cast<size_t>(height - 1 - y);
}

}  // namespace imaging_fixtures
