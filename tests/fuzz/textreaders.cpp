// Any bytes as the texts the program reads line by line: a postcard's captions and flag names,
// an info text, and a pin text or the credits through the text loader's conversion. Every reader
// stays within its bounds and ends its text; every line read is terminated and no longer than its
// limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "features/textlines.h"

namespace {

void CheckLine(const char* line, size_t longest) {
  if (!std::memchr(line, 0, longest + 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);

  char caption[kCaptionLine + 8];
  for (int n = 1; n <= 12; ++n) {
    std::memset(caption, 0x55, sizeof caption);
    if (!GetCaptionLine(text, size, n, caption)) break;
    CheckLine(caption, kCaptionLine);
  }
  char flag[kFlagNameLine + 8];
  const int names = CountFlagNames(text, size);
  for (int n = 1; n <= names && n <= 60; ++n) {
    std::memset(flag, 0x55, sizeof flag);
    if (!GetFlagNameLine(text, size, n, flag)) std::abort();  // counted, so it is there
    CheckLine(flag, kFlagNameLine);
  }

  // The info text into its buffer (20480 bytes) and into a small one that the first byte sizes.
  constexpr int kInfoTextBytes = 20480;
  if (FILE* memory = fmemopen(const_cast<uint8_t*>(data), size ? size : 1, "rb")) {
    std::vector<char> buffer(kInfoTextBytes);
    const int stored = size ? ReadInfoText(memory, buffer.data(), kInfoTextBytes) : 0;
    if (stored < 0 || stored > kInfoTextBytes - 1 || (size && buffer[static_cast<size_t>(stored)] != 0)) std::abort();
    std::fclose(memory);
  }
  const int small = size ? 1 + data[0] % 64 : 1;
  if (FILE* memory = fmemopen(const_cast<uint8_t*>(data), size ? size : 1, "rb")) {
    std::vector<char> buffer(static_cast<size_t>(small) + 1, 'x');
    const int stored = size ? ReadInfoText(memory, buffer.data(), small) : 0;
    if (stored > small - 1 || buffer[static_cast<size_t>(small)] != 'x') std::abort();
    std::fclose(memory);
  }

  // The text loader at the credits' limit and at a small one.
  for (int limit : {30000, small}) {
    int clipped = 0;
    char* loaded = TextFromFileBytes(text, size, limit, &clipped);
    if (!loaded || std::strlen(loaded) > static_cast<size_t>(limit - 1)) std::abort();
    std::free(loaded);
  }
  return 0;
}
