// The video card test's source pictures and their shrunk forms, made with the layer's StretchBlt
// and checked against a nearest-sample shrink of our own before they are written.
#include "datakit/cardtest.h"

#include <map>
#include <tuple>

#include "datakit/dibfile.h"
#include "imaging/bbits.h"
#include "platform/gdi.h"

namespace datakit {

namespace {

uint32_t Word(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

bool SamePixels(const Drawing& a, const Drawing& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (size_t i = 0; i < a.pixels().size(); ++i)
    if (Word(a.pixels()[i]) != Word(b.pixels()[i])) return false;
  return true;
}

}  // namespace

Drawing CardTestPicture(const Earth& earth) {
  // What a poor stretch spoils shows at once: the Earth's colours, one-pixel lines and a
  // checkerboard (a stretch that combines pixels greys or blackens them), and lettering.
  Drawing c(kCardTestBigWidth, kCardTestBigHeight, {16, 20, 40});
  c.Globe(70, 78, 62, 20, 15, [&](double a, double b) { return earth.Day(a, b); });
  const Rgb bars[] = {{255, 255, 255}, {255, 220, 0}, {0, 200, 230}, {0, 170, 60},
                      {200, 0, 160},   {220, 30, 30}, {20, 40, 200},  {0, 0, 0}};
  for (int i = 0; i < 8; ++i) c.Fill({142 + (i % 2) * 26, 8 + (i / 2) * 20, 26, 20}, bars[i]);
  for (int y = 92; y < 142; ++y)
    for (int x = 142; x < 194; ++x) {
      const bool line = x >= 168 ? (y % 2 == 0) : ((x + y) % 2 == 0);
      c.Set(x, y, line ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
    }
  c.Frame({0, 0, kCardTestBigWidth, kCardTestBigHeight}, {255, 255, 255});
  c.Text("3D Orbel", 8, 144, 11, true, {255, 255, 255});
  return c;
}

bool LayerShrink(const Drawing& big, int width, int height, Drawing* small, std::string* error) {
  std::vector<uint8_t> packed;
  if (!PackedDib24(big, &packed, error)) return false;
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  HBITMAP source = BitmapHandleFromDib(header, nullptr, DIB_RGB_COLORS, 0);
  // The screen's format where there is a screen; without one (the kit runs headless) the format
  // device bitmaps take, which the source's is.
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  HBITMAP result = nullptr;
  bool ok = false;
  if (source && from && to) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    result = CreateCompatibleBitmap(screen ? screen : from, width, height);
    if (result) {
      HGDIOBJ oldTo = SelectObject(to, result);
      SetStretchBltMode(to, COLORONCOLOR);
      ok = StretchBlt(to, 0, 0, width, height, from, 0, 0, big.width(), big.height(), SRCCOPY) != FALSE;
      SelectObject(to, oldTo);
    }
    SelectObject(from, oldFrom);
  }
  HGLOBAL taken = ok ? DibFromBitmapHandle(result, BI_RGB, 24, nullptr, DIB_RGB_COLORS) : nullptr;
  if (taken) {
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(taken));
    *small = Drawing(width, height);
    const uint8_t* bits = DibBits(h);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = bits + size_t(height - 1 - y) * DibStride(h);
      for (int x = 0; x < width; ++x) small->Set(x, y, {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    GlobalUnlock(taken);
    GlobalFree(taken);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  if (result) DeleteObject(result);
  if (source) DeleteObject(source);
  if (screen) ReleaseDC(nullptr, screen);
  if (!taken) {
    *error = "the video card test's pictures: the layer's stretch could not be run";
    return false;
  }
  return true;
}

Drawing NearestShrink(const Drawing& big, int width, int height) {
  Drawing out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.Set(x, y, big.At(int(long(x) * big.width() / width), int(long(y) * big.height() / height)));
  return out;
}

bool WriteCardTestPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                           std::string* error) {
  const Drawing big24 = CardTestPicture(earth);
  // The 8-bit source: the same picture in the program palette, and its colours as they show.
  const std::vector<uint8_t> indices = big24.Indexed(indexer);
  Drawing big8(kCardTestBigWidth, kCardTestBigHeight);
  std::map<uint32_t, uint8_t> indexOf;
  for (int y = 0; y < kCardTestBigHeight; ++y)
    for (int x = 0; x < kCardTestBigWidth; ++x) {
      const uint8_t i = indices[size_t(y) * kCardTestBigWidth + size_t(x)];
      big8.Set(x, y, palette[i]);
      indexOf.emplace(Word(palette[i]), i);
    }
  Drawing small8(1, 1), small24(1, 1);
  if (!LayerShrink(big8, kCardTestSmallWidth, kCardTestSmallHeight, &small8, error) ||
      !LayerShrink(big24, kCardTestSmallWidth, kCardTestSmallHeight, &small24, error))
    return false;
  using Pair = std::tuple<const Drawing*, const Drawing*, const char*>;
  for (const auto& [shrunk, big, name] : {Pair{&small8, &big8, "tshnk8.bmp"}, Pair{&small24, &big24, "tshnk24.bmp"}})
    if (!SamePixels(*shrunk, NearestShrink(*big, kCardTestSmallWidth, kCardTestSmallHeight))) {
      *error = std::string(name) + ": the layer's StretchBlt no longer takes whole source pixels";
      return false;
    }
  std::vector<uint8_t> small8Indices;
  for (const Rgb& c : small8.pixels()) {
    auto it = indexOf.find(Word(c));
    if (it == indexOf.end()) {
      *error = "tshnk8.bmp: the layer's StretchBlt made a colour the source does not hold";
      return false;
    }
    small8Indices.push_back(it->second);
  }
  const std::filesystem::path dibs = kit.Folder("dibs");
  if (!SaveBmp8(dibs / "tbig8.bmp", indices, kCardTestBigWidth, kCardTestBigHeight, palette, error) ||
      !SaveBmp24(dibs / "tbig24.bmp", big24, error) ||
      !SaveBmp8(dibs / "tshnk8.bmp", small8Indices, kCardTestSmallWidth, kCardTestSmallHeight, palette, error))
    return false;
  for (const char* name : {"tshnk16.bmp", "tshnk24.bmp", "tshnk32.bmp"})
    if (!SaveBmp24(dibs / name, small24, error)) return false;
  return true;
}

}  // namespace datakit
