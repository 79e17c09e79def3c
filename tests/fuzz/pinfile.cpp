// Any bytes as a map pin file: the reader takes the count, the lines and the check, and every
// line it hands on is parsed into a pin; then the whole file goes through the load as the
// program makes it, and what was loaded is written back.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "features/mappins.h"
#include "features/pinfile.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    fuzz::Setup();
    return fuzz::ScratchFolder("pinfile");
  }();
  const std::string path = (dir / "fuzzed.pin").string();
  fuzz::WriteFile(path, data, size);
  try {
    std::vector<char> buffer(kPinFileBufferSize);
    bool failed = false;
    int count = ReadMapPinFileLines(buffer.data(), path.c_str(), &failed);
    for (int i = 0; i < count; ++i) ParseMapPinLine(buffer.data() + i * kPinLineSize);
    RemoveAllMapPins();
    if (LoadMapPinFile(path.c_str()) && GetMapPinCount() > 0)
      WriteMapPinFile((dir / "written.pin").string().c_str(), path.c_str());
  } catch (const fuzz::ProgramEnded&) {
  }
  RemoveAllMapPins();
  ResetCurrentPinFileName(nullptr);
  return 0;
}
