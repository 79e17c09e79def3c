/*
 * Checks the kernel layer's answers to Win32 system calls: version numbers, clock and time zone,
 * registry keys, and module and procedure lookup. The version test switches a process-wide profile
 * and puts it back to win32 at its end. The clock tests run on the headless backend, where time
 * moves by reads, Sleep and explicit advances, so exact milliseconds can be asserted; they also
 * change the TZ variable, which their fixture saves and restores.
 */
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kernel_fixture.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/clock.h"
#include "platform/win.h"

namespace {

TEST(Version, AnswersFollowTheProfile) {
  using plat::kernel::Profile;
  ASSERT_TRUE(plat::kernel::SetProfile("win32"));
  DWORD v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 4);  // Windows 95 is 4.0
  EXPECT_EQ(HIBYTE(LOWORD(v)), 0);
  EXPECT_NE(v & 0x80000000u, 0u);   // not NT
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
  // A size too small for the structure must make the call fail, even under the profile that has
  // just answered it.
  info.dwOSVersionInfoSize = 4;
  EXPECT_FALSE(GetVersionEx(&info));

  ASSERT_TRUE(plat::kernel::SetProfile("WIN16"));
  EXPECT_EQ(plat::kernel::CurrentProfile(), Profile::Win16);
  plat::kernel::SetWin16UnderWindows95(false);
  v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
  // The low byte is the major and the high byte the minor version, so the same 16-bit profile
  // answers 3.10 alone and 3.95 under Windows 95.
  plat::kernel::SetWin16UnderWindows95(true);
  v = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 95);
  EXPECT_EQ(HIBYTE(HIWORD(v)), 7);  // MS-DOS 7 under Windows 95
  EXPECT_FALSE(GetVersionEx(&info));

  // An unknown name returns false and leaves the profile chosen before it in force.
  EXPECT_FALSE(plat::kernel::SetProfile("os2"));
  EXPECT_EQ(plat::kernel::CurrentProfile(), Profile::Win16);  // kept
  plat::kernel::SetWin16UnderWindows95(false);
  plat::kernel::SetProfile("win32");
}

class Clock : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::backend::Select("headless"));
    plat::backend::headless::Reset();
    const char* tz = std::getenv("TZ");
    // Copied into a string because a later setenv may invalidate getenv's pointer. The flag beside
    // it tells an unset TZ from an empty one, so TearDown can remove the variable again.
    old_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
  }
  void TearDown() override {
    if (had_tz_)
      setenv("TZ", old_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  std::string old_tz_;
  bool had_tz_ = false;
};

// Busy waits on the tick count end because each read moves the virtual clock.
TEST_F(Clock, TickCountStepsOneMillisecondPerReadAndSleepMovesIt) {
  DWORD t0 = GetTickCount();
  EXPECT_EQ(GetTickCount(), t0 + 1);
  EXPECT_EQ(timeGetTime(), t0 + 2);
  Sleep(250);
  // Reads gave t0, t0+1 and t0+2; Sleep adds 250 to make t0+252, and this read steps once more to
  // t0+253.
  EXPECT_EQ(GetTickCount(), t0 + 253);
  DWORD start = GetTickCount();
  int reads = 0;
  while (GetTickCount() - start < 3) ++reads;
  // The loop's reads differ from start by 1, 2 and 3; the third ends it uncounted.
  EXPECT_EQ(reads, 2);
}

TEST_F(Clock, LocalTimeFollowsTheVirtualClock) {
  Zone("UTC0");
  // The cast comes before the multiplication because the product in milliseconds does not fit a
  // 32-bit int.
  plat::kernel::SetWallClock(static_cast<int64_t>(804556800) * 1000);  // 1995-07-01 00:00:00 UTC
  SYSTEMTIME st{};
  GetLocalTime(&st);
  EXPECT_EQ(st.wYear, 1995);
  EXPECT_EQ(st.wMonth, 7);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wDayOfWeek, 6);  // a Saturday
  EXPECT_EQ(st.wHour, 0);
  plat::backend::headless::Advance(90 * 60 * 1000 + 5);
  GetLocalTime(&st);
  EXPECT_EQ(st.wHour, 1);
  EXPECT_EQ(st.wMinute, 30);
  EXPECT_EQ(st.wMilliseconds, 5);

  Zone("EST5EDT,M4.1.0,M10.5.0");  // daylight time in July: UTC - 4
  GetLocalTime(&st);
  // The clock stands at 01:30 UTC on 1 July, so four hours earlier is 21:30 on 30 June.
  EXPECT_EQ(st.wDay, 30);
  EXPECT_EQ(st.wHour, 21);
  GetSystemTime(&st);
  EXPECT_EQ(st.wHour, 1);
}

TEST_F(Clock, TimeZoneComesFromTheHostRules) {
  plat::kernel::SetWallClock(static_cast<int64_t>(789004800) * 1000);  // 1995-01-01 UTC
  Zone("CET-1CEST,M3.5.0,M10.5.0/3");
  TIME_ZONE_INFORMATION tz{};
  EXPECT_EQ(GetTimeZoneInformation(&tz), static_cast<DWORD>(TIME_ZONE_ID_STANDARD));
  // Windows defines the bias as UTC minus local time in minutes, so a zone one hour ahead gives
  // -60.
  EXPECT_EQ(tz.Bias, -60);
  EXPECT_EQ(tz.DaylightBias, -60);
  EXPECT_EQ(tz.StandardName[0], u'C');
  EXPECT_EQ(tz.DaylightDate.wMonth, 3);  // last Sunday of March, 2:00
  // In these rule dates day 5 means the last such weekday of the month, not the fifth day.
  EXPECT_EQ(tz.DaylightDate.wDay, 5);
  EXPECT_EQ(tz.DaylightDate.wDayOfWeek, 0);
  EXPECT_EQ(tz.DaylightDate.wHour, 2);
  EXPECT_EQ(tz.StandardDate.wMonth, 10);  // last Sunday of October, 3:00
  EXPECT_EQ(tz.StandardDate.wDay, 5);
  EXPECT_EQ(tz.StandardDate.wHour, 3);

  Zone("UTC0");
  EXPECT_EQ(GetTimeZoneInformation(&tz), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
  EXPECT_EQ(tz.Bias, 0);
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

class Registry : public KernelWorld {};

TEST_F(Registry, DefaultValuesOfClassesRootKeysRoundTrip) {
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "3DORBEL", REG_SZ, " C:\\ORBEL ", 0), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "3dorbel", &key), ERROR_SUCCESS);
  char buf[260];
  LONG size = sizeof buf;
  ASSERT_EQ(RegQueryValue(key, nullptr, buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, " C:\\ORBEL ");
  // Ten characters, both outer spaces included, plus the terminating null.
  EXPECT_EQ(size, 11);
  // Four bytes are too few: the call fails but still reports the 11 it needs.
  size = 4;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "3DORBEL", buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 11);
  DWORD type = 0, cb = sizeof buf;
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  size = sizeof buf;
  EXPECT_EQ(RegQueryValue(key, nullptr, buf, &size), ERROR_INVALID_HANDLE);

  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "NoSuchKey", &key), ERROR_FILE_NOT_FOUND);
  // The variable still held the closed handle, so a failed open must overwrite it with null.
  EXPECT_EQ(key, nullptr);
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "A\\B", &key), ERROR_SUCCESS);
  size = sizeof buf;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "A", buf, &size), ERROR_SUCCESS);  // a parent exists too
  EXPECT_STREQ(buf, "");
  RegCloseKey(key);
  // Deleting the parent takes its subkey B along, and the name matches in either case.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "a"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "A\\B", &key), ERROR_FILE_NOT_FOUND);
}

TEST(Modules, ProceduresAreFoundByModuleAndName) {
  HINSTANCE self = GetModuleHandle(nullptr);
  EXPECT_EQ(self, plat::kernel::MainModule());
  HMODULE gdi = GetModuleHandle("GDI");
  ASSERT_NE(gdi, nullptr);
  EXPECT_EQ(GetModuleHandle("gdi32.dll"), gdi);
  EXPECT_EQ(GetModuleHandle("nosuch.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // Static, so the lambda can count without a capture; only a captureless lambda converts to a
  // plain function pointer.
  static int calls = 0;
  FARPROC proc = []() -> INT_PTR { return ++calls; };
  plat::kernel::RegisterProcedure("GDI32", "SetAbortProc", proc);
  // Registered under "GDI32" but found through the handle obtained as "GDI": both names lead to
  // one module.
  EXPECT_EQ(GetProcAddress(gdi, "SetAbortProc"), proc);
  EXPECT_EQ(GetProcAddress(gdi, "setabortproc"), nullptr);  // names are exact
  EXPECT_EQ(GetProcAddress(GetModuleHandle("USER"), "SetAbortProc"), nullptr);
  EXPECT_EQ(MakeProcInstance(proc, self), proc);
}

}  // namespace
