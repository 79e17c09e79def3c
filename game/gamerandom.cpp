// The quiz game's random numbers from the C run time's generator, seeded from the clock's day and
// time.
#include "game/gamerandom.h"

#include <cstdint>

#include "platform/kernel.h"

int RandomInRange(int a, int b) {
  const int64_t r = rand();
  int64_t value = a + r * (static_cast<int64_t>(b) - a + 1) / 32767;
  if (value < a) value = a;
  if (value > b) value = b;  // r = 32767 overshoots to b + 1
  return static_cast<int>(value);
}

void RandomThreeDistinct(int a, int b, int* first, int* second, int* third) {
  if (b - a <= 1) {
    *first = *second = *third = a;
    return;
  }
  *first = RandomInRange(a, b);
  do {
    *second = RandomInRange(a, b);
  } while (*second == *first);
  do {
    *third = RandomInRange(a, b);
  } while (*third == *first || *third == *second);
}

double RandomFloatInRange(double a, double b) {
  double value = a + (b - a) * rand() / 32767.0;
  if (value < a) value = a;
  if (value > b) value = b;
  return value;
}

namespace {
// Days from 1 January 1970 to a date of the Gregorian calendar.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}
}  // namespace

void SeedGameRandom() {
  // The layer's clock, not the host's: a headless run started at a fixed time plays a fixed game.
  SYSTEMTIME now;
  GetSystemTime(&now);
  const int64_t seconds = DaysFromCivil(now.wYear, now.wMonth, now.wDay) * 86400 + now.wHour * 3600 +
                          now.wMinute * 60 + now.wSecond;
  srand(static_cast<unsigned>(seconds));
}
