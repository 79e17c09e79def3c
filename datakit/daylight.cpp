// The sun's place at a moment and a point's share of daylight, through the World Clock's code.
#include "datakit/daylight.h"

#include <algorithm>
#include <cmath>

#include "globe/worldclock.h"

namespace datakit {

Sun SunAt(int64_t seconds) {
  const SunPosition p = WorldClockSunPosition(seconds);
  return {p.latitude, p.longitude};
}

double DaylightShare(const Sun& sun, double latitude, double longitude) {
  const double la = latitude * M_PI / 180, lo = longitude * M_PI / 180;
  const double z = std::sin(la) * std::sin(sun.declination) +
                   std::cos(la) * std::cos(sun.declination) * std::cos(lo - sun.longitude);
  const double t = std::clamp((z + 0.087) / 0.174, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

int64_t UtcSeconds(int year, int month, int day, int hour, int minute) {
  // Days from the civil date (proleptic Gregorian), counted from 1970-01-01.
  const int y = year - (month <= 2);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = int64_t(era) * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60;
}

}  // namespace datakit
