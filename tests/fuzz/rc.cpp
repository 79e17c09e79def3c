// Any text as a resource script: the resource compiler's preprocessor and parser refuse it with
// a message or compile it into an archive that the layer's reader takes as it is. Files the
// script names are looked for in a folder of its own holding one small header.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/kernel/resarchive.h"
#include "tests/fuzz/support/fuzz_support.h"
#include "tools/rc/rc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string dir = [] {
    const std::filesystem::path& d = fuzz::ScratchFolder("rc");
    const char header[] = "#define IDD_ONE 100\n#define IDM_TWO 200\nint ignored(void);\n";
    fuzz::WriteFile(d / "ids.h", reinterpret_cast<const uint8_t*>(header), sizeof header - 1);
    return d.string();
  }();
  rc::Options options;
  options.include_dirs.push_back(dir);
  options.defines.push_back({"FUZZ", "1"});
  std::string_view text(reinterpret_cast<const char*>(data), size);
  rc::Result r = rc::CompileText(text, "fuzz.rc", dir, options);
  if (r.ok != r.error.empty()) std::abort();
  if (r.ok && !plat::kernel::resarchive::Parse(r.archive)) std::abort();  // its own archives are well formed
  return 0;
}
