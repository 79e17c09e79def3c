// The globe's per-redraw work: choosing the nearest view among the 389 rectangles of the main
// tiling table, projecting positions to the screen and back, one layout pass of the place labels,
// the outline of a large country traced from the country-index frame, and the grid drawn into a
// globe frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "globe/camera.h"
#include "globe/grid.h"
#include "globe/labels.h"
#include "globe/tilewriter.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "road_bench.h"

namespace {

BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

// The shape of table 16100: 9 x 16 grids at zoom 0-3 and smaller grids down to 389 rectangles.
TilingTable* MainTable() {
  TileHeader h{};
  h.version = 2;
  h.levelCount = 10;
  h.cameraDistance = 51022000;
  h.baseScale = 500101;
  const int32_t scales[] = {500101, 707249, 1000201, 1414498, 2000402, 2828996, 4000805, 5657992, 8001610, 11315985};
  for (int i = 0; i < 10; ++i) h.levelScale[i] = scales[i];
  std::vector<ViewRectangle> rects;
  for (int level = 0; level < 4; ++level) {
    ViewRectangle r = MakeGridRectangle(9, 16, 80, -180, 22.5, level, level * 144);
    rects.push_back(r);
  }
  int frame = 4 * 144;
  for (int level = 4; rects.size() < 389; level = level < 9 ? level + 1 : 4) {
    double lat = 70 - static_cast<double>((rects.size() * 37) % 140);
    double lon = -180 + static_cast<double>((rects.size() * 71) % 340);
    rects.push_back(MakeGridRectangle(5, 5, lat, lon, 2.0 / (level - 3), level, frame));
    frame += 25;
  }
  std::vector<uint8_t> image = EncodeTileTable(h, rects);
  return ConvertTileTable(image.data(), image.size());
}

// The main globe on the 312 x 312 globe area, looking at a place from a zoom level.
struct Globe {
  GlobeRecord record{};
  Globe(double latitude, double longitude, int level) {
    record.tilingTable = MainTable();
    record.frameMultiplier = record.framesPerView = 1;
    record.zoomEnabled = 1;
    record.left = 60, record.top = 87, record.right = 372, record.bottom = 399;
    record.zoomLevel = level;
    SetGlobeRect(&record, level);
    SetGlobeLatLong(&record, Deg(latitude), Deg(longitude));
  }
  ~Globe() { FreeTilingTable(record.tilingTable); }
};

// A 312 x 312 8-bit frame held by a reader as a fetch leaves it.
struct Frame {
  HGLOBAL handle = NewDib(8, 312, 312);
  PAVI reader{};
  explicit Frame(uint8_t fill) {
    reader.currentFrame = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
    std::memset(DibBits(reader.currentFrame), fill, DibStride(reader.currentFrame) * 312);
    reader.frameCount = 1;
    reader.currentFrameNumber = 0;
    BuildPAVIRowTable(&reader);
  }
  ~Frame() {
    std::free(reader.rowTable);
    GlobalUnlock(handle);
    FreeGlobalHandle(handle);
  }
};

}  // namespace

static void BM_SelectNearestView(benchmark::State& state) {
  GlobeRecord record{};
  record.tilingTable = MainTable();
  record.frameMultiplier = record.framesPerView = 1;
  record.zoomEnabled = 1;
  record.left = 60, record.top = 87, record.right = 372, record.bottom = 399;
  record.zoomLevel = 6;
  SetGlobeRect(&record, 0);
  int i = 0;
  for (auto _ : state) {
    SelectNearestView(&record, Deg(((i * 13) % 150) - 75.0), Deg(((i * 71) % 360) - 180.0));
    benchmark::DoNotOptimize(record.frame);
    ++i;
  }
  FreeTilingTable(record.tilingTable);
}
BENCHMARK(BM_SelectNearestView);

static void BM_LatLongToGlobePointAndBack(benchmark::State& state) {
  Globe globe(20, 10, 2);
  int i = 0;
  for (auto _ : state) {
    ScreenPoint p = LatLongToGlobePoint(&globe.record, Deg(20 + (i % 21) - 10.0), Deg(10 + (i % 17) - 8.0));
    BinaryAngle latitude = 0, longitude = 0;
    benchmark::DoNotOptimize(GlobePointToLatLong(&globe.record, p, &latitude, &longitude));
    benchmark::DoNotOptimize(latitude);
    ++i;
  }
}
BENCHMARK(BM_LatLongToGlobePointAndBack);

// One layout pass: 400 candidate places in importance order over the globe area, each tried at
// its four label positions against the labels already placed.
static void BM_LabelLayout400Places(benchmark::State& state) {
  plat::testing::Start();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  std::vector<std::string> names;
  std::vector<POINT> points;
  for (int k = 0; k < 400; ++k) {
    names.push_back("Place " + std::to_string(k));
    points.push_back(POINT{68 + (k * 97) % 296, 95 + (k * 61) % 296});
  }
  TakenRectList taken{};
  int placed = 0;
  for (auto _ : state) {
    taken.count = 0;
    placed = 0;
    for (int k = 0; k < 400 && placed < kMaxQueuedPlaces; ++k) {
      POINT p = points[static_cast<size_t>(k)], icon{};
      placed += LayoutPlaceLabel(&taken, names[static_cast<size_t>(k)].c_str(), dc, &p, 300, &icon) ? 1 : 0;
    }
    benchmark::DoNotOptimize(placed);
  }
  state.counters["labels"] = placed;
  DeleteDC(dc);
  plat::testing::Stop();
}
BENCHMARK(BM_LabelLayout400Places);

// A country of about 240 x 170 pixels with a ragged coast, outlined from its country-index frame.
static void BM_HighlightLargeCountry(benchmark::State& state) {
  Globe globe(0, 0, 0);
  Frame mask(0), frame(7);
  for (int y = 0; y < 312; ++y)
    for (int x = 0; x < 312; ++x) {
      double dx = (x - 156) / 120.0, dy = (y - 156) / 85.0;
      double coast = 1.0 + 0.08 * ((x * 7 + y * 13) % 5);
      if (dx * dx + dy * dy < coast) PAVIPutPixel(&mask.reader, x, y, 42);
    }
  if (!road_bench::StartRoad()) {
    state.SkipWithError("no test installation");
    return;
  }
  OrbelWin* window = road_bench::MakeMainWindow();
  GlobeRecord* own = theMainGlobe;
  theMainGlobe = &globe.record;
  PAVI* ownGlobe = window->globePAVI;
  PAVI* ownCountries = window->countryPAVI;
  const int32_t ownFrame = window->globeFrame;
  window->globePAVI = &frame.reader;
  window->countryPAVI = &mask.reader;
  window->globeFrame = 0;  // the one frame of the readers above
  POINT anchor{};
  for (auto _ : state) {
    anchor = window->HighlightCountry(42);
    benchmark::DoNotOptimize(anchor);
  }
  window->globePAVI = ownGlobe;
  window->countryPAVI = ownCountries;
  window->globeFrame = ownFrame;
  theMainGlobe = own;
  road_bench::DeleteMainWindow(window);
  plat::testing::Stop();
}
BENCHMARK(BM_HighlightLargeCountry);

static void BM_GridIntoFrame(benchmark::State& state) {
  Globe globe(30, 10, 3);
  theMainGlobe = &globe.record;
  Frame frame(7);
  for (auto _ : state) benchmark::DoNotOptimize(GlobeGridOverlay(&frame.reader, kShowGrid, 1));
  theMainGlobe = nullptr;
}
BENCHMARK(BM_GridIntoFrame);

BENCHMARK_MAIN();
