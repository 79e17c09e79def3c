// The sun's place for the clock's moment (sidereal time, Kepler's equation), each pixel's shade,
// and the night globe blended into the day.
#include "globe/worldclock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/errors.h"
#include "globe/tiling.h"
#include "imaging/bbits.h"
#include "media/filename.h"

// Shades a frame of the day globe in place for the clock's current moment. ShadeWorldClockFrame
// drives it: the time gives the point beneath the sun, that direction gives a coarse grid of
// shades over the globe's disc, interpolation fills the pixels between, and the matching night
// frame is mixed in by shade, 0 being full day and 255 full night. The night movie, shade map and
// mix tables live in this one shared state, so SetupWorldClock must succeed before frames are
// shaded and TeardownWorldClock releases it all. The blend tables and shade levels are made on the
// first frame that needs them.
WorldClockState theWorldClock = {};

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr int64_t kEpoch1990 = 631065600;  // 1990 January 0.0 (1989-12-31 0h UT)
constexpr double kDay = 86400.0;
constexpr double kMeanMotion = 0.017202791632524146;  // radians per day, 2 pi / 365.242191
constexpr double kEpochMinusPerigee = -0.05873240627141918;
constexpr double kPerigeeLongitude = 4.935239984568769;
constexpr double kEccentricity = 0.016713;
constexpr double kAnomalyFactor = 1.033994144130859;  // (1 + e) / (1 - e)
constexpr double kKeplerTolerance = 1e-10;
constexpr double kObliquity = 0.4091155090166426;
constexpr double kSiderealRate = 1.002737909;
constexpr double kShadeScale = 0.20068564424678403;  // 1280 / R
constexpr int kPathSize = 260;
constexpr int kMapCentre = 156;
constexpr int kMapHalfWidth = 156;
// The band ends lie 144 above and 152 below the centre, both multiples of 8, so one pass of the
// 8-pixel grid falls exactly on row 156.
constexpr int kBandTop = 12;
constexpr int kBandBottom = 308;
constexpr int kTopSampleRow = 4;
constexpr int kNightPixel24 = 248;
constexpr int kBlendHalf = 32768;

// The calendar date and time of day (UT) of seconds since 1970-01-01 0h, for any sign.
struct CivilTime {
  int year, month, day, hours, minutes, seconds;
};

// Works in years that start on 1 March, so a leap day comes last and needs no special case. For s
// = 0: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1 January 1970.
CivilTime CivilFromSeconds(int64_t s) {
  int64_t days = s / 86400;
  int64_t rest = s % 86400;
  // Division truncates toward zero, so a negative time borrows a day: s = -1 becomes day -1 with
  // 86399 seconds, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days since 1970-01-01 to a Gregorian date, counting in 400-year eras from 0000-03-01.
  const int64_t z = days + 719468;
  // Subtracting 146096 first turns the truncating division into a floor for negative z, which
  // keeps doe within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March run in groups of five that total 153 days; mp counts from 0 for March, so 10
  // and 11 are January and February.
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  t.hours = static_cast<int>(rest / 3600);
  t.minutes = static_cast<int>(rest / 60 % 60);
  t.seconds = static_cast<int>(rest % 60);
  return t;
}

// fmod keeps the sign of its first argument, so negative remainders are moved up by one period;
// angles and hours before an epoch depend on this.
double PositiveModulo(double value, double period) {
  double r = std::fmod(value, period);
  return r < 0 ? r + period : r;
}

// Also clears up after a setup that got only some of its blocks, since freeing null does nothing.
// The row table merely points into the two blocks and owns no pixels.
void FreeShadeMap(WorldClockState& c) {
  std::free(c.shadeBlocks[0]);
  std::free(c.shadeBlocks[1]);
  std::free(c.shadeRows);
  c.shadeBlocks[0] = c.shadeBlocks[1] = nullptr;
  c.shadeRows = nullptr;
}

void FreeMixTables(WorldClockState& c) {
  for (uint8_t*& table : c.mixTables) {
    std::free(table);
    table = nullptr;
  }
  // Clearing the flag with the tables lets the next shaded frame load them again.
  c.blendTablesLoaded = 0;
}

// The getter, once open, is the reader's (PAVIInit follows its opening at once).
void CloseNightMovie(WorldClockState& c) {
  PAVICloseMovie(&c.nightFile, &c.nightStream, &c.night);
  c.nightGetter = nullptr;
}

}  // namespace

// ---- the sun ------------------------------------------------------------------------------------

double JulianDayAt0h(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before. For 2000-01-01: year 1999,
  // month 13, a = 19, b = -13, and the sum is 2451544.5; the half is there because Julian days
  // begin at noon.
  if (month == 1 || month == 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  return b + std::trunc(365.25 * year) + std::trunc(30.6001 * (month + 1)) + day + 1720994.5;
}

// Returns hours in 0 to 24. The polynomial gives sidereal time at 0h UT of the date, so it must be
// fed the Julian day of midnight; the time of day is then added at the slightly faster sidereal
// rate.
double GreenwichSiderealTime(int64_t seconds) {
  const CivilTime t = CivilFromSeconds(seconds);
  const double jd = JulianDayAt0h(t.year, t.month, t.day);
  const double centuries = (jd - 2451545.0) / 36525.0;
  double t0 = 6.697374558 + 2400.051336 * centuries + 0.000025862 * centuries * centuries;
  t0 = PositiveModulo(t0, 24.0);
  const double ut = t.hours + (t.minutes + t.seconds / 60.0) / 60.0;
  return PositiveModulo(ut * kSiderealRate + t0, 24.0);
}

double SolveKepler(double meanAnomaly) {
  // Newton's method; for the Earth's small eccentricity it converges in a few steps.
  double e = meanAnomaly;
  for (;;) {
    const double d = e - kEccentricity * std::sin(e) - meanAnomaly;
    // The residual of Kepler's equation, not the size of the last step, decides when to stop; both
    // angles are in radians.
    if (std::fabs(d) <= kKeplerTolerance) return e;
    e -= d / (1.0 - kEccentricity * std::cos(e));
  }
}

// Angles are in radians. atan2 keeps the right ascension in its proper quadrant, which a plain
// arctangent would lose for half the year.
void EclipticToEquatorial(double lambda, double beta, double* alpha, double* delta) {
  const double sinE = std::sin(kObliquity), cosE = std::cos(kObliquity);
  *alpha = std::atan2(std::sin(lambda) * cosE - std::tan(beta) * sinE, std::cos(lambda));
  *delta = std::asin(std::sin(beta) * cosE + std::cos(beta) * sinE * std::sin(lambda));
}

// Goes from mean anomaly through eccentric and true anomaly to ecliptic longitude, then to the
// equator, and finally to the place on Earth that has the sun overhead.
SunPosition WorldClockSunPosition(int64_t seconds) {
  const double days = static_cast<double>(seconds - kEpoch1990) / kDay;
  const double n = PositiveModulo(days * kMeanMotion, kTwoPi);
  double m = n + kEpochMinusPerigee;
  // Adding the perigee offset can take m just below zero, so one turn at most has to be put back.
  if (m < 0) m += kTwoPi;
  const double e = SolveKepler(m);
  const double v = 2.0 * std::atan(std::sqrt(kAnomalyFactor) * std::tan(e / 2.0));
  const double lambda = v + kPerigeeLongitude;
  double alpha, delta;
  // The sun's ecliptic latitude is taken as zero, since its apparent path defines the ecliptic.
  EclipticToEquatorial(lambda, 0.0, &alpha, &delta);
  // The sun stands over the meridian whose sidereal time equals its right ascension, so longitude
  // is the difference, with hours turned to radians by pi / 12. The result can fall below -pi,
  // hence the wrapping that follows. The declination serves directly as the latitude.
  double longitude = alpha - GreenwichSiderealTime(seconds) * kPi / 12.0;
  while (longitude < -kPi) longitude += kTwoPi;
  while (longitude > kPi) longitude -= kTwoPi;
  return {delta, longitude};
}

// The radius is 1 so that the dot product in ShadeSample depends only on the scale there and the
// angle to the sun.
Point4 WorldClockSunDirection(int64_t seconds) {
  const SunPosition sun = WorldClockSunPosition(seconds);
  const Spherical s = {1.0, sun.longitude, sun.latitude};
  Point4 direction;
  SphericalToCartesian(&direction, &s);
  return direction;
}

// ---- the shade map ------------------------------------------------------------------------------

int ShadeFromZenithValue(double v) {
  // Maps the twilight range onto a byte: -127 gives 0, 0 at the terminator gives 127, and 127.9
  // gives 254. Only values from 128 up give 255, which the 8-bit blend treats as pure night.
  if (v >= 128.0) return 255;
  if (v < -127.0) return 0;
  return static_cast<int>(v + 127.0);
}

// Casts a ray from the eye through the pixel and solves a quadratic for where it meets the Earth's
// sphere. The shade goes into the map, and remembered carries it along a run of samples moving
// outward from the centre.
int ShadeSample(const GlobeCamera* camera, const Point4& sun, uint8_t** map, int row, int column, int* remembered) {
  Point4 p;
  CameraUnproject(camera, &p, column, row);
  const Point4& eye = camera->eye;
  const double dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
  const double a = dx * dx + dy * dy + dz * dz;
  const double b = 2.0 * (eye.x * dx + eye.y * dy + eye.z * dz);
  const double c0 = eye.x * eye.x + eye.y * eye.y + eye.z * eye.z - kEarthRadiusSquared;
  const double disc = b * b - 4.0 * a * c0;
  if (disc < 0.0) {
    // Past the globe's edge: the first sample repeats the edge's shade, later ones are day.
    const int shade = *remembered;
    map[row][column] = static_cast<uint8_t>(shade);
    *remembered = 0;
    return shade;
  }
  // The smaller root is the nearer crossing, the side of the Earth facing the camera; the other
  // root lies on the hidden side.
  const double s = (-b - std::sqrt(disc)) / (2.0 * a);
  const double hx = eye.x + dx * s, hy = eye.y + dy * s, hz = eye.z + dz * s;
  // The hit point is one Earth radius long, so v is -1280 times the cosine of the sun's zenith
  // angle. The ramp from -127 to 128 thus spans a cosine of about 0.1 each way, under 6 degrees on
  // either side of the terminator.
  const double v = -(sun.x * hx + sun.y * hy + sun.z * hz) * kShadeScale;
  const int shade = ShadeFromZenithValue(v);
  map[row][column] = static_cast<uint8_t>(shade);
  *remembered = shade;
  return shade;
}

// Interpolates bilinearly between four samples 8 pixels apart. Weights add up to 64, hence the
// shift by 6: corners a = 0, b = 64, c = 64, d = 128 give 64 at k = j = 4. It writes only its own
// 8 by 8 pixels and leaves its top-left sample unchanged, so the right and lower corners stay
// intact for neighbouring blocks.
void FillShadeBlock(uint8_t** map, int column, int row) {
  const int a = map[row][column], b = map[row][column + 8];
  const int c = map[row + 8][column], d = map[row + 8][column + 8];
  if (a == b && a == c && a == d) {
    for (int k = 0; k < 8; ++k) std::memset(map[row + k] + column, a, 8);
    return;
  }
  for (int k = 0; k < 8; ++k) {
    uint8_t* line = map[row + k];
    for (int j = 0; j < 8; ++j)
      line[column + j] = static_cast<uint8_t>((64 * a + 8 * k * (c - a) + 8 * j * (b - a) + j * k * (d - c - b + a)) >> 6);
  }
}

void BuildShadeMap(GlobeRecord* record, const Point4& sun, uint8_t** map) {
  // Samples unproject through this camera, so a stale one must be set up again before the first of
  // them.
  if (record->cameraStale) SetupGlobeCamera(record);
  const GlobeCamera* camera = &record->camera;
  int rememberedRight = 0, rememberedLeft = 0;
  for (int y = kBandTop; y <= kBandBottom; y += 8) {
    const int dy = y - kMapCentre;
    // Half the disc's width on this row plus a margin of 8, so sampling runs a little past the
    // edge. At y = 12, dy is -144, the half width 60 and n 68, giving 9 steps that reach 64 pixels
    // out.
    int n = static_cast<int>(std::sqrt(static_cast<double>(kMapHalfWidth * kMapHalfWidth - dy * dy))) + 8;
    if (n > kMapHalfWidth) n = kMapHalfWidth;
    const int steps = (n + 7) / 8;  // dx = 0, 8, 16, ... below n
    const bool first = y == kBandTop;
    for (int i = 0; i < steps; ++i) {
      ShadeSample(camera, sun, map, y, kMapCentre + 8 * i, &rememberedRight);
      // The first row of blocks starts at row 4, which no earlier pass has sampled, so its upper
      // corners are taken here.
      if (first) ShadeSample(camera, sun, map, kTopSampleRow, kMapCentre + 8 * i, &rememberedRight);
    }
    // Starts again at the centre column, so the left-hand run has a remembered shade of its own
    // before it reaches the edge.
    for (int i = 0; i < steps; ++i) {
      ShadeSample(camera, sun, map, y, kMapCentre - 8 * i, &rememberedLeft);
      if (first) ShadeSample(camera, sun, map, kTopSampleRow, kMapCentre - 8 * i, &rememberedLeft);
    }
    // Fills the blocks between this sample row and the one above, so rows must be taken from top
    // to bottom. The last block starts 8 short of the rightmost sample because it reads its right
    // corners there.
    for (int x = kMapCentre - 8 * (steps - 1); x <= kMapCentre - 8 + 8 * (steps - 1); x += 8) FillShadeBlock(map, x, y - 8);
  }
}

// ---- blending -----------------------------------------------------------------------------------

void BuildShadeLevels(uint8_t* levels) {
  const float factor = 0.04330708831548691f;  // 11 / 254
  levels[0] = 0;
  levels[255] = 0;
  // Spreads shades 1 to 254 over levels 1 to 11: 24 gives 1, 25 gives 2, 128 gives 6 and 254 gives
  // 11. The two ends stay 0 because the blend handles pure day and pure night without a table.
  for (int i = 1; i <= 254; ++i) levels[i] = static_cast<uint8_t>(static_cast<int>(static_cast<float>(i - 1) * factor) + 1);
}

// Palette indices can't be averaged, so mixtures are looked up by the pair of colours. Changes the
// day rows in place; both pictures must have the given height.
void BlendNight8(uint8_t* const* day, uint8_t* const* night, int width, int height, uint8_t* const* map,
                 const uint8_t* levels, uint8_t* const* mixTables) {
  bool tablesComplete = true;
  // One missing table switches the whole picture to the simple choice, so mixed and unmixed levels
  // never appear side by side.
  for (int t = 0; t < kMixTableCount; ++t) tablesComplete = tablesComplete && mixTables[t];
  const int rows = height < kShadeMapRows ? height : kShadeMapRows;
  const int columns = width < kShadeMapRows ? width : kShadeMapRows;
  for (int y = 0; y < rows; ++y) {
    // Map row 0 pairs with the last entry of the row tables, so both pictures are walked from the
    // end.
    uint8_t* d = day[height - 1 - y];
    const uint8_t* n = night[height - 1 - y];
    const uint8_t* shade = map[y];
    for (int x = 0; x < columns; ++x) {
      const int s = shade[x];
      const int dayIndex = d[x], nightIndex = n[x];
      if (s == 0 || dayIndex == nightIndex) continue;
      if (s == 255) {
        d[x] = static_cast<uint8_t>(nightIndex);
        continue;
      }
      if (!tablesComplete) {
        // Without the mix tables the nearer of the two pictures stands in for the mixture.
        if (s >= 128) d[x] = static_cast<uint8_t>(nightIndex);
        continue;
      }
      int level, hi, lo;
      if (dayIndex > nightIndex) {
        level = levels[s];
        hi = dayIndex;
        lo = nightIndex;
      } else {
        // The level always grows with the share of the lower index. When that is the day colour,
        // its share is 255 - s, which stays within 1 to 254 here.
        level = levels[255 - s];
        hi = nightIndex;
        lo = dayIndex;
      }
      // Two levels share each table. Since hi > lo, even levels use one side of the diagonal, and
      // odd levels, with both indices inverted, use the other. Day 200 over night 50 at s = 1 is
      // level 1: table 0, index 55 * 256 + 205 = 14285.
      const int index = (level & 1) ? (255 - hi) * 256 + (255 - lo) : hi * 256 + lo;
      d[x] = mixTables[level >> 1][index];
    }
  }
}

void BlendNight24(uint8_t* const* day, uint8_t* const* night, int width, int height, uint8_t* const* map) {
  const int rows = height < kShadeMapRows ? height : kShadeMapRows;
  const int columns = width < kShadeMapRows ? width : kShadeMapRows;
  for (int y = 0; y < rows; ++y) {
    uint8_t* d = day[height - 1 - y];
    const uint8_t* n = night[height - 1 - y];
    const uint8_t* shade = map[y];
    for (int x = 0; x < columns; ++x) {
      const int s = shade[x];
      if (s == 0) continue;
      uint8_t* dp = d + 3 * x;
      const uint8_t* np = n + 3 * x;
      // The weight is s / 256, which never reaches one, so the darkest shades copy the night pixel
      // outright instead of leaving a trace of day.
      if (s >= kNightPixel24) {
        std::memcpy(dp, np, 3);
        continue;
      }
      // Day 200 and night 40 at s = 64 give (200 * 192 + 40 * 64) >> 8 = 160. The weights total
      // 256, so the result always fits a byte.
      for (int k = 0; k < 3; ++k) dp[k] = static_cast<uint8_t>((dp[k] * (256 - s) + np[k] * s) >> 8);
    }
  }
}

void LoadBlendTables() {
  WorldClockState& c = theWorldClock;
  char path[kPathSize];
  FileName("blends.sts", path);
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    ReportError(kErrorOwnText, 0, "Missing data file (%s)", path);
    return;
  }
  // Set as soon as the file opens, so a failed allocation or short read isn't tried again on each
  // frame. A missing file leaves it 0, and the next shaded frame tries again.
  c.blendTablesLoaded = 1;
  for (int t = 0; t < kMixTableCount; ++t) {
    if (!c.mixTables[t]) c.mixTables[t] = static_cast<uint8_t*>(std::calloc(kMixTableSize, 1));
    if (!c.mixTables[t]) {
      std::fclose(file);
      ReportError(kErrorOwnText, 1, "Failed to allocate mix buffer %d", t);
      return;
    }
    for (int half = 0; half < 2; ++half) {
      if (std::fread(c.mixTables[t] + half * kBlendHalf, 1, kBlendHalf, file) != static_cast<size_t>(kBlendHalf)) {
        // A table read only in part would mix into wrong colours; the blend does without it.
        std::free(c.mixTables[t]);
        c.mixTables[t] = nullptr;
        std::fclose(file);
        ReportError(kErrorOwnText, 1, "Failed to read correct data from blend file");
        return;
      }
    }
  }
  std::fclose(file);
}

// ---- the World Clock's life ---------------------------------------------------------------------

int SetupWorldClock() {
  WorldClockState& c = theWorldClock;
  // Repeated calls succeed without opening the movie or allocating the maps a second time.
  if (c.setUp) return 1;

  std::unique_ptr<char, decltype(&std::free)> path(static_cast<char*>(std::malloc(kPathSize)), &std::free);
  if (!path) {
    ReportError(kErrorMemory, 1);
    return 0;
  }
  FileName("gnight.avi", path.get());
  if (AVIFileOpen(&c.nightFile, path.get(), OF_READ, nullptr) != AVIERR_OK) {
    c.nightFile = nullptr;
    ReportError(kErrorOwnText, 0, "World clock cannot find movie file %s", path.get());
    return 0;
  }
  if (AVIFileGetStream(c.nightFile, &c.nightStream, streamtypeVIDEO, 0) != AVIERR_OK) {
    c.nightStream = nullptr;
    CloseNightMovie(c);
    ReportError(kErrorOwnText, 0, "World clock cannot find stream in movie file %s", path.get());
    return 0;
  }
  // Night frames come at the display's own depth, like the day globe's.
  InitDisplayCaps();
  BITMAPINFOHEADER wanted;
  std::memset(&wanted, 0, sizeof wanted);
  wanted.biSize = sizeof wanted;
  wanted.biPlanes = 1;
  // Only 8 and 24 bits are requested, the two depths that have a blend routine.
  wanted.biBitCount = static_cast<WORD>(DisplayDepth > 8 ? 24 : 8);
  wanted.biCompression = BI_RGB;
  c.nightGetter = AVIStreamGetFrameOpen(c.nightStream, &wanted);
  if (!c.nightGetter) {
    CloseNightMovie(c);
    ReportError(kErrorOwnText, 0, "World clock cannot access movie file %s", path.get());
    return 0;
  }
  PAVIInit(&c.night, c.nightGetter, c.nightStream);
  path.reset();

  // Zeroed memory matters: pixels that no sample or block ever writes stay at shade 0 and keep the
  // day picture.
  c.shadeBlocks[0] = static_cast<uint8_t*>(std::calloc(kShadeMapHalfRows, kShadeMapStride));
  c.shadeBlocks[1] = static_cast<uint8_t*>(std::calloc(kShadeMapHalfRows, kShadeMapStride));
  c.shadeRows = static_cast<uint8_t**>(std::calloc(kShadeMapRows + 1, sizeof(uint8_t*)));
  if (!c.shadeBlocks[0] || !c.shadeBlocks[1] || !c.shadeRows) {
    FreeShadeMap(c);
    CloseNightMovie(c);
    ReportError(kErrorMemory, 1);
    return 0;
  }
  for (int r = 0; r < kShadeMapRows; ++r)
    c.shadeRows[r] = c.shadeBlocks[r / kShadeMapHalfRows] + static_cast<size_t>(r % kShadeMapHalfRows) * kShadeMapStride;
  c.shadeRows[kShadeMapRows] = nullptr;
  // Set last, so after a failed setup TeardownWorldClock does nothing and a later call can start
  // afresh.
  c.setUp = 1;
  return 1;
}

void TeardownWorldClock() {
  WorldClockState& c = theWorldClock;
  if (!c.setUp) return;
  FreeShadeMap(c);
  FreeMixTables(c);
  CloseNightMovie(c);
  c.lastReader = nullptr;
  c.lastFrame = 0;
  c.setUp = 0;
}

void ShadeWorldClockFrame(PAVI* globe, LONG n) {
  WorldClockState& c = theWorldClock;
  if (!globe) return;
  // Recorded before the checks below, so the last globe frame is known even when it could not be
  // shaded.
  c.lastReader = globe;
  c.lastFrame = n;
  // Without the clock's maps or a main globe view there is nothing to shade against.
  if (!c.setUp || !theMainGlobe || !theMainGlobe->tilingTable) return;

  // The sum of clock time and offset is taken as UT seconds since 1970; the cast widens it to 64
  // bits before the addition.
  BuildShadeMap(theMainGlobe, WorldClockSunDirection(static_cast<int64_t>(c.clockTime) + c.utcOffset), c.shadeRows);

  // The night movie is read at the same frame number as the day globe, so both pictures show the
  // same view.
  getAVIFrame(&c.night, n);
  if (!c.levelsBuilt) {
    BuildShadeLevels(c.levels);
    c.levelsBuilt = 1;
  }
  if (!c.blendTablesLoaded) LoadBlendTables();

  BITMAPINFOHEADER* day = globe->currentFrame;
  BITMAPINFOHEADER* night = c.night.currentFrame;
  if (day && night && globe->rowTable && c.night.rowTable) {
    // The narrower row table limits the blend, so neither picture is read or written past its row.
    const int width = globe->tableWidth < c.night.tableWidth ? globe->tableWidth : c.night.tableWidth;
    const int height = globe->tableHeight;
    // The two movies hold the same views; a night frame of another height or depth is not blended.
    if (day->biBitCount == night->biBitCount && height == c.night.tableHeight && width > 0 && height > 0) {
      if (day->biBitCount == 8)
        BlendNight8(globe->rowTable, c.night.rowTable, width, height, c.shadeRows, c.levels, c.mixTables);
      else if (day->biBitCount == 24)
        BlendNight24(globe->rowTable, c.night.rowTable, width, height, c.shadeRows);
    }
  }
  // The blend writes over the globe reader's own pixels, so its buffer may no longer hold the
  // plain day frame; blending into it again would apply the night twice.
  PAVIMarkStale(globe);
}
