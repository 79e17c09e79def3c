// The Atmosphere globe's frames: the monthly winds read and interpolated to each day, their speed
// coloured over the day imagery lit by that day's noon sun, written view by view into one movie.
#include "datakit/atmosphere.h"

#include <algorithm>
#include <cmath>

#include "datakit/canvas.h"
#include "datakit/daylight.h"
#include "datakit/movies.h"
#include "datakit/netcdf.h"
#include "datakit/tiles.h"
#include "datakit/topicglobes.h"

namespace datakit {

namespace {

// Each view is a square of 312 pixels a side and covers 182 days. Frame counts, frame order and
// the check on the wind data all rest on kDays.
constexpr int kSize = 312, kDays = 182;
constexpr int64_t kStartOf1985 = 473385600;  // 1985-01-01 00:00 UTC
// The file's time axis counts hours from 14 January 1980, 14:00; that moment in days before 1985.
constexpr double kAxisOriginDays = 1827.0 - 13.0 - 14.0 / 24.0;

// Blends linearly between neighbouring nodes. The divisor 4.0 is the spacing of the node speeds,
// so the nodes must stay 4 apart. A speed of 10 falls between 8 and 12 and gives the even mix of
// green and yellow. Speeds above 20 keep the last colour.
Rgb SpeedColour(double speed) {
  struct Node {
    double speed;
    Rgb colour;
  };
  static constexpr Node kNodes[] = {{0, {70, 90, 210}},   {4, {40, 170, 225}}, {8, {60, 205, 120}},
                                    {12, {235, 225, 60}}, {16, {245, 140, 40}}, {20, {225, 40, 40}}};
  if (speed <= 0) return kNodes[0].colour;
  for (size_t i = 1; i < 6; ++i)
    if (speed <= kNodes[i].speed)
      return Lerp(kNodes[i - 1].colour, kNodes[i].colour, (speed - kNodes[i - 1].speed) / 4.0);
  return kNodes[5].colour;
}

struct Winds {
  std::vector<Field> u, v;   // one a month, in file order
  std::vector<double> days;  // the months' middles, days from 1 January 1985
};

bool LoadWinds(const Kit& kit, Winds* winds, std::string* error) {
  const auto path = kit.ferret / "monthly_navy_winds.cdf";
  NetcdfFile file;
  std::vector<double> hours;
  if (!file.Open(path, error) || !file.Axis("TIME", &hours, error)) return false;
  // December 1984 to January 1986, so that every day of 1985 lies between two months' middles.
  for (size_t r = 0; r < hours.size(); ++r) {
    // An axis value of 43522 hours gives day 0, the start of 1985.
    double day = hours[r] / 24.0 - kAxisOriginDays;
    if (day < -40 || day > 400) continue;
    Field u, v;
    if (!file.ReadField("UWND", r, "FNOCY", "FNOCX", &u, error) || !file.ReadField("VWND", r, "FNOCY", "FNOCX", &v, error))
      return false;
    winds->u.push_back(std::move(u));
    winds->v.push_back(std::move(v));
    winds->days.push_back(day);
  }
  // Rendering asks for days 0.5 to 181.5. These limits keep each of them between two loaded
  // months, so WindsOf never extrapolates.
  if (winds->days.size() < 3 || winds->days.front() > 0.5 || winds->days.back() < kDays) {
    *error = path.string() + ": no monthly winds round 1985";
    return false;
  }
  return true;
}

struct DayWinds {
  const Winds* winds;
  size_t a;
  double t;
  // A missing sample (NaN) counts as calm, so the wind fades towards it: with t = 0.25, NaN and
  // then 8 give 2.
  void At(double lat, double lon, double* u, double* v) const {
    auto mix = [&](const std::vector<Field>& f) {
      double x = f[a].Sample(lat, lon), y = f[a + 1].Sample(lat, lon);
      if (std::isnan(x)) x = 0;
      if (std::isnan(y)) y = 0;
      return x + (y - x) * t;
    };
    *u = mix(winds->u);
    *v = mix(winds->v);
  }
};

// Stops at the last pair at the latest, so that a + 1 stays a valid index; needs at least two
// months. With middles at -15, 16 and 45, day 20.5 gives a = 1 and t = 4.5 / 29. The result points
// into w, which must outlive it.
DayWinds WindsOf(const Winds& w, double day) {
  size_t a = 0;
  while (a + 2 < w.days.size() && w.days[a + 1] <= day) ++a;
  return {&w, a, (day - w.days[a]) / (w.days[a + 1] - w.days[a])};
}

// What a view shows every day: where each pixel lies and the dimmed day imagery there.
struct ViewBase {
  std::vector<float> lat, lon;  // NaN off the Earth
  Canvas imagery;
};

}  // namespace

int64_t AtmosphereMoment(int position) { return kStartOf1985 + int64_t(position) * 86400 + 43200; }

bool WriteAtmosphereGlobe(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                          const std::vector<uint32_t>& palette, std::string* error) {
  Winds winds;
  if (!LoadWinds(kit, &winds, error)) return false;
  const TileTableSpec table = PoleBandTable(16103);
  const std::vector<TimedView> views = TimedViews(table, kDays);
  std::vector<ViewBase> bases(views.size());
  // Done once per view, because its 182 frames share the geometry and imagery. Each call writes
  // only its own, already allocated element of bases, so calls can run in parallel.
  auto make = [&](size_t i) {
    ViewBase& b = bases[i];
    View view = TableView(table, views[i].latitude, views[i].longitude, kSize);
    b.imagery = Canvas(kSize, kSize);
    DrawGlobe(b.imagery, view, [&](double la, double lo) { return Scaled(earth.Day(la, lo), 0.62); });
    GlobeCamera camera = MakeCamera(view);
    // Pixels whose ray misses the Earth are skipped below and keep this NaN, which render tests
    // for.
    b.lat.assign(size_t(kSize) * kSize, std::nanf(""));
    b.lon = b.lat;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        Spherical s;
        if (CameraRayHitEarth(&camera, &s, x + 0.5, y + 0.5) != 0) continue;
        b.lat[size_t(y) * kSize + size_t(x)] = float(s.latitude * 180 / M_PI);
        b.lon[size_t(y) * kSize + size_t(x)] = float(s.longitude * 180 / M_PI);
      }
  };

  ParallelFor(int(views.size()), kit.threads, [&](int i) { make(size_t(i)); });
  MovieSpec spec{kit.Folder("avi") / "gatmos.avi", kSize, kSize, int(views.size()) * kDays, plat::vfw::AviCodec::Png,
                 palette};
  auto render = [&](int f, uint8_t* px) {
    // Frames run through all days of one view before the next: frame 400 is view 2, day 36 (6
    // February).
    const size_t vi = size_t(f / kDays);
    const int day = f % kDays;
    const ViewBase& base = bases[vi];
    const View view = TableView(table, views[vi].latitude, views[vi].longitude, kSize);
    // The half day matches the noon that AtmosphereMoment gives the sun.
    const DayWinds w = WindsOf(winds, day + 0.5);
    const Sun sun = SunAt(AtmosphereMoment(day));
    // A copy, since the base serves every frame of its view.
    Canvas c = base.imagery;
    for (size_t i = 0; i < c.px.size(); ++i) {
      const double lat = base.lat[i], lon = base.lon[i];
      if (std::isnan(lat)) continue;
      double u, v;
      w.At(lat, lon, &u, &v);
      const double speed = std::hypot(u, v);
      // The wind colour's weight rises from 0.22 in calm air to 0.62 at 12 m/s and above. Daylight
      // is applied afterwards, so it darkens colour and imagery alike.
      const Rgb p = Lerp(c.px[i], SpeedColour(speed), 0.22 + 0.4 * std::min(speed / 12.0, 1.0));
      c.px[i] = Scaled(p, 0.3 + 0.7 * DaylightShare(sun, lat, lon));
    }
    // Streaks along the wind from a fixed lattice of seeds, longer where the wind is stronger.
    GlobeCamera camera = MakeCamera(view);
    for (double lat = -84; lat <= 84; lat += 6) {
      // Widens the spacing in longitude towards the poles to keep seeds about evenly spread on the
      // ground: 12 degrees at latitude 60, at most 40. Alternate rows start 3 degrees further
      // east.
      const double step = 6 / std::max(0.15, std::cos(lat * M_PI / 180));
      for (double lon = -180 + std::fmod(lat + 90, 12) / 2; lon < 180; lon += step) {
        double la = lat, lo = lon, x0, y0;
        if (!ProjectToView(camera, la, lo, &x0, &y0)) continue;
        // Six short steps, with the wind sampled anew at each, let the streak bend with the flow.
        // At 10 m/s a step covers half a degree of arc. The last argument of Line grows from 0.25
        // to 0.85, which sets the downwind end apart.
        for (int k = 0; k < 6; ++k) {
          double u, v;
          w.At(la, lo, &u, &v);
          la = std::clamp(la + v * 0.05, -89.5, 89.5);
          lo += u * 0.05 / std::max(0.1, std::cos(la * M_PI / 180));
          double x1, y1;
          // Ends the streak where its next point can't be projected into the view.
          if (!ProjectToView(camera, la, lo, &x1, &y1)) break;
          c.Line(x0, y0, x1, y1, {255, 255, 255}, 1.0, 0.25 + 0.12 * k);
          x0 = x1;
          y0 = y1;
        }
      }
    }
    const double r = DiscRadius(view);
    CornerNote(c, r, 2, "monthly mean winds 1985");
    // The speed key: 0 to 20 m/s.
    for (int x = 0; x < 48; ++x) c.FillRect(4 + x, 5, 1, 6, SpeedColour(x * 20.0 / 47));
    DrawCaption(c, 4, 21, "0", 8);
    // Ends the label at x = 52, the right edge of the 48-pixel bar that starts at 4.
    DrawCaption(c, 52 - TextWidth("20 m/s", 8), 21, "20 m/s", 8);
    std::vector<uint8_t> out = c.Indexed(indexer);
    std::copy(out.begin(), out.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress("gatmos.avi: " + std::to_string(views.size()) + " views x " + std::to_string(kDays) +
           " days of the 1985 monthly mean winds");
  return true;
}

}  // namespace datakit
