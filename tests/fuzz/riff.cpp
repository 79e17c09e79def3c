// Fuzzes the AVI reader: headers, index, palette changes and the frame getters on any bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
