// The program's own stretching blit (its software path) against the platform's StretchBlt of the
// same pictures in the same run, on a picon-sized area and a postcard-sized one, on the headless
// 32-bit screen: each twice the size of its source.
#include <benchmark/benchmark.h>

#include "bench/yardstick.h"
#include "imaging/stretch.h"
#include "platform/testing/testing.h"

namespace {

void BM_OwnStretchAgainstThePlatforms(benchmark::State& state) {
  plat::testing::Start();
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  HDC screen = GetDC(NULL);
  HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
  HBITMAP srcBitmap = CreateCompatibleBitmap(screen, w / 2, h / 2);
  HBITMAP dstBitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldSrc = SelectObject(src, srcBitmap), oldDst = SelectObject(dst, dstBitmap);
  for (int y = 0; y < h / 2; y += 3)
    for (int x = 0; x < w / 2; x += 2) SetPixel(src, x, y, RGB(x, y, x ^ y));
  yardstick::Compare(
      state, 2,
      [&] {
        OwnStretchBltSwitch = 1;
        benchmark::DoNotOptimize(ZRW_StretchBlt(dst, 0, 0, w, h, src, 0, 0, w / 2, h / 2, SRCCOPY, NULL));
        OwnStretchBltSwitch = 0;
      },
      [&] { benchmark::DoNotOptimize(StretchBlt(dst, 0, 0, w, h, src, 0, 0, w / 2, h / 2, SRCCOPY)); });
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  DeleteObject(srcBitmap);
  DeleteObject(dstBitmap);
  DeleteDC(src);
  DeleteDC(dst);
  ReleaseDC(NULL, screen);
  plat::testing::Stop();
}
BENCHMARK(BM_OwnStretchAgainstThePlatforms)->Args({160, 80})->Args({400, 300})->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
