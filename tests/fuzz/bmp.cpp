// Any bytes as a bitmap file: the loader either refuses them or gives a block whose header,
// colour table and rows it really holds; the rows of what it holds are addressed when they can
// be, and the block is handed to the platform to draw.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/errors.h"
#include "imaging/bbits.h"
#include "platform/testing/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
    if (!plat::testing::Start()) std::abort();
    return "/tmp/orbel-fuzz-bmp-" + std::to_string(getpid()) + ".bmp";
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  HGLOBAL dib = LoadDibFile(path.c_str());
  if (!dib) return 0;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  SIZE_T have = GlobalSize(dib);
  const bool runLength = h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4;
  const int64_t rows = h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight;
  if (rows <= 0 || rows > 32767 || h->biWidth <= 0 || h->biWidth > 32767) std::abort();
  SIZE_T image = runLength ? h->biSizeImage : DibStride(h) * static_cast<SIZE_T>(rows);
  if (DibHeadBytes(h) + image > have) std::abort();
  if (!runLength && h->biHeight > 0 && (h->biBitCount == 8 || h->biBitCount == 16 || h->biBitCount == 24)) {
    std::vector<uint8_t*> table(static_cast<size_t>(h->biHeight));
    if (!BuildDibRowTable(h, table.data())) std::abort();
    volatile DWORD sum = 0;
    for (LONG r = 0; r < h->biHeight; ++r) sum = sum + GetDibPixel(h, table.data(), h->biWidth - 1, static_cast<int>(r));
  }
  // Pictures the size of a screen at most, so that a run stays quick.
  if (int64_t(h->biWidth) * rows <= 1 << 20) {
    HBITMAP bitmap = BitmapHandleFromDib(h, NULL, DIB_RGB_COLORS, static_cast<int>(size % 3));
    if (bitmap) DeleteObject(bitmap);
  }
  GlobalUnlock(dib);
  GlobalFree(dib);
  return 0;
}
