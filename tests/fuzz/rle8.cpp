// Fuzzes the RLE8 decoder on any bytes and picture sizes taken from the input's first bytes,
// and checks that the encoder's output decodes back to the picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/aviwriter.h"
#include "platform/vfw/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
  int stride = (w + 3) & ~3;
  std::vector<uint8_t> pic(size_t(stride) * size_t(h), 0);
  plat::vfw::DecodeRle8(data + 2, size - 2, pic.data(), w, h, stride);
  std::vector<uint8_t> again(pic.size(), 0);
  std::vector<uint8_t> code = plat::vfw::EncodeRle8(pic.data(), w, h, stride);
  plat::vfw::DecodeRle8(code.data(), code.size(), again.data(), w, h, stride);
  for (int y = 0; y < h; ++y)
    if (memcmp(pic.data() + y * stride, again.data() + y * stride, size_t(w)) != 0) abort();
  return 0;
}
