// Printing: the window print (a 632 x 472 picture stretched onto a 300-dpi A4 page) to the file
// printer, from StartDoc until the PDF is in place, beside zlib compressing the same page raster;
// the longest gap between two calls of the abort procedure; the memory a job takes above rest;
// and StretchDIBits into the page's picture box beside a memcpy of the box's bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/device.h"
#include "platform/gdi/screen.h"
#include "platform/print.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The second field of statm counts resident pages, so it is scaled by the page size. A file that
// can't be opened or parsed gives 0.
long RssBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// What the abort procedure leaves for the benchmark. The window print resets it before each job,
// and `last` must then hold a real time, because the next gap is measured from it.
struct Gaps {
  Clock::time_point last;
  double longest_ms = 0;
  long peak_rss = 0;
};
// Global because the abort procedure is handed only a DC and an error code, with no pointer to the
// caller's data.
Gaps g_gaps;

// Samples memory as well as time, so the peak is known only at the moments the printing code calls
// in. Returning TRUE lets the job go on; FALSE would cancel it.
BOOL CALLBACK TimingAbortProc(HDC, int) {
  auto now = Clock::now();
  g_gaps.longest_ms = std::max(g_gaps.longest_ms, Ms(now - g_gaps.last));
  g_gaps.last = now;
  g_gaps.peak_rss = std::max(g_gaps.peak_rss, RssBytes());
  return TRUE;
}

// The environment is set before ReloadPrinters so that the reload runs with these values. A
// benchmark deletes its DC before this object goes out of scope and shuts the screen down.
struct Setup {
  std::string folder;
  Setup() {
    char tmpl[] = "/tmp/orbel-bench-print-XXXXXX";
    folder = mkdtemp(tmpl);
    setenv("ORBEL_PRINT_FOLDER", folder.c_str(), 1);
    setenv("ORBEL_PRINT_CUPS", "0", 1);
    setenv("ORBEL_PRINT_DPI", "300", 1);
    plat::print::ReloadPrinters();
    plat::gdi::InitScreen(800, 600, 32);
  }
  ~Setup() {
    plat::gdi::ShutdownScreen();
    std::filesystem::remove_all(folder);
  }
};

HDC A4Printer() {
  DEVMODE dm{};
  std::strcpy(reinterpret_cast<char*>(dm.dmDeviceName), "PDF File Printer");
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_A4;
  return CreateDC("winspool", "PDF File Printer", nullptr, &dm);
}

// The window print's picture: 632 x 472 at 24 bits, a few colour bands.
struct Picture {
  BITMAPINFO info{};
  std::vector<uint8_t> bits;
  Picture() {
    // The positive height makes this a bottom-up DIB: row 0 of `bits` is the bottom line of the
    // picture.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 632, 472, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // DIB rows are padded to 4 bytes. Here 632 * 3 = 1896 is already a multiple of 4, so no
    // padding results.
    size_t stride = (632 * 3 + 3) & ~size_t{3};
    bits.resize(stride * 472);
    for (int y = 0; y < 472; ++y)
      for (int x = 0; x < 632; ++x) {
        uint8_t* p = &bits[y * stride + x * 3];
        // Bytes lie in blue, green, red order. Red forms a checkerboard of 40-pixel squares: x=40,
        // y=0 gives 1 and so 200, while x=40, y=40 gives 2 and so 30.
        p[0] = static_cast<uint8_t>(x * 255 / 632);
        p[1] = static_cast<uint8_t>(y * 255 / 472);
        p[2] = static_cast<uint8_t>((x / 40 + y / 40) % 2 ? 200 : 30);
      }
  }
};

// The picture box the window print uses: half-inch margins, at most three quarters as high as wide.
RECT PictureBox(HDC dc) {
  // The three-quarter limit applies before the margins come off. With w = 2400, a taller page and
  // 300 dpi, h is 1800 and the box runs from (150, 150) to (2250, 1650), which is 2100 x 1500.
  int w = GetDeviceCaps(dc, HORZRES) - 2 * GetDeviceCaps(dc, PHYSICALOFFSETX);
  int h = std::min(static_cast<int>(0.75 * w), GetDeviceCaps(dc, VERTRES));
  int px = GetDeviceCaps(dc, LOGPIXELSX) / 2, py = GetDeviceCaps(dc, LOGPIXELSY) / 2;
  return RECT{px, py, w - px, h - py};
}

void DrawWindowPicture(HDC dc, const Picture& pic) {
  RECT r = PictureBox(dc);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, 632, 472, pic.bits.data(), &pic.info,
                DIB_RGB_COLORS, SRCCOPY);
}

void WindowPrintToFilePrinter(benchmark::State& state) {
  Setup setup;
  Picture pic;
  HDC dc = A4Printer();
  // The first drawing happens outside any document, only to fill the DC's surface with the raster
  // that zlib will compress.
  SetAbortProc(dc, TimingAbortProc);
  // The yardstick: zlib alone on the same page raster, as 8-bit RGB.
  DrawWindowPicture(dc, pic);
  auto surf = plat::gdi::SurfaceOfDC(dc);
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(surf->w) * surf->h * 3);
  for (int y = 0; y < surf->h; ++y)
    for (int x = 0; x < surf->w; ++x) {
      uint32_t v = surf->Row32(y)[x];
      rgb.push_back(uint8_t(v >> 16));
      rgb.push_back(uint8_t(v >> 8));
      rgb.push_back(uint8_t(v));
    }
  // compressBound gives the worst-case size, so compress2 can't run out of room.
  std::vector<uint8_t> packed(compressBound(rgb.size()));
  const long page_raster = static_cast<long>(surf->w) * surf->h * 4;
  // Taken once the raster copy and the zlib buffer are filled, so neither counts as memory used by
  // the job.
  long rest = RssBytes();
  double ours = 0, yard = 0, longest = 0;
  long above = 0, after = 0;
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "3D Orbel";
  for (auto _ : state) {
    auto t0 = Clock::now();
    // Starting from t0 makes the wait before the first abort call count as a gap too.
    g_gaps = Gaps{t0, 0, 0};
    StartDoc(dc, &di);
    StartPage(dc);
    DrawWindowPicture(dc, pic);
    EndPage(dc);
    EndDoc(dc);
    auto t1 = Clock::now();
    // compress2 takes the capacity in `n` and overwrites it with the packed size, so it is set
    // anew each round.
    uLongf n = packed.size();
    compress2(packed.data(), &n, rgb.data(), rgb.size(), Z_BEST_SPEED);
    auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    yard += Ms(t2 - t1);
    // The procedure can't see the stretch after its last call, so the time from there to EndDoc's
    // return is added here. Without any call, the gap is the whole job.
    longest = std::max(longest, std::max(g_gaps.longest_ms, Ms(t1 - g_gaps.last)));
    above = std::max(above, g_gaps.peak_rss - rest);
    after = RssBytes() - rest;
    // Outside both timed spans; each job starts with an empty folder.
    for (const auto& e : std::filesystem::directory_iterator(setup.folder)) std::filesystem::remove(e.path());
  }
  double k = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / k;
  state.counters["zlib_ms"] = yard / k;
  // Both sums cover the same iterations, so their ratio equals that of the means.
  state.counters["ratio"] = ours / yard;
  state.counters["longest_gap_ms"] = longest;
  state.counters["rasters_above_rest"] = static_cast<double>(above) / page_raster;
  state.counters["rasters_after_job"] = static_cast<double>(after) / page_raster;
  DeleteDC(dc);
}
BENCHMARK(WindowPrintToFilePrinter)->Unit(benchmark::kMillisecond)->Iterations(5);

void StretchIntoPictureBox(benchmark::State& state) {
  Setup setup;
  Picture pic;
  HDC dc = A4Printer();
  RECT r = PictureBox(dc);
  auto surf = plat::gdi::SurfaceOfDC(dc);
  size_t row_bytes = static_cast<size_t>(r.right - r.left) * 4;
  std::vector<uint8_t> copy(row_bytes * (r.bottom - r.top));
  double ours = 0, yard = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    DrawWindowPicture(dc, pic);
    auto t1 = Clock::now();
    // Copied row by row because the box is narrower than the surface, while `copy` holds its rows
    // end to end. Adding r.left steps in 32-bit pixels, not bytes.
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(&copy[(y - r.top) * row_bytes], surf->Row32(y) + r.left, row_bytes);
    // Keeps the compiler from dropping a copy whose result is otherwise unread.
    benchmark::DoNotOptimize(copy.data());
    auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    yard += Ms(t2 - t1);
  }
  state.counters["ours_ms"] = ours / static_cast<double>(state.iterations());
  state.counters["memcpy_ms"] = yard / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / yard;
  DeleteDC(dc);
}
BENCHMARK(StretchIntoPictureBox)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
