// DrawDib: draws packed-DIB frames into a DC, stretched and clipped by the GDI, in a palette the
// program gives (on the 8-bit screen the frame's colours go through it).
#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel/handles.h"
#include "platform/vfw.h"
#include "platform/vfw/codec.h"
#include "platform/vfw/drawdib.h"

namespace plat::vfw {
namespace {

// Keeps a table of drawing contexts and paints packed DIBs for them through one shared routine. A
// program opens a context, may give it a palette, and then draws; DrawDibDraw remembers the header
// and colour table of the frame, selects the palette and hands the picture to DrawPackedDib. That
// routine needs no context: it rebuilds the header in a plain form, expands RLE8 rows and calls
// the GDI. The exported calls look their handle up first and report failure when it is not in the
// table.
struct DrawDibObject {
  HPALETTE palette = nullptr;
  BITMAPINFOHEADER last{};
  std::vector<uint8_t> last_info;  // header and colour table of the last frame drawn
  int dst_w = 0, dst_h = 0, src_w = 0, src_h = 0;
  bool begun = false;
};

using DrawDibTable = plat::HandleTable<DrawDibObject, plat::HandleKind::DrawDib>;

DrawDibTable& Contexts() {
  static auto& table = *new DrawDibTable();  // never destroyed: see platform/layer.h
  return table;
}

DrawDibObject* Lookup(HDRAWDIB h) {
  return Contexts().Find(h);
}

// Counts the 4-byte entries between header and pixels. Above 8 bits these are the three
// BI_BITFIELDS masks or nothing; otherwise a biClrUsed of 0 means the full table, so 4 bits give
// 16 and 8 bits give 256. Larger counts are cut to 256.
size_t ColourCount(const BITMAPINFOHEADER* h) {
  if (h->biBitCount > 8) return h->biCompression == BI_BITFIELDS ? 3 : 0;
  size_t n = h->biClrUsed ? h->biClrUsed : (size_t(1) << h->biBitCount);
  return n > 256 ? 256 : n;
}

}  // namespace

BOOL DrawPackedDib(HDC dc, int x, int y, int w, int h, const BITMAPINFOHEADER* header, const void* bits, int src_x,
                   int src_y, int src_w, int src_h) {
  if (!dc || !header || header->biSize < sizeof(BITMAPINFOHEADER)) return FALSE;
  int width = header->biWidth, height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (width <= 0 || height <= 0) return FALSE;
  size_t colours = ColourCount(header);
  // In a packed DIB the pixels follow the table: a 40-byte header with 256 colours puts them at 40
  // + 1024 = 1064.
  if (!bits) bits = reinterpret_cast<const uint8_t*>(header) + header->biSize + colours * 4;
  // The source sizes must be settled before the destination sizes, which fall back on them.
  if (src_w < 0) src_w = width;
  if (src_h < 0) src_h = height;
  if (w < 0) w = src_w;
  if (h < 0) h = src_h;
  // An empty rectangle is a success with nothing to draw, so the GDI is not called.
  if (w == 0 || h == 0 || src_w == 0 || src_h == 0) return TRUE;

  // The GDI takes uncompressed rows: RLE8 frames are expanded here.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + colours * 4);
  memcpy(info.data(), header, sizeof(BITMAPINFOHEADER));
  // The table is read from biSize, which may exceed 40, but written straight after the 40 bytes
  // kept here. That is why biSize is reset below: the GDI finds the table through it.
  memcpy(info.data() + sizeof(BITMAPINFOHEADER), reinterpret_cast<const uint8_t*>(header) + header->biSize, colours * 4);
  auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  bih->biSize = sizeof(BITMAPINFOHEADER);
  std::vector<uint8_t> expanded;
  if (header->biCompression == BI_RLE8 && header->biBitCount == 8) {
    int stride = DibStride(width, 8);
    expanded.assign(size_t(stride) * size_t(height), 0);
    size_t size = header->biSizeImage ? header->biSizeImage : expanded.size();
    DecodeRle8(static_cast<const uint8_t*>(bits), size, expanded.data(), width, height, stride);
    bits = expanded.data();
    // Only the private copy of the header is changed to match the expanded rows; the caller's
    // header still says RLE8.
    bih->biCompression = BI_RGB;
    bih->biSizeImage = DWORD(expanded.size());
  }
  // Source rectangles count from the top row; the GDI counts a bottom-up DIB from its bottom.
  int sy = header->biHeight > 0 ? height - src_y - src_h : src_y;
  int lines = StretchDIBits(dc, x, y, w, h, src_x, sy, src_w, src_h, bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                            DIB_RGB_COLORS, SRCCOPY);
  return lines != 0;
}

}  // namespace plat::vfw

using namespace plat::vfw;

HDRAWDIB WINAPI DrawDibOpen(void) {
  return static_cast<HDRAWDIB>(Contexts().Add(std::make_unique<DrawDibObject>()));  // null when full
}

BOOL WINAPI DrawDibClose(HDRAWDIB hdd) {
  return Contexts().Remove(hdd) ? TRUE : FALSE;
}

BOOL WINAPI DrawDibSetPalette(HDRAWDIB hdd, HPALETTE palette) {
  DrawDibObject* d = Lookup(hdd);
  if (!d) return FALSE;
  // Only the handle is kept. The program still owns the palette and must keep it alive while it is
  // set here; null makes later draws leave the DC's palette alone.
  d->palette = palette;
  return TRUE;
}

HPALETTE WINAPI DrawDibGetPalette(HDRAWDIB hdd) {
  DrawDibObject* d = Lookup(hdd);
  return d ? d->palette : nullptr;
}

UINT WINAPI DrawDibRealize(HDRAWDIB hdd, HDC dc, BOOL background) {
  DrawDibObject* d = Lookup(hdd);
  if (!d || !dc || !d->palette) return 0;
  SelectPalette(dc, d->palette, background);
  UINT changed = RealizePalette(dc);
  // RealizePalette reports failure as UINT(-1), which would otherwise read as a huge number of
  // changed entries.
  return changed == UINT(-1) ? 0 : changed;
}

BOOL WINAPI DrawDibBegin(HDRAWDIB hdd, HDC dc, int dst_w, int dst_h, LPBITMAPINFOHEADER header, int src_w, int src_h,
                         UINT flags) {
  DrawDibObject* d = Lookup(hdd);
  if (!d) return FALSE;
  if (header) {
    // A refused header returns before anything is stored, so the context keeps its earlier state.
    // A null header is accepted and only the sizes are recorded.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0) return FALSE;
    if (header->biCompression != BI_RGB && header->biCompression != BI_RLE8 && header->biCompression != BI_BITFIELDS)
      return FALSE;
    d->last = *header;
  }
  d->dst_w = dst_w;
  d->dst_h = dst_h;
  d->src_w = src_w;
  d->src_h = src_h;
  d->begun = true;
  return TRUE;
}

BOOL WINAPI DrawDibEnd(HDRAWDIB hdd) {
  DrawDibObject* d = Lookup(hdd);
  if (!d) return FALSE;
  d->begun = false;
  return TRUE;
}

BOOL WINAPI DrawDibDraw(HDRAWDIB hdd, HDC dc, int x, int y, int w, int h, LPBITMAPINFOHEADER header, LPVOID bits,
                        int src_x, int src_y, int src_w, int src_h, UINT flags) {
  DrawDibObject* d = Lookup(hdd);
  if (!d || !dc) return FALSE;
  // The remembered block holds no pixels, so a null `bits` must be refused here: DrawPackedDib
  // would look for them behind the table.
  if (!header) {
    // Same format as the last frame: the caller passes the bits only.
    if (!(flags & DDF_SAME_DRAW) || d->last_info.empty() || !bits) return FALSE;
    header = reinterpret_cast<LPBITMAPINFOHEADER>(d->last_info.data());
  } else {
    size_t colours = ColourCount(header);
    if (header->biSize >= sizeof(BITMAPINFOHEADER) && colours <= 256) {
      // Stored with a 40-byte header and the table directly behind it, whatever the caller's
      // biSize, so that a later header-less draw can pass the block as it stands.
      d->last_info.assign(reinterpret_cast<const uint8_t*>(header), reinterpret_cast<const uint8_t*>(header) + sizeof(BITMAPINFOHEADER));
      d->last_info.insert(d->last_info.end(), reinterpret_cast<const uint8_t*>(header) + header->biSize,
                          reinterpret_cast<const uint8_t*>(header) + header->biSize + colours * 4);
      reinterpret_cast<BITMAPINFOHEADER*>(d->last_info.data())->biSize = sizeof(BITMAPINFOHEADER);
    }
  }
  // Tested after the format is stored, so a call that draws nothing can still prepare a later
  // DDF_SAME_DRAW.
  if (flags & DDF_DONTDRAW) return TRUE;
  if (d->palette) {
    SelectPalette(dc, d->palette, (flags & DDF_BACKGROUNDPAL) != 0);
    RealizePalette(dc);
  }
  return DrawPackedDib(dc, x, y, w, h, header, bits, src_x, src_y, src_w, src_h);
}
