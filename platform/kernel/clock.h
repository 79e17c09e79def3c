// The wall clock the layer shows the program: the wall time when the layer started plus the
// time the backend's clock has run since, so that under the headless backend local time follows
// the virtual clock too.
#pragma once

#include <cstdint>

namespace plat::kernel {

// Takes the wall time now (or $ORBEL_START_TIME: seconds since 1970 UTC, or
// "YYYY-MM-DDTHH:MM:SS" in UTC) as the time at the backend clock's present reading.
void StartWallClock();
// Sets the wall time (ms since 1970 UTC) that the backend clock's present reading stands for.
void SetWallClock(int64_t unix_ms);
// The layer's wall time, ms since 1970 UTC.
int64_t WallClockMs();

}  // namespace plat::kernel
