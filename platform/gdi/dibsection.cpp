// DIB sections: a bitmap whose bits the program reads and writes through a pointer while GDI
// draws on it through a memory DC. GDI keeps the bitmap in its device format, so the two sides
// meet at GdiFlush: what was written through the pointer since the last flush is taken into the
// bitmap, else what GDI drew is written out to the bits. (Between writing through the pointer and
// drawing with GDI the program flushes, as the platform asks of it.)
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/colour.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/device.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/screen_surface.h"

namespace plat::gdi {
namespace {

constexpr int kMaxSide = 16384;
constexpr size_t kMaxBits = size_t{256} << 20;

struct Section {
  HBITMAP bitmap = nullptr;
  std::weak_ptr<Surface> surf;
  std::vector<uint8_t> info;  // header and colour table as given
  UINT usage = DIB_RGB_COLORS;
  int width = 0, height = 0, bpp = 0;
  size_t bytes = 0;
  uint8_t* bits = nullptr;      // what the program was given
  std::vector<uint8_t> shadow;  // the bits as of the last flush
  uint64_t writes_seen = 0;     // the surface's write count as of the last flush
  ~Section() { std::free(bits); }
};

std::unordered_map<HBITMAP, std::unique_ptr<Section>>& Sections() {
  // never destroyed: see platform/layer.h
  static auto& s = *new std::unordered_map<HBITMAP, std::unique_ptr<Section>>();
  return s;
}

// Sections whose bitmap is gone give their bits back.
void Sweep() {
  auto& all = Sections();
  for (auto it = all.begin(); it != all.end();) {
    if (it->second->surf.expired() || !PeekBitmap(it->first)) it = all.erase(it);
    else ++it;
  }
}

const BITMAPINFO* Info(const Section& s) { return reinterpret_cast<const BITMAPINFO*>(s.info.data()); }

HDC WorkDC() {
  static HDC dc = nullptr;
  if (!dc || !PeekDC(dc)) dc = CreateCompatibleDC(nullptr);
  return dc;
}

void Import(Section& s) {
  SetDIBits(WorkDC(), s.bitmap, 0, static_cast<UINT>(s.height), s.bits, Info(s), s.usage);
}

// GDI's pixels written out in the section's own format: through a 32-bit copy, then packed, the
// colour indices found in the section's table (the nearest colour when GDI drew another).
void Export(Section& s) {
  BITMAPINFO wide{};
  wide.bmiHeader = Info(s)->bmiHeader;
  wide.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  wide.bmiHeader.biBitCount = 32;
  wide.bmiHeader.biCompression = BI_RGB;
  wide.bmiHeader.biClrUsed = 0;
  std::vector<uint32_t> px(static_cast<size_t>(s.width) * s.height);
  if (!GetDIBits(WorkDC(), s.bitmap, 0, static_cast<UINT>(s.height), px.data(), &wide, DIB_RGB_COLORS)) return;
  size_t stride = ((static_cast<size_t>(s.width) * s.bpp + 31) / 32) * 4;
  if (s.bpp == 32) {
    for (int y = 0; y < s.height; ++y) std::memcpy(s.bits + y * stride, &px[static_cast<size_t>(y) * s.width], s.width * 4u);
    return;
  }
  if (s.bpp == 24) {
    for (int y = 0; y < s.height; ++y) {
      uint8_t* o = s.bits + y * stride;
      for (int x = 0; x < s.width; ++x) {
        uint32_t v = px[static_cast<size_t>(y) * s.width + x];
        *o++ = static_cast<uint8_t>(v);
        *o++ = static_cast<uint8_t>(v >> 8);
        *o++ = static_cast<uint8_t>(v >> 16);
      }
    }
    return;
  }
  DibInfo dib;
  if (!ParseDibHeader(s.info.data(), s.info.size(), DIB_RGB_COLORS, &dib)) return;
  std::vector<uint32_t> table = dib.colours;
  if (s.usage == DIB_PAL_COLORS) {
    // Indices into the palette of the DC it was made for: their colours are the default palette's
    // here, which is what the bitmap shows when drawn.
    table.clear();
    PALETTEENTRY pe[256];
    UINT n = GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 256, pe);
    for (uint16_t i : dib.indices) {
      PALETTEENTRY e = i < n ? pe[i] : PALETTEENTRY{0, 0, 0, 0};
      table.push_back(uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue);
    }
  }
  std::unordered_map<uint32_t, uint8_t> found;
  auto index_of = [&](uint32_t v) -> uint8_t {
    if (auto it = found.find(v); it != found.end()) return it->second;
    int best = 0;
    long best_d = -1;
    for (size_t i = 0; i < table.size(); ++i) {
      long dr = long(table[i] >> 16 & 255) - long(v >> 16 & 255), dg = long(table[i] >> 8 & 255) - long(v >> 8 & 255),
           db = long(table[i] & 255) - long(v & 255);
      long d = dr * dr + dg * dg + db * db;
      if (best_d < 0 || d < best_d) best_d = d, best = static_cast<int>(i);
    }
    return found[v] = static_cast<uint8_t>(best);
  };
  for (int y = 0; y < s.height; ++y) {
    uint8_t* row = s.bits + y * stride;
    std::memset(row, 0, stride);
    for (int x = 0; x < s.width; ++x) {
      uint8_t i = index_of(px[static_cast<size_t>(y) * s.width + x] & 0xFFFFFF);
      if (s.bpp == 8) row[x] = i;
      else if (s.bpp == 4) row[x / 2] |= static_cast<uint8_t>(i << (x % 2 ? 0 : 4));
      else row[x / 8] |= static_cast<uint8_t>((i & 1) << (7 - x % 8));
    }
  }
}

void Flush(Section& s) {
  auto surf = s.surf.lock();
  if (!surf) return;
  if (std::memcmp(s.bits, s.shadow.data(), s.bytes) != 0) {
    Import(s);
  } else if (surf->writes != s.writes_seen) {
    Export(s);
  }
  std::memcpy(s.shadow.data(), s.bits, s.bytes);
  s.writes_seen = surf->writes;
}

}  // namespace

void FlushDibSections() {
  Sweep();
  for (auto& [h, s] : Sections()) Flush(*s);
}

}  // namespace plat::gdi

using namespace plat::gdi;

HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  if (bits) *bits = nullptr;
  if (section) {  // no file mappings in this layer: the bits are always the layer's own
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (dc && !DC(dc)) return nullptr;
  if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int bpp = h.biBitCount;
  bool depth_ok = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
  long height = h.biHeight < 0 ? -static_cast<long>(h.biHeight) : h.biHeight;
  if (!depth_ok || h.biPlanes != 1 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biWidth > kMaxSide ||
      height == 0 || height > kMaxSide || (bpp <= 8 && h.biClrUsed > (1u << bpp)) || (bpp > 8 && usage == DIB_PAL_COLORS)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t stride = ((static_cast<size_t>(h.biWidth) * bpp + 31) / 32) * 4;
  size_t bytes = stride * static_cast<size_t>(height);
  if (bytes > kMaxBits) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Sweep();
  size_t colours = bpp <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bpp)) : 0;
  size_t table = colours * (usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD));
  auto s = std::make_unique<Section>();
  s->info.resize(h.biSize + table);
  std::memcpy(s->info.data(), info, s->info.size());
  s->usage = usage;
  s->width = h.biWidth;
  s->height = static_cast<int>(height);
  s->bpp = bpp;
  s->bytes = bytes;
  s->bits = static_cast<uint8_t*>(std::calloc(1, bytes));
  if (!s->bits) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  s->shadow.assign(bytes, 0);
  HBITMAP bm = NewBitmap(s->width, s->height, DeviceFormat());
  if (!bm) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  BitmapObj* obj = PeekBitmap(bm);
  obj->bits_pixel = bpp;
  s->bitmap = bm;
  s->surf = obj->surf;
  Import(*s);  // all zero: the table's first colour
  s->writes_seen = obj->surf->writes;
  if (bits) *bits = s->bits;
  Sections()[bm] = std::move(s);
  return bm;
}
