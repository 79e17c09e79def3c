// The program's own stretching blit against the platform's, on a picon-sized area and a
// postcard-sized one, on the headless 32-bit screen.
#include <benchmark/benchmark.h>

#include "imaging/stretch.h"
#include "platform/testing/testing.h"

namespace {

struct Layer {
  Layer() { plat::testing::Start(); }
  ~Layer() { plat::testing::Stop(); }
};

void StretchCase(benchmark::State& state, int own) {
  static Layer layer;
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  HDC screen = GetDC(NULL);
  HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
  HBITMAP srcBitmap = CreateCompatibleBitmap(screen, w / 2, h / 2);
  HBITMAP dstBitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldSrc = SelectObject(src, srcBitmap), oldDst = SelectObject(dst, dstBitmap);
  PatBlt(src, 0, 0, w / 2, h / 2, WHITENESS);
  OwnStretchBltSwitch = own;
  for (auto _ : state) benchmark::DoNotOptimize(ZRW_StretchBlt(dst, 0, 0, w, h, src, 0, 0, w / 2, h / 2, SRCCOPY, NULL));
  OwnStretchBltSwitch = 0;
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  DeleteObject(srcBitmap);
  DeleteObject(dstBitmap);
  DeleteDC(src);
  DeleteDC(dst);
  ReleaseDC(NULL, screen);
}

void BM_StretchPlatform(benchmark::State& state) { StretchCase(state, 0); }
void BM_StretchOwn(benchmark::State& state) { StretchCase(state, 1); }

BENCHMARK(BM_StretchPlatform)->Args({160, 80})->Args({400, 300});
BENCHMARK(BM_StretchOwn)->Args({160, 80})->Args({400, 300});

}  // namespace

BENCHMARK_MAIN();
