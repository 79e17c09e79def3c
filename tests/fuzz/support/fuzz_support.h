// What the fuzz targets share: the error boxes answered and an ending of the program turned into
// an exception the target catches (a refused input may end the program by design: that is not a
// finding), the layer started once on its headless back end, scratch files, and resource
// archives built around the fuzzed bytes.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "platform/win.h"
#include "platform/kernel/resarchive.h"
#include "platform/resource.h"
#include "platform/testing/testing.h"

// fontconfig keeps what it caches for a family name it has not seen in blocks that it addresses by
// offsets, which the leak checker cannot follow; it hands them back at exit (FcFini).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fuzz {

// Thrown where the program would end after a fatal error.
struct ProgramEnded {};

inline void QuietErrors() {
  SetErrorBoxFunction([](HWND, LPCSTR, LPCSTR, UINT) { return IDYES; });
  SetErrorEndHook([](ErrorEnd, int) { throw ProgramEnded{}; });
}

// Errors answered, the layer started, once per process.
inline void Setup() {
  static bool done = [] {
    QuietErrors();
    if (!plat::testing::Start()) std::abort();
    return true;
  }();
  (void)done;
}

// A folder of this process's own, made once.
inline const std::filesystem::path& ScratchFolder(const char* what) {
  static std::filesystem::path dir = [what] {
    auto d = std::filesystem::temp_directory_path() / ("orbel-fuzz-" + std::string(what) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// A file of this process's own for the fuzzed bytes, "orbel-fuzz-<what>-<pid><ending>", in memory
// where the host has it (a file rewritten on the disk thousands of times a second waits for the
// disk); removed when the run ends.
struct ScratchFile {
  std::string path;
  ScratchFile(const char* what, const char* ending) {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(folder) + "/orbel-fuzz-" + what + "-" + std::to_string(getpid()) + ending;
  }
  ~ScratchFile() { std::remove(path.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
};

inline bool WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// One resource of an archive: numeric type and name ids, or string ones (upper case).
struct Resource {
  uint16_t type = 0;
  uint16_t name = 0;
  std::string stringName;  // used when name is 0
  std::vector<uint8_t> data;
  std::string stringType = {};  // used when type is 0
};

// The archive bytes holding the resources, in the layout the layer's reader expects.
inline std::vector<uint8_t> ArchiveBytes(const std::vector<Resource>& resources) {
  namespace ra = plat::kernel::resarchive;
  std::vector<uint8_t> out(ra::kHeaderSize + ra::kEntrySize * resources.size(), 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  std::memcpy(out.data(), ra::kMagic, 8);
  put32(8, ra::kVersion);
  put32(12, uint32_t(resources.size()));
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    auto id = [&](uint16_t number, const std::string& text) {
      if (number) return uint32_t(number);
      uint32_t at = ra::kNameFlag | uint32_t(out.size());
      out.push_back(uint8_t(text.size()));
      out.push_back(uint8_t(text.size() >> 8));
      out.insert(out.end(), text.begin(), text.end());
      return at;
    };
    uint32_t name = id(r.name, r.stringName), type = id(r.type, r.stringType);
    while (out.size() % ra::kDataAlign) out.push_back(0);
    const size_t entry = ra::kHeaderSize + ra::kEntrySize * i;
    put32(entry, type);
    put32(entry + 4, name);
    put32(entry + 8, uint32_t(out.size()));
    put32(entry + 12, uint32_t(r.data.size()));
    out.insert(out.end(), r.data.begin(), r.data.end());
  }
  put32(16, uint32_t(out.size()));
  return out;
}

// A registered archive that goes with the scope.
class Module {
 public:
  explicit Module(const std::vector<Resource>& resources) {
    std::vector<uint8_t> bytes = ArchiveBytes(resources);
    module_ = plat::RegisterResourceArchive(bytes.data(), bytes.size());
    if (!module_) std::abort();  // the archive is made here: it must be well formed
  }
  ~Module() { plat::UnregisterResourceArchive(module_); }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  HINSTANCE handle() const { return module_; }

 private:
  HINSTANCE module_ = nullptr;
};

// Splits an input in two for targets that read two things: a 16-bit little-endian length, that
// many bytes (or what there is) for the first, the rest for the second.
inline std::pair<std::vector<uint8_t>, std::vector<uint8_t>> SplitInput(const uint8_t* data, size_t size) {
  if (size < 2) return {};
  size_t first = std::min<size_t>(size_t(data[0]) | size_t(data[1]) << 8, size - 2);
  return {std::vector<uint8_t>(data + 2, data + 2 + first), std::vector<uint8_t>(data + 2 + first, data + size)};
}

}  // namespace fuzz
