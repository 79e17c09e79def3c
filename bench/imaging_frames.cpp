// The frame reader on a 312 x 312 8-bit globe-like movie: a fresh request (answered from the
// decoded frame), a stale request (decoded again), the copy onto a DIB, the view composed from
// four frames, and the colour-table translation of one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/translate.h"
#include "platform/testing/testing.h"
#include "platform/aviwriter.h"
#include "platform/win.h"

namespace {

constexpr int kSize = 312, kFrames = 16;

// The process id keeps two runs at once from sharing a file; constructor and destructor both
// rebuild the name, so it must stay the same throughout the process.
std::string MoviePath() { return "/tmp/orbel_bench_imaging_" + std::to_string(getpid()) + ".avi"; }

// The platform layer has to start before the movie is written and opened, and stops last; the file
// is removed only after the stream is released.
struct Movie {
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  PAVI record{};
  Movie() {
    plat::testing::Start();
    plat::vfw::AviVideoOptions v;
    v.width = v.height = kSize;
    // Entry 16, for example, becomes 0x10EF08: 16, 255 - 16 = 239, and 16 / 2 = 8.
    for (uint32_t i = 0; i < 256; ++i) v.palette.push_back(i << 16 | (255 - i) << 8 | i / 2);
    plat::vfw::AviWriter w;
    if (!w.Create(MoviePath(), v)) std::abort();
    std::vector<uint8_t> rows(kSize * kSize);
    for (int f = 0; f < kFrames; ++f) {
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          int dx = x - 156, dy = y - 156;
          // Inside a disc of radius 150 the indices run from 16 to 215, outside it they are 1. The
          // pattern shifts three pixels a frame, so frames differ: the centre pixel is 16 + 26 +
          // 17 = 59 in frame 0 and 60 in frame 2.
          rows[size_t(y * kSize + x)] = dx * dx + dy * dy < 150 * 150 ? uint8_t(16 + ((x + f * 3) / 6 + y / 9) % 200) : 1;
        }
      if (!w.AddFrame(rows.data(), kSize)) std::abort();
    }
    if (!w.Close()) std::abort();
    if (AVIStreamOpenFromFile(&stream, MoviePath().c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) != AVIERR_OK)
      std::abort();
    getter = ZRW_AVIStreamOpenFrame(stream, 8);
    PAVIInit(&record, getter, stream);
  }
  ~Movie() {
    std::free(record.rowTable);
    AVIStreamGetFrameClose(getter);
    AVIStreamRelease(stream);
    std::remove(MoviePath().c_str());
    plat::testing::Stop();
  }
};

Movie& TheMovie() {
  // Built on the first call and shared by the benchmarks, so the record keeps whatever frame the
  // last one left in it.
  static Movie movie;
  return movie;
}

void BM_GetAVIFrameFresh(benchmark::State& state) {
  Movie& m = TheMovie();
  // Decoded once before timing, so the loop repeats a request for the frame already held.
  getAVIFrame(PAVIMarkStale(&m.record), 3);
  for (auto _ : state) benchmark::DoNotOptimize(getAVIFrame(&m.record, 3));
}
BENCHMARK(BM_GetAVIFrameFresh);

void BM_GetAVIFrameStale(benchmark::State& state) {
  Movie& m = TheMovie();
  // Marking inside the loop stops the repeated request from being answered with the frame already
  // decoded.
  for (auto _ : state) benchmark::DoNotOptimize(getAVIFrame(PAVIMarkStale(&m.record), 3));
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize);
}
BENCHMARK(BM_GetAVIFrameStale);

void BM_GetAVIFrameStepping(benchmark::State& state) {
  Movie& m = TheMovie();
  LONG n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(getAVIFrame(&m.record, n));
    // Each request differs from the one before; after frame 15 it wraps to 0, a step backwards.
    n = (n + 1) % kFrames;
  }
}
BENCHMARK(BM_GetAVIFrameStepping);

void BM_CopyPAVIOntoDIB(benchmark::State& state) {
  Movie& m = TheMovie();
  getAVIFrame(PAVIMarkStale(&m.record), 5);
  HGLOBAL dib = NewDib(8, 640, 480);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  for (auto _ : state) {
    CopyPAVIOntoDIB(&m.record, h, 60, 87);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize);
  GlobalUnlock(dib);
  GlobalFree(dib);
}
BENCHMARK(BM_CopyPAVIOntoDIB);

void BM_PAVIComposeFromFourFrames(benchmark::State& state) {
  Movie& m = TheMovie();
  for (auto _ : state) {
    // This decode of frame 0 is timed along with the composition.
    getAVIFrame(PAVIMarkStale(&m.record), 0);
    PAVIComposeFromFourFrames(&m.record, 1, 2, 3, 200, 100, 1, 1);
  }
}
BENCHMARK(BM_PAVIComposeFromFourFrames);

void BM_TranslateDIBPixels312(benchmark::State& state) {
  HGLOBAL dib = NewDib(8, kSize, kSize);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  uint8_t* bits = DibBits(h);
  // Since 7 is odd, i * 7 passes through all 256 byte values.
  for (size_t i = 0; i < size_t(DibStride(h)) * kSize; ++i) bits[i] = uint8_t(i * 7);
  uint8_t table[256];
  // This reversal is its own inverse, so repeated passes do not collapse the values.
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(255 - i);
  for (auto _ : state) {
    TranslateDIBPixels(h, table);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize);
  GlobalUnlock(dib);
  GlobalFree(dib);
}
BENCHMARK(BM_TranslateDIBPixels312);

}  // namespace

BENCHMARK_MAIN();
