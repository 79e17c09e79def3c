// Any bytes given to the resource archive reader: it refuses or reads them, never reads past
// them. Accepted archives are registered and every resource is looked up, loaded and, for
// string-table blocks, read through LoadString.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel/resarchive.h"
#include "platform/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace ra = plat::kernel::resarchive;
  auto entries = ra::Parse(std::span<const uint8_t>(data, size));
  HINSTANCE m = plat::RegisterResourceArchive(data, size);
  if (bool(entries) != (m != nullptr)) __builtin_trap();
  if (!m) return 0;

  volatile uint32_t sum = 0;
  for (const ra::Entry& e : *entries) {
    std::string name = e.name.is_name() ? e.name.name : "#" + std::to_string(e.name.number);
    std::string type = e.type.is_name() ? e.type.name : "#" + std::to_string(e.type.number);
    HRSRC r = FindResource(m, name.c_str(), type.c_str());
    if (!r) __builtin_trap();  // every entry the reader accepted can be found
    auto p = static_cast<const uint8_t*>(LockResource(LoadResource(m, r)));
    DWORD n = SizeofResource(m, r);
    for (DWORD i = 0; i < n; ++i) sum = sum + p[i];
    if (!e.type.is_name() && e.type.number == 6 && !e.name.is_name()) {
      char buf[8];
      for (UINT k = 0; k < 16; ++k) LoadString(m, (e.name.number - 1u) * 16u + k, buf, sizeof buf);
    }
    FreeResource(LoadResource(m, r));
  }
  plat::UnregisterResourceArchive(m);
  return 0;
}
