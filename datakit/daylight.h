// Day and night at a moment from the World Clock's own sun (globe/worldclock), for the movies
// that show the daylight of a day or an hour.
#pragma once

#include <cstdint>

namespace datakit {

struct Sun {
  double declination = 0, longitude = 0;  // radians: the sub-solar point
};

Sun SunAt(int64_t seconds);  // seconds since 1 January 1970, 0h UT

// 0 at night, 1 in full day, a smooth twilight between (the sun 5 degrees either side of the
// horizon).
double DaylightShare(const Sun& sun, double latitude, double longitude);

// Seconds since 1970 of a date and time in UT.
int64_t UtcSeconds(int year, int month, int day, int hour, int minute = 0);

}  // namespace datakit
