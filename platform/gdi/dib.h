// Device-independent bitmaps: reading every header form the platform writes, checking it, and
// decoding the bits (1, 4, 8, 16, 24, 32 bits; BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/dc.h"

namespace plat::gdi {

struct DibInfo {
  int width = 0, height = 0;  // height is positive; top_down says which way the rows run
  bool top_down = false;
  int bpp = 0;
  DWORD compression = BI_RGB;
  DWORD size_image = 0;           // biSizeImage as given (RLE data size)
  uint32_t masks[3] = {0, 0, 0};  // BI_BITFIELDS (and the defaults for 16 and 32 bits)
  int shifts[3] = {0, 0, 0}, widths[3] = {0, 0, 0};
  bool pal_indices = false;            // DIB_PAL_COLORS: the table holds WORD indices
  std::vector<uint32_t> colours;       // 0x00RRGGBB, DIB_RGB_COLORS
  std::vector<uint16_t> indices;       // DIB_PAL_COLORS
  size_t header_bytes = 0;             // header, masks and colour table: where the bits begin
  size_t stride = 0;                   // bytes per row, 4-byte aligned
  size_t image_bytes = 0;              // what the bits occupy (RLE: biSizeImage)
};

// Reads a BITMAPINFO (any header form). `avail` bounds what may be read of the header and table
// (SIZE_MAX when the caller cannot say). Answers false for anything malformed or too large.
bool ParseDibHeader(const void* info, size_t avail, UINT usage, DibInfo* out);

// Decodes DIB rows [first, first + count) (DIB order: row 0 first in memory) into `out`, a
// surface width x height in top-down order holding DIB colour indices (Index8, bpp <= 8) or
// 0x00RRGGBB (Rgb32). RLE decodes the whole image. `bits_avail` bounds the bytes read.
// RLE data may skip pixels (deltas, early line ends): `written`, when given, gets 1 for each
// pixel the data set (top-down, width x height).
bool DecodeDib(const DibInfo& dib, const void* bits, size_t bits_avail, int first, int count, Surface* out,
               std::vector<uint8_t>* written = nullptr);

// The colour-index surface format and a table turning DIB colours into the DC's device pixels.
struct DibToDevice {
  std::vector<uint32_t> lut;  // bpp <= 8: DIB index -> device pixel
};
DibToDevice MakeDibToDevice(DCObj& dc, const DibInfo& dib, PixFmt to);
// Converts a decoded DIB surface to a device surface of the DC's kind (`to`).
void DibSurfaceToDevice(DCObj& dc, const DibInfo& dib, const Surface& decoded, PixFmt to, Surface* out);

// A packed DIB (header + table + bits) of known size: parses and decodes it to device pixels.
bool PackedDibToSurface(DCObj& dc, const void* packed, size_t size, PixFmt to, Surface* out);

}  // namespace plat::gdi
