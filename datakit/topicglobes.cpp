// The Earth-science and story globes: the views of their tables, the layers and ramps each topic
// draws, and the timed globes written with a run of steps per view.
#include "datakit/topicglobes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "datakit/atmosphere.h"
#include "datakit/features.h"
#include "datakit/framecode.h"
#include "datakit/movies.h"
#include "datakit/outlines.h"
#include "datakit/topickeys.h"

namespace datakit {

namespace fs = std::filesystem;
using plat::vfw::AviCodec;

// Spreads each rectangle's views evenly over its spans. The step divides by rows - 1 or cols - 1,
// so the first and last cells sit on the span's two ends, save for the remainder of the integer
// division. A single row or column multiplies its step by 0, so the undivided span there only
// avoids dividing by zero. The arithmetic is unsigned so that an angle may wrap past the end of
// its range. With 3 columns and 41 steps a view, row 1, column 2 is cell 5 and starts 205 frames
// after the rectangle's first.
std::vector<TimedView> TimedViews(const TileTableSpec& table, int perView) {
  std::vector<TimedView> views;
  for (const ViewRectangle& r : table.rects) {
    uint32_t latStep = r.rows > 1 ? r.latitudeSpan / uint32_t(r.rows - 1) : r.latitudeSpan;
    uint32_t lonStep = r.cols > 1 ? r.longitudeSpan / uint32_t(r.cols - 1) : r.longitudeSpan;
    for (int row = 0; row < r.rows; ++row)
      for (int col = 0; col < r.cols; ++col)
        views.push_back({static_cast<BinaryAngle>(static_cast<uint32_t>(r.topLatitude) - latStep * uint32_t(row)),
                         static_cast<BinaryAngle>(static_cast<uint32_t>(r.leftLongitude) + lonStep * uint32_t(col)),
                         r.firstFrame + (row * r.cols + col) * perView});
  }
  // The movie writers below use f / perView as an index into this list, so it has to be in frame
  // order. That index agrees with firstFrame as long as the rectangles' frames run on from 0
  // without gaps.
  std::sort(views.begin(), views.end(), [](const TimedView& a, const TimedView& b) { return a.firstFrame < b.firstFrame; });
  return views;
}

View TableView(const TileTableSpec& table, BinaryAngle latitude, BinaryAngle longitude, int size) {
  return {latitude, longitude, table.header.levelScale[0], table.header.cameraDistance, size, size};
}

// The visible edge is where a ray from the camera touches the sphere, so the disc is larger than a
// plain radius over distance would give. The camera must stand outside the sphere (d >
// kEarthRadius), or the square root fails. With a height of 312, a scale of 65536 and a camera two
// Earth radii from the centre, focal is 156 and the disc 156 / sqrt(3), about 90 pixels.
double DiscRadius(const View& view) {
  const double focal = view.height * (view.scale / 65536.0) / 2;
  const double d = view.cameraDistance / 1000.0;
  return focal * kEarthRadius / std::sqrt(d * d - kEarthRadius * kEarthRadius);
}

void CornerNote(Canvas& canvas, double discRadius, int corner, const std::string& text, int size) {
  const double cx = canvas.width / 2.0, cy = canvas.height / 2.0, clear = discRadius + 2;
  const bool right = corner % 2 == 1, bottom = corner >= 2;
  const int line = size + 2, margin = 3;
  // The room a line has between the frame's edge and the disc at the rows it covers.
  auto room = [&](int top) {
    // The line's edge nearer to the middle row decides, since the disc is wider there. With a 312
    // pixel frame, a disc of 148 and size 9, the top line covers rows 3 to 14: dy is 142, clear is
    // 150, and the room is 156 - 48.3 - 3, about 104 pixels.
    double dy = std::max(0.0, std::min(std::fabs(top - cy), std::fabs(top + line - cy)));
    if (dy >= clear) return double(canvas.width);
    return cx - std::sqrt(clear * clear - dy * dy) - margin;
  };
  // Splitting at blanks drops empty words, so repeated, leading or trailing spaces leave no gap in
  // the note.
  std::vector<std::string> words;
  for (size_t a = 0; a < text.size();) {
    size_t b = text.find(' ', a);
    if (b == std::string::npos) b = text.size();
    if (b > a) words.push_back(text.substr(a, b - a));
    a = b + 1;
  }
  // Lines as long as their room allows, read from the top down: in a bottom corner the last line
  // sits on the edge, so the count of lines is found first.
  auto layout = [&](int count, std::vector<std::pair<int, std::string>>* out) {
    out->clear();
    size_t w = 0;
    for (int k = 0; k < count && w < words.size(); ++k) {
      // A bottom line's place, and so its room, depends on how many lines there are. In a frame
      // 312 high with lines of 11, two lines start at rows 287 and 298, while a single one starts
      // at 298.
      const int top = bottom ? canvas.height - margin - (count - k) * line : margin + k * line;
      const double width = room(top);
      // The first word of a line is taken without measuring it. A word wider than its room
      // therefore sticks out, but each line uses up at least one word.
      std::string s = words[w++];
      while (w < words.size() && TextWidth(s + " " + words[w], size) <= width) s += " " + words[w++];
      out->emplace_back(top, s);
    }
    // True when the words are used up, which tells the loop below that this count of lines is
    // enough.
    return w == words.size();
  };
  std::vector<std::pair<int, std::string>> lines;
  // The smallest count that holds the whole text wins. If even 8 lines are too few, the layout for
  // 8 stays in `lines` and the words left over are not drawn. An empty text succeeds at once with
  // no lines.
  for (int count = 1; count <= 8 && !layout(count, &lines); ++count) {
  }
  for (const auto& [top, s] : lines) {
    int x = right ? canvas.width - margin - TextWidth(s, size) : margin;
    DrawCaption(canvas, x, top + TextAscent(size), s, size);
  }
}

bool WriteCodedDiscMovie(const Kit& kit, const std::string& name, const View& view, int frames, Rgb colour,
                         const ColourIndexer& indexer, const std::vector<uint32_t>& palette, std::string* error) {
  // The disc is rendered once and copied into each frame, so a long movie costs one globe
  // rendering. The frame code goes on after the copy, which would otherwise overwrite it.
  std::vector<uint8_t> disc(size_t(view.width) * size_t(view.height));
  const uint8_t index = indexer(colour);
  RenderIndex(view, [index](double, double) { return index; }, disc.data());
  MovieSpec spec{kit.Folder("avi") / name, view.width, view.height, frames, AviCodec::Rle8, palette};
  spec.keyInterval = kCodedKeyInterval;  // between key frames only the coded row changes
  auto render = [&](int f, uint8_t* px) {
    std::copy(disc.begin(), disc.end(), px);
    WriteFrameCode(px, f);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress(name + ": " + std::to_string(frames) + " coded discs of " + std::to_string(view.width) + " x " +
           std::to_string(view.height));
  return true;
}

namespace {

constexpr int kSize = 312;

struct RampNode {
  double metres;
  Rgb colour;
};

// Land and sea floor in one ramp, from the trenches to the highest summits.
constexpr RampNode kCrustRamp[] = {{-10500, {24, 10, 66}},  {-6500, {46, 34, 128}},  {-4500, {40, 78, 168}},
                                   {-2500, {48, 128, 196}}, {-600, {98, 176, 210}},  {0, {166, 206, 178}},
                                   {400, {196, 196, 128}},  {1200, {190, 150, 92}},  {2500, {150, 100, 70}},
                                   {4000, {170, 150, 140}}, {6000, {245, 245, 245}}};

// Finds the first node at or above the height and blends from the node before it, so the nodes
// must stay in rising order. Heights beyond either end take the end colour. At -300 m, halfway
// between -600 and 0, the result is about {132, 191, 194}.
Rgb Ramp(double m) {
  constexpr size_t n = sizeof kCrustRamp / sizeof kCrustRamp[0];
  if (m <= kCrustRamp[0].metres) return kCrustRamp[0].colour;
  for (size_t i = 1; i < n; ++i)
    if (m <= kCrustRamp[i].metres)
      return Lerp(kCrustRamp[i - 1].colour, kCrustRamp[i].colour,
                  (m - kCrustRamp[i - 1].metres) / (kCrustRamp[i].metres - kCrustRamp[i - 1].metres));
  return kCrustRamp[n - 1].colour;
}

// The colour's lightness as a plain grey, a little lighter so that the relief stays readable.
Rgb Grey(Rgb c) {
  // The weighted sum runs from 0 to 255, so the grey runs from 40 to about 218 and fits a byte.
  // Tones darker than about 133 are lifted and brighter ones lowered, which narrows the contrast.
  const uint8_t y = uint8_t(std::lround(40 + 0.7 * (0.3 * c.r + 0.59 * c.g + 0.11 * c.b)));
  return {y, y, y};
}

// The land the height grid puts below sea level (the Caspian shore, the Dead Sea) is still land.
double LandHeight(const Earth& earth, double lat, double lon) {
  // Land at or below zero is raised to 1 m, so a shore at -28 m returns 1. The colour functions
  // below can then take m > 0 as their test for land; without this such places would be painted as
  // sea.
  double m = earth.elevation.Sample(lat, lon);
  if (m <= 0 && earth.raster.At(lat, lon) != 0) m = std::max(m, 1.0);
  return m;
}

struct Layers {
  Mask lakes, ice;
  std::vector<Outline> rivers;
};

// Glaciers and ice shelves are read into one list and become one mask, which relies on
// LoadOutlines adding to the list it is given. Rivers stay as lines because they are stroked over
// the finished globe instead of being filled. After a failure the layers may be half loaded, and
// the caller gives up without using them.
bool LoadLayers(const Kit& kit, Layers* layers, std::string* error) {
  const fs::path ne = kit.marble / "naturalearth";
  std::vector<Outline> lakes, ice;
  if (!LoadOutlines(ne / "ne_50m_lakes.pn2", &lakes, error) ||
      !LoadOutlines(ne / "ne_50m_glaciated_areas.pn2", &ice, error) ||
      !LoadOutlines(ne / "ne_50m_antarctic_ice_shelves_polys.pn2", &ice, error) ||
      !LoadOutlines(ne / "ne_50m_rivers_lake_centerlines.pn2", &layers->rivers, error))
    return false;
  layers->lakes = FillOutlines(lakes, 8640);
  layers->ice = FillOutlines(ice, 8640);
  return true;
}

// One frame a view of table 16101.
bool WriteTopic(const Kit& kit, const std::string& name, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
                const std::function<void(const View&, Canvas&)>& draw, std::string* error) {
  const TileTableSpec table = TopicTable();
  // With one step a view, the index in this list serves as the frame number.
  const std::vector<TimedView> views = TimedViews(table, 1);
  MovieSpec spec{kit.Folder("avi") / name, kSize, kSize, int(views.size()), AviCodec::Png, palette};
  // WriteMovie is given kit.threads, so frames may be drawn at the same time. Each call has its
  // own canvas, and `draw` must only read what it captures.
  auto render = [&](int f, uint8_t* px) {
    Canvas c(kSize, kSize);
    draw(TableView(table, views[size_t(f)].latitude, views[size_t(f)].longitude, kSize), c);
    std::vector<uint8_t> out = c.Indexed(indexer);
    std::copy(out.begin(), out.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress(name + ": " + std::to_string(views.size()) + " frames of " + std::to_string(kSize) + " x " + std::to_string(kSize));
  return true;
}

bool WriteSingleStepGlobes(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                           const std::vector<uint32_t>& palette, std::string* error) {
  Layers layers;
  if (!LoadLayers(kit, &layers, error)) return false;
  auto shadeOf = [&](double lat, double lon) { return earth.shade.Sample(lat, lon); };

  // Earth's crust: one ramp over land and sea floor, shaded.
  auto crust = [&](double lat, double lon) {
    // The shade factor is set so that a shade of 0.75 leaves the colour nearly as it is: 0.38 +
    // 0.82 x 0.75 = 0.995. The other globes here use different spreads around about the same
    // neutral point.
    return Scaled(Ramp(LandHeight(earth, lat, lon)), 0.38 + 0.82 * shadeOf(lat, lon));
  };
  if (!WriteTopic(kit, "gcrust.avi", indexer, palette, [&](const View& v, Canvas& c) { DrawGlobe(c, v, crust); }, error))
    return false;

  // Geosphere: the height classes of its key on the land, lightly shaded; one blue for the sea.
  auto geo = [&](double lat, double lon) {
    double m = LandHeight(earth, lat, lon);
    // The sea has to leave before the class lookup: ClassOf puts a negative height in the first
    // class, which would paint the sea as lowland.
    if (m <= 0) return Scaled(kGeoSea, 0.85 + 0.2 * shadeOf(lat, lon));
    return Scaled(GeoClasses()[size_t(ClassOf(GeoClasses(), m))].colour, 0.62 + 0.5 * shadeOf(lat, lon));
  };
  if (!WriteTopic(kit, "ggeo.avi", indexer, palette, [&](const View& v, Canvas& c) { DrawGlobe(c, v, geo); }, error))
    return false;

  // Hydrosphere: the depth classes of its key, the land plain, with lakes, rivers and ice.
  auto hydro = [&](double lat, double lon) {
    // Depth classes are positive downwards, hence -m. They are left unshaded, so that a depth has
    // the exact colour of its key, while the land gets relief shading.
    double m = LandHeight(earth, lat, lon);
    Rgb c = m > 0 ? Scaled(kHydroLand, 0.55 + 0.6 * shadeOf(lat, lon))
                  : HydroClasses()[size_t(ClassOf(HydroClasses(), -m))].colour;
    // Cover serves as the blend weight, which softens the shores. Ice is blended after the lakes
    // and so hides a lake where both cover a point.
    c = Lerp(c, kHydroFreshWater, layers.lakes.Cover(lat, lon));
    return Lerp(c, kHydroIce, layers.ice.Cover(lat, lon));
  };
  if (!WriteTopic(kit, "ghydros.avi", indexer, palette,
                  [&](const View& v, Canvas& c) {
                    // The globe goes first, as the rivers are painted over it. They use the same
                    // view's camera, which keeps them in register with the ground.
                    DrawGlobe(c, v, hydro);
                    DrawOutlineLines(c, MakeCamera(v), layers.rivers, kHydroFreshWater, 0.9, 0.85);
                  },
                  error))
    return false;

  // Tectonic plates: the sea floor's relief shaded hard so that ridges and trenches stand out,
  // the land grey, the volcanoes marked.
  auto plates = [&](double lat, double lon) {
    double m = LandHeight(earth, lat, lon);
    double s = shadeOf(lat, lon);
    if (m > 0) return Scaled({168, 166, 160}, 0.6 + 0.5 * s);
    // The blue darkens evenly down to 7000 m and then stays: 3500 m gives the halfway colour {43,
    // 75, 140}.
    Rgb deep = Lerp({70, 120, 190}, {16, 30, 90}, std::clamp(-m / 7000.0, 0.0, 1.0));
    // A shade of 0.75 gives a factor of 1, and each 0.1 away from it changes the factor by about
    // 0.32, so 0.85 gives about 1.32. The clamp keeps steep slopes from going fully black or
    // burning out.
    return Scaled(deep, std::clamp(0.15 + 1.45 * (s - 0.75) * 2.2 + 0.85, 0.2, 1.6));
  };
  if (!WriteTopic(kit, "gtplates.avi", indexer, palette,
                  [&](const View& v, Canvas& c) {
                    DrawGlobe(c, v, plates);
                    GlobeCamera camera = MakeCamera(v);
                    for (const FeatureFact& f : VolcanoFacts()) {
                      double x, y;
                      // A volcano that does not project into this view is skipped, and x and y are
                      // not used then. The larger dark disc is drawn first and remains as a rim
                      // around the bright one.
                      if (!ProjectToView(camera, f.latitude, f.longitude, &x, &y)) continue;
                      c.Disc(x, y, 2.6, {60, 10, 10});
                      c.Disc(x, y, 1.8, {255, 40, 20});
                    }
                  },
                  error))
    return false;

  // Extinction globe: the day globe; the facts are the mode's pins.
  return WriteTopic(kit, "gextinct.avi", indexer, palette,
                    [&](const View& v, Canvas& c) { DrawGlobe(c, v, [&](double a, double b) { return earth.Day(a, b); }); },
                    error);
}

// Continental Drift: per view the present-day physical globe (age 0, the last step) and the
// same greyed for the ages before, which no installable reconstruction shows.
bool WriteDriftGlobe(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* error) {
  const TileTableSpec table = TimeGridTable();
  constexpr int kAges = 41;
  const std::vector<TimedView> views = TimedViews(table, kAges);
  // Sized before the parallel run, so that each view's job writes its own two elements and no lock
  // is needed.
  std::vector<std::vector<uint8_t>> present(views.size()), past(views.size());
  auto make = [&](size_t v) {
    View view = TableView(table, views[v].latitude, views[v].longitude, kSize);
    Canvas c(kSize, kSize);
    DrawGlobe(c, view, [&](double a, double b) { return earth.Physical(a, b); });
    // The coloured picture is saved before the loop below greys the same canvas in place. The
    // reach of r + 1 takes in the blended pixels at the disc's edge.
    present[v] = c.Indexed(indexer);
    const double r = DiscRadius(view);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0) < r + 1) c.At(x, y) = Grey(c.At(x, y));
    CornerNote(c, r, 0, "present-day map");
    CornerNote(c, r, 1, "no reconstruction");
    past[v] = c.Indexed(indexer);
  };
  // Every view's two pictures first, all threads at once; the frames then only copy them.
  ParallelFor(int(views.size()), kit.threads, [&](int v) { make(size_t(v)); });
  MovieSpec spec{kit.Folder("avi") / "gcont.avi", kSize, kSize, int(views.size()) * kAges, AviCodec::Png, palette};
  auto render = [&](int f, uint8_t* px) {
    // Frames 0 to 39 show view 0 greyed, frame 40 shows it in colour, and frame 41 begins view 1.
    size_t v = size_t(f / kAges);
    const std::vector<uint8_t>& src = f % kAges == kAges - 1 ? present[v] : past[v];
    std::copy(src.begin(), src.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress("gcont.avi: " + std::to_string(views.size()) + " views x " + std::to_string(kAges) + " ages");
  return true;
}

// Biosphere: 26 dates a view, each shown by the monthly day imagery nearest to it.
struct HeldMonth {
  int month;
  const char* name;
};
// The month goes into the picture's file name and the name into the corner note. Loops below count
// to 5 as a plain number, so a changed list needs them changed too.
constexpr HeldMonth kHeldMonths[] = {{1, "January"}, {3, "March"}, {5, "May"}, {7, "July"}, {8, "August"}};

// Counts from 0 in a year of 365 days: 1 January is 0 and 3 March is 59 + 2 = 61.
int DayOfYear(int month, int day) {
  static constexpr int kStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return kStart[month - 1] + day - 1;
}

}  // namespace

// Two dates a month make 24, and the 30th of January and of December bring them to 26. The length
// is also the number of steps a view in gbios.avi.
std::vector<std::pair<int, int>> BiosphereDates() {
  std::vector<std::pair<int, int>> dates;
  for (int m = 1; m <= 12; ++m) {
    dates.push_back({m, 3});
    dates.push_back({m, 18});
    if (m == 1 || m == 12) dates.push_back({m, 30});
  }
  return dates;
}

int NearestHeldMonth(int month, int day) {
  int best = 0, bestDistance = 1000;
  for (int i = 0; i < 5; ++i) {
    int d = std::abs(DayOfYear(month, day) - DayOfYear(kHeldMonths[i].month, 15));
    // Takes the shorter way round the year, measured to the 15th of the held month. 30 December is
    // day 363 and 15 January day 14: 349 days apart one way but 16 the other, so January wins. 3
    // November also goes to January, 73 days against 80 for August.
    d = std::min(d, 365 - d);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return kHeldMonths[best].month;
}

namespace {

bool WriteBiosphereGlobe(const Kit& kit, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
                         std::string* error) {
  const fs::path maps = kit.cache / "pkgroot" / "gpredict" / "usr/share/pixmaps/gpredict/maps";
  std::vector<EarthImage> months(5);
  for (int i = 0; i < 5; ++i) {
    char file[40];
    std::snprintf(file, sizeof file, "nasa-bmng-%02d_2048.jpg", kHeldMonths[i].month);
    if (!LoadJpeg(maps / file, &months[size_t(i)], error)) return false;
    if (months[size_t(i)].width != 2048 || months[size_t(i)].height != 1024) {
      *error = (maps / file).string() + ": not the 2048 x 1024 picture the kit expects";
      return false;
    }
  }
  const TileTableSpec table = PoleBandTable(16106);
  const std::vector<std::pair<int, int>> dates = BiosphereDates();
  const int per = int(dates.size());
  const std::vector<TimedView> views = TimedViews(table, per);
  // One picture per view and held month, at v * 5 + m. The 26 dates share them, so a view is
  // rendered 5 times instead of 26.
  std::vector<std::vector<uint8_t>> frames(views.size() * 5);
  auto make = [&](size_t v, size_t m) {
    View view = TableView(table, views[v].latitude, views[v].longitude, kSize);
    Canvas c(kSize, kSize);
    DrawGlobe(c, view, [&](double a, double b) { return months[m].Sample(a, b); });
    CornerNote(c, DiscRadius(view), 2, std::string("imagery: ") + kHeldMonths[m].name);
    frames[v * 5 + m] = c.Indexed(indexer);
  };
  ParallelFor(int(views.size()) * 5, kit.threads, [&](int i) { make(size_t(i / 5), size_t(i % 5)); });
  MovieSpec spec{kit.Folder("avi") / "gbios.avi", kSize, kSize, int(views.size()) * per, AviCodec::Png, palette};
  auto render = [&](int f, uint8_t* px) {
    size_t v = size_t(f / per);
    const auto& date = dates[size_t(f % per)];
    // Turns the month back into its place in the list. The loop ends because NearestHeldMonth
    // returns a month taken from that same list.
    size_t m = 0;
    while (kHeldMonths[m].month != NearestHeldMonth(date.first, date.second)) ++m;
    std::copy(frames[v * 5 + m].begin(), frames[v * 5 + m].end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress("gbios.avi: " + std::to_string(views.size()) + " views x " + std::to_string(per) + " dates");
  return true;
}

}  // namespace

bool WriteTopicGlobes(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                      const std::vector<uint32_t>& palette, std::string* error) {
  if (!kit.full()) {
    // The frame counts below are written out, so a change to the tables or steps has to be
    // repeated here: 1640 is 40 views of 41 ages, 260 is 10 views of 26 dates.
    const View disc = TableView(TopicTable(), 0, 0, kSize);
    struct Coded {
      const char* name;
      int frames;
      Rgb colour;
    } coded[] = {{"gatmos.avi", 1820, {150, 190, 230}}, {"gbios.avi", 260, {90, 150, 80}},
                 {"gcont.avi", 1640, {160, 140, 100}},  {"gcrust.avi", 144, {170, 120, 80}},
                 {"ggeo.avi", 144, {200, 170, 110}},    {"ghydros.avi", 144, {60, 110, 200}},
                 {"gtplates.avi", 144, {120, 120, 140}}, {"gextinct.avi", 144, {80, 130, 70}}};
    for (const Coded& c : coded)
      if (!WriteCodedDiscMovie(kit, c.name, disc, c.frames, c.colour, indexer, palette, error)) return false;
    return true;
  }
  // The first movie that fails ends the chain, and those written before it stay on disk.
  return WriteAtmosphereGlobe(kit, earth, indexer, palette, error) && WriteBiosphereGlobe(kit, indexer, palette, error) &&
         WriteDriftGlobe(kit, earth, indexer, palette, error) &&
         WriteSingleStepGlobes(kit, earth, indexer, palette, error);
}

}  // namespace datakit
