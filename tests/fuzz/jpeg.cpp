// Any bytes as a JPEG file: the loader either refuses them or gives an 8-bit picture in the
// program palette whose rows it really holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/errors.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "media/filename.h"

namespace {

// A working folder with the palette and lookup table the loader maps to.
void MakeInstall(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "stats");
  std::ofstream pal(dir / "stats" / "orbelpal.sts", std::ios::binary);
  pal << "JASC-PAL\r\n0100\r\n256\r\n";
  for (int i = 0; i < 256; ++i) pal << i << ' ' << i << ' ' << i << "\r\n";
  std::vector<char> table(65536);
  for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<char>(k >> 8);
  std::ofstream(dir / "stats" / "paltable.sts", std::ios::binary).write(table.data(), std::streamsize(table.size()));
  std::filesystem::current_path(dir);
  ResetInstallPaths();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
    auto dir = std::filesystem::temp_directory_path() / ("orbel-fuzz-jpeg-" + std::to_string(getpid()));
    MakeInstall(dir);
    return (dir / "in.jpg").string();
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  HGLOBAL dib = LoadJpegFile(path.c_str());
  if (!dib) return 0;
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  SIZE_T need = h->biSize + 256 * sizeof(RGBQUAD) + DibStride(h) * static_cast<SIZE_T>(h->biHeight);
  if (h->biBitCount != 8 || h->biClrUsed != 256 || need > GlobalSize(dib)) std::abort();
  volatile uint32_t sum = 0;
  const uint8_t* bits = DibBits(h);
  for (SIZE_T i = 0; i < DibStride(h) * static_cast<SIZE_T>(h->biHeight); i += 61) sum = sum + bits[i];
  GlobalUnlock(dib);
  GlobalFree(dib);
  return 0;
}
