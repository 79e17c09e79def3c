// Costs of the GDI's common paths, each beside a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/screen.h"

namespace {

struct Screen {
  explicit Screen(int bpp) { plat::gdi::InitScreen(800, 600, bpp); }
  ~Screen() { plat::gdi::ShutdownScreen(); }
};

HDC MemDC(int w, int h) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  SelectObject(dc, CreateCompatibleBitmap(screen, w, h));
  DeleteDC(screen);
  return dc;
}

void FreeDC(HDC dc) {
  HGDIOBJ bm = SelectObject(dc, CreateBitmap(1, 1, 1, 1, nullptr));
  DeleteObject(bm);
  DeleteDC(dc);
}

void Memcpy(benchmark::State& state) {
  size_t bytes = static_cast<size_t>(state.range(0)) * state.range(1) * state.range(2);
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(Memcpy)->Args({312, 312, 1})->Args({640, 480, 1})->Args({312, 312, 4})->Args({640, 480, 4});

void BitBltSrcCopy(benchmark::State& state) {
  int bpp = static_cast<int>(state.range(2));
  Screen s(bpp);
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  HDC src = MemDC(w, h), dst = MemDC(w, h);
  for (auto _ : state) BitBlt(dst, 0, 0, w, h, src, 0, 0, SRCCOPY);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * (bpp / 8));
  FreeDC(src);
  FreeDC(dst);
}
BENCHMARK(BitBltSrcCopy)->Args({312, 312, 8})->Args({640, 480, 8})->Args({312, 312, 32})->Args({640, 480, 32});

// An 8-bit DIB drawn onto the true-colour screen's bitmaps.
void Dib8To32(benchmark::State& state) {
  Screen s(32);
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[256];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  for (int i = 0; i < 256; ++i) info.c[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  std::vector<uint8_t> bits(static_cast<size_t>((w + 3) & ~3) * h, 7);
  HDC dst = MemDC(w, h);
  for (auto _ : state)
    SetDIBitsToDevice(dst, 0, 0, w, h, 0, 0, 0, h, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h);
  FreeDC(dst);
}
BENCHMARK(Dib8To32)->Args({312, 312})->Args({640, 480});

void StretchBltScale(benchmark::State& state) {
  Screen s(32);
  int sw = 312, sh = 312;
  int dw = static_cast<int>(sw * state.range(0) / 2), dh = static_cast<int>(sh * state.range(0) / 2);
  HDC src = MemDC(sw, sh), dst = MemDC(dw, dh);
  SetStretchBltMode(dst, COLORONCOLOR);
  for (auto _ : state) StretchBlt(dst, 0, 0, dw, dh, src, 0, 0, sw, sh, SRCCOPY);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * dw * dh * 4);
  FreeDC(src);
  FreeDC(dst);
}
BENCHMARK(StretchBltScale)->Arg(4)->Arg(1);  // 2x and 1/2

void TransparentPair(benchmark::State& state) {
  Screen s(32);
  const int w = 312, h = 312;
  HDC pic = MemDC(w, h), mask = MemDC(w, h), dst = MemDC(w, h);
  for (auto _ : state) {
    BitBlt(dst, 0, 0, w, h, mask, 0, 0, SRCAND);
    BitBlt(dst, 0, 0, w, h, pic, 0, 0, SRCPAINT);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4 * 2);
  FreeDC(pic);
  FreeDC(mask);
  FreeDC(dst);
}
BENCHMARK(TransparentPair);

void TextOutLabel(benchmark::State& state) {
  Screen s(32);
  HDC dc = MemDC(400, 40);
  HFONT f = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  const char* label = "Republic of the Congo, capital Brazzavil";  // 40 characters
  for (auto _ : state) TextOut(dc, 2, 2, label, 40);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  FreeDC(dc);
}
BENCHMARK(TextOutLabel);

void FillEllipticRegion(benchmark::State& state) {
  Screen s(32);
  HDC dc = MemDC(312, 312);
  HRGN rgn = CreateEllipticRgn(0, 0, 312, 312);
  HBRUSH br = CreateSolidBrush(RGB(10, 20, 30));
  for (auto _ : state) FillRgn(dc, rgn, br);
  DeleteObject(rgn);
  DeleteObject(br);
  FreeDC(dc);
}
BENCHMARK(FillEllipticRegion);

}  // namespace

BENCHMARK_MAIN();
