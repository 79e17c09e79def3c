// Packed DIBs: every header form read and checked, and the bits decoded (with RLE4 and RLE8) into
// a surface of the device's format.
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/gdi/colour.h"

namespace plat::gdi {

namespace {

// The side limit alone is not enough: 65536 x 65536 at 32 bits would take 2^34 bytes, so
// ParseDibHeader checks the byte limit as well.
constexpr int kMaxSide = 65536;
constexpr size_t kMaxImageBytes = size_t(1) << 28;  // 256 MiB

// Built byte by byte in little-endian order, so the header, masks and pixels may sit at any
// alignment. The top byte is widened first because shifting it as an int could reach the sign bit.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Measures a mask's lowest run of ones: 0x07E0 gives shift 5 and width 6. A zero mask must return
// early, since the first loop would never find a set bit.
void MaskShift(uint32_t mask, int* shift, int* width) {
  *shift = 0;
  *width = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*width;
  }
}

// Brings one masked channel to eight bits. A five-bit 31 becomes 31 << 5 | 31 = 1023 over ten
// bits, and 1023 >> 2 = 255; a five-bit 16 becomes 528 >> 2 = 132. Wider channels keep their top
// eight bits, and an absent channel reads as 0.
uint32_t Channel(uint32_t v, int shift, int width) {
  if (width == 0) return 0;
  uint32_t c = (v >> shift) & ((1u << width) - 1);
  if (width >= 8) return c >> (width - 8);
  // Widen by repeating the high bits, so that full scale stays full scale.
  uint32_t out = 0;
  int have = 0;
  while (have < 8) {
    out = (out << width) | c;
    have += width;
  }
  return out >> (have - 8);
}

}  // namespace

// Works on a local DibInfo and moves it to `out` at the very end, so a false answer leaves the
// caller's structure as it was. Size and compression are settled first, because the position of
// the masks, and then of the colour table, depends on them.
bool ParseDibHeader(const void* info, size_t avail, UINT usage, DibInfo* out) {
  if (!info || avail < 12 || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
  const uint8_t* p = static_cast<const uint8_t*>(info);
  DibInfo d;
  uint32_t hsize = Read32(p);
  int64_t width, height;
  int planes;
  uint32_t clr_used = 0;
  bool core = false;
  // The core header holds unsigned 16-bit sizes and no compression field, so such a DIB is
  // bottom-up and keeps the default BI_RGB.
  if (hsize == 12) {
    core = true;
    width = Read16(p + 4);
    height = Read16(p + 6);
    planes = Read16(p + 8);
    d.bpp = Read16(p + 10);
  } else if (hsize >= 40 && hsize <= 124) {
    // The V4 and V5 headers begin with the info header; their masks sit right after it.
    if (avail < hsize) return false;
    width = static_cast<int32_t>(Read32(p + 4));
    height = static_cast<int32_t>(Read32(p + 8));
    planes = Read16(p + 12);
    d.bpp = Read16(p + 14);
    d.compression = Read32(p + 16);
    d.size_image = Read32(p + 20);
    clr_used = Read32(p + 32);
  } else {
    return false;
  }
  // Width and height are held in 64 bits, so even the most negative 32-bit height can be compared
  // and negated without overflow.
  if (planes != 1 || width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide) return false;
  switch (d.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  d.width = static_cast<int>(width);
  d.top_down = height < 0;
  d.height = static_cast<int>(height < 0 ? -height : height);
  switch (d.compression) {
    case BI_RGB: break;
    case BI_RLE8:
      if (d.bpp != 8 || d.top_down) return false;
      break;
    case BI_RLE4:
      if (d.bpp != 4 || d.top_down) return false;
      break;
    case BI_BITFIELDS:
      if (d.bpp != 16 && d.bpp != 32) return false;
      break;
    default: return false;
  }
  // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, 16 bytes.
  d.stride = ((static_cast<size_t>(d.width) * d.bpp + 31) / 32) * 4;
  if (d.stride * d.height > kMaxImageBytes) return false;
  size_t pos = hsize;
  if (d.compression == BI_BITFIELDS) {
    // After a 40-byte header the three masks are extra data, so `pos` moves past them. From 52
    // bytes on they lie inside the header at offset 40 and `pos` stays at its end.
    if (hsize == 40) {
      if (avail < pos + 12) return false;
      for (int i = 0; i < 3; ++i) d.masks[i] = Read32(p + pos + 4 * i);
      pos += 12;
    } else if (hsize >= 52) {
      for (int i = 0; i < 3; ++i) d.masks[i] = Read32(p + 40 + 4 * i);
    } else {
      return false;
    }
    // Masks must be contiguous runs of bits.
    for (uint32_t m : d.masks) {
      if (!m) continue;
      // Adding the lowest set bit to an unbroken run carries out of it: 0xF0 + 0x10 = 0x100 shares
      // no bit with 0xF0. With a gap, 0xA0 + 0x20 = 0xC0 still shares 0x80, and the header is
      // refused.
      uint32_t low = m & (~m + 1);
      if (((m + low) & m) != 0) return false;
    }
  } else if (d.bpp == 16) {
    d.masks[0] = 0x7C00;
    d.masks[1] = 0x03E0;
    d.masks[2] = 0x001F;
  } else if (d.bpp == 32) {
    d.masks[0] = 0xFF0000;
    d.masks[1] = 0x00FF00;
    d.masks[2] = 0x0000FF;
  }
  for (int i = 0; i < 3; ++i) MaskShift(d.masks[i], &d.shifts[i], &d.widths[i]);

  size_t table = 0;
  if (d.bpp <= 8) {
    size_t full = size_t(1) << d.bpp;
    if (clr_used > 256) return false;
    table = clr_used ? clr_used : full;
  } else {
    if (clr_used > 256) return false;
    table = clr_used;  // an optional table to skip
  }
  // An entry is three bytes after a core header, otherwise a two-byte index or a four-byte colour.
  size_t entry = core ? 3 : usage == DIB_PAL_COLORS ? 2 : 4;
  if (avail != std::numeric_limits<size_t>::max() && avail < pos + table * entry) return false;
  d.pal_indices = usage == DIB_PAL_COLORS;
  if (d.bpp <= 8) {
    size_t full = size_t(1) << d.bpp;
    // Both tables get the full 2, 16 or 256 entries, zero-filled, so a pixel beyond a short table
    // still finds an entry. Entries beyond the full count are not read, but `pos` still steps over
    // them.
    d.colours.assign(full, 0);
    d.indices.assign(full, 0);
    for (size_t i = 0; i < table && i < full; ++i) {
      const uint8_t* e = p + pos + i * entry;
      if (d.pal_indices) {
        d.indices[i] = Read16(e);
      } else {
        d.colours[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
      }
    }
  }
  pos += table * entry;
  // An index table can end inside a 32-bit word: three WORDs after a 40-byte header end at 46, and
  // the bits are then taken from 48.
  if (d.pal_indices && pos % 4) pos += 4 - pos % 4;
  d.header_bytes = pos;
  // For run-length data this is only what the header claims and may be 0; PackedDibToSurface
  // settles that case against the real size.
  d.image_bytes = (d.compression == BI_RLE8 || d.compression == BI_RLE4) ? d.size_image : d.stride * d.height;
  *out = std::move(d);
  return true;
}

namespace {

// Run-length decoding. Out-of-picture writes are dropped; the data is read only within `n`.
void DecodeRle(const DibInfo& d, const uint8_t* src, size_t n, Surface* out, std::vector<uint8_t>* written) {
  int x = 0, y = 0;  // y counts rows from the bottom
  size_t i = 0;
  bool four = d.compression == BI_RLE4;
  auto put = [&](uint8_t v) {
    if (x < d.width && y < d.height) {
      out->Row8(d.height - 1 - y)[x] = v;
      if (written) (*written)[static_cast<size_t>(d.height - 1 - y) * d.width + x] = 1;
    }
    // The column advances even when the pixel was dropped, so a run crossing the right edge
    // doesn't wrap; only an end of line resets `x`.
    ++x;
  };
  while (i + 1 < n && y < d.height) {
    uint8_t count = src[i], value = src[i + 1];
    i += 2;
    if (count) {
      // At four bits a run alternates the two halves of the byte, high half first: count 3 with
      // 0x3A gives 3, 10, 3.
      for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      // The two offset bytes have to be inside the data too. A delta only moves right and up,
      // leaving the pixels it passes unmarked in `written`.
      if (i + 1 >= n) return;
      x += src[i];
      y += src[i + 1];
      i += 2;
    } else {  // an absolute run of `value` pixels, padded to a word
      // Five pixels at four bits take (5 + 1) / 2 = 3 bytes, and the odd count then skips one
      // padding byte. A run that would pass the end of the data stops the decoding, and what was
      // drawn so far stays.
      size_t bytes = four ? (value + 1) / 2 : value;
      if (i + bytes > n) return;
      for (int k = 0; k < value; ++k) {
        uint8_t b = src[i + (four ? k / 2 : k)];
        put(four ? ((k & 1) ? b & 0xF : b >> 4) : b);
      }
      i += bytes;
      if (bytes & 1) ++i;
    }
  }
}

}  // namespace

bool DecodeDib(const DibInfo& d, const void* bits, size_t bits_avail, int first, int count, Surface* out,
               std::vector<uint8_t>* written) {
  if (!bits) return false;
  PixFmt fmt = d.bpp <= 8 ? PixFmt::Index8 : PixFmt::Rgb32;
  // A surface that already has the right size and format is kept, so a caller can decode a band
  // into a prepared picture without losing its other rows.
  if (out->w != d.width || out->h != d.height || out->fmt != fmt) *out = Surface(d.width, d.height, fmt);
  const uint8_t* src = static_cast<const uint8_t*>(bits);
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) {
    size_t n = std::min<size_t>(d.size_image ? d.size_image : bits_avail, bits_avail);
    // With neither a biSizeImage nor a bound from the caller, nothing would limit the reading of
    // the run-length stream.
    if (n == std::numeric_limits<size_t>::max()) return false;  // RLE needs its size
    if (written) written->assign(static_cast<size_t>(d.width) * d.height, 0);
    DecodeRle(d, src, n, out, written);
    return true;
  }
  first = std::max(first, 0);
  int last = std::min(d.height, first + std::max(count, 0));
  if (last <= first) return true;
  if (bits_avail != std::numeric_limits<size_t>::max() && bits_avail < d.stride * (last - first)) return false;
  for (int r = first; r < last; ++r) {
    // `bits` starts at row `first`, not at row 0, hence the subtraction; the target row below
    // still uses the full row number.
    const uint8_t* row = src + d.stride * (r - first);
    int y = d.top_down ? r : d.height - 1 - r;
    switch (d.bpp) {
      case 1: {
        uint8_t* o = out->Row8(y);
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 7 - 2 = 5.
        for (int x = 0; x < d.width; ++x) o[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        break;
      }
      case 4: {
        uint8_t* o = out->Row8(y);
        for (int x = 0; x < d.width; ++x) o[x] = (x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4;
        break;
      }
      case 8: std::memcpy(out->Row8(y), row, d.width); break;
      case 16:
      case 32: {
        uint32_t* o = out->Row32(y);
        for (int x = 0; x < d.width; ++x) {
          uint32_t v = d.bpp == 16 ? Read16(row + 2 * x) : Read32(row + 4 * x);
          o[x] = (Channel(v, d.shifts[0], d.widths[0]) << 16) | (Channel(v, d.shifts[1], d.widths[1]) << 8) |
                 Channel(v, d.shifts[2], d.widths[2]);
        }
        break;
      }
      case 24: {
        uint32_t* o = out->Row32(y);
        for (int x = 0; x < d.width; ++x)
          o[x] = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
        break;
      }
    }
  }
  return true;
}

DibToDevice MakeDibToDevice(DCObj& dc, const DibInfo& d, PixFmt to) {
  DibToDevice t;
  if (d.bpp > 8) return t;
  size_t n = d.colours.size();
  // Always 256 entries, so DibSurfaceToDevice can look up any byte without a range check.
  t.lut.resize(256, 0);
  PaletteObj& pal = DCPalette(dc);
  for (size_t i = 0; i < n; ++i) {
    if (d.pal_indices) {
      // An index past the end of the DC's palette falls back to entry 0.
      size_t li = d.indices[i] < pal.entries.size() ? d.indices[i] : 0;
      uint32_t xrgb = pal.entries.empty() ? 0 : Xrgb(pal.entries[li]);
      if (to == PixFmt::Index8) t.lut[i] = PaletteMap(pal)[li];
      else if (to == PixFmt::Rgb32) t.lut[i] = xrgb;
      else t.lut[i] = MonoFromXrgb(xrgb);
      continue;
    }
    uint32_t xrgb = d.colours[i];
    if (to == PixFmt::Rgb32) {
      t.lut[i] = xrgb;
    } else if (to == PixFmt::Mono) {
      t.lut[i] = MonoFromXrgb(xrgb);
    } else if (pal.stock) {
      t.lut[i] = NearestSystemIndex(xrgb, false);
    } else {
      // With a palette of the DC's own, the search runs over its logical entries, and PaletteMap
      // then turns the entry found into a device index.
      t.lut[i] = PaletteMap(pal)[NearestEntry(pal.entries, xrgb)];
    }
  }
  return t;
}

void DibSurfaceToDevice(DCObj& dc, const DibInfo& d, const Surface& in, PixFmt to, Surface* out) {
  *out = Surface(in.w, in.h, to);
  if (in.fmt == PixFmt::Index8) {
    DibToDevice t = MakeDibToDevice(dc, d, to);
    const uint32_t* lut = t.lut.data();
    for (int y = 0; y < in.h; ++y) {
      const uint8_t* s = in.Row8(y);
      if (to == PixFmt::Rgb32) {
        uint32_t* o = out->Row32(y);
        for (int x = 0; x < in.w; ++x) o[x] = lut[s[x]];
      } else {
        uint8_t* o = out->Row8(y);
        for (int x = 0; x < in.w; ++x) o[x] = static_cast<uint8_t>(lut[s[x]]);
      }
    }
    return;
  }
  if (to == PixFmt::Rgb32) {
    out->px = in.px;
    return;
  }
  PaletteObj& pal = DCPalette(dc);
  // The palette search runs once for each distinct colour; repeated pixels take the remembered
  // answer.
  std::unordered_map<uint32_t, uint32_t> cache;
  for (int y = 0; y < in.h; ++y) {
    const uint32_t* s = in.Row32(y);
    for (int x = 0; x < in.w; ++x) {
      uint32_t v = s[x];
      if (to == PixFmt::Mono) {
        out->Put(x, y, MonoFromXrgb(v));
        continue;
      }
      auto it = cache.find(v);
      if (it == cache.end()) {
        uint32_t px = pal.stock ? NearestSystemIndex(v, false) : PaletteMap(pal)[NearestEntry(pal.entries, v)];
        it = cache.emplace(v, px).first;
      }
      out->Put(x, y, it->second);
    }
  }
}

bool PackedDibToSurface(DCObj& dc, const void* packed, size_t size, PixFmt to, Surface* out) {
  DibInfo d;
  if (!ParseDibHeader(packed, size, DIB_RGB_COLORS, &d)) return false;
  // Must come before the subtraction below, which is unsigned and would wrap to a huge size.
  if (d.header_bytes > size) return false;
  size_t avail = size - d.header_bytes;
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) {
    // A run-length DIB may leave its size at 0, and then all the bytes after the header count as
    // data. A stated size larger than that is an error.
    if (d.size_image == 0 || d.size_image > avail) {
      if (d.size_image == 0) d.size_image = static_cast<DWORD>(std::min<size_t>(avail, 0xFFFFFFFFu));
      else return false;
    }
  } else if (d.image_bytes > avail) {
    return false;
  }
  Surface decoded;
  if (!DecodeDib(d, static_cast<const uint8_t*>(packed) + d.header_bytes, avail, 0, d.height, &decoded)) return false;
  DibSurfaceToDevice(dc, d, decoded, to, out);
  return true;
}

}  // namespace plat::gdi
