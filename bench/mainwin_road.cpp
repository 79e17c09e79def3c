// The main window's road, headless on the test installation: one spin step in the environmental
// and the political globe beside the frame reader's own decode of the same frame, a whole-window
// redraw and a globe-area paint beside a plain copy of the same pixels, a change of mode beside
// loading the new mode's background picture, the main window made and painted as start-up makes
// it, the hidden picture's two settings reads beside one, and the memory held at rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "globe/colouring.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "road_bench.h"
#include "yardstick.h"

namespace {

using road_bench::Road;

bool InMode(benchmark::State& state, int32_t mode) {
  OrbelWin* w = Road();
  if (!w) {
    state.SkipWithError("no test installation");
    return false;
  }
  if (w->mode != mode && !ChangeMode(w, mode)) {
    state.SkipWithError("the mode did not start");
    return false;
  }
  plat::testing::RunUntilIdle();
  return true;
}

// A second reader over the mode's globe movie, for the decode the step is compared with.
struct PeerReader {
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  PAVI record{};
  explicit PeerReader(const char* path) {
    if (AVIStreamOpenFromFile(&stream, path, streamtypeVIDEO, 0, OF_READ, nullptr) != AVIERR_OK) return;
    getter = ZRW_AVIStreamOpenFrame(stream, 24);
    if (getter) PAVIInit(&record, getter, stream);
  }
  ~PeerReader() {
    std::free(record.rowTable);
    if (getter) AVIStreamGetFrameClose(getter);
    if (stream) AVIStreamRelease(stream);
  }
};

// One step of the held button's spin, from the left border band (the globe turns west), then
// the same frame decoded by a reader of its own.
void SpinStep(benchmark::State& state, int32_t mode) {
  if (!InMode(state, mode)) return;
  OrbelWin* w = Road();
  // The mode's own globe file: the political globe's shaded relief is in no movie table.
  PeerReader peer(w->modeParameters.globeAviPath);
  if (!peer.getter) {
    state.SkipWithError("the globe movie did not open");
    return;
  }
  w->mouseX = kGlobeAreaX + 6;
  w->mouseY = w->globeY + kGlobeAreaSize / 2;
  w->appDrawAction = IDLE_DRAW_ACTION;
  HDC dc = GetDC(w->GetHandle());
  yardstick::Compare(
      state, 1.5, [&] { w->loopF(dc, theMainGlobe); },
      [&] {
        peer.record.stale = 1;
        getAVIFrame(&peer.record, w->globeFrame);
        benchmark::DoNotOptimize(peer.record.currentFrame);
      });
  ReleaseDC(w->GetHandle(), dc);
  state.counters["aim_ms"] = 1.7;
  // The political globe's step decodes two frames, the shaded relief's and the country index's:
  // the second decode, timed apart, and the step against both.
  if (mode == kModePolitical && theCountryColouring.path) {
    PeerReader country(theCountryColouring.path);
    if (!country.getter) return;
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      country.record.stale = 1;
      getAVIFrame(&country.record, w->globeFrame);
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    const double second = yardstick::Median(times);
    state.counters["country_decode_us"] = second;
    state.counters["ratio_to_both_decodes"] = state.counters["ours_us"] / (state.counters["peer_us"] + second);
  }
}
void BM_SpinStepEnvironmental(benchmark::State& state) { SpinStep(state, kModeEnvironmental); }
BENCHMARK(BM_SpinStepEnvironmental)->UseManualTime();
void BM_SpinStepPolitical(benchmark::State& state) { SpinStep(state, kModePolitical); }
BENCHMARK(BM_SpinStepPolitical)->UseManualTime();

// The window's pixels copied once from a picture of the same size: what any repaint costs at least.
void CopyPixels(HWND window, HBITMAP picture, int x, int y, int width, int height) {
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(dc, x, y, width, height, memory, x, y, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

void BM_WholeWindowRedraw(benchmark::State& state) {
  if (!InMode(state, kModeEnvironmental)) return;
  OrbelWin* w = Road();
  yardstick::Compare(
      state, 0, [&] { RedrawWholeWindow(w->GetHandle()); },
      [&] { CopyPixels(w->GetHandle(), w->backgroundBitmap, 0, 0, 640, 480); });
}
BENCHMARK(BM_WholeWindowRedraw)->UseManualTime();

void BM_GlobeAreaPaint(benchmark::State& state) {
  if (!InMode(state, kModeEnvironmental)) return;
  OrbelWin* w = Road();
  const RECT area{kGlobeAreaX, w->globeY, kGlobeAreaX + kGlobeAreaSize, w->globeY + kGlobeAreaSize};
  yardstick::Compare(
      state, 0,
      [&] {
        InvalidateRect(w->GetHandle(), &area, FALSE);
        UpdateWindow(w->GetHandle());
      },
      [&] { CopyPixels(w->GetHandle(), w->backgroundBitmap, area.left, area.top, kGlobeAreaSize, kGlobeAreaSize); });
}
BENCHMARK(BM_GlobeAreaPaint)->UseManualTime();

// 2000 to 2001 and back, music off (no transition sound to wait for), against loading the new
// mode's background picture alone.
void BM_ChangeModeEnvironmentalToPhysical(benchmark::State& state) {
  if (!InMode(state, kModeEnvironmental)) return;
  OrbelWin* w = Road();
  char path[260] = "";
  GetBackgoundFileName(1, path);
  int32_t next = kModePhysical;
  yardstick::Compare(
      state, 0,
      [&] {
        ChangeMode(w, next);
        next = next == kModePhysical ? kModeEnvironmental : kModePhysical;
      },
      [&] {
        HGLOBAL picture = LoadPictureJpgThenBmp(path);
        if (picture) GlobalFree(picture);
      });
  if (w->mode != kModeEnvironmental) ChangeMode(w, kModeEnvironmental);
}
BENCHMARK(BM_ChangeModeEnvironmentalToPhysical)->UseManualTime();

// The main window object made, its window opened and painted to the first globe frame, and
// deleted; against one decode of the home view's frame.
void BM_MainWindowToFirstGlobeFrame(benchmark::State& state) {
  OrbelWin*& w = Road();
  if (!w || (w->mode != kModeEnvironmental && !ChangeMode(w, kModeEnvironmental))) {
    state.SkipWithError("no test installation");
    return;
  }
  PeerReader peer(w->modeParameters.globeAviPath);
  yardstick::Compare(
      state, 0,
      [&] {
        road_bench::DeleteMainWindow(w);
        w = road_bench::MakeMainWindow();
      },
      [&] {
        peer.record.stale = 1;
        getAVIFrame(&peer.record, w->globeFrame);
      });
  state.counters["aim_ms"] = 300;
}
BENCHMARK(BM_MainWindowToFirstGlobeFrame)->UseManualTime()->Iterations(20);

// The two settings reads of every small-globe draw, against one read of the same file.
void BM_HiddenPictureReads(benchmark::State& state) {
  if (!InMode(state, kModeEnvironmental)) return;
  yardstick::Compare(
      state, 2.0, [] { benchmark::DoNotOptimize(SmallGlobeShowsHiddenPicture()); },
      [] {
        char name[40] = "";
        GetPrivateProfileString("Names", "Player(1)", "", name, sizeof name, "orbelhi.ini");
        benchmark::DoNotOptimize(name[0]);
      });
}
BENCHMARK(BM_HiddenPictureReads)->UseManualTime();

// The resident memory after start-up, against the aim of 64 MB.
void BM_MemoryAtRest(benchmark::State& state) {
  if (!InMode(state, kModeEnvironmental)) return;
  double mb = 0;
  for (auto _ : state) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    mb = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  }
  state.counters["ours_mb"] = mb;
  state.counters["aim_mb"] = 64;
  state.counters["ratio"] = mb / 64;
}
BENCHMARK(BM_MemoryAtRest)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
