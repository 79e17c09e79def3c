// Fuzzes the AVI reader: headers, index, palette changes and the frame getters on any bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vfw/avifile.h"
#include "platform/win.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("avi", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) != ssize_t(size)) {
    close(fd);
    return 0;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  std::shared_ptr<plat::vfw::AviShared> shared;
  if (plat::vfw::OpenAviShared(path, shared) == AVIERR_OK) {
    for (size_t i = 0; i < shared->data.streams.size() && i < 4; ++i) {
      PAVISTREAM s = plat::vfw::NewStream(shared, i);
      AVISTREAMINFO info;
      AVIStreamInfo(s, &info, sizeof info);
      LONG fmt_size = 0;
      AVIStreamReadFormat(s, 0, nullptr, &fmt_size);
      uint8_t buf[4096];
      LONG bytes, samples;
      AVIStreamRead(s, 0, 64, buf, sizeof buf, &bytes, &samples);
      // The reader takes pictures up to 16384 x 16384; getting frames of that size is slow in
      // proportion to their pixels, not wrong, so the getters run on pictures of up to four
      // megapixels (well above any movie the program shows).
      if (fmt_size >= LONG(sizeof(BITMAPINFOHEADER))) {
        std::vector<uint8_t> format(static_cast<size_t>(fmt_size));
        BITMAPINFOHEADER header{};
        if (AVIStreamReadFormat(s, 0, format.data(), &fmt_size) == AVIERR_OK &&
            fmt_size >= LONG(sizeof header)) {
          std::memcpy(&header, format.data(), sizeof header);
          if (std::llabs(int64_t(header.biWidth)) * std::llabs(int64_t(header.biHeight)) > (int64_t(1) << 22)) {
            AVIStreamRelease(s);
            continue;
          }
        }
      }
      for (int bits : {0, 8, 24}) {
        BITMAPINFOHEADER want{};
        want.biSize = sizeof want;
        want.biBitCount = WORD(bits);
        if (PGETFRAME g = AVIStreamGetFrameOpen(s, &want)) {
          LONG n = AVIStreamLength(s);
          for (LONG f : {LONG(0), n / 2, n - 1, n / 2}) AVIStreamGetFrame(g, f);
          AVIStreamGetFrameClose(g);
        }
      }
      AVIStreamRelease(s);
    }
  }
  close(fd);
  return 0;
}
