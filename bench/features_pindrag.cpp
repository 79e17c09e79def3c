// One step of a map pin's drag on the globe while the Map Pins dialog is open, at zoom level 8:
// a fresh globe frame, the labels, the 90 pieces of the parallel and the meridian, and the blit,
// beside a plain blit of the same 312 x 312 globe area. The step has a 60 Hz frame to keep up.
// The small test installation renders only the first zoom levels of its globe movies: the step
// then runs at the deepest level the movie holds, and the counters say which.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/yardstick.h"
#include "features/mappindialog.h"
#include "features/mappins.h"
#include "features/miniicons.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "road_bench.h"

namespace {

// The deepest zoom level (at most `wanted`) whose views all have their frames in the movie.
int DeepestRenderedLevel(const GlobeRecord* globe, const PAVI* movie, int wanted) {
  if (!globe || !globe->tilingTable || !movie) return 0;
  const TilingTable* table = globe->tilingTable;
  const int64_t perView = std::max<int64_t>(1, globe->framesPerView), multiplier = std::max(1, globe->frameMultiplier);
  int deepest = 0;
  for (int level = 1; level <= wanted && level < table->header.levelCount; ++level) {
    for (int i = 0; i < table->header.rectangleCount; ++i) {
      const ViewRectangle& r = table->rect[i];
      if (r.level != level) continue;
      const int64_t last = (int64_t(r.firstFrame) + int64_t(r.rows) * r.cols * perView) * multiplier - 1;
      if (last >= movie->frameCount) return deepest;
    }
    deepest = level;
  }
  return deepest;
}

void BM_PinCrossHairStep(benchmark::State& state) {
  if (!road_bench::StartRoad()) {
    state.SkipWithError("no test installation");
    return;
  }
  OrbelWin* window = road_bench::MakeMainWindow();
  if (ChangeMode(window, kModeStart) != 1 || !theMainGlobe) {
    state.SkipWithError("the start mode has no globe");
    road_bench::DeleteMainWindow(window);
    plat::testing::Stop();
    return;
  }
  LoadMiniIcons();  // the dialog's icon chooser, as the program loads them at start-up
  window->ZoomTo(DeepestRenderedLevel(theMainGlobe, window->globePAVI, 8), 4);
  state.counters["zoom"] = theMainGlobe->zoomLevel;
  state.counters["pieces"] = (theMainGlobe->zoomLevel / 3) * 30 + 30;  // of the parallel
  const BinaryAngle start[2] = {theMainGlobe->currentLatitude, theMainGlobe->currentLongitude};
  SetupMapPinDialog("Bench", start, 196, 1, 0, nullptr, nullptr);
  HWND dialog = CreateMapPinDialog(window->GetHandle());
  if (!dialog) state.SkipWithError("the Map Pins dialog did not open");
  HWND main = window->GetHandle();
  HDC screen = GetDC(main);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP area = CreateCompatibleBitmap(screen, kGlobeAreaSize, kGlobeAreaSize);
  HGDIOBJ old = SelectObject(memory, area);
  int step = 0;
  BinaryAngle position[2];
  yardstick::Compare(
      state, 0,  // no ratio to aim at: the aim is the 60 Hz frame itself (frame_us)
      [&] {
        // Back and forth across the globe's centre, as a drag goes.
        const int dx = (step++ % 2) ? 20 : -20;
        benchmark::DoNotOptimize(MovePinCrossHairs(POINT{216 + dx, 243 - dx}, position));
        ShowPinDialogPosition(position);
      },
      [&] { BitBlt(screen, kGlobeAreaX, kGlobeAreaY, kGlobeAreaSize, kGlobeAreaSize, memory, 0, 0, SRCCOPY); });
  state.counters["frame_us"] = 1e6 / 60;
  SelectObject(memory, old);
  DeleteObject(area);
  DeleteDC(memory);
  ReleaseDC(main, screen);
  CloseMapPinDialog();
  RemoveAllMapPins();
  UnloadMiniIcons();
  road_bench::DeleteMainWindow(window);
  plat::testing::Stop();
}
BENCHMARK(BM_PinCrossHairStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
