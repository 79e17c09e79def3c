// The map pins: an 80-pin file loaded (read, checked, parsed, the list filled) beside the host C
// library reading and scanning the same lines; the same file saved (a new file flushed to the disk
// and renamed over the old one) beside plain POSIX calls doing the same write, fsync and rename;
// and every one of the 429 mini icons cut from the strip beside the same 429 blits without the id
// table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/yardstick.h"
#include "features/mappins.h"
#include "features/miniicons.h"
#include "features/pinfile.h"
#include "mainwin/orbelwin.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/resource.h"
#include "platform/testing/testing.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir, old;
  Folder() {
    char tmpl[] = "/tmp/orbel-bench-pins-XXXXXX";
    dir = mkdtemp(tmpl);
    old = fs::current_path();
    fs::current_path(dir);
  }
  ~Folder() {
    fs::current_path(old);
    fs::remove_all(dir);
  }
};

void Fill80Pins() {
  RemoveAllMapPins();
  for (int i = 0; i < kMaxMapPins; ++i) {
    char name[40], text[80];
    std::snprintf(name, sizeof name, "Pin number %d of my trip", i);
    std::snprintf(text, sizeof text, "C:\\Users\\me\\My Pins\\pint%d.txt", i);
    AddMapPin(i * 10000000 - 400000000, static_cast<BinaryAngle>(i * 50000000LL - 2000000000LL), name, 196 + i % 25, text,
              i % 2 ? "C:\\Users\\me\\My Pictures\\holiday.jpg" : kNullPinFileName);
  }
}

// The host C library's reading of the same file: every line scanned into plain fields.
int PlainRead(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  char line[256];
  long long a = 0, b = 0;
  int kind = 0, icon = 0, n = 0;
  char text[260], image[260];
  if (!std::fgets(line, sizeof line, f)) n = -1;
  while (n >= 0 && std::fgets(line, sizeof line, f))
    n += std::sscanf(line, "%lld %lld %d %d %259s %259s", &a, &b, &kind, &icon, text, image) == 6;
  std::fclose(f);
  return n;
}

void BM_PinFileLoad80(benchmark::State& state) {
  plat::testing::Start();
  Folder folder;
  Fill80Pins();
  if (!WriteMapPinFile("trip.pin", nullptr)) state.SkipWithError("the pin file was not written");
  const std::string host = (folder.dir / "trip.pin").string();
  yardstick::Compare(
      state, 2.0, [] { benchmark::DoNotOptimize(LoadMapPinFile("trip.pin")); },
      [&] { benchmark::DoNotOptimize(PlainRead(host.c_str())); });
  RemoveAllMapPins();
  ResetCurrentPinFileName(nullptr);
  plat::testing::Stop();
}
BENCHMARK(BM_PinFileLoad80)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same bytes through plain POSIX: a new file written, taken to the disk and renamed over.
void PlainSave(const std::string& path, const std::string& bytes) {
  const std::string fresh = path + ".new";
  int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  close(fd);
  if (ok) std::rename(fresh.c_str(), path.c_str());
  int dir = open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

void BM_PinFileSave80(benchmark::State& state) {
  plat::testing::Start();
  Folder folder;
  Fill80Pins();
  if (!WriteMapPinFile("trip.pin", nullptr)) state.SkipWithError("the pin file was not written");
  std::string bytes;
  if (FILE* f = std::fopen((folder.dir / "trip.pin").c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  const std::string plain = (folder.dir / "plain.pin").string();
  yardstick::Compare(
      state, 1.25, [] { benchmark::DoNotOptimize(WriteMapPinFile("trip.pin", nullptr)); },
      [&] { PlainSave(plain, bytes); });
  state.counters["bytes"] = static_cast<double>(bytes.size());
  RemoveAllMapPins();
  ResetCurrentPinFileName(nullptr);
  plat::testing::Stop();
}
BENCHMARK(BM_PinFileSave80)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The build's test installation and the program's resources, beside the benchmark program.
fs::path BuildTree() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

void BM_GetMiniIconAll429(benchmark::State& state) {
  plat::testing::Start();
  HINSTANCE module = plat::RegisterResourceArchiveFile((BuildTree() / "resources" / "orbel.res").c_str());
  AppInstance = module;
  const fs::path old = fs::current_path();
  fs::current_path(BuildTree() / "install");
  ResetInstallPaths();
  OrbelWin object;
  MainWindowObject = &object;
  LoadProgramPalette();
  LoadMiniIcons();
  std::vector<int16_t> ids;
  if (HRSRC found = FindResource(module, MAKEINTRESOURCE(27302), RT_RCDATA)) {
    const auto* table = static_cast<const int16_t*>(LockResource(LoadResource(module, found)));
    ids.assign(table, table + SizeofResource(module, found) / sizeof(int16_t));
  }
  if (ids.size() != 429) state.SkipWithError("the installation has no 429 mini icon ids");
  // The yardstick: the strip's 429 cells blitted into new bitmaps, without the id table.
  HDC screen = GetDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(screen, 400, 288);
  HDC from = CreateCompatibleDC(screen);
  HGDIOBJ oldStrip = SelectObject(from, strip);
  yardstick::Compare(
      state, 1.5,
      [&] {
        for (int16_t id : ids) {
          HBITMAP icon = GetMiniIcon(id);
          benchmark::DoNotOptimize(icon);
          DeleteObject(icon);
        }
      },
      [&] {
        HDC to = CreateCompatibleDC(screen);
        for (size_t k = 0; k < ids.size(); ++k) {
          HBITMAP icon = CreateCompatibleBitmap(screen, 16, 16);
          HGDIOBJ was = SelectObject(to, icon);
          BitBlt(to, 0, 0, 16, 16, from, int(k % 25) * 16, int(k / 25) * 16, SRCCOPY);
          SelectObject(to, was);
          DeleteObject(icon);
        }
        DeleteDC(to);
      });
  SelectObject(from, oldStrip);
  DeleteDC(from);
  DeleteObject(strip);
  ReleaseDC(nullptr, screen);
  UnloadMiniIcons();
  ResetProgramPalette();
  MainWindowObject = nullptr;
  fs::current_path(old);
  AppInstance = nullptr;
  if (module) plat::UnregisterResourceArchive(module);
  plat::testing::Stop();
}
BENCHMARK(BM_GetMiniIconAll429)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
