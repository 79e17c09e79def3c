// The quiz game's heaviest drawing steps beside the plain copies they end in, on the headless
// backend. One travel step on the 312 x 312 globe frame: the background laid round the disc from
// the mix table, four players' travel lines drawn into the frame, and the frame drawn through
// DrawDib, beside a plain DrawDib of the same frame. One frame of an exploding text: a
// 20-character line drawn letter by letter on the 640 x 480 work picture, the picture copied to
// the screen and the back buffer copied back over it, beside one 640 x 480 blit. The aim for
// each is one 60 Hz frame, 16.7 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "game/gametext.h"
#include "globe/measure.h"
#include "globe/tilewriter.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kSide = 312;

BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

// The main globe's record on the 312 x 312 globe area, one 9 x 16 grid.
struct Globe {
  GlobeRecord record{};
  Globe() {
    TileHeader h{};
    h.version = 2;
    h.levelCount = 1;
    h.cameraDistance = 51022000;
    h.baseScale = 500101;
    h.levelScale[0] = 500101;
    std::vector<ViewRectangle> rects = {MakeGridRectangle(9, 16, 80, -180, 22.5, 0, 0)};
    std::vector<uint8_t> image = EncodeTileTable(h, rects);
    record.tilingTable = ConvertTileTable(image.data(), image.size());
    record.frameMultiplier = record.framesPerView = 1;
    record.zoomEnabled = 1;
    record.left = 60, record.top = 87, record.right = 372, record.bottom = 399;
    SetGlobeRect(&record, 0);
    SetGlobeLatLong(&record, Deg(40), Deg(10));
  }
  ~Globe() { FreeTilingTable(record.tilingTable); }
};

// An 8-bit packed DIB of a grey ramp, held locked.
struct Dib {
  HGLOBAL handle;
  BITMAPINFOHEADER* header;
  Dib(int w, int h, uint8_t (*pixel)(int x, int y)) : handle(NewDib(8, w, h)) {
    header = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
    auto* colours = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(header) + header->biSize);
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) DibBits(header)[size_t(h - 1 - y) * DibStride(header) + x] = pixel(x, y);
  }
  ~Dib() {
    GlobalUnlock(handle);
    GlobalFree(handle);
  }
};

// A disc of radius 150 in the frame's middle, as the mix file has it.
std::vector<int32_t> DiscTable() {
  std::vector<int32_t> table = {kSide, 0};
  for (int i = 0; i < kSide; ++i) {
    const double dy = i - 156 + 0.5;
    if (std::fabs(dy) >= 150) {
      table.push_back(-1);
      table.push_back(-1);
      continue;
    }
    const int half = static_cast<int>(std::sqrt(150.0 * 150 - dy * dy));
    table.push_back(156 - half);
    table.push_back(2 * half);
  }
  return table;
}

// A player's travel line of 21 points along a great circle.
LatLongLine* TravelLine(double fromLat, double fromLong, double toLat, double toLong) {
  auto* line = static_cast<LatLongLine*>(std::malloc(2 + sizeof(BinaryAngle[2]) * 21));
  line->count = 0;
  for (int k = 0; k <= 20; ++k) {
    BinaryAngle p[2];
    PointOnGreatCircle(Deg(fromLat), Deg(fromLong), Deg(toLat), Deg(toLong),
                       static_cast<BinaryAngle>(MilesToArc(static_cast<uint32_t>(250 * k))), p);
    std::memcpy(line->points[line->count], p, sizeof p);
    ++line->count;
  }
  return line;
}

void TravelStep(benchmark::State& state) {
  plat::testing::Start({800, 600, 32});
  Globe globe;
  Dib pristine(kSide, kSide, [](int x, int y) { return uint8_t((x + y) % 200 + 20); });
  Dib frame(kSide, kSide, [](int, int) { return uint8_t(0); });
  Dib background(640, 480, [](int x, int y) { return uint8_t(30 + (x / 40 + y / 40) % 8 * 10); });
  PAVI reader{};
  reader.currentFrame = frame.header;
  reader.frameCount = 1;
  reader.currentFrameNumber = 0;
  BuildPAVIRowTable(&reader);
  const std::vector<int32_t> table = DiscTable();
  LatLongLine* lines[4] = {TravelLine(40, 10, 30, 40), TravelLine(40, 10, 50, -20), TravelLine(40, 10, 20, 15),
                           TravelLine(40, 10, 60, 30)};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 480);
  HGDIOBJ old = SelectObject(memory, bitmap);
  HDRAWDIB drawDib = DrawDibOpen();
  const size_t bytes = DibStride(frame.header) * kSide;
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::memcpy(DibBits(frame.header), DibBits(pristine.header), bytes);  // the frame as fetched
    GameObject::addBkgrdToGameGlobeFrame(&reader, background.header, table.data());
    for (int p = 0; p < 4; ++p) DrawGreatCircleSpans(&reader, &globe.record, lines[p], 249 + p);
    DrawDibDraw(drawDib, memory, 164, 84, kSide, kSide, frame.header, DibBits(frame.header), 0, 0, kSide, kSide, 0);
    const auto t1 = Clock::now();
    DrawDibDraw(drawDib, memory, 164, 84, kSide, kSide, pristine.header, DibBits(pristine.header), 0, 0, kSide,
                kSide, 0);
    const auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    plain += Ms(t2 - t1);
  }
  const double k = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / k;
  state.counters["plain_blit_ms"] = plain / k;
  state.counters["ratio"] = ours / plain;
  state.counters["of_60Hz_frame"] = ours / k / kFrameMs;
  DrawDibClose(drawDib);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  for (LatLongLine* line : lines) std::free(line);
  std::free(reader.rowTable);
  plat::testing::Stop();
}
BENCHMARK(TravelStep)->Unit(benchmark::kMillisecond);

void ExplodingTextFrame(benchmark::State& state) {
  plat::testing::Start({800, 600, 32});
  HDC screen = GetDC(nullptr);
  HDC back = CreateCompatibleDC(screen);
  HDC work = CreateCompatibleDC(screen);
  HBITMAP backBitmap = CreateCompatibleBitmap(screen, 640, 480);
  HBITMAP workBitmap = CreateCompatibleBitmap(screen, 640, 480);
  HGDIOBJ oldBack = SelectObject(back, backBitmap);
  HGDIOBJ oldWork = SelectObject(work, workBitmap);
  LOGFONT f{};
  f.lfHeight = -50;
  f.lfWeight = FW_BOLD;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(f.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&f);
  HGDIOBJ oldFont = SelectObject(work, font);
  SetBkMode(work, TRANSPARENT);
  SetTextColor(work, RGB(255, 0, 0));
  const char* text = "Rating : 87.5% today";  // 20 characters
  const int length = static_cast<int>(std::strlen(text));
  std::vector<ExplodingLetter> letters(static_cast<size_t>(length));
  double ours = 0, plain = 0;
  for (auto _ : state) {
    for (int i = 0; i < length; ++i) letters[size_t(i)] = ExplodingLetter{{30 + 25 * i - 19 * 7, 100 + 19 * 5}, {7, -5}};
    const auto t0 = Clock::now();
    drawExplodingText(screen, work, back, letters.data(), text, length, 1);
    const auto t1 = Clock::now();
    BitBlt(screen, 0, 0, 640, 480, back, 0, 0, SRCCOPY);
    const auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    plain += Ms(t2 - t1);
  }
  const double k = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / k;
  state.counters["blit_640x480_ms"] = plain / k;
  state.counters["ratio"] = ours / plain;
  state.counters["of_60Hz_frame"] = ours / k / kFrameMs;
  SelectObject(work, oldFont);
  DeleteObject(font);
  SelectObject(work, oldWork);
  SelectObject(back, oldBack);
  DeleteObject(workBitmap);
  DeleteObject(backBitmap);
  DeleteDC(work);
  DeleteDC(back);
  ReleaseDC(nullptr, screen);
  plat::testing::Stop();
}
BENCHMARK(ExplodingTextFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
