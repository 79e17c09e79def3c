// Any bytes as the custom questions file: the reader either refuses them with its message or
// gives four terminated fields of at most 255 characters, whatever line it draws.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/errors.h"
#include "game/customqu.h"
#include "platform/crt.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFile scratch = [] {
    fuzz::QuietErrors();
    return fuzz::ScratchFile("customqu", ".txt");
  }();
  const std::string& path = scratch.path;
  if (!fuzz::WriteFile(path, data, size)) return 0;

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
  } catch (const fuzz::ProgramEnded&) {
  }
  return 0;
}
