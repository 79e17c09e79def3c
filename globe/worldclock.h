// The World Clock's day and night: where the sun stands at the clock's moment, how far it is above
// or below the horizon at every pixel of the main globe view, and the night globe ("gnight.avi")
// blended into the day globe accordingly, with a twilight band between them.
//
// The sun follows the low-precision solar method for the epoch 1990 January 0.0 (mean elements,
// Kepler's equation, ecliptic to equatorial coordinates, Greenwich sidereal time). Clock times are
// seconds read as seconds since 1 January 1970, 0h UT.
#pragma once

#include <cstdint>

#include "globe/camera.h"
#include "imaging/avireader.h"

struct GlobeRecord;

constexpr int kShadeMapRows = 312;
constexpr int kShadeMapStride = 320;
constexpr int kShadeMapHalfRows = 156;
constexpr int kMixTableCount = 6;
constexpr int kMixTableSize = 65536;

// The program-wide World Clock state (one instance).
struct WorldClockState {
  int setUp;
  // The night globe.
  PAVIFILE nightFile;
  PAVISTREAM nightStream;
  PGETFRAME nightGetter;
  PAVI night;
  // Written by the panel; the sun is computed for clockTime + utcOffset.
  int32_t clockTime;
  int32_t utcOffset;
  // The last frame shaded, so that the panel can shade it again at once.
  PAVI* lastReader;
  LONG lastFrame;
  // 312 rows of 320 bytes in two blocks of 156 rows; 0 full day .. 255 full night.
  uint8_t* shadeBlocks[2];
  uint8_t** shadeRows;  // 313 entries: the 312 rows and a null
  // The mix tables of "blends.sts"; loaded on the first shaded frame.
  uint8_t* mixTables[kMixTableCount];
  int blendTablesLoaded;
  uint8_t levels[256];
  int levelsBuilt;
};
extern WorldClockState theWorldClock;

int SetupWorldClock();
void TeardownWorldClock();
void ShadeWorldClockFrame(PAVI* globe, LONG n);
void LoadBlendTables();

// ---- the steps, for the panel and for tests -------------------------------------------------
struct SunPosition {
  double latitude;   // declination, radians
  double longitude;  // sub-solar longitude, radians, -pi..pi
};
SunPosition WorldClockSunPosition(int64_t seconds);
Point4 WorldClockSunDirection(int64_t seconds);
// The Julian day at 0h of a calendar date (month 1..12).
double JulianDayAt0h(int year, int month, int day);
// Greenwich sidereal time in hours 0..24 at a moment.
double GreenwichSiderealTime(int64_t seconds);
// The eccentric anomaly for a mean anomaly (radians) on the Earth's orbit.
double SolveKepler(double meanAnomaly);
void EclipticToEquatorial(double lambda, double beta, double* alpha, double* delta);

// The shade of a value v = -1280 cos(zenith angle): 0 .. 255.
int ShadeFromZenithValue(double v);
// Samples view point (column, row) of the camera: stores the shade into the map and answers it.
// A miss stores the remembered shade and then forgets it.
int ShadeSample(const GlobeCamera* camera, const Point4& sun, uint8_t** map, int row, int column, int* remembered);
void BuildShadeMap(GlobeRecord* record, const Point4& sun, uint8_t** map);
void FillShadeBlock(uint8_t** map, int column, int row);
// The level table: L[i] = (i - 1) * 11 / 254 + 1 for i = 1..254.
void BuildShadeLevels(uint8_t* levels);
// Blends the night pixels into the day pixels. day and night are the frames' row tables (from the
// bottom, as the frame reader keeps them) of `height` rows; picture row y from the top pairs with
// map row y, so a 312-row frame's row i from the bottom meets map row 311 - i. Rows and columns
// past 312 or past the frame are left alone.
void BlendNight8(uint8_t* const* day, uint8_t* const* night, int width, int height, uint8_t* const* map,
                 const uint8_t* levels, uint8_t* const* mixTables);
void BlendNight24(uint8_t* const* day, uint8_t* const* night, int width, int height, uint8_t* const* map);
