// The fly-over and biome tour movies: the routes between stops, the terrain camera along them, the
// captions and markers, and the sound track of each.
#include "datakit/tours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "datakit/canvas.h"
#include "datakit/climate.h"
#include "datakit/framecode.h"
#include "datakit/movies.h"
#include "datakit/speech.h"
#include "datakit/terrain.h"

namespace datakit {

namespace {

constexpr int kWidth = 320, kHeight = 240, kFps = 10;
constexpr double kRad = M_PI / 180;

// Great-circle distance in km and initial bearing in degrees.
double Distance(double la1, double lo1, double la2, double lo2) {
  // The haversine form, which stays accurate for the short steps that Route adds up. Rounding can
  // push h slightly above 1 for opposite points, where asin would return no number, hence the min.
  // One degree along the equator comes to about 111.3 km.
  const double a = std::sin((la2 - la1) * kRad / 2), b = std::sin((lo2 - lo1) * kRad / 2);
  const double h = a * a + std::cos(la1 * kRad) * std::cos(la2 * kRad) * b * b;
  return 2 * 6378.134 * std::asin(std::min(1.0, std::sqrt(h)));
}

double Bearing(double la1, double lo1, double la2, double lo2) {
  const double y = std::sin((lo2 - lo1) * kRad) * std::cos(la2 * kRad);
  const double x = std::cos(la1 * kRad) * std::sin(la2 * kRad) - std::sin(la1 * kRad) * std::cos(la2 * kRad) * std::cos((lo2 - lo1) * kRad);
  // atan2 gives -180 to 180, and the shift brings this into 0 to 360: due west, -90, becomes 270.
  // Two equal points give 0, which reads as north.
  return std::fmod(std::atan2(y, x) / kRad + 360, 360);
}

// A smooth route through the stops (Catmull-Rom in degrees), sampled evenly along its length.
struct RoutePoint {
  double latitude, longitude, heading;
};
// Needs at least two stops, since the sampling below reads pairs of neighbouring points;
// WriteFlyOver handles a single stop itself. Longitudes are blended as plain numbers, so a route
// must not cross the 180 degree meridian.
std::vector<RoutePoint> Route(const std::vector<TourStop>& stops, int samples) {
  std::vector<std::pair<double, double>> fine;
  const size_t n = stops.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    // The curve needs a neighbour on either side of the section. At the two ends of the route the
    // end stop stands in for the missing one.
    const TourStop& p0 = stops[i ? i - 1 : 0];
    const TourStop& p1 = stops[i];
    const TourStop& p2 = stops[i + 1];
    const TourStop& p3 = stops[std::min(n - 1, i + 2)];
    // A section leaves out t = 1, because the next one begins at that same point; the last stop is
    // added after the loop. Seven stops give 6 x 50 + 1 = 301 points.
    for (int k = 0; k < 50; ++k) {
      const double t = k / 50.0, t2 = t * t, t3 = t2 * t;
      auto cr = [&](double a, double b, double c, double d) {
        // At t = 0 this is b and at t = 1 it is c, so the route passes exactly through the stops.
        return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
      };
      fine.push_back({cr(p0.latitude, p1.latitude, p2.latitude, p3.latitude),
                      cr(p0.longitude, p1.longitude, p2.longitude, p3.longitude)});
    }
  }
  fine.push_back({stops.back().latitude, stops.back().longitude});
  // Length covered up to each fine point. Equal steps of t cover unequal ground, so sampling by t
  // would make the flight speed up and slow down between stops.
  std::vector<double> along(fine.size(), 0);
  for (size_t i = 1; i < fine.size(); ++i)
    along[i] = along[i - 1] + Distance(fine[i - 1].first, fine[i - 1].second, fine[i].first, fine[i].second);
  std::vector<RoutePoint> out;
  size_t j = 0;
  for (int s = 0; s < samples; ++s) {
    // Samples run from 0 to the full length, both ends included. The max keeps a single sample
    // from dividing by zero. As `want` never falls, j only moves forward, and its limit keeps j +
    // 1 inside the list.
    const double want = along.back() * s / std::max(1, samples - 1);
    while (j + 2 < fine.size() && along[j + 1] < want) ++j;
    // Two fine points may coincide, and then the fraction is 0 instead of a division by zero.
    const double t = along[j + 1] > along[j] ? std::clamp((want - along[j]) / (along[j + 1] - along[j]), 0.0, 1.0) : 0;
    const double la = fine[j].first + (fine[j + 1].first - fine[j].first) * t;
    const double lo = fine[j].second + (fine[j + 1].second - fine[j].second) * t;
    // The heading is that of the whole fine section, so it changes in small jumps from one section
    // to the next, which the passes below smooth out.
    out.push_back({la, lo, Bearing(fine[j].first, fine[j].second, fine[j + 1].first, fine[j + 1].second)});
  }
  // Headings eased over a few seconds, so that the camera turns instead of jerking.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 1; i + 1 < out.size(); ++i) {
      // The neighbours are first moved to within half a turn of b, as a plain mean fails across
      // north. For 358, 2 and 4 the first becomes -2 and the result is (-2 + 4 + 4) / 4 = 1.5;
      // without this it would be 91.5. The work is done in place, so a[i - 1] is already eased,
      // and the first and last headings stay as they are.
      double a = out[i - 1].heading, b = out[i].heading, c = out[i + 1].heading;
      auto unwrap = [&](double x) { return x - 360 * std::round((x - b) / 360); };
      out[i].heading = std::fmod((unwrap(a) + 2 * b + unwrap(c)) / 4 + 360, 360);
    }
  return out;
}

// Draws nothing when the scene cannot project the stop into the picture. The dark disc goes first
// so that it shows as a rim around the bright one, and the name starts just right of the dot.
void Marker(Canvas& c, const TerrainScene& scene, const TerrainCamera& camera, const TourStop& s) {
  double x, y;
  if (!scene.Project(camera, kWidth, kHeight, s.latitude, s.longitude, &x, &y)) return;
  c.Disc(x, y, 2.5, {60, 0, 0});
  c.Disc(x, y, 1.7, {255, 70, 40});
  DrawCaption(c, int(x) + 5, int(y) + 4, s.name, 10);
}

// The two functions keep a reference to `earth` and copy nothing, so it must outlive any scene
// built from these looks. Heights are passed on in true metres, with the exaggeration beside them.
TerrainLooks Looks(const Earth& earth, double exaggeration) {
  TerrainLooks looks;
  looks.exaggeration = exaggeration;
  looks.metres = [&earth](double lat, double lon) { return double(earth.elevation.Sample(lat, lon)); };
  looks.colour = [&earth](double lat, double lon) { return earth.Day(lat, lon); };
  return looks;
}

// Rounds before printing, so -0.4 appears as 0 and not as -0. The degree sign takes two bytes in
// UTF-8, which the buffer leaves room for.
std::string Degrees(double v) {
  char s[16];
  std::snprintf(s, sizeof s, "%d \u00b0C", int(std::lround(v)));
  return s;
}

// Small amounts are rounded to 1 mm and larger ones to 5 mm, so that the caption claims no more
// precision than is useful: 17.6 prints as 18 and 123 as 125.
std::string Millimetres(double v) {
  char s[24];
  std::snprintf(s, sizeof s, "%d mm", int(v < 20 ? std::lround(v) : 5 * std::lround(v / 5)));
  return s;
}

// Three flat frames at one a second, told apart by the frame code, which is written after the fill
// so that it stays visible. An empty `sound` is what the biome tours pass.
bool WriteCoded(const Kit& kit, const char* file, Rgb colour, const std::vector<int16_t>& sound,
                const ColourIndexer& indexer, const std::vector<uint32_t>& palette, std::string* error) {
  MovieSpec spec{kit.Folder("avi") / file, kWidth, kHeight, 3, plat::vfw::AviCodec::Rle8, palette};
  spec.fps = 1;
  spec.sound = sound;
  const uint8_t index = indexer(colour);
  return WriteMovie(spec, kit.threads,
                    [&](int f, uint8_t* px) {
                      std::fill_n(px, size_t(kWidth) * kHeight, index);
                      WriteFrameCode(px, f);
                    },
                    error);
}

// The narration is spoken first because its length decides the number of frames, and with it the
// route's sampling. If speech fails, no terrain is built and no movie is begun.
bool WriteFlyOver(const Kit& kit, const Earth& earth, const FlyOver& tour, const ColourIndexer& indexer,
                  const std::vector<uint32_t>& palette, std::string* error) {
  std::vector<int16_t> voice;
  if (!Speak(tour.narration, &voice, error)) return false;
  // The flight lasts as long as its narration, and a second more.
  const int frames = int(std::ceil(double(voice.size()) / kSpeechRate * kFps)) + kFps;
  const bool orbit = tour.route.size() == 1;
  std::vector<RoutePoint> path;
  double cLat = tour.route[0].latitude, cLon = tour.route[0].longitude, span = 0;
  if (orbit) {
    // The heading makes one full turn from 200 degrees while the point stays put. Dividing by
    // `frames` and not by frames - 1 ends one step short of the start, so a repeated movie does
    // not show the same heading twice.
    for (int f = 0; f < frames; ++f) path.push_back({cLat, cLon, std::fmod(200.0 + 360.0 * f / frames, 360)});
  } else {
    path = Route(tour.route, frames);
    // The samples are evenly spaced, so the middle one lies halfway along the route. Centring the
    // scene there keeps `span`, the distance to the farthest sample, small.
    const RoutePoint& mid = path[path.size() / 2];
    cLat = mid.latitude;
    cLon = mid.longitude;
    for (const RoutePoint& p : path) span = std::max(span, Distance(cLat, cLon, p.latitude, p.longitude));
  }
  // The ground must reach beyond the route, as the camera still looks ahead at its end; the margin
  // therefore grows with the camera's distance. Sheep Mountain has no span and a distance of 70,
  // so its radius is 280 + 250 = 530 km. The value passed after the radius is a 600th of it, but
  // at least 1, which applies here.
  const double radius = span + tour.distance * 4 + 250;
  const TerrainScene scene(cLat, cLon, radius, std::max(1.0, radius / 600), Looks(earth, tour.exaggeration));
  char heights[96];
  // The caption tells viewers that the relief is stretched. %g prints 2.5 as it is and 2 without
  // decimals.
  std::snprintf(heights, sizeof heights, "relief: ETOPO5, 5\u2032 cells; heights \u00d7%g", tour.exaggeration);
  MovieSpec spec{kit.Folder("avi") / tour.file, kWidth, kHeight, frames, plat::vfw::AviCodec::Png, palette};
  spec.fps = kFps;
  spec.sound = voice;
  auto render = [&](int f, uint8_t* px) {
    // The path holds one point a frame in both cases, so the frame number indexes it directly.
    // Frames may be drawn in parallel; they share the scene and the path and only read them.
    const RoutePoint& p = path[size_t(f)];
    TerrainCamera camera{p.latitude, p.longitude, p.heading, orbit ? 28.0 : 22.0, tour.distance, 45};
    Canvas c(kWidth, kHeight);
    scene.Draw(c, camera);
    // The stops near the camera's point are named; those far ahead would crowd the horizon.
    for (const TourStop& s : tour.route)
      if (Distance(p.latitude, p.longitude, s.latitude, s.longitude) < tour.distance * 2.5) Marker(c, scene, camera, s);
    // The title stays for the first 30 frames, 3 seconds. The captions follow the terrain and the
    // markers, so nothing covers them.
    if (f < 3 * kFps) DrawCaption(c, 8, 8 + TextAscent(18, Weight::Bold), tour.title, 18, {255, 255, 255}, Weight::Bold);
    DrawCaption(c, 6, kHeight - 6, heights, 9);
    std::vector<uint8_t> out = c.Indexed(indexer);
    std::copy(out.begin(), out.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress(std::string(tour.file) + ": " + std::to_string(frames) + " frames, " +
           std::to_string(voice.size() / kSpeechRate) + " s of narration");
  return true;
}

bool WriteBiome(const Kit& kit, const Earth& earth, const ClimateMaps& climate, const BiomeTour& tour,
                const ColourIndexer& indexer, const std::vector<uint32_t>& palette, std::string* error) {
  // Each region gets 8 seconds, or 80 frames. A tour of four regions has 320 frames, and Tundra
  // with its three has 240.
  constexpr int kPerRegion = 8 * kFps;
  const int frames = int(tour.regions.size()) * kPerRegion;
  // Scenes and climate values are prepared before rendering and stay in the order of the regions,
  // so one index k serves all three lists. The frames then only read them, at the cost of holding
  // a tour's scenes in memory together.
  std::vector<TerrainScene> scenes;
  std::vector<Climate> means;
  for (const TourStop& r : tour.regions) {
    scenes.emplace_back(r.latitude, r.longitude, 1300, 2.5, Looks(earth, 5));
    means.push_back(climate.At(r.latitude, r.longitude));
  }
  MovieSpec spec{kit.Folder("avi") / tour.file, kWidth, kHeight, frames, plat::vfw::AviCodec::Png, palette};
  spec.fps = kFps;
  auto render = [&](int f, uint8_t* px) {
    const size_t k = size_t(f / kPerRegion);
    // Dividing by 79 and not 80 lets t reach exactly 1 on a region's last frame. Over a region the
    // heading goes from 330 through north to 60, the next value from 60 down to 30 and the
    // distance from 700 to 280. The jump to the next region is a cut.
    const double t = double(f % kPerRegion) / (kPerRegion - 1);
    const TourStop& r = tour.regions[k];
    // Down from high above to a low view, turning a quarter round the region.
    TerrainCamera camera{r.latitude, r.longitude, std::fmod(330.0 + 90 * t + 360, 360), 60 - 30 * t, 700 - 420 * t, 45};
    Canvas c(kWidth, kHeight);
    scenes[k].Draw(c, camera);
    // f counts from the start of the movie, so the title and its note appear over the first region
    // alone.
    if (f < 3 * kFps) {
      DrawCaption(c, 8, 8 + TextAscent(18, Weight::Bold), tour.title, 18, {255, 255, 255}, Weight::Bold);
      DrawCaption(c, 8, 44, "example regions; the biome's extent is not drawn", 10);
    }
    // The dark band is blended in before the text, which would be hard to read on bright ground
    // such as snow or sand. The three lines below it are placed to fit its 44 rows.
    c.BlendRect(0, kHeight - 44, kWidth, 44, {0, 0, 0}, 0.55);
    DrawText(c, 8, kHeight - 30, r.name, 12, {255, 255, 255}, Weight::Bold);
    const Climate& m = means[k];
    DrawText(c, 8, kHeight - 16,
             "mean July " + Degrees(m.julyC) + ", " + Millimetres(m.julyMm) + " of rain; December " + Degrees(m.decemberC) +
                 ", " + Millimetres(m.decemberMm),
             10, {235, 235, 235});
    DrawText(c, 8, kHeight - 4, "climate: Legates & Willmott / CRU, CC BY-SA 3.0; relief: ETOPO5, heights \u00d75", 8,
             {190, 190, 190});
    std::vector<uint8_t> out = c.Indexed(indexer);
    std::copy(out.begin(), out.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress(std::string(tour.file) + ": " + std::to_string(tour.regions.size()) + " regions, " + std::to_string(frames) +
           " frames");
  return true;
}

}  // namespace

const std::vector<FlyOver>& FlyOvers() {
  static const std::vector<FlyOver> tours = {
      {"falps.avi",
       "The Alps",
       {{"Lake Geneva", 46.45, 6.55},
        {"Mont Blanc", 45.833, 6.865},
        {"Matterhorn", 45.976, 7.658},
        {"Jungfrau", 46.537, 7.962},
        {"St. Moritz", 46.498, 9.838},
        {"Marmolada", 46.434, 11.851},
        {"Grossglockner", 47.075, 12.694}},
       90,
       2.5,
       "The Alps. This flight crosses the Alps from west to east: from Lake Geneva past Mont Blanc, at about "
       "4,800 metres the highest summit of the range, over the Matterhorn and the Jungfrau, across the Engadine "
       "and the Dolomites, to the Grossglockner, the highest mountain of Austria. The Alps arc for about 1,200 "
       "kilometres through eight countries. They were raised as the African plate pushed northward against "
       "Europe, and the glaciers of the ice ages carved their deep valleys and lakes. The heights in these "
       "pictures come from a grid of five-minute cells, about nine kilometres across, and are drawn two and a "
       "half times as high as they are."},
      {"fhimalay.avi",
       "The Himalayas",
       {{"Nanga Parbat", 35.237, 74.589},
        {"Nanda Devi", 30.376, 79.971},
        {"Dhaulagiri", 28.697, 83.487},
        {"Annapurna", 28.596, 83.820},
        {"Everest", 27.988, 86.925},
        {"Kangchenjunga", 27.703, 88.147}},
       160,
       2,
       "The Himalayas. This flight follows the Himalaya from west to east: from Nanga Parbat at its western end, "
       "past Nanda Devi in India, along Nepal's giants Dhaulagiri and Annapurna, to Mount Everest, at about 8,850 "
       "metres the highest mountain on Earth, and on to Kangchenjunga on the border of Nepal and India. The range "
       "runs for about 2,400 kilometres. It is still rising as the Indian plate pushes north into Asia. Ten of the "
       "fourteen mountains higher than 8,000 metres stand in the Himalaya; the other four are in the neighbouring "
       "Karakoram. The heights in these pictures come from a grid of five-minute cells and are drawn twice as high "
       "as they are."},
      {"frockies.avi",
       "The Rockies",
       {{"Mount Robson", 53.110, -119.156},
        {"Banff", 51.178, -115.571},
        {"Glacier National Park", 48.70, -113.72},
        {"Yellowstone Lake", 44.42, -110.37},
        {"Grand Teton", 43.741, -110.802},
        {"Longs Peak", 40.255, -105.615},
        {"Mount Elbert", 39.118, -106.445},
        {"Pikes Peak", 38.841, -105.044}},
       160,
       3,
       "The Rocky Mountains. This flight runs south along the Rockies: from Mount Robson, the highest peak of the "
       "Canadian Rockies, past Banff and Glacier National Park, over Yellowstone and the Teton Range, to Longs "
       "Peak, Mount Elbert and Pikes Peak in Colorado. The Rockies stretch for about 4,800 kilometres, from "
       "British Columbia to New Mexico. Mount Elbert, 4,401 metres high, is their highest summit. The Continental "
       "Divide follows their crest: rain falling on one side flows towards the Pacific, on the other towards the "
       "Atlantic or the Arctic Ocean. The heights in these pictures come from a grid of five-minute cells and are "
       "drawn three times as high as they are."},
      {"fsheepmo.avi",
       "Sheep Mountain",
       {{"Sheep Mountain", 44.630, -108.130}},
       70,
       4,
       "Sheep Mountain. In the Bighorn Basin of northern Wyoming, Sheep Mountain is an anticline: layers of rock "
       "bent upward into a long arch, about twenty kilometres long. The Bighorn River has cut straight through its "
       "north-western end, so the folded layers stand open in the walls of its canyon, and geologists come here to "
       "study how rocks fold. The fold is narrower than one cell of the five-minute height grid these pictures are "
       "drawn from, so the flight circles the basin around it, between the Bighorn Mountains to the east and the "
       "Absaroka Range to the west. Heights are drawn four times as high as they are."},
  };
  return tours;
}

// These tours carry no narration; a region's name is printed at the foot of the picture while it
// is shown. The coordinates also pick the climate values, so moving a region changes its July and
// December figures.
const std::vector<BiomeTour>& BiomeTours() {
  static const std::vector<BiomeTour> tours = {
      {"bdesert.avi",
       "Desert",
       {{"The Sahara: the Ahaggar, Algeria", 23.3, 5.6},
        {"The Arabian Desert: the Rub' al Khali", 20.5, 50.5},
        {"The Atacama Desert, Chile", -23.8, -69.6},
        {"The Great Victoria Desert, Australia", -28.5, 128.0}}},
      {"bmed.avi",
       "Mediterranean",
       {{"Andalusia, Spain", 37.2, -4.6},
        {"California's Central Coast", 35.6, -120.7},
        {"Central Chile", -33.6, -71.0},
        {"The Western Cape, South Africa", -33.7, 19.2}}},
      {"bmountai.avi",
       "Mountain",
       {{"The Alps", 46.4, 8.4},
        {"The Himalaya round Everest", 28.0, 86.9},
        {"The Andes: the Cordillera Blanca, Peru", -9.2, -77.5},
        {"The Rocky Mountains of Colorado", 39.4, -106.2}}},
      {"brainfor.avi",
       "Rainforest",
       {{"The Amazon basin, Brazil", -3.2, -62.0},
        {"The Congo basin", 0.5, 21.5},
        {"Borneo", 1.0, 114.5},
        {"New Guinea", -5.0, 142.0}}},
      {"bsavanna.avi",
       "Savanna",
       {{"The Serengeti, Tanzania", -2.3, 34.8},
        {"The Cerrado, Brazil", -14.5, -47.5},
        {"The Top End, northern Australia", -14.0, 132.5},
        {"The Llanos, Venezuela and Colombia", 7.0, -68.0}}},
      {"btaiga.avi",
       "Taiga",
       {{"Central Siberia", 61.0, 100.0},
        {"The boreal forest of northern Ontario", 51.5, -86.0},
        {"Finland", 63.0, 27.5},
        {"Interior Alaska", 64.8, -147.0}}},
      {"btempfor.avi",
       "Temperate Forest",
       {{"The Great Smoky Mountains, Appalachians", 35.6, -83.5},
        {"The Black Forest, Germany", 48.1, 8.2},
        {"Honshu, Japan", 36.5, 138.5},
        {"The Valdivian forests, Chile", -40.5, -72.8}}},
      {"btempgra.avi",
       "Temperate Grassland",
       {{"The Great Plains, Kansas", 38.6, -99.0},
        {"The Pampas, Argentina", -35.5, -61.5},
        {"The Kazakh Steppe", 50.5, 69.0},
        {"The Mongolian steppe", 47.3, 106.0}}},
      {"btundra.avi",
       "Tundra",
       {{"Alaska's North Slope", 69.8, -152.0},
        {"The Yamal Peninsula, Russia", 70.0, 69.5},
        {"The Kivalliq Region, Nunavut", 63.5, -95.0}}},
  };
  return tours;
}

bool WriteTourMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* error) {
  if (!kit.full()) {
    // A few coded frames each; the fly-overs speak their first sentence.
    for (const FlyOver& f : FlyOvers()) {
      std::vector<int16_t> voice;
      const std::string text = f.narration;
      // Cuts after the first full stop, so "The Alps. This flight..." becomes "The Alps.". A text
      // without one would give an empty string, because npos + 1 wraps to 0.
      if (!Speak(text.substr(0, text.find('.') + 1), &voice, error) ||
          !WriteCoded(kit, f.file, {120, 110, 100}, voice, indexer, palette, error))
        return false;
    }
    for (const BiomeTour& b : BiomeTours())
      if (!WriteCoded(kit, b.file, {110, 130, 90}, {}, indexer, palette, error)) return false;
    // The 13 is written out and stands for four fly-overs and nine biomes, so it has to follow any
    // change to the two lists.
    Progress("fly-overs and biomes: 13 coded stand-ins of 3 frames, the fly-overs with a spoken title");
    return true;
  }
  for (const FlyOver& f : FlyOvers())
    if (!WriteFlyOver(kit, earth, f, indexer, palette, error)) return false;
  // The climate maps serve the biome captions alone and are loaded once for the nine tours. If
  // loading fails, the fly-overs are already written.
  ClimateMaps climate;
  if (!climate.Load(kit, error)) return false;
  for (const BiomeTour& b : BiomeTours())
    if (!WriteBiome(kit, earth, climate, b, indexer, palette, error)) return false;
  return true;
}

}  // namespace datakit
