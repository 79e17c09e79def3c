// The DIB calls: DIBs into and out of device bitmaps, and DIBs drawn straight onto a DC.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/gdi/blit.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/screen_surface.h"
#include "platform/resource.h"

using namespace plat::gdi;

namespace {

// Passed where the API gives only a pointer and no length. ParseDibHeader and DecodeDib then skip
// their bounds checks, so the caller's buffers must be as large as the header implies.
constexpr size_t kUnknown = std::numeric_limits<size_t>::max();

// A DC to take the palette from when the caller gave none: the screen's default state.
DCObj& FallbackDC() {
  static HDC dc = nullptr;
  // Made on first use and kept for later calls; it is made again if the handle no longer leads to
  // a DC.
  if (!PeekDC(dc)) dc = NewDC(DCType::Info, nullptr);
  return *PeekDC(dc);
}

// Decodes DIB rows [first, first + count) and turns them into device pixels of `to`.
bool DecodeToDevice(DCObj& dc, const DibInfo& dib, const void* bits, int first, int count, PixFmt to, Surface* out) {
  Surface decoded;
  if (!DecodeDib(dib, bits, kUnknown, first, count, &decoded)) return false;
  DibSurfaceToDevice(dc, dib, decoded, to, out);
  return true;
}

// Decodes a band of DIB rows [first, first + count) whose bits begin with row `first`, one row at
// a time, into their place in the whole picture `decoded`.
bool DecodeBandInPlace(const DibInfo& dib, const uint8_t* src, int first, int count, Surface& decoded) {
  for (int r = 0; r < count; ++r) {
    Surface one;
    // Each row is presented as a picture of its own, one row high and top-down, so DecodeDib reads
    // it from the start of the given bytes. The result has the width and format of `decoded`,
    // which lets the row be copied whole. Rows are found by stride, so run-length data cannot come
    // this way.
    DibInfo row = dib;
    row.height = 1;
    row.top_down = true;
    if (!DecodeDib(row, src + dib.stride * r, kUnknown, 0, 1, &one)) return false;
    // In a bottom-up DIB of height 10, a band starting at row 2 begins at picture row 10 - 1 - 2 =
    // 7 and works upwards.
    int y = dib.top_down ? first + r : dib.height - 1 - (first + r);
    std::memcpy(decoded.Row8(y), one.Row8(0), decoded.RowBytes());
  }
  return true;
}

// Which rows of the picture (top-down) DIB rows [first, first + count) are.
void RowsOf(const DibInfo& d, int first, int count, int* top, int* bottom) {
  // Run-length data has no fixed row positions and is decoded whole, so `first` and `count` do not
  // matter for it.
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) {
    *top = 0;
    *bottom = d.height;
    return;
  }
  // For a bottom-up DIB of height 10, rows 2 to 4 give a = 2 and b = 5, and so picture rows 5 up
  // to but not including 8.
  int a = std::clamp(first, 0, d.height), b = std::clamp(first + count, 0, d.height);
  if (d.top_down) {
    *top = a;
    *bottom = b;
  } else {
    *top = d.height - b;
    *bottom = d.height - a;
  }
}

}  // namespace

HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  // A null DC is allowed and means the screen's format and the fallback palette; a handle that is
  // given but bad is an error.
  DCObj* d = dc ? DC(dc) : nullptr;
  if ((dc && !d) || !header) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int width, height;
  if (header->biSize == sizeof(BITMAPCOREHEADER)) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
    width = core->bcWidth;
    height = core->bcHeight;
  } else if (header->biSize >= sizeof(BITMAPINFOHEADER)) {
    width = header->biWidth;
    // The smallest LONG has no positive counterpart, so it becomes 0 and is refused by the size
    // check below.
    height = header->biHeight == std::numeric_limits<LONG>::min() ? 0 : std::abs(header->biHeight);
  } else {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Like CreateCompatibleBitmap: the format of what the DC draws on.
  PixFmt fmt = d ? d->surf->fmt : DeviceFormat();
  DibInfo dib;
  // Without CBM_INIT, or with either pointer missing, the bitmap is created and returned without
  // any picture copied in.
  bool have_bits = (init & CBM_INIT) && bits && info;
  // Checked before the bitmap is made, so that a bad header leaves no object to release.
  if (have_bits && !ParseDibHeader(info, kUnknown, usage, &dib)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP h = NewBitmap(width, height, fmt);
  if (!h) return nullptr;
  if (have_bits) {
    Surface dev;
    if (!DecodeToDevice(d ? *d : FallbackDC(), dib, bits, 0, dib.height, fmt, &dev)) {
      // The bitmap already exists at this point, so it has to be deleted before failing or its
      // handle would be lost.
      DeleteObject(h);
      SetError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    Surface& s = *PeekBitmap(h)->surf;
    // The bitmap's size came from `header` and the picture's from `info`, and the two may differ.
    // Only the common part is copied, from the top left corner.
    int rows = std::min(s.h, dev.h), cols = std::min(s.w, dev.w);
    for (int y = 0; y < rows; ++y) std::memcpy(s.Row8(y), dev.Row8(y), static_cast<size_t>(cols) * s.Bpp());
  }
  return h;
}

int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage) {
  DCObj* d = dc ? DC(dc) : nullptr;
  BitmapObj* bm = PeekBitmap(bitmap);
  DibInfo dib;
  // Both numbers are limited before they become ints, so neither can turn negative and their sum
  // cannot overflow.
  if (!bm || !bits || !ParseDibHeader(info, kUnknown, usage, &dib) || start > 65536 || lines > 65536) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Surface& s = *bm->surf;
  Surface dev;
  int first = static_cast<int>(start), count = static_cast<int>(lines);
  // Holds the whole picture although perhaps only a band is given: the band is decoded into its
  // place, everything is converted, and only the band's rows are copied to the bitmap.
  Surface decoded(dib.width, dib.height, dib.bpp <= 8 ? PixFmt::Index8 : PixFmt::Rgb32);
  // Rows given are DIB rows first .. first + count; their bits begin at `bits`.
  const uint8_t* src = static_cast<const uint8_t*>(bits);
  if (dib.compression == BI_RLE8 || dib.compression == BI_RLE4) {
    if (!DecodeDib(dib, src, kUnknown, 0, dib.height, &decoded)) return 0;
    first = 0;
    count = dib.height;
  } else {
    // Cuts the band to the picture: height 10, start 8 and 5 lines leave 2. A start at or past the
    // end leaves 0, so nothing is copied and 0 is returned.
    count = std::min(count, dib.height - std::min(first, dib.height));
    if (!DecodeBandInPlace(dib, src, first, count, decoded)) return 0;
  }
  DibSurfaceToDevice(d ? *d : FallbackDC(), dib, decoded, s.fmt, &dev);
  int top, bottom;
  RowsOf(dib, first, count, &top, &bottom);
  int cols = std::min(s.w, dev.w);
  // Picture row y goes to bitmap row y, counted from the top, with no scaling. Rows and columns
  // beyond the bitmap are dropped.
  for (int y = top; y < bottom && y < s.h; ++y) std::memcpy(s.Row8(y), dev.Row8(y), static_cast<size_t>(cols) * s.Bpp());
  s.Touch(0, 0, s.w, s.h);
  // The number of DIB rows used after the cut, which may be more than the rows that fitted into
  // the bitmap.
  return count;
}

namespace {

// The colour table GetDIBits gives at 1, 4 and 8 bits, and how device pixels become indices.
struct OutTable {
  std::vector<uint32_t> colours;  // 0x00RRGGBB
  std::vector<int> from_index8;   // 8-bit screen: system index -> table index
};

OutTable MakeOutTable(DCObj& dc, PixFmt fmt, int bpp) {
  OutTable t;
  if (bpp == 1) {
    t.colours = {0x000000, 0xFFFFFF};
    return t;
  }
  if (bpp == 4) {
    // Takes the first 8 and the last 8 of the 20 static colours: i = 7 is colour 7, i = 8 is
    // colour 12, i = 15 is colour 19.
    for (int i = 0; i < 16; ++i) t.colours.push_back(Xrgb(StaticColour(i < 8 ? i : i + 4)));
    return t;
  }
  PaletteObj& pal = DCPalette(dc);
  if (fmt == PixFmt::Index8) {
    if (pal.stock) {
      for (int i = 0; i < 256; ++i) t.colours.push_back(PixelXrgb(PixFmt::Index8, i));
      t.from_index8.resize(256);
      // With the stock palette the table is the system palette itself, so an index passes through
      // unchanged.
      for (int i = 0; i < 256; ++i) t.from_index8[i] = i;
      return t;
    }
    for (const auto& e : pal.entries) t.colours.push_back(Xrgb(e));
    t.colours.resize(std::min<size_t>(t.colours.size(), 256));
    const auto& map = PaletteMap(pal);
    // Turns PaletteMap round, from system index back to logical entry; -1 marks the indices not
    // reached yet. When several logical entries share one system index, the first of them is kept.
    t.from_index8.assign(256, -1);
    for (size_t l = 0; l < t.colours.size(); ++l)
      if (t.from_index8[map[l]] < 0) t.from_index8[map[l]] = static_cast<int>(l);
    for (int s = 0; s < 256; ++s) {
      if (t.from_index8[s] < 0) {
        // A pixel may hold a system index this palette doesn't map to. It gets the nearest logical
        // entry, so the finished table has no -1 left for GetDIBits to return.
        std::vector<PALETTEENTRY> es(pal.entries.begin(), pal.entries.begin() + t.colours.size());
        t.from_index8[s] = NearestEntry(es, PixelXrgb(PixFmt::Index8, s));
      }
    }
    return t;
  }
  if (!pal.stock) {
    for (const auto& e : pal.entries) t.colours.push_back(Xrgb(e));
    t.colours.resize(std::min<size_t>(t.colours.size(), 256));
    return t;
  }
  // A true-colour screen with the default palette: the static colours and a colour cube.
  t.colours.assign(256, 0);
  // The static colours take the two ends of the table, 0 to 9 and 246 to 255. The cube's 6 x 6 x 6
  // = 216 colours fill 10 to 225, with steps of 51 so that level 5 reaches 255. Entries 226 to 245
  // stay black.
  for (int i = 0; i < 10; ++i) t.colours[i] = Xrgb(StaticColour(i));
  for (int i = 0; i < 10; ++i) t.colours[246 + i] = Xrgb(StaticColour(10 + i));
  int k = 10;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t.colours[k++] = (uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | (b * 51);
  return t;
}

// Writes `n` entries right behind the header, in blue, green, red order. The caller's BITMAPINFO
// must have room for all of them; nothing here can check it.
void WriteRgbTable(BITMAPINFO* info, const std::vector<uint32_t>& colours, UINT usage, size_t n) {
  if (info->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
    auto* tbl = reinterpret_cast<RGBTRIPLE*>(reinterpret_cast<uint8_t*>(info) + sizeof(BITMAPCOREHEADER));
    for (size_t i = 0; i < n; ++i)
      tbl[i] = RGBTRIPLE{static_cast<BYTE>(colours[i]), static_cast<BYTE>(colours[i] >> 8), static_cast<BYTE>(colours[i] >> 16)};
    return;
  }
  // Uses the size the header states, so the table also lands correctly behind the longer header
  // forms.
  uint8_t* base = reinterpret_cast<uint8_t*>(info) + info->bmiHeader.biSize;
  if (usage == DIB_PAL_COLORS) {
    auto* idx = reinterpret_cast<WORD*>(base);
    // For palette indices the table is simply 0, 1, 2 and so on: table position i stands for
    // logical entry i.
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<WORD>(i);
    return;
  }
  auto* tbl = reinterpret_cast<RGBQUAD*>(base);
  for (size_t i = 0; i < n; ++i)
    tbl[i] = RGBQUAD{static_cast<BYTE>(colours[i]), static_cast<BYTE>(colours[i] >> 8), static_cast<BYTE>(colours[i] >> 16), 0};
}

}  // namespace

// Has three uses, told apart by the input. A bit count of 0 only reports the bitmap's size and
// depth, null `bits` fills in the header and colour table, and otherwise rows are written as well.
// The first two return 1, the last the number of rows.
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  DCObj* d = DC(dc);
  BitmapObj* bm = PeekBitmap(bitmap);
  if (!d || !bm || !info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Surface& s = *bm->surf;
  BITMAPINFOHEADER& h = info->bmiHeader;
  bool core = h.biSize == sizeof(BITMAPCOREHEADER);
  if (!core && h.biSize < sizeof(BITMAPINFOHEADER)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto* ch = reinterpret_cast<BITMAPCOREHEADER*>(info);
  int bpp = core ? ch->bcBitCount : h.biBitCount;
  if (bpp == 0) {
    // The header-only query: the bitmap's own size and depth.
    if (core) {
      ch->bcWidth = static_cast<WORD>(s.w);
      ch->bcHeight = static_cast<WORD>(s.h);
      ch->bcPlanes = 1;
      ch->bcBitCount = static_cast<WORD>(bm->bits_pixel);
      return 1;
    }
    h.biWidth = s.w;
    h.biHeight = s.h;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bm->bits_pixel);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(s.w) * bm->bits_pixel + 31) / 32) * 4 * s.h);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
    return 1;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD compression = core ? BI_RGB : h.biCompression;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The sign of the caller's height selects the row order and has to be read before the header is
  // overwritten below. A core header has no sign, so it gets bottom-up rows.
  bool top_down = !core && h.biHeight < 0;
  int width = s.w, height = s.h;
  size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  if (!core) {
    h.biWidth = width;
    // The header comes back with the bitmap's own size, whatever the caller put there; only the
    // sign of the height survives.
    h.biHeight = top_down ? -height : height;
    h.biPlanes = 1;
    h.biSizeImage = static_cast<DWORD>(stride * height);
    h.biClrUsed = 0;
  } else {
    ch->bcWidth = static_cast<WORD>(width);
    ch->bcHeight = static_cast<WORD>(height);
    ch->bcPlanes = 1;
  }
  OutTable table;
  if (bpp <= 8) {
    table = MakeOutTable(*d, s.fmt, bpp);
    size_t n = size_t(1) << bpp;
    // The table is filled up with black to the full 2, 16 or 256 entries, because a palette may
    // have fewer colours than the depth allows.
    table.colours.resize(n, 0);
    WriteRgbTable(info, table.colours, usage, n);
  }
  uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  if (bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  if (compression == BI_BITFIELDS) {
    // At 16 bits BI_BITFIELDS means 5-6-5 here, while BI_RGB stays at 5-5-5. The `pack` step below
    // tells the two apart by the red mask.
    if (bpp == 16) {
      masks[0] = 0xF800;
      masks[1] = 0x07E0;
      masks[2] = 0x001F;
    }
    auto* m = reinterpret_cast<DWORD*>(reinterpret_cast<uint8_t*>(info) + sizeof(BITMAPINFOHEADER));
    if (h.biSize == sizeof(BITMAPINFOHEADER)) {
      for (int i = 0; i < 3; ++i) m[i] = masks[i];
    }
  }
  if (!bits) return 1;
  // Limited to 65536 while still unsigned, so a caller asking for 0xFFFFFFFF lines gets all that
  // remain instead of a negative count. With height 10, start 8 and 5 lines, rows 8 and 9 are
  // written.
  int first = std::clamp(static_cast<int>(std::min<UINT>(start, 65536)), 0, height);
  int last = std::clamp(first + static_cast<int>(std::min<UINT>(lines, 65536)), 0, height);
  uint8_t* out = static_cast<uint8_t*>(bits);
  if (s.fmt == PixFmt::Rgb32 && (bpp == 24 || (bpp == 32 && compression == BI_RGB))) {
    // True colour out of a true-colour bitmap, row by row: the channels as the screen's depth
    // keeps them (PixelXrgb's rule, as one mask but on a 16-colour screen).
    const uint32_t keep = PixelXrgb(PixFmt::Rgb32, 0xFFFFFF);
    const bool sixteen = TrueColourBits() == 4;
    // At 16 colours the result depends on the whole pixel, so each one goes through PixelXrgb. At
    // the other depths, masking gives the same answer more cheaply.
    auto kept = [&](uint32_t px) { return sixteen ? PixelXrgb(PixFmt::Rgb32, px) : px & keep; };
    for (int r = first; r < last; ++r) {
      uint8_t* row = out + stride * (r - first);
      const uint32_t* in = s.Row32(top_down ? r : height - 1 - r);
      if (bpp == 32) {
        for (int x = 0; x < width; ++x) {
          // Copied as bytes, since the caller's buffer need not be aligned for 32-bit writes.
          const uint32_t v = kept(in[x]);
          std::memcpy(row + 4 * x, &v, 4);
        }
        continue;
      }
      for (int x = 0; x < width; ++x) {
        const uint32_t v = kept(in[x]);
        row[3 * x] = static_cast<uint8_t>(v);
        row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      }
      // Clears the padding at the end of the row: 5 pixels use 15 of the 16 bytes, so one is
      // zeroed.
      std::memset(row + 3 * static_cast<size_t>(width), 0, stride - 3 * static_cast<size_t>(width));
    }
    return last - first;
  }
  // Remembers the table index for each colour already searched, so the list of palette entries
  // below is built only for a new colour.
  std::unordered_map<uint32_t, int> nearest;
  auto index_of = [&](uint32_t px) -> int {
    // The first two cases need no colour search: a mono pixel already is its index, and an 8-bit
    // pixel goes through the prepared table. Other pixels are turned into a colour first and then
    // matched.
    if (s.fmt == PixFmt::Mono && bpp == 1) return static_cast<int>(px);
    if (s.fmt == PixFmt::Index8 && bpp == 8) return table.from_index8[px];
    uint32_t xrgb = PixelXrgb(s.fmt, px);
    if (bpp == 1) return static_cast<int>(MonoFromXrgb(xrgb));
    auto it = nearest.find(xrgb);
    if (it != nearest.end()) return it->second;
    std::vector<PALETTEENTRY> es;
    for (uint32_t c : table.colours) es.push_back(PALETTEENTRY{BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0});
    int i = NearestEntry(es, xrgb);
    nearest.emplace(xrgb, i);
    return i;
  };
  auto pack = [&](uint32_t xrgb, int i) -> uint32_t {
    uint32_t r = (xrgb >> 16) & 0xFF, g = (xrgb >> 8) & 0xFF, b = xrgb & 0xFF;
    (void)i;
    if (bpp == 16) {
      // An orange of 0xFF8000 gives 31 << 11 | 32 << 5 | 0 = 0xFC00 in 5-6-5. In 5-5-5 the same
      // colour is 31 << 10 | 16 << 5 = 0x7E00.
      if (masks[0] == 0xF800) return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    }
    return xrgb;
  };
  for (int r = first; r < last; ++r) {
    uint8_t* row = out + stride * (r - first);
    // Needed before the pixels, because the 1-bit and 4-bit cases only OR bits into the row. It
    // also leaves the padding at zero.
    std::memset(row, 0, stride);
    int y = top_down ? r : height - 1 - r;
    for (int x = 0; x < width; ++x) {
      uint32_t px = s.Get(x, y);
      switch (bpp) {
        case 1:
          // The first pixel goes into the highest bit, the order DecodeDib reads: x = 10 sets 0x20
          // in byte 1.
          if (index_of(px)) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
          break;
        case 4: row[x >> 1] |= static_cast<uint8_t>(index_of(px) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = static_cast<uint8_t>(index_of(px)); break;
        case 16: {
          uint32_t v = pack(PixelXrgb(s.fmt, px), x);
          row[2 * x] = static_cast<uint8_t>(v);
          row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
          break;
        }
        case 24: {
          uint32_t v = PixelXrgb(s.fmt, px);
          row[3 * x] = static_cast<uint8_t>(v);
          row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
          break;
        }
        case 32: {
          uint32_t v = PixelXrgb(s.fmt, px);
          std::memcpy(row + 4 * x, &v, 4);
          break;
        }
      }
    }
  }
  return last - first;
}

namespace {

// The common case straight from the bits: plain rows of 8, 24 or 32 bits drawn at their own size
// with SRCCOPY onto a true-colour surface (or 8-bit rows onto a palette one), each visible pixel
// converted once and written in its place. False, having drawn nothing, for any other case.
bool DrawPlainDib(DCObj& d, const DibInfo& dib, const uint8_t* src, int first, int count, bool band, int x, int y,
                  int w, int h, int sx, int sy, int sw, int sh, DWORD rop) {
  Surface& ds = *d.surf;
  const bool to32 = ds.fmt == PixFmt::Rgb32, to8 = ds.fmt == PixFmt::Index8 && dib.bpp == 8;
  if (dib.compression != BI_RGB || (dib.bpp != 8 && dib.bpp != 24 && dib.bpp != 32) || (!to32 && !to8) ||
      rop != SRCCOPY || w != sw || h != sh || w <= 0 || h <= 0)
    return false;
  // For a bottom-up DIB the source rectangle is measured from the bottom edge: height 100, sy 10
  // and sh 20 begin at picture row 70.
  int top = dib.top_down ? sy : dib.height - sy - sh;
  if (band) {
    int band_top = 0, band_bottom = dib.height;
    RowsOf(dib, first, count, &band_top, &band_bottom);
    int t = std::max(top, band_top), b = std::min(top + sh, band_bottom);
    if (b <= t) return true;
    // Moves the destination down by the rows cut from the top, which is right only because source
    // and destination sizes are equal. With top 0, sh 10 and a band covering rows 5 to 7, y grows
    // by 5 and h becomes 10 - (5 + 2) = 3.
    y += t - top;
    h -= (t - top) + (top + sh - b);
    top = t;
  }
  POINT a = ToDevice(d, x, y), e = ToDevice(d, x + w, y + h);
  // `y` and `h` are this function's own copies, so DrawDib goes on with its uncut values after a
  // false.
  if (e.x - a.x != w || e.y - a.y != h) return false;  // a mapping mode that scales
  const int dx = a.x + d.org_x, dy = a.y + d.org_y;
  // The destination rectangle, cut to what lies on the picture.
  RECT r{std::max(dx, dx - sx), std::max(dy, dy + (0 - top)), std::min(dx + w, dx - sx + dib.width),
         std::min(dy + h, dy - top + dib.height)};
  // Nothing of the picture falls on the destination. This counts as drawn, so the general path
  // isn't tried.
  if (r.left >= r.right || r.top >= r.bottom) return true;
  uint32_t lut[256] = {};
  if (dib.bpp == 8) {
    DibToDevice t = MakeDibToDevice(d, dib, ds.fmt);
    std::copy(t.lut.begin(), t.lut.end(), lut);
  }
  // The clip hands over the visible parts of `r` one by one. Each is converted straight from the
  // DIB rows, so hidden pixels cost nothing.
  Clip(d).ForEachRect(r, [&](int x0, int y0, int x1, int y1) {
    for (int yy = y0; yy < y1; ++yy) {
      const int t = top + (yy - dy);                              // picture row, from the top
      const int m = dib.top_down ? t : dib.height - 1 - t;        // row in the DIB's memory order
      // `src` points at row `first`, so the row number is taken relative to it. The cut to the
      // band above keeps the difference within the rows the caller gave.
      const uint8_t* row = src + dib.stride * static_cast<size_t>(m - first) ;
      const int c0 = sx + (x0 - dx), n = x1 - x0;
      if (to8) {
        uint8_t* out = ds.Row8(yy) + x0;
        for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(lut[row[c0 + i]]);
      } else if (dib.bpp == 8) {
        uint32_t* out = ds.Row32(yy) + x0;
        const uint8_t* in = row + c0;
        for (int i = 0; i < n; ++i) out[i] = lut[in[i]];
      } else if (dib.bpp == 24) {
        uint32_t* out = ds.Row32(yy) + x0;
        const uint8_t* in = row + 3 * static_cast<size_t>(c0);
        for (int i = 0; i < n; ++i) out[i] = uint32_t(in[3 * i + 2]) << 16 | uint32_t(in[3 * i + 1]) << 8 | in[3 * i];
      } else {
        uint32_t* out = ds.Row32(yy) + x0;
        const uint8_t* in = row + 4 * static_cast<size_t>(c0);
        for (int i = 0; i < n; ++i) {
          uint32_t v;
          std::memcpy(&v, in + 4 * i, 4);
          // The fourth byte of a 32-bit pixel carries no colour and must be cleared to match the
          // surface's 0x00RRGGBB form.
          out[i] = v & 0xFFFFFF;
        }
      }
    }
    ds.Touch(x0, y0, x1, y1);
  });
  return true;
}

// Draws DIB rows onto a DC: the DIB decoded in the DC's format, then blitted.
int DrawDib(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, UINT start, UINT lines,
            const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop, bool band) {
  DCObj* d = DC(dc);
  DibInfo dib;
  if (!d || !bits || !ParseDibHeader(info, kUnknown, usage, &dib)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int first = 0, count = dib.height;
  const uint8_t* src = static_cast<const uint8_t*>(bits);
  const bool run_length = dib.compression == BI_RLE8 || dib.compression == BI_RLE4;
  if (band && !run_length) {
    // `first` is cut to the height before it is subtracted below, so the rows left cannot go below
    // zero. At height 10, start 12 gives first 10 and count 0.
    first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(dib.height)));
    count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(dib.height - first)));
  }
  // The quick path is tried first and has drawn nothing when it answers false. On every successful
  // path a banded call returns the rows taken from the caller, others the full height.
  if (DrawPlainDib(*d, dib, src, first, count, band, x, y, w, h, sx, sy, sw, sh, rop)) return band ? count : dib.height;
  // Made at full size beforehand so that DecodeDib keeps it and puts a band at its proper place in
  // the picture.
  Surface decoded(dib.width, dib.height, dib.bpp <= 8 ? PixFmt::Index8 : PixFmt::Rgb32);
  std::vector<uint8_t> written;
  if (band && !run_length) {
    if (!DecodeDib(dib, src, kUnknown, first, count, &decoded)) return 0;
  } else if (!DecodeDib(dib, src, kUnknown, 0, dib.height, &decoded, &written)) {
    return 0;
  }
  Surface dev;
  DibSurfaceToDevice(*d, dib, decoded, d->surf->fmt, &dev);
  // Only run-length decoding fills `written`. For other DIBs it is empty, the search finds
  // nothing, and the simple blit below is used.
  bool skipped = std::find(written.begin(), written.end(), 0) != written.end();
  // Source coordinates: from the top for top-down DIBs, from the bottom-left otherwise.
  int top = dib.top_down ? sy : dib.height - sy - sh;
  int band_top = 0, band_bottom = dib.height;
  if (band) RowsOf(dib, first, count, &band_top, &band_bottom);
  // Outside the band nothing is drawn: cut the source rectangle to it (1:1 only).
  if (band) {
    int t = std::max(top, band_top), b = std::min(top + sh, band_bottom);
    if (b <= t) return count;
    y += t - top;
    // Here the source height is cut along with the destination height, as BlitSurface receives
    // both and would otherwise scale.
    h -= (t - top) + (top + sh - b);
    top = t;
    sh = b - t;
  }
  // Both corners are mapped and then subtracted, so a mapping mode that scales or flips shows up
  // in `dw` and `dh`, which can be negative.
  POINT a = ToDevice(*d, x, y), e = ToDevice(*d, x + w, y + h);
  const int dx = a.x + d->org_x, dy = a.y + d->org_y, dw = e.x - a.x, dh = e.y - a.y;
  Converter conv = MakeConverter(nullptr, d->surf->fmt, *d);
  if (!skipped) {
    BlitSurface(*d, dx, dy, dw, dh, dev, conv, sx, top, sw, sh, Rop3Code(rop));
    return band ? count : dib.height;
  }
  // Pixels the run-length data skips (deltas, early line ends) leave the destination as it was,
  // at any scale: the destination is kept, the DIB drawn, and every pixel whose source was
  // skipped, found as the blit finds it (nearest pixel, mirrored for opposite signs), put back.
  auto span = [](int at, int ext, int* lo, int* hi) {
    *lo = ext >= 0 ? at : at + ext + 1;
    *hi = ext >= 0 ? at + ext : at + 1;
  };
  int dl, dr, dt, db, sl, sr, st, sb;
  span(dx, dw, &dl, &dr);
  span(dy, dh, &dt, &db);
  span(sx, sw, &sl, &sr);
  span(top, sh, &st, &sb);
  Surface& ds = *d->surf;
  // The saved area is limited to the surface, because the copy and the restore below touch its
  // pixels directly.
  const int cl = std::max(dl, 0), cr = std::min(dr, ds.w), ct = std::max(dt, 0), cb = std::min(db, ds.h);
  if (cl >= cr || ct >= cb || sl >= sr || st >= sb) return band ? count : dib.height;
  Surface kept(cr - cl, cb - ct, ds.fmt);
  for (int yy = ct; yy < cb; ++yy)
    std::memcpy(kept.Row8(yy - ct), ds.Row8(yy) + static_cast<size_t>(cl) * ds.Bpp(), kept.RowBytes());
  // Must follow the copy into `kept`, which is the only record of the destination once the blit
  // has run.
  BlitSurface(*d, dx, dy, dw, dh, dev, conv, sx, top, sw, sh, Rop3Code(rop));
  // Two negative extents cancel out; the picture is mirrored only when the signs differ.
  const bool mirror_x = (dw < 0) != (sw < 0), mirror_y = (dh < 0) != (sh < 0);
  // The full spans are used here, not the ones cut to the surface, so that cutting doesn't shift
  // the scaling. They are 64 bits wide because the products below may not fit an int.
  const int64_t full_w = dr - dl, full_h = db - dt, src_w = sr - sl, src_h = sb - st;
  for (int yy = ct; yy < cb; ++yy) {
    // Scaling 2 source rows over 5 destination rows gives 0, 0, 0, 1, 1 from top to bottom.
    // Mirrored, the same rows read 1, 1, 1, 0, 0.
    const int k = static_cast<int>((yy - dt) * src_h / full_h);
    const int row = st + (mirror_y ? static_cast<int>(src_h) - 1 - k : k);
    if (row < 0 || row >= dib.height) continue;
    for (int xx = cl; xx < cr; ++xx) {
      const int kx = static_cast<int>((xx - dl) * src_w / full_w);
      const int col = sl + (mirror_x ? static_cast<int>(src_w) - 1 - kx : kx);
      // Positions outside the DIB have no mark in `written` and are passed over, as are pixels the
      // data really set.
      if (col < 0 || col >= dib.width || written[static_cast<size_t>(row) * dib.width + col]) continue;
      ds.Put(xx, yy, kept.Get(xx - cl, yy - ct));
    }
  }
  return band ? count : dib.height;
}

}  // namespace

int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  // The sizes are unsigned and are limited before the cast, so a huge value cannot become a
  // negative extent. The same pair serves as source and destination size, so in logical units the
  // picture is drawn one to one.
  int w = static_cast<int>(std::min<DWORD>(width, 65536)), h = static_cast<int>(std::min<DWORD>(height, 65536));
  return DrawDib(dc, x, y, w, h, src_x, src_y, w, h, start, lines, bits, info, usage, SRCCOPY, true);
}

int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                         int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  // The whole DIB is always supplied here, so start and lines are passed as 0 and DrawDib ignores
  // them.
  return DrawDib(dc, x, y, width, height, src_x, src_y, src_width, src_height, 0, 0, bits, info, usage, rop, false);
}

HBRUSH WINAPI CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  DibInfo dib;
  if (!packed || !ParseDibHeader(packed, kUnknown, usage, &dib) || dib.compression == BI_RLE8 ||
      dib.compression == BI_RLE4) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Surface decoded;
  // In a packed DIB the bits follow the header and colour table directly, which is what
  // `header_bytes` measures.
  if (!DecodeDib(dib, static_cast<const uint8_t*>(packed) + dib.header_bytes, kUnknown, 0, dib.height, &decoded)) return nullptr;
  auto b = std::make_shared<BrushObj>();
  // The LOGBRUSH keeps only the caller's pointer. The brush's pixels are decoded into a surface of
  // its own below.
  b->lb = LOGBRUSH{BS_DIBPATTERN, usage, reinterpret_cast<ULONG_PTR>(packed)};
  b->pattern = std::make_shared<Surface>();
  // The pattern is stored as true colour whatever the screen's format. Palette indices are looked
  // up in the fallback DC's palette, since no DC is given.
  DibSurfaceToDevice(FallbackDC(), dib, decoded, PixFmt::Rgb32, b->pattern.get());
  return static_cast<HBRUSH>(AddObject(b));
}

HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (!instance) {
    // System bitmaps (OBM_*) are not part of this layer.
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HRSRC res = FindResource(instance, name, RT_BITMAP);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(instance, res);
  const void* p = data ? LockResource(data) : nullptr;
  DWORD size = SizeofResource(instance, res);
  DibInfo dib;
  // This first parse only separates the errors: a header that can't be read gives one code, and a
  // picture that fails in PackedDibToSurface, which parses again, gives another. The resource size
  // bounds the reading in both.
  if (!p || !ParseDibHeader(p, size, DIB_RGB_COLORS, &dib)) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);  // not a bitmap we can read
    return nullptr;
  }
  Surface dev;
  DCObj& dc = FallbackDC();
  if (!PackedDibToSurface(dc, p, size, DeviceFormat(), &dev)) {
    SetError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HBITMAP h = NewBitmap(dev.w, dev.h, DeviceFormat());
  // The new bitmap has the size and format of `dev`, so the pixel store can be moved in whole
  // instead of being copied by rows.
  PeekBitmap(h)->surf->px = std::move(dev.px);
  return h;
}
