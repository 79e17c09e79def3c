// Which platform the program believes it runs on, and the version answers that follow from it.
#include <cstdlib>
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/cp1252.h"

namespace plat::kernel {
namespace {

struct VersionState {
  bool chosen = false;
  Profile profile = Profile::Win32;
  bool under95_set = false;
  bool under95 = false;
};

VersionState& State() {
  static auto& s = *new VersionState();  // never destroyed: see platform/layer.h
  return s;
}

bool ParseProfile(const char* name, Profile* out) {
  if (!name) return false;
  if (EqualNoCase1252(name, "win32")) {
    *out = Profile::Win32;
    return true;
  }
  if (EqualNoCase1252(name, "win16")) {
    *out = Profile::Win16;
    return true;
  }
  return false;
}

}  // namespace

bool SetProfile(const char* name) {
  Profile p;
  if (!ParseProfile(name, &p)) return false;
  State().profile = p;
  State().chosen = true;
  return true;
}

Profile CurrentProfile() {
  VersionState& s = State();
  if (!s.chosen) {
    s.chosen = true;
    Profile p;
    if (ParseProfile(std::getenv("ORBEL_PROFILE"), &p)) s.profile = p;
  }
  return s.profile;
}

void SetWin16UnderWindows95(bool under95) {
  State().under95_set = true;
  State().under95 = under95;
}

bool Win16UnderWindows95() {
  VersionState& s = State();
  if (s.under95_set) return s.under95;
  const char* env = std::getenv("ORBEL_UNDER_WIN95");
  return env && std::strcmp(env, "1") == 0;
}

}  // namespace plat::kernel

using plat::kernel::CurrentProfile;
using plat::kernel::Profile;

// Low word: the Windows version (major in the low byte, minor in the high byte). For the 32-bit
// profile the top bit says "not NT" (Windows 95 is 4.0); a 16-bit program's high word is the
// MS-DOS version (major in the high byte): 6.22 under Windows 3.10, 7.0 under Windows 95 (3.95).
DWORD WINAPI GetVersion(void) {
  if (CurrentProfile() == Profile::Win32) return 0xC0000004u;
  if (plat::kernel::Win16UnderWindows95()) return 0x07005F03u;
  return 0x06160A03u;
}

BOOL WINAPI GetVersionEx(LPOSVERSIONINFO info) {
  if (CurrentProfile() == Profile::Win16) {  // the 16-bit platform has no such call
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 0x040003B6;  // 4.0.950: version in the high word, build in the low
  info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

// A 486 with a coprocessor in enhanced protected mode.
DWORD WINAPI GetWinFlags(void) { return WF_PMODE | WF_CPU486 | WF_ENHANCED | WF_80x87; }
