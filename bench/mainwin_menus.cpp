// The main window's places list, Display redraw and menu states, headless on the test
// installation: the cities listed into the places list beside as many plain rows added with their
// item data (what any list of them costs), the places redraw with the cities and the grid on
// beside the globe's blit alone (what every redraw ends with), and the menu reset of each mode
// group beside as many plain menu look-ups by command.
#include <benchmark/benchmark.h>

#include <string>

#include "globe/places.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "road_bench.h"
#include "yardstick.h"

namespace {

using road_bench::Road;

void BM_ListPlacesOfTypeCities(benchmark::State& state) {
  OrbelWin* w = Road();
  if (!w) {
    state.SkipWithError("no test installation");
    return;
  }
  HWND list = w->placeList.GetHandle();
  int rows = 0;
  yardstick::Compare(
      state, 0,
      [&] {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        w->ListPlacesOfType(list, 0, CITIES);
        rows = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
      },
      [&] {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < rows; ++i) {
          const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Cityname, Country"));
          SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
        }
      });
  state.SetLabel(std::to_string(rows) + " rows");
  SendMessage(list, LB_RESETCONTENT, 0, 0);
}
BENCHMARK(BM_ListPlacesOfTypeCities)->UseManualTime();

void BM_RedrawPlacesCitiesAndGrid(benchmark::State& state) {
  OrbelWin* w = Road();
  if (!w) {
    state.SkipWithError("no test installation");
    return;
  }
  w->DisplayFlags = kShowCities | kShowGrid;
  HWND window = w->GetHandle();
  yardstick::Compare(
      state, 0, [&] { RedrawPlaces(w, IDM_GRID); },
      [&] {
        HDC dc = GetDC(window);
        w->DrawGlobe(dc);
        ReleaseDC(window, dc);
      });
  w->DisplayFlags = 0;
}
BENCHMARK(BM_RedrawPlacesCitiesAndGrid)->UseManualTime();

// One mode of each group of the reset.
constexpr int32_t kModeGroups[] = {2000, 2003, 2004, 2101, 2108, 2305, 2502};

void BM_ResetMenusForMode(benchmark::State& state) {
  OrbelWin* w = Road();
  if (!w) {
    state.SkipWithError("no test installation");
    return;
  }
  const int32_t mode = kModeGroups[state.range(0)];
  HMENU bar = GetMenu(w->GetHandle());
  // About as many items as a reset touches, each found by its command.
  static const int kItems[] = {103, 104, 105, 106, 107, 108, 110, 111, 112, 113, 114, 115, 116, 117, 137,
                               140, 141, 142, 143, 144, 145, 146, 209, 210, 217, 218, 219, 220, 221, 222};
  yardstick::Compare(
      state, 0, [&] { resetMenusForMode(w, mode); },
      [&] {
        UINT sum = 0;
        for (int id : kItems) sum += GetMenuState(bar, static_cast<UINT>(id), MF_BYCOMMAND);
        benchmark::DoNotOptimize(sum);
      });
  state.SetLabel(std::to_string(mode));
  resetMenusForMode(w, w->modeParameters.mode);
}
BENCHMARK(BM_ResetMenusForMode)->DenseRange(0, 6)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
