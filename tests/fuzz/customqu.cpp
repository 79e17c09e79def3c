// Any bytes as the custom questions file: the reader either refuses them with its message or
// gives four terminated fields of at most 255 characters, whatever line it draws.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/errors.h"
#include "game/customqu.h"
#include "platform/crt.h"
#include "platform/win.h"

namespace {
struct Ended {};

// The file the bytes are written to, in memory where the host has it (a file rewritten on the
// disk thousands of times a second waits for the disk), removed when the run ends.
struct ScratchFile {
  std::string path;
  ScratchFile() {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(folder) + "/orbel-fuzz-customqu-" + std::to_string(getpid()) + ".txt";
  }
  ~ScratchFile() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFile scratch = [] {
    SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
    SetErrorEndHook([](ErrorEnd, int) { throw Ended{}; });
    return ScratchFile{};
  }();
  const std::string& path = scratch.path;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  // The first byte seeds the draw, so the corpus reaches every line of short files.
  srand(size ? data[0] : 0);
  char fields[4][kCustomFieldSize + 8];
  std::memset(fields, 0x55, sizeof fields);
  char* out[4] = {fields[0], fields[1], fields[2], fields[3]};
  try {
    if (ReadCustomQuestionFile(path.c_str(), out)) {
      for (auto& field : fields)
        if (!std::memchr(field, 0, kCustomFieldSize)) std::abort();
    }
  } catch (const Ended&) {
  }
  return 0;
}
