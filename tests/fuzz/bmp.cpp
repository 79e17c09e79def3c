// Any bytes as a bitmap file: the loader either refuses them or gives a block whose header,
// colour table and rows it really holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/errors.h"
#include "imaging/bbits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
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
  SIZE_T need = h->biSize + DibColourCount(h) * sizeof(RGBQUAD) + DibStride(h) * static_cast<SIZE_T>(h->biHeight);
  if (need > have) std::abort();
  if (h->biBitCount == 8 || h->biBitCount == 16 || h->biBitCount == 24) {
    std::vector<uint8_t*> rows(static_cast<size_t>(h->biHeight));
    BuildDibRowTable(h, rows.data());
    volatile DWORD sum = 0;
    for (LONG r = 0; r < h->biHeight; ++r) sum = sum + GetDibPixel(h, rows.data(), h->biWidth - 1, static_cast<int>(r));
  }
  GlobalUnlock(dib);
  GlobalFree(dib);
  return 0;
}
