// Any bytes as a packed DIB handed to the GDI: as a bitmap resource (LoadBitmap reads header,
// colours and rows from the one block, run-length codes included) and as header and bits given
// apart to CreateDIBitmap, SetDIBitsToDevice and StretchDIBits.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  {
    fuzz::Module module({{2, 1, {}, std::vector<uint8_t>(data, data + size)}});  // RT_BITMAP 1
    if (HBITMAP b = LoadBitmap(module.handle(), MAKEINTRESOURCE(1))) DeleteObject(b);
  }
  // Header and colours in one block, the bits in another of the size the header asks for.
  if (size < sizeof(BITMAPINFOHEADER)) return 0;
  std::vector<uint32_t> info((size + 3) / 4 + 256);
  std::memcpy(info.data(), data, size);
  const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  const int64_t rows = h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight;
  const int64_t stride = (int64_t(h->biWidth) * h->biBitCount + 31) / 32 * 4;
  // Pictures up to 512 pixels a side reach every path of the calls; larger ones only take longer.
  if (h->biWidth <= 0 || h->biWidth > 512 || rows > 512 || stride * rows > (1 << 20)) return 0;
  const bool runLength = h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4;
  // The calls trust the caller for as many bits as the header says: run-length bits are
  // biSizeImage bytes (the input's bytes after the header, then zeros), plain rows as many as
  // the picture holds.
  if (runLength && h->biSizeImage > (1u << 16)) return 0;
  std::vector<uint8_t> bits(runLength ? size_t(h->biSizeImage) : size_t(stride * rows), 0);
  const size_t after = size - sizeof(BITMAPINFOHEADER);
  if (bits.empty()) return 0;
  std::memcpy(bits.data(), data + sizeof(BITMAPINFOHEADER), std::min(after, bits.size()));
  HDC screen = GetDC(nullptr);
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
  for (UINT usage : {UINT(DIB_RGB_COLORS), UINT(DIB_PAL_COLORS)}) {
    if (HBITMAP b = CreateDIBitmap(screen, h, CBM_INIT, bits.data(), bi, usage)) DeleteObject(b);
    SetDIBitsToDevice(screen, 0, 0, 64, 64, 0, 0, 0, UINT(rows), bits.data(), bi, usage);
    StretchDIBits(screen, 10, 10, -40, 30, 1, 1, 20, 20, bits.data(), bi, usage, SRCCOPY);
  }
  ReleaseDC(nullptr, screen);
  return 0;
}
