// Tick counts, sleeping, the local and system time and the time zone, all on the backend clock.
#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/backend/backend.h"
#include "platform/kernel.h"
#include "platform/kernel/clock.h"

namespace plat::kernel {
namespace {

// Pairs one wall time with the backend clock reading taken at that moment, so the time now is
// unix_ms plus how far the clock has run since. With unix_ms 1000000 and clock_ms 500, a clock
// reading of 750 gives 1000250.
struct WallBase {
  bool set = false;
  int64_t unix_ms = 0;
  uint64_t clock_ms = 0;
};

std::mutex g_wall_mutex;
WallBase g_wall;

int64_t RealNowMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// $ORBEL_START_TIME, when it holds a time this understands.
bool StartTimeFromEnv(int64_t* unix_ms) {
  const char* env = std::getenv("ORBEL_START_TIME");
  if (!env || !*env) return false;
  int y, mo, d, h, mi, s;
  // Catches text after the seconds: a trailing "Z" makes seven conversions instead of six, and the
  // value is refused here.
  char tail;
  if (std::sscanf(env, "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6) {
    // timegm reads these fields as UTC, so the host's time zone does not shift the start.
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    *unix_ms = static_cast<int64_t>(timegm(&t)) * 1000;
    return true;
  }
  // Otherwise the whole value must be a plain count of Unix seconds; strtoll has to stop exactly
  // at the NUL.
  char* end = nullptr;
  long long secs = std::strtoll(env, &end, 10);
  if (end && *end == '\0') {
    *unix_ms = secs * 1000;
    return true;
  }
  return false;
}

// The caller holds g_wall_mutex, which is not recursive, so this must not lock it again.
void StartLocked() {
  int64_t ms;
  if (!StartTimeFromEnv(&ms)) ms = RealNowMs();
  g_wall = {true, ms, backend::Current().clock_ms()};
}

void Fill(SYSTEMTIME* st, const tm& t, int ms) {
  st->wYear = static_cast<WORD>(t.tm_year + 1900);
  st->wMonth = static_cast<WORD>(t.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st->wDay = static_cast<WORD>(t.tm_mday);
  st->wHour = static_cast<WORD>(t.tm_hour);
  st->wMinute = static_cast<WORD>(t.tm_min);
  st->wSecond = static_cast<WORD>(t.tm_sec);
  st->wMilliseconds = static_cast<WORD>(ms);
}

// Rounds towards minus infinity, so times before 1970 keep a remainder of 0 to 999: -1 ms becomes
// second -1 and 999 ms.
time_t FloorDiv1000(int64_t ms, int* rem) {
  int64_t s = ms / 1000;
  int64_t r = ms % 1000;
  if (r < 0) {
    r += 1000;
    --s;
  }
  *rem = static_cast<int>(r);
  return static_cast<time_t>(s);
}

bool IsDst(time_t t) {
  tm lt;
  localtime_r(&t, &lt);
  return lt.tm_isdst > 0;
}

long OffsetAt(time_t t) {
  tm lt;
  localtime_r(&t, &lt);
  return lt.tm_gmtoff;
}

// The first second at which the daylight flag differs from the one at `lo` (lo < hi, they differ).
time_t Transition(time_t lo, time_t hi) {
  bool at_lo = IsDst(lo);
  // `lo` keeps the starting flag and `hi` the other one, so when they are one second apart `hi` is
  // the change itself.
  while (hi - lo > 1) {
    time_t mid = lo + (hi - lo) / 2;
    if (IsDst(mid) == at_lo)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

// A yearly rule as the time-zone record gives it: the n-th (5 = last) weekday of a month, at the
// local time in force just before the change.
void RuleOf(time_t change, SYSTEMTIME* rule) {
  time_t before = change - 1;
  tm lt;
  localtime_r(&before, &lt);
  // The wall clock just before the change, plus the second that makes it a round time.
  time_t wall = change + lt.tm_gmtoff;
  // The offset is already added, so gmtime_r only splits the fields. A change at 01:00 UTC under
  // an offset of 3600 gives 02:00, where localtime_r at the change would show the new offset's
  // hour.
  tm w;
  gmtime_r(&wall, &w);
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = w.tm_year + 1900;
  int mdays = kDays[w.tm_mon] + (w.tm_mon == 1 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)));
  std::memset(rule, 0, sizeof *rule);
  rule->wMonth = static_cast<WORD>(w.tm_mon + 1);
  rule->wDayOfWeek = static_cast<WORD>(w.tm_wday);
  // In a 31-day month, the 25th has no such weekday after it and gives 5, while the 10th gives 9 /
  // 7 + 1 = 2.
  rule->wDay = static_cast<WORD>(w.tm_mday + 7 > mdays ? 5 : (w.tm_mday - 1) / 7 + 1);
  rule->wHour = static_cast<WORD>(w.tm_hour);
  rule->wMinute = static_cast<WORD>(w.tm_min);
}

void CopyName(WCHAR* out, const char* name) {
  int i = 0;
  for (; name && name[i] && i < 31; ++i) out[i] = static_cast<unsigned char>(name[i]);
  out[i] = 0;
}

}  // namespace

void StartWallClock() {
  std::lock_guard<std::mutex> g(g_wall_mutex);
  StartLocked();
}

void SetWallClock(int64_t unix_ms) {
  std::lock_guard<std::mutex> g(g_wall_mutex);
  g_wall = {true, unix_ms, backend::Current().clock_ms()};
}

// Starts the clock on first use if nothing has set it. A backend reading earlier than the base
// counts as no time run, so the answer never falls below the base.
int64_t WallClockMs() {
  std::lock_guard<std::mutex> g(g_wall_mutex);
  if (!g_wall.set) StartLocked();
  uint64_t now = backend::Current().clock_ms();
  int64_t run = now >= g_wall.clock_ms ? static_cast<int64_t>(now - g_wall.clock_ms) : 0;
  return g_wall.unix_ms + run;
}

}  // namespace plat::kernel

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(plat::backend::Current().clock_ms_polled()); }

DWORD WINAPI GetCurrentTime(void) { return GetTickCount(); }

DWORD WINAPI timeGetTime(void) { return GetTickCount(); }

void WINAPI Sleep(DWORD dwMilliseconds) { plat::backend::Current().sleep_ms(dwMilliseconds); }

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return;
  int ms;
  time_t t = plat::kernel::FloorDiv1000(plat::kernel::WallClockMs(), &ms);
  tm u;
  gmtime_r(&t, &u);
  plat::kernel::Fill(lpSystemTime, u, ms);
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return;
  int ms;
  time_t t = plat::kernel::FloorDiv1000(plat::kernel::WallClockMs(), &ms);
  tm lt;
  localtime_r(&t, &lt);
  plat::kernel::Fill(lpSystemTime, lt, ms);
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi) {
  using namespace plat::kernel;
  if (!tzi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  // localtime_r need not load the zone by itself, and tzname is read further down.
  tzset();
  int ms;
  time_t now = FloorDiv1000(WallClockMs(), &ms);
  tm lt;
  localtime_r(&now, &lt);
  tm jan{};
  jan.tm_year = lt.tm_year;
  jan.tm_mday = 1;
  // Lets mktime decide whether daylight time holds on 1 January, as it can in southern zones.
  jan.tm_isdst = -1;
  time_t year_start = mktime(&jan);
  const time_t kDay = 86400;

  // Walk the year a day at a time and note where the daylight flag changes.
  time_t to_dst = 0, to_std = 0;
  long std_off = OffsetAt(year_start), dst_off = std_off;
  bool have_std = false, have_dst = false;
  bool prev = IsDst(year_start);
  for (time_t t = year_start; t < year_start + 366 * kDay; t += kDay) {
    bool d = IsDst(t);
    if (d && !have_dst) {
      dst_off = OffsetAt(t);
      have_dst = true;
    }
    if (!d && !have_std) {
      std_off = OffsetAt(t);
      have_std = true;
    }
    if (d != prev) {
      // The flag differed a day earlier, which is the bracket Transition needs.
      time_t change = Transition(t - kDay, t);
      (d ? to_dst : to_std) = change;
    }
    prev = d;
  }

  std::memset(tzi, 0, sizeof *tzi);
  // Bias is what is added to local time to get UTC, in minutes: an offset of 3600 gives -60.
  tzi->Bias = static_cast<LONG>(-std_off / 60);
  CopyName(tzi->StandardName, tzname[0]);
  CopyName(tzi->DaylightName, tzname[1]);
  // Without both changes in the year there are no rules to give, so the dates and DaylightBias
  // stay zero.
  if (!have_dst || !to_dst || !to_std) return TIME_ZONE_ID_UNKNOWN;
  tzi->DaylightBias = static_cast<LONG>(-(dst_off - std_off) / 60);
  RuleOf(to_dst, &tzi->DaylightDate);
  RuleOf(to_std, &tzi->StandardDate);
  return lt.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
