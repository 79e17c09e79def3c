// Any bytes as the layer's settings file (platform.ini in the Windows directory): the screen,
// scale and back-end keys of [Layer] are read and parsed as the layer does at its start, and the
// drive table is built from [Drives] and asked about every letter and a few paths.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/settings.h"
#include "platform/kernel/drives.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    fuzz::QuietErrors();
    setenv("ORBEL_WINDOWS_DIR", fuzz::ScratchFolder("layersettings").c_str(), 1);
    unsetenv("ORBEL_SCREEN");
    unsetenv("ORBEL_SCALE");
    unsetenv("ORBEL_DRIVES");
    return plat::backend::SettingsFilePath();
  }();
  if (!fuzz::WriteFile(path, data, size)) return 0;
  for (const char* key : {"Screen", "Scale", "Backend", ""}) {
    std::string value = plat::backend::ReadLayerSetting(path, key);
    plat::backend::ScreenConfig config;
    plat::backend::ParseScreenValue(value, &config);
  }
  plat::backend::ScreenSettings();
  plat::kernel::ReloadDriveTable();
  plat::kernel::DriveMask();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (const plat::kernel::Drive* d = plat::kernel::DriveOf(letter)) {
      volatile size_t n = d->root.size();
      (void)n;
    }
    char root[] = {letter, ':', '\\', 0};
    GetDriveType(root);
  }
  for (const char* host : {"/", "/tmp", "/media/cdrom/x.avi", "relative"}) plat::kernel::WindowsPathOf(host);
  return 0;
}
