// The road's content for tests and benchmarks: a working folder over the test installation (its
// data folders linked, its settings file and pictures copied), and the pictures and sounds of the
// three main globes written, in the program's own formats, where the installation has none.
// Header-only and free of the test framework, so that the benchmarks use it too.
#pragma once

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/win.h"
#include "support/media_fixtures.h"

namespace orbel::test {

// Links and copies the installation into `folder` (which exists): false when it has no settings
// file.
inline bool PrepareRoadFolder(const std::filesystem::path& installation, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (!fs::exists(installation / "orbel.ini")) return false;
  std::error_code error;
  for (const char* linked : {"avi", "stats", "orbelft.fon", "credits.txt"})
    if (fs::exists(installation / linked)) fs::create_symlink(installation / linked, folder / linked, error);
  // Copied, not linked, where a test may write: a write must never reach the installation.
  fs::copy(installation / "dibs", folder / "dibs", fs::copy_options::recursive, error);
  if (fs::exists(installation / "help")) fs::copy(installation / "help", folder / "help", fs::copy_options::recursive, error);
  if (fs::exists(installation / "sounds")) fs::copy(installation / "sounds", folder / "sounds", fs::copy_options::recursive, error);
  fs::copy_file(installation / "orbel.ini", folder / "orbel.ini", error);
  fs::create_directories(folder / "sounds", error);
  fs::create_directories(folder / "pins", error);
  return true;
}

// A mono 16-bit tone of `samples` samples at `rate`.
inline bool WriteTone(const std::string& hostPath, int rate, int samples) {
  return media_fixtures::WriteWave(hostPath, rate, samples, [rate](int i) {
    return static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
  });
}

// The palette index nearest a colour in the program palette (loaded from the current folder).
inline int NearestPaletteIndex(int red, int green, int blue) {
  LoadProgramPalette();
  const LOGPALETTE* palette = TheProgramPalette.logical;
  if (!palette) return 0;
  int best = 0;
  long bestDistance = -1;
  for (int i = 10; i < 246; ++i) {  // the system colours at both ends are left alone
    const PALETTEENTRY& e = palette->palPalEntry[i];
    const long d = (e.peRed - red) * (e.peRed - red) + (e.peGreen - green) * (e.peGreen - green) +
                   (e.peBlue - blue) * (e.peBlue - blue);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// A picture in the program palette whose pixel at (x, y, from the top) is pixel(x, y).
template <typename Pixel>
inline bool WritePicture(const std::string& path, int width, int height, Pixel pixel) {
  LoadProgramPalette();
  HGLOBAL dib = NewDib(8, width, height);
  if (!dib) return false;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  auto* table = reinterpret_cast<RGBQUAD*>(header + 1);
  for (int i = 0; i < 256 && TheProgramPalette.logical; ++i) {
    const PALETTEENTRY& e = TheProgramPalette.logical->palPalEntry[i];
    table[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
  }
  uint8_t* bits = DibBits(header);
  const uint32_t stride = DibStride(header);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bits[static_cast<size_t>(height - 1 - y) * stride + x] = static_cast<uint8_t>(pixel(x, y));
  GlobalUnlock(dib);
  const int saved = SaveDibFile(path.c_str(), dib);
  FreeGlobalHandle(dib);
  return saved != 0;
}

// The bands of the Contents strips (y and height, as the menu draws them).
inline constexpr int kContentsBands[12][2] = {{0, 29},   {29, 29},  {58, 29},  {87, 19},   {106, 17},  {123, 17},
                               {140, 17}, {157, 17}, {174, 17}, {191, 24},  {215, 29},  {244, 28}};

// An 8-bit picture of one palette index, with the program palette as its colours.
inline bool WriteIndexedPicture(const std::string& path, int width, int height, int index) {
  return WritePicture(path, width, height, [index](int, int) { return index; });
}

// Writes into the current folder's installation, for each picture and sound of the three main
// globes that it lacks, a small one of the size the program expects (8-bit pictures in the
// program palette, short tones): the backgrounds, strips, Contents strips, map-pin and zoom
// buttons, the physical globe's scale, the transition sound and the music. Answers the names
// written.
inline std::vector<std::string> WriteMissingRoadContent() {
  std::vector<std::string> written;
  auto missing = [](const char* name) {
    char path[260];
    FileName(name, path);
    return GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES;
  };
  auto hostPath = [](const char* folder, const char* name) { return std::string(folder) + "/" + name; };
  auto picture = [&](const char* name, int width, int height, auto pixel) {
    if (!missing(name)) return;
    if (WritePicture(hostPath("dibs", name), width, height, pixel)) written.push_back(name);
  };
  // Each globe's background, strip and buttons in a colour of its own.
  struct Globe {
    const char* stem;
    const char* background;
    const char* strip;
    int red, green, blue;
  };
  const Globe globes[] = {{"env", "bgenv.bmp", "envstr", 40, 110, 60},
                          {"phy", "bgphy.bmp", "phystr", 150, 110, 60},
                          {"pol", "bgpol.bmp", "polstr", 60, 80, 160}};
  for (const Globe& g : globes) {
    const int colour = NearestPaletteIndex(g.red, g.green, g.blue);
    const int dark = NearestPaletteIndex(g.red / 2, g.green / 2, g.blue / 2);
    // A background with a darker frame, so that a picture moved by a line shows.
    picture(g.background, 640, 480, [&](int x, int y) { return x < 8 || y < 8 || x >= 632 || y >= 472 ? dark : colour; });
    for (const char* depth : {"8", "24"}) {
      const std::string strip = std::string(g.strip) + depth + ".bmp";
      picture(strip.c_str(), 194, 144, [&](int, int) { return dark; });
    }
    const int up = NearestPaletteIndex(230, 230, 230), down = NearestPaletteIndex(120, 120, 120),
              greyed = NearestPaletteIndex(180, 180, 180);
    auto button = [&](int face) {
      return [face, colour](int x, int y) { return x < 2 || y < 2 || x > 24 || y > 24 ? colour : face; };
    };
    const std::string s = g.stem;
    for (const char* kind : {"zin", "zot"}) {
      picture((s + kind + "_u.bmp").c_str(), 27, 27, button(up));
      picture((s + kind + "_d.bmp").c_str(), 27, 27, button(down));
      picture((s + kind + "_x.bmp").c_str(), 27, 27, button(greyed));
    }
    picture((s + "mpn_u.bmp").c_str(), 27, 27, button(up));
    picture((s + "mpn_d.bmp").c_str(), 27, 27, button(down));
  }
  const int scale = NearestPaletteIndex(250, 250, 200);
  picture("scalephy.bmp", 52, 404, [scale](int, int) { return scale; });
  // The Contents strips: each band its own colour, lighter in the highlighted strip.
  auto bandOf = [](int y) {
    for (int i = 11; i >= 0; --i)
      if (y >= kContentsBands[i][0]) return i;
    return 0;
  };
  picture("contents.bmp", 164, 272, [&](int, int y) {
    const int b = bandOf(y);
    return y == kContentsBands[b][0] ? NearestPaletteIndex(0, 0, 0) : NearestPaletteIndex(40 + b * 15, 60, 140 - b * 8);
  });
  picture("cont_hil.bmp", 164, 272, [&](int, int y) {
    const int b = bandOf(y);
    return y == kContentsBands[b][0] ? NearestPaletteIndex(0, 0, 0) : NearestPaletteIndex(200, 200 - b * 10, 80);
  });
  for (const char* sound : {"trans.wav", "musicenv.wav", "musicphy.wav", "musicpol.wav"}) {
    if (!missing(sound)) continue;
    // Half a second at 11025 samples a second.
    if (WriteTone(hostPath("sounds", sound), 11025, 5512)) written.push_back(sound);
  }
  return written;
}

}  // namespace orbel::test
