// Costs of the GDI's common paths, each beside a plain loop doing the same work on the same bytes.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/yardstick.h"
#include "platform/gdi.h"
#include "platform/gdi/screen.h"

namespace {

struct Screen {
  explicit Screen(int bpp) { plat::gdi::InitScreen(800, 600, bpp); }
  ~Screen() { plat::gdi::ShutdownScreen(); }
};

HDC MemDC(int w, int h) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  SelectObject(dc, CreateCompatibleBitmap(screen, w, h));
  DeleteDC(screen);
  return dc;
}

void FreeDC(HDC dc) {
  HGDIOBJ bm = SelectObject(dc, CreateBitmap(1, 1, 1, 1, nullptr));
  DeleteObject(bm);
  DeleteDC(dc);
}

// A memory DC on a bitmap of the screen's kind, each pixel its own value.
HDC FilledMemDC(int w, int h) {
  HDC dc = MemDC(w, h);
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 5) SetPixel(dc, x, y, RGB(x & 255, y & 255, (x + y) & 255));
  return dc;
}

// SRCCOPY of a whole picture between bitmaps of one kind, against memcpy of its bytes.
void BitBltSrcCopy(benchmark::State& state) {
  int bpp = static_cast<int>(state.range(2));
  Screen s(bpp);
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  HDC src = FilledMemDC(w, h), dst = MemDC(w, h);
  const size_t bytes = static_cast<size_t>(w) * h * (bpp / 8);
  yardstick::Buffer from(bytes, 1), to(bytes);
  yardstick::Compare(
      state, 1.5, [&] { BitBlt(dst, 0, 0, w, h, src, 0, 0, SRCCOPY); },
      [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
      });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  FreeDC(src);
  FreeDC(dst);
}
BENCHMARK(BitBltSrcCopy)->Args({312, 312, 8})->Args({640, 480, 8})->Args({312, 312, 32})->Args({640, 480, 32})->UseManualTime();

// An 8-bit DIB drawn onto the true-colour screen's bitmaps, against a plain loop through a
// 256-entry table of the same pixels.
void Dib8To32(benchmark::State& state) {
  Screen s(32);
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[256];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) {
    info.c[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    table[i] = uint32_t(i / 2) << 16 | uint32_t(255 - i) << 8 | uint32_t(i);
  }
  const int stride = (w + 3) & ~3;
  yardstick::Buffer bits(static_cast<size_t>(stride) * h, 7), out(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < bits.size(); ++i) bits.data()[i] = uint8_t(i * 13);
  HDC dst = MemDC(w, h);
  yardstick::Compare(
      state, 1.5,
      [&] {
        SetDIBitsToDevice(dst, 0, 0, w, h, 0, 0, 0, h, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
      },
      [&] {
        auto* o = reinterpret_cast<uint32_t*>(out.data());
        for (int y = 0; y < h; ++y) {
          const uint8_t* in = bits.data() + static_cast<size_t>(h - 1 - y) * stride;
          uint32_t* row = o + static_cast<size_t>(y) * w;
          for (int x = 0; x < w; ++x) row[x] = table[in[x]];
        }
        benchmark::DoNotOptimize(out.data());
      });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h);
  FreeDC(dst);
}
BENCHMARK(Dib8To32)->Args({312, 312})->Args({640, 480})->UseManualTime();

// StretchBlt at twice and at half the size, against a plain nearest-neighbour loop over the same
// pixels with its column table made beforehand.
void StretchBltScale(benchmark::State& state) {
  Screen s(32);
  int sw = 312, sh = 312;
  int dw = static_cast<int>(sw * state.range(0) / 2), dh = static_cast<int>(sh * state.range(0) / 2);
  HDC src = FilledMemDC(sw, sh), dst = MemDC(dw, dh);
  SetStretchBltMode(dst, COLORONCOLOR);
  yardstick::Buffer from(static_cast<size_t>(sw) * sh * 4, 3), to(static_cast<size_t>(dw) * dh * 4);
  std::vector<int> column(static_cast<size_t>(dw));
  for (int j = 0; j < dw; ++j) column[static_cast<size_t>(j)] = j * sw / dw;
  yardstick::Compare(
      state, 0, [&] { StretchBlt(dst, 0, 0, dw, dh, src, 0, 0, sw, sh, SRCCOPY); },
      [&] {
        const auto* in = reinterpret_cast<const uint32_t*>(from.data());
        auto* out = reinterpret_cast<uint32_t*>(to.data());
        for (int i = 0; i < dh; ++i) {
          const uint32_t* row = in + static_cast<size_t>(i * sh / dh) * sw;
          uint32_t* o = out + static_cast<size_t>(i) * dw;
          for (int j = 0; j < dw; ++j) o[j] = row[column[static_cast<size_t>(j)]];
        }
        benchmark::DoNotOptimize(to.data());
      });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * dw * dh * 4);
  FreeDC(src);
  FreeDC(dst);
}
BENCHMARK(StretchBltScale)->Arg(4)->Arg(1)->UseManualTime();  // 2x and 1/2

// The transparent pair (the mask ANDed in, then the picture ORed over it), against two memcpys of
// the same bytes.
void TransparentPair(benchmark::State& state) {
  Screen s(32);
  const int w = 312, h = 312;
  HDC pic = FilledMemDC(w, h), mask = FilledMemDC(w, h), dst = MemDC(w, h);
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  yardstick::Buffer a(bytes, 1), b(bytes, 2), to(bytes);
  yardstick::Compare(
      state, 3,
      [&] {
        BitBlt(dst, 0, 0, w, h, mask, 0, 0, SRCAND);
        BitBlt(dst, 0, 0, w, h, pic, 0, 0, SRCPAINT);
      },
      [&] {
        std::memcpy(to.data(), a.data(), bytes);
        std::memcpy(to.data(), b.data(), bytes);
        benchmark::DoNotOptimize(to.data());
      });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
  FreeDC(pic);
  FreeDC(mask);
  FreeDC(dst);
}
BENCHMARK(TransparentPair)->UseManualTime();

// The font file fontconfig gives for a family, as the layer looks faces up.
std::string FontFileFor(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// A 40-character label drawn in a 14-pixel face, against blending the same characters, rendered
// by FreeType from the same face once beforehand (as the layer keeps its glyphs), into a picture
// of the same size.
void TextOutLabel(benchmark::State& state) {
  Screen s(32);
  HDC dc = MemDC(400, 40);
  HFONT f = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  const char* label = "Republic of the Congo, capital Brazzavil";  // 40 characters
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string file = FontFileFor("Arial");
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
    state.SkipWithError("no face for the yardstick");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 14);
  struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> coverage;
  };
  Glyph glyphs[256];
  for (int c = 32; c < 127; ++c) {
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    Glyph& out = glyphs[c];
    out = {g->bitmap_left, g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), int(g->advance.x >> 6), {}};
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
      out.coverage.insert(out.coverage.end(), g->bitmap.buffer + r * unsigned(g->bitmap.pitch),
                          g->bitmap.buffer + r * unsigned(g->bitmap.pitch) + g->bitmap.width);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  yardstick::Buffer picture(400 * 40 * 4);
  yardstick::Compare(
      state, 0, [&] { TextOut(dc, 2, 2, label, 40); },
      [&] {
        auto* out = reinterpret_cast<uint32_t*>(picture.data());
        int pen = 2;
        for (int i = 0; i < 40; ++i) {
          const Glyph& g = glyphs[static_cast<unsigned char>(label[i])];
          for (int r = 0; r < g.rows; ++r) {
            const int y = 2 + 11 - g.top + r;
            if (y < 0 || y >= 40) continue;
            for (int c = 0; c < g.width; ++c) {
              const int x = pen + g.left + c;
              const unsigned a = g.coverage[size_t(r * g.width + c)];
              if (x >= 0 && x < 400 && a) out[y * 400 + x] = (out[y * 400 + x] * (255 - a) + 0xFFFFFF * a) / 255;
            }
          }
          pen += g.advance;
        }
        benchmark::DoNotOptimize(picture.data());
      });
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  FreeDC(dc);
}
BENCHMARK(TextOutLabel)->UseManualTime();

// An elliptic region filled with a solid brush, against filling the same rows' spans of the
// ellipse in a plain picture.
void FillEllipticRegion(benchmark::State& state) {
  Screen s(32);
  HDC dc = MemDC(312, 312);
  HRGN rgn = CreateEllipticRgn(0, 0, 312, 312);
  HBRUSH br = CreateSolidBrush(RGB(10, 20, 30));
  yardstick::Buffer picture(312 * 312 * 4);
  std::vector<std::pair<int, int>> spans;
  for (int y = 0; y < 312; ++y) {
    const double dy = (y + 0.5 - 156) / 156, half = 156 * std::sqrt(std::max(0.0, 1 - dy * dy));
    spans.push_back({int(156 - half), int(156 + half)});
  }
  yardstick::Compare(
      state, 0, [&] { FillRgn(dc, rgn, br); },
      [&] {
        auto* out = reinterpret_cast<uint32_t*>(picture.data());
        for (int y = 0; y < 312; ++y)
          std::fill(out + y * 312 + spans[size_t(y)].first, out + y * 312 + spans[size_t(y)].second, 0x0A141Eu);
        benchmark::DoNotOptimize(picture.data());
      });
  DeleteObject(rgn);
  DeleteObject(br);
  FreeDC(dc);
}
BENCHMARK(FillEllipticRegion)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
