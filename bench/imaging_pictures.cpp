// A 640 x 480 photograph loaded through the program's palette stage against libjpeg-turbo's own
// decode of the same file to RGB rows (its defaults) in the same run, and one picon blend of
// 160 x 80 pixels over its background on a true-colour and on a palette screen against a plain
// alpha mix of as many pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/yardstick.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "media/filename.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

extern "C" {
#include <jpeglib.h>
}

namespace {

namespace fs = std::filesystem;

// A working folder with a palette, its lookup table and the photograph.
struct Install {
  fs::path dir = fs::temp_directory_path() / ("orbel-bench-pictures-" + std::to_string(getpid()));
  std::string photo = (dir / "photo.jpg").string();
  Install() {
    fs::create_directories(dir / "stats");
    std::ofstream pal(dir / "stats" / "orbelpal.sts", std::ios::binary);
    pal << "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) pal << (i & 0xE0) << ' ' << ((i << 3) & 0xE0) << ' ' << ((i << 6) & 0xC0) << "\r\n";
    pal.close();
    std::vector<char> table(65536);
    for (size_t k = 0; k < table.size(); ++k) table[k] = char(((k >> 13) << 5) | (((k >> 8) & 7) << 2) | ((k >> 3) & 3));
    std::ofstream(dir / "stats" / "paltable.sts", std::ios::binary).write(table.data(), std::streamsize(table.size()));
    fs::current_path(dir);
    ResetInstallPaths();
    WritePhoto();
  }
  ~Install() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void WritePhoto() {
    FILE* f = std::fopen(photo.c_str(), "wb");
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = 640;
    c.image_height = 480;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(640 * 3);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        row[size_t(x) * 3] = JSAMPLE(128 + 127 * std::sin(x * 0.03 + y * 0.01));
        row[size_t(x) * 3 + 1] = JSAMPLE((x * y) >> 8);
        row[size_t(x) * 3 + 2] = JSAMPLE(y / 2 + ((x ^ y) & 15));
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

// libjpeg-turbo's own decode of the file to RGB rows (its defaults), into a buffer of its own.
void OwnDecode(const std::string& path, std::vector<JSAMPLE>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {&out[size_t(d.output_scanline) * d.output_width * 3]};
    jpeg_read_scanlines(&d, rows, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
  benchmark::DoNotOptimize(out.data());
}

void BM_LoadJpegFileThroughPalette(benchmark::State& state) {
  Install& in = TheInstall();
  std::vector<JSAMPLE> out(640 * 480 * 3);
  bool loaded = true;
  yardstick::Compare(
      state, 1.5,
      [&] {
        HGLOBAL dib = LoadJpegFile(in.photo.c_str());
        loaded = loaded && dib;
        GlobalFree(dib);
      },
      [&] { OwnDecode(in.photo, out); });
  if (!loaded) state.SkipWithError("no picture");
  state.SetItemsProcessed(int64_t(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_LoadJpegFileThroughPalette)->Unit(benchmark::kMillisecond)->UseManualTime();

// 8-bit 160 x 80 frames: an image with a colour ramp and an alpha with every opacity.
HGLOBAL PiconFrame(bool alpha) {
  HGLOBAL dib = NewDib(8, 160, 80);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  auto* table = reinterpret_cast<RGBQUAD*>(h + 1);
  for (int i = 0; i < 256; ++i) table[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  uint8_t* bits = DibBits(h);
  for (int i = 0; i < 160 * 80; ++i) bits[i] = alpha ? uint8_t((i % 160) * 255 / 159) : uint8_t(i / 50);
  GlobalUnlock(dib);
  return dib;
}

void PiconBlend(benchmark::State& state, int bpp) {
  TheInstall();
  plat::testing::StartOptions options;
  options.bpp = bpp;
  plat::testing::Start(options);
  LoadProgramPalette();
  HDC screen = GetDC(NULL);
  HBITMAP back = CreateCompatibleBitmap(screen, 640, 480), place = CreateCompatibleBitmap(screen, 160, 80);
  ReleaseDC(NULL, screen);
  HGLOBAL image = PiconFrame(false), alpha = PiconFrame(true);
  // The yardstick: the same 160 x 80 pixels mixed over a background by their alpha, in plain
  // 32-bit pixels.
  std::vector<uint32_t> over(160 * 80, 0x336699), under(160 * 80, 0xC0C0C0), mixed(160 * 80);
  std::vector<uint8_t> opacity(160 * 80);
  for (int i = 0; i < 160 * 80; ++i) opacity[size_t(i)] = uint8_t((i % 160) * 255 / 159);
  bool blended = true;
  yardstick::Compare(
      state, 0, [&] { blended = blended && Blend(image, alpha, NULL, TheProgramPalette.handle, back, place); },
      [&] {
        for (size_t i = 0; i < mixed.size(); ++i) {
          const uint32_t a = opacity[i], o = over[i], u = under[i];
          uint32_t m = 0;
          for (int shift = 0; shift < 24; shift += 8)
            m |= ((((o >> shift) & 255) * a + ((u >> shift) & 255) * (255 - a)) / 255) << shift;
          mixed[i] = m;
        }
        benchmark::DoNotOptimize(mixed.data());
      });
  if (!blended) state.SkipWithError("blend failed");
  state.SetItemsProcessed(int64_t(state.iterations()) * 160 * 80);
  GlobalFree(image);
  GlobalFree(alpha);
  DeleteObject(back);
  DeleteObject(place);
  ResetProgramPalette();
  plat::testing::Stop();
}
void BM_PiconBlendTrueColour(benchmark::State& state) { PiconBlend(state, 32); }
void BM_PiconBlendPalette(benchmark::State& state) { PiconBlend(state, 8); }
BENCHMARK(BM_PiconBlendTrueColour)->UseManualTime();
BENCHMARK(BM_PiconBlendPalette)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
