// Any bytes as the registry's store (registry.ini in the Windows directory): keys are opened and
// their values read as the program reads its one value, then a value is set and a key deleted,
// which writes the store back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::filesystem::path store = [] {
    fuzz::QuietErrors();
    const std::filesystem::path& dir = fuzz::ScratchFolder("registry");
    setenv("ORBEL_WINDOWS_DIR", dir.c_str(), 1);
    return dir / "registry.ini";
  }();
  if (!fuzz::WriteFile(store, data, size)) return 0;
  for (const char* sub : {"3DORBEL", "Software\\3D Orbel", "", "A\\B\\C"}) {
    char value[64];
    LONG n = sizeof value;
    RegQueryValue(HKEY_CLASSES_ROOT, sub, value, &n);
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CLASSES_ROOT, sub, &key) == ERROR_SUCCESS) {
      BYTE bytes[16];
      DWORD type = 0, length = sizeof bytes;
      RegQueryValueEx(key, "", nullptr, &type, bytes, &length);
      length = sizeof bytes;
      RegQueryValueEx(key, "Path", nullptr, &type, bytes, &length);
      RegCloseKey(key);
    }
  }
  RegSetValue(HKEY_CLASSES_ROOT, "Fuzz", REG_SZ, "x", 1);
  RegDeleteKey(HKEY_CLASSES_ROOT, "A");
  return 0;
}
