// The time-lapse movies, one function each: the frames drawn from the sources that exist, labelled
// and with markers, and written one frame per bar position.
#include "datakit/timelapse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "datakit/canvas.h"
#include "datakit/daylight.h"
#include "datakit/framecode.h"
#include "datakit/movies.h"
#include "datakit/netcdf.h"
#include "datakit/outlines.h"
#include "datakit/placelookup.h"
#include "datakit/rdata.h"
#include "datakit/topicglobes.h"

namespace datakit {

namespace fs = std::filesystem;
using plat::vfw::AviCodec;

namespace {

// Builds seven movies from one table of names, sizes and frame counts. WriteTimeLapseMovies either
// writes plain coded frames or loads the shared outlines and runs the movie functions in turn,
// stopping at the first failure. Each movie function reads and checks its data first, usually
// draws what the frames have in common once, and hands a drawing callback to Write. Write gives
// every frame its own canvas and converts it to palette indices. Since WriteMovie is given a
// thread count, the callbacks only read what was prepared and change nothing but their own canvas.
constexpr int kWidth = 416, kHeight = 312;
constexpr int kPinatubo = 40;  // the volcano record of the Pinatubo mode
constexpr int kCairo = 463;    // the city record of the Cairo mode
constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The name is both the output file's name and the key that Movie looks up. The test colour is used
// only for the coded frames.
struct Frames {
  const char* name;
  int width, height, frames;
  Rgb testColour;
};
// Both the drawn and the coded movies take their size and length from here. The callbacks index
// their own year lists by frame, and OzoneDate and the frame formulas assume these lengths, so a
// changed count must be matched there and in the progress message at the end.
constexpr Frames kMovies[] = {{"tlpacidr.avi", kWidth, kHeight, 3, {120, 150, 110}},
                              {"tlparals.avi", kWidth, kHeight, 4, {150, 140, 100}},
                              {"tlppinat.avi", kWidth, kHeight, 24, {130, 110, 110}},
                              {"tlpozone.avi", 312, 312, 447, {110, 120, 170}},
                              {"tlpplank.avi", kWidth, kHeight, 8, {60, 130, 160}},
                              {"tlpseale.avi", kWidth, kHeight, 26, {80, 120, 170}},
                              {"tlpcairo.avi", kWidth, kHeight, 3, {170, 150, 110}}};

const Frames& Movie(const char* name) {
  for (const Frames& f : kMovies)
    if (std::string(f.name) == name) return f;
  // A name that is not in the table gets the first entry's size and length, without an error.
  return kMovies[0];
}

bool Write(const Kit& kit, const char* name, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
           const std::function<void(int, Canvas&)>& draw, std::string* error) {
  const Frames& m = Movie(name);
  MovieSpec spec{kit.Folder("avi") / name, m.width, m.height, m.frames, AviCodec::Png, palette};
  // Two frames a second, so a frame stays for half a second.
  spec.fps = 2;
  // Captures `draw`, the indexer and the table entry by reference, so it must not be kept beyond
  // this call.
  auto render = [&](int f, uint8_t* px) {
    Canvas c(m.width, m.height);
    draw(f, c);
    std::vector<uint8_t> out = c.Indexed(indexer);
    std::copy(out.begin(), out.end(), px);
  };
  if (!WriteMovie(spec, kit.threads, render, error)) return false;
  Progress(std::string(name) + ": " + std::to_string(m.frames) + " frames of " + std::to_string(m.width) + " x " +
           std::to_string(m.height));
  return true;
}

// Imagery lit by the relief's shading.
Rgb Relief(const Earth& earth, double lat, double lon) {
  // A shade of 0 leaves 55 percent of the brightness, 0.75 leaves it unchanged, and higher values
  // brighten the imagery.
  return Scaled(earth.Day(lat, lon), 0.55 + 0.6 * earth.shade.Sample(lat, lon));
}

// A year or date in large letters at the top left, a line of notes at the bottom left.
void Label(Canvas& c, const std::string& big, const std::vector<std::string>& notes) {
  DrawCaption(c, 8, 8 + TextAscent(24, Weight::Bold), big, 24, {255, 255, 255}, Weight::Bold);
  // Starts high enough for the last note to sit 8 pixels above the bottom edge: in a picture 312
  // high, two notes go at 292 and 304.
  int y = c.height - 8 - 12 * int(notes.size() - 1);
  for (const std::string& n : notes) {
    DrawCaption(c, 8, y, n, 10);
    y += 12;
  }
}

void Marker(Canvas& c, double x, double y, const std::string& name) {
  // The larger dark disc must come first; the bright one then leaves it showing as a rim one pixel
  // wide.
  c.Disc(x, y, 4, {50, 0, 0});
  c.Disc(x, y, 3, {255, 60, 30});
  DrawCaption(c, int(x) + 7, int(y) + 4, name, 11, {255, 255, 255}, Weight::Bold);
}

struct Lines {
  std::vector<Outline> coast, borders;
};

// The second file is not read if the first fails, so `error` describes the first failure.
bool LoadLines(const Kit& kit, Lines* lines, std::string* error) {
  const fs::path ne = kit.marble / "naturalearth";
  return LoadOutlines(ne / "ne_50m_coastline.pn2", &lines->coast, error) &&
         LoadOutlines(ne / "ne_50m_admin_0_boundary_lines_land.pn2", &lines->borders, error);
}

// Borders are drawn after coasts and so lie on top where the two meet.
void DrawLines(Canvas& c, const View& v, const Lines& lines) {
  const GlobeCamera camera = MakeCamera(v);
  DrawOutlineLines(c, camera, lines.coast, {20, 30, 40}, 0.9, 0.8);
  DrawOutlineLines(c, camera, lines.borders, {250, 235, 160}, 0.9, 0.85);
}

// ---- the movies -------------------------------------------------------------------------------

bool AcidRain(const Kit& kit, const Earth& earth, const Lines& lines, const ColourIndexer& indexer,
              const std::vector<uint32_t>& palette, std::string* error) {
  static constexpr const char* kYears[3] = {"1972", "1980", "1986"};
  // The corners of the picture are 260 pixels from its middle, so a disc of radius 250 fills all
  // but the corners.
  const View v = RegionView(48, -36, 250, kWidth, kHeight);
  // The ground is the same in all three frames, so it is drawn once and copied; only the label
  // differs.
  Canvas base(kWidth, kHeight);
  DrawGlobe(base, v, [&](double a, double b) { return Relief(earth, a, b); });
  DrawLines(base, v, lines);
  return Write(kit, "tlpacidr.avi", indexer, palette,
               [&](int f, Canvas& c) {
                 c = base;
                 Label(c, kYears[f], {"North America, the North Atlantic and Europe: imagery, relief and borders",
                                      "acid-rain measurements not installed"});
               },
               error);
}

bool AralSea(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
             std::string* error) {
  const fs::path ne = kit.marble / "naturalearth";
  std::vector<Outline> historic, present;
  if (!LoadOutlines(ne / "ne_50m_lakes_historic.pn2", &historic, error) ||
      !LoadOutlines(ne / "ne_50m_lakes.pn2", &present, error))
    return false;
  // A file that loads but has no outline in this window would give frames without the old sea, so
  // it is refused before anything is drawn.
  if (OutlinesIn(historic, 43, 47, 58, 62).empty()) {
    *error = (ne / "ne_50m_lakes_historic.pn2").string() + ": holds no Aral Sea";
    return false;
  }
  // At 0.005 degrees a cell, 2000 by 1400 cells cover 10 by 7 degrees. The view spans roughly 8
  // degrees of longitude and 4 of latitude, so the masks reach past its edges; widening the view
  // means widening them too.
  const double north = 48, west = 55, step = 0.005;
  const Mask then = FillOutlinesWindow(historic, north, west, step, 2000, 1400);
  const Mask now = FillOutlinesWindow(present, north, west, step, 2000, 1400);
  const View v = RegionView(45.0, 60.0, 3700, kWidth, kHeight);
  const GlobeCamera camera = MakeCamera(v);
  static constexpr const char* kYears[4] = {"1965", "1975", "1986", "1991"};
  return Write(kit, "tlparals.avi", indexer, palette,
               [&](int f, Canvas& c) {
                 // 1975 has no survey: it repeats the nearest outline, that of about 1960.
                 const Mask* shown = f <= 1 ? &then : f == 3 ? &now : nullptr;
                 // `shown` is null for 1986 alone, and that frame keeps the bare imagery.
                 // Elsewhere the cover serves as the blend weight, so a partly covered spot gets a
                 // mixture of land and water.
                 DrawGlobe(c, v, [&](double a, double b) {
                   Rgb p = Relief(earth, a, b);
                   return shown ? Lerp(p, {34, 84, 150}, shown->Cover(a, b)) : p;
                 });
                 // Drawn after the globe, or the globe would cover it.
                 if (f >= 2) DrawOutlineLines(c, camera, historic, {180, 220, 255}, 1.0, 0.7);
                 std::vector<std::string> notes;
                 if (f == 0) notes = {"the shoreline of about 1960 (Natural Earth historic lakes)"};
                 if (f == 1) notes = {"no survey for 1975 installed: the shoreline of about 1960 repeated"};
                 if (f == 2) notes = {"no survey for 1986 installed; the line: the shoreline of about 1960"};
                 if (f == 3)
                   notes = {"no survey for 1991 installed: today's shoreline (Natural Earth lakes)",
                            "the line: the shoreline of about 1960"};
                 Label(c, kYears[f], notes);
               },
               error);
}

bool Pinatubo(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
              std::string* error) {
  PlaceFact volcano;
  if (!ReadPlaceRecord(kit, "volc", kPinatubo, &volcano, error)) return false;
  // The record is found by number, so the name is checked before its coordinates are used; a
  // renumbered data set stops here instead of showing another volcano.
  if (volcano.name != "Pinatubo") {
    *error = "volcano record " + std::to_string(kPinatubo) + " is " + volcano.name + ", not Pinatubo";
    return false;
  }
  const View v = RegionView(volcano.latitude, volcano.longitude, 150, kWidth, kHeight);
  const GlobeCamera camera = MakeCamera(v);
  return Write(kit, "tlppinat.avi", indexer, palette,
               [&](int f, Canvas& c) {
                 // Only the light changes from frame to frame, but it changes every pixel, so
                 // there is no shared base picture here.
                 const Sun sun = SunAt(PinatuboMoment(f));
                 DrawGlobe(c, v, [&](double a, double b) {
                   // The share of daylight blends the two images: 0 gives the night image at 90
                   // percent, 1 the day image, and values between them the twilight.
                   return Lerp(Scaled(earth.Night(a, b), 0.9), earth.Day(a, b), DaylightShare(sun, a, b));
                 });
                 double x, y;
                 if (ProjectToView(camera, volcano.latitude, volcano.longitude, &x, &y)) Marker(c, x, y, "Mount Pinatubo");
                 // Must agree with PinatuboMoment. Frame 0 is 23 and reads 11 PM, frame 1 is
                 // midnight, frame 13 is noon and frame 23 reads 10 PM.
                 const int hour = (f + 23) % 24;
                 char when[64];
                 // Hours 0 and 12 both leave a remainder of 0, which would otherwise print as "0
                 // AM" and "0 PM".
                 if (hour % 12 == 0)
                   std::snprintf(when, sizeof when, "%s", hour == 0 ? "midnight" : "noon");
                 else
                   std::snprintf(when, sizeof when, "%d %s", hour % 12, hour < 12 ? "AM" : "PM");
                 // Only frame 0 falls before local midnight, so it alone carries the 14th.
                 std::vector<std::string> notes = {std::string(f == 0 ? "14" : "15") + " June 1991, Philippine time (UTC+8)",
                                                   "eruption cloud not installed"};
                 Label(c, when, notes);
               },
               error);
}

bool Ozone(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
           std::string* error) {
  // Looks almost straight down on the South Pole. The latitude stops a few units short of 90
  // degrees, as the tiling tables do, so that the camera keeps a heading.
  const View v = {-static_cast<BinaryAngle>(0x3FFFFAD4), 0, 500101, 51022000, 312, 312};
  Canvas base(312, 312);
  DrawGlobe(base, v, [&](double a, double b) { return earth.Day(a, b); });
  const double r = DiscRadius(v);
  return Write(kit, "tlpozone.avi", indexer, palette,
               [&](int f, Canvas& c) {
                 // The canvas starts as a copy of the unshaded globe and is darkened in place, so
                 // `base` must stay untouched for the other frames.
                 c = base;
                 const auto [month, day] = OzoneDate(f);
                 const Sun sun = SunAt(UtcSeconds(1991, month, day, 12));
                 // The night side darkened over the imagery of the whole disc.
                 const GlobeCamera camera = MakeCamera(v);
                 for (int y = 0; y < 312; ++y)
                   for (int x = 0; x < 312; ++x) {
                     Spherical s;
                     // A nonzero result means that the ray missed the Earth; the pixel keeps its
                     // background and `s` is not used. The added halves aim the ray through the
                     // pixel's centre.
                     if (CameraRayHitEarth(&camera, &s, x + 0.5, y + 0.5) != 0) continue;
                     // The ray gives radians, while DaylightShare is called with degrees
                     // throughout.
                     double share = DaylightShare(sun, s.latitude * 180 / M_PI, s.longitude * 180 / M_PI);
                     // Full night keeps 22 percent of the brightness, so the ground can still be
                     // made out; full day keeps all of it.
                     c.At(x, y) = Scaled(c.At(x, y), 0.22 + 0.78 * share);
                   }
                 // Three runs of 150, 149 and 148 frames, 447 together. The limits 150 and 299
                 // must match those in OzoneDate, or the subject and the date would change on
                 // different frames.
                 const char* subject = f < 150 ? "chlorine" : f < 299 ? "ozone" : "ozone and chlorine";
                 CornerNote(c, r, 0, subject, 11);
                 CornerNote(c, r, 1, std::to_string(day) + " " + kMonths[month - 1], 11);
                 CornerNote(c, r, 2, "measurements not installed");
                 CornerNote(c, r, 3, "daylight at 12:00 UTC");
               },
               error);
}

// Blends linearly between nodes that must stay in rising order; values beyond either end take the
// end colour. 12.5 degrees lies halfway between the nodes at 10 and 15 and gets an even mixture. A
// NaN fails every comparison and would come out as the hottest colour, so callers must sort it out
// first.
Rgb SeaTemperatureColour(double c) {
  struct Node {
    double t;
    Rgb colour;
  };
  static constexpr Node kNodes[] = {{-2, {60, 40, 150}},  {5, {40, 110, 210}},  {10, {40, 180, 200}},
                                    {15, {90, 200, 110}}, {20, {230, 220, 70}}, {25, {240, 140, 40}},
                                    {30, {210, 40, 40}}};
  if (c <= kNodes[0].t) return kNodes[0].colour;
  // The bound is the number of nodes and has to follow the list.
  for (size_t i = 1; i < 7; ++i)
    if (c <= kNodes[i].t) return Lerp(kNodes[i - 1].colour, kNodes[i].colour, (c - kNodes[i - 1].t) / (kNodes[i].t - kNodes[i - 1].t));
  return kNodes[6].colour;
}

bool Plankton(const Kit& kit, const Earth& earth, const Lines& lines, const ColourIndexer& indexer,
              const std::vector<uint32_t>& palette, std::string* error) {
  NetcdfFile file;
  // One month's field serves every frame; it is sampled only while the base picture is drawn.
  Field sst;
  if (!file.Open(kit.ferret / "coads_climatology.cdf", error) ||
      !file.ReadField("SST", 5, "COADSY", "COADSX", &sst, error))  // June
    return false;
  const View v = RegionView(50, -30, 330, kWidth, kHeight);
  Canvas base(kWidth, kHeight);
  DrawGlobe(base, v, [&](double a, double b) {
    const double t = sst.Sample(a, b);
    // Land and points without a temperature show darkened imagery, so that they cannot be mistaken
    // for a colour of the scale.
    if (earth.IsLand(a, b) || std::isnan(t)) return Scaled(Relief(earth, a, b), 0.7);
    return SeaTemperatureColour(t);
  });
  DrawLines(base, v, lines);
  // The key: -2 to 30 degrees.
  const int kx = kWidth - 150, ky = kHeight - 34;
  base.BlendRect(kx - 6, ky - 16, 152, 46, {0, 0, 0}, 0.55);
  // One column per pixel, from -2 at x = 0 to exactly 30 at x = 127, through the same function
  // that coloured the sea.
  for (int x = 0; x < 128; ++x) base.FillRect(kx + x, ky, 1, 8, SeaTemperatureColour(-2 + x * 32.0 / 127));
  for (int t : {0, 10, 20, 30}) {
    // The inverse of the colour bar's mapping: 0 degrees falls at pixel 7 and 30 at pixel 127.
    // Changing the range or the width means changing both formulas.
    const int x = kx + int((t + 2) * 127.0 / 32);
    base.FillRect(x, ky + 8, 1, 3, {255, 255, 255});
    DrawText(base, x - TextWidth(std::to_string(t), 9) / 2, ky + 21, std::to_string(t), 9, {255, 255, 255});
  }
  DrawText(base, kx, ky - 5, "sea-surface temperature, \u00b0C", 9, {255, 255, 255});
  return Write(kit, "tlpplank.avi", indexer, palette,
               [&](int f, Canvas& c) {
                 c = base;
                 // Eight frames, so the label runs from 13 to 20 June over an unchanged picture.
                 Label(c, std::to_string(13 + f) + " June",
                       {"June mean sea-surface temperature (COADS climatology)", "daily plankton images not installed"});
               },
               error);
}

bool SeaLevel(const Kit& kit, const Earth& earth, const ColourIndexer& indexer, const std::vector<uint32_t>& palette,
              std::string* error) {
  // A frame's number is its threshold in metres, 0 to 25, so there are 26 levels.
  constexpr int kMapHeight = 208, kLevels = 26;
  // For every map cell, how many of the height grid's cells are land, and how many of those lie
  // lower than each threshold.
  const EarthGrid& g = earth.elevation;
  std::vector<int> land(size_t(kWidth) * kMapHeight, 0);
  std::vector<std::array<int, kLevels>> below(size_t(kWidth) * kMapHeight);
  for (auto& b : below) b.fill(0);
  for (int y = 0; y < g.height; ++y) {
    const double lat = g.north - g.step * (y + 0.5);
    // The clamp keeps a centre that rounding pushes to the edge inside the map's rows.
    const int my = std::clamp(int((90.0 - lat) / 180.0 * kMapHeight), 0, kMapHeight - 1);
    for (int x = 0; x < g.width; ++x) {
      const double lon = g.west + g.step * (x + 0.5);
      const double h = g.At(x, y);
      // Positive heights count as land, and so do cells that the raster marks, which keeps dry
      // ground below sea level in the count.
      if (!(h > 0 || earth.raster.At(lat, lon) != 0)) continue;
      const int mx = std::clamp(int((lon + 180.0) / 360.0 * kWidth), 0, kWidth - 1);
      const size_t cell = size_t(my) * kWidth + size_t(mx);
      ++land[cell];
      // The counts are cumulative: a height of 3.5 m is added to thresholds 4 to 25. Each frame
      // then needs one lookup per map cell instead of another pass over the height grid. Threshold
      // 0 is never filled.
      for (int n = 1; n < kLevels; ++n)
        if (h < n) ++below[cell][size_t(n)];
    }
  }
  // Drawn once, since the relief under the shading is the same in all 26 frames.
  Canvas map(kWidth, kMapHeight);
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double lat = 90.0 - (y + 0.5) * 180.0 / kMapHeight, lon = -180.0 + (x + 0.5) * 360.0 / kWidth;
      map.At(x, y) = Scaled(Relief(earth, lat, lon), 0.85);
    }
  const Rgb flood = {240, 60, 40};
  return Write(kit, "tlpseale.avi", indexer, palette,
               [&](int n, Canvas& c) {
                 c.Fill({26, 30, 38});
                 c.Paste(map, 0, 0);
                 for (int y = 0; y < kMapHeight; ++y)
                   for (int x = 0; x < kWidth; ++x) {
                     const size_t cell = size_t(y) * kWidth + size_t(x);
                     // Skips map cells without land, which would divide by zero below, and leaves
                     // frame 0 as the plain map.
                     if (land[cell] == 0 || n == 0) continue;
                     // The factor makes small shares easier to see: a quarter of the land below
                     // the threshold is blended at 0.4, and from 0.625 upwards the colour is
                     // solid.
                     c.Blend(x, y, flood, std::min(1.0, 1.6 * below[cell][size_t(n)] / land[cell]));
                   }
                 // The legend starts at row 218 and its last line of text sits at 310 of 312, so
                 // there is no room for another line.
                 const int top = kMapHeight + 10;
                 c.FillRect(10, top, 14, 10, flood);
                 DrawText(c, 30, top + 9, "land lower than " + std::to_string(n) + " m above today's sea level", 11,
                          {255, 255, 255}, Weight::Bold);
                 // The threshold's scale, 0 to 25 m.
                 const int sx = 10, sy = top + 26, sw = 390;
                 c.FillRect(sx, sy + 4, sw, 2, {150, 150, 160});
                 for (int k = 0; k <= 25; k += 5) {
                   // The scale is 390 pixels for 25 m, or 15.6 a metre, so the marks every 5 m
                   // fall on whole pixels, 78 apart.
                   const int x = sx + k * sw / 25;
                   c.FillRect(x, sy, 1, 10, {200, 200, 210});
                   DrawText(c, x - TextWidth(std::to_string(k), 9) / 2, sy + 21, std::to_string(k), 9, {200, 200, 210});
                 }
                 // Uses the fractional position, so the marker moves by equal amounts from frame
                 // to frame: 7 m is at 119.2.
                 c.Disc(sx + n * sw / 25.0, sy + 5, 5, flood);
                 DrawText(c, 10, top + 66, "a height threshold, not a forecast: every place of land whose height is lower", 10,
                          {220, 220, 220});
                 DrawText(c, 10, top + 79, "is shaded, wherever it lies; the sea is not modelled", 10, {220, 220, 220});
                 DrawText(c, 10, top + 92, "heights: ETOPO5 (5\u2032 cells); each map cell shaded by its share of such land", 9,
                          {170, 170, 180});
               },
               error);
}

bool Cairo(const Kit& kit, const Earth& earth, const Lines& lines, const ColourIndexer& indexer,
           const std::vector<uint32_t>& palette, std::string* error) {
  PlaceFact city;
  if (!ReadPlaceRecord(kit, "city", kCairo, &city, error)) return false;
  CsvTable t;
  if (!LoadRDataSet(kit, "spData", "urban_agglomerations", &t, error)) return false;
  const int name = t.Column("urban_agglomeration"), year = t.Column("year"), people = t.Column("population_millions");
  // A missing column has a negative index, which the conversion to size_t below would turn into a
  // huge one.
  if (name < 0 || year < 0 || people < 0) {
    *error = "spData::urban_agglomerations: no agglomeration, year or population column";
    return false;
  }
  struct Count {
    int year;
    double millions;
  };
  // Holds every row whose name contains "Cairo", in the order of the data.
  std::vector<Count> counts;
  for (const auto& row : t.rows)
    if (row[size_t(name)].find("Cairo") != std::string::npos)
      counts.push_back({std::atoi(row[size_t(year)].c_str()), std::atof(row[size_t(people)].c_str())});
  // The callback starts from the first count, so the list must not be empty.
  if (counts.empty()) {
    *error = "spData::urban_agglomerations: no Cairo";
    return false;
  }
  const View v = RegionView(30.3, 31.5, 4500, kWidth, kHeight);
  Canvas base(kWidth, kHeight);
  DrawGlobe(base, v, [&](double a, double b) { return Relief(earth, a, b); });
  DrawLines(base, v, lines);
  const GlobeCamera camera = MakeCamera(v);
  static constexpr int kYears[3] = {1984, 1987, 1991};
  return Write(kit, "tlpcairo.avi", indexer, palette,
               [&](int f, Canvas& c) {
                 c = base;
                 const Count* best = &counts.front();
                 // The strict comparison keeps the earlier row when two years are equally near.
                 // With counts for 1985 and 1990, the frames of 1984 and 1987 would both take 1985
                 // and that of 1991 would take 1990.
                 for (const Count& k : counts)
                   if (std::abs(k.year - kYears[f]) < std::abs(best->year - kYears[f])) best = &k;
                 double x, y;
                 if (ProjectToView(camera, city.latitude, city.longitude, &x, &y)) Marker(c, x, y, "Cairo");
                 char line[160];
                 // Gives the year of the count itself, which can differ from the large year above
                 // it.
                 std::snprintf(line, sizeof line, "Cairo agglomeration: %.1f million people in %d", best->millions, best->year);
                 Label(c, std::to_string(kYears[f]),
                       {line, "(United Nations, World Urbanization Prospects, as in R's spData; nearest year given)"});
               },
               error);
}

}  // namespace

// Turns a wanted radius of the Earth's disc, in pixels, into a camera scale at a fixed distance of
// 51022 km. The height alone sets the scale; a wider picture only shows more at the sides.
View RegionView(double latitude, double longitude, double discRadius, int width, int height) {
  const double d = 51022.0;
  // The Earth's edge is seen at an angle whose tangent is R / sqrt(d² - R²), and dividing the
  // radius by it gives the focal length in pixels. With R near 6371 km the focal length is about
  // 7.95 times the disc's radius.
  const double focal = discRadius * std::sqrt(d * d - kEarthRadius * kEarthRadius) / kEarthRadius;
  // Twice the focal length over the height, in 16.16 fixed point. A radius of 150 in a picture 312
  // high gives about 7.64, stored as roughly 500700. The ratio must stay below 32768 to fit.
  const int32_t scale = int32_t(std::lround(2 * focal / height * 65536));
  return {DegreesToBinaryAngle(latitude), DegreesToBinaryAngle(longitude), scale, 51022000, width, height};
}

// Position 1 is local midnight on 15 June, eight hours ahead of UTC and so 16:00 UTC on the 14th.
// Position 0 is an hour earlier, and each further position adds an hour.
int64_t PinatuboMoment(int position) { return UtcSeconds(1991, 6, 15, 0) + int64_t(position - 1 - 8) * 3600; }

// Each of the three runs starts again at 1 June and moves on a day per frame. Frame 180 is
// position 30 of the second run: day 31 exceeds June's 30 and becomes 1 July.
std::pair<int, int> OzoneDate(int frame) {
  const int position = frame < 150 ? frame : frame < 299 ? frame - 150 : frame - 299;
  static constexpr int kDays[5] = {30, 31, 31, 30, 31};
  // The cap ends each run on day 147, which is 25 October, and the run's last frames repeat that
  // date. It also keeps the month loop within the five listed months.
  int month = 6, day = 1 + std::min(position, 146);
  for (int m = 0; day > kDays[m]; ++m) {
    day -= kDays[m];
    ++month;
  }
  return {month, day};
}

bool WriteTimeLapseMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                          const std::vector<uint32_t>& palette, std::string* error) {
  if (!kit.full()) {
    for (const Frames& m : kMovies) {
      // Takes the same names, sizes and frame counts as the drawn movies, so either set fits the
      // same bar positions.
      MovieSpec spec{kit.Folder("avi") / m.name, m.width, m.height, m.frames, AviCodec::Rle8, palette};
      spec.keyInterval = kCodedKeyInterval;
      const uint8_t colour = indexer(m.testColour);
      auto render = [&](int f, uint8_t* px) {
        // The fill covers the whole frame, so the frame code has to be written after it.
        std::fill_n(px, size_t(m.width) * size_t(m.height), colour);
        WriteFrameCode(px, f);
      };
      if (!WriteMovie(spec, kit.threads, render, error)) return false;
    }
    Progress("time-lapse movies: 7 coded stand-ins of 3, 4, 24, 447, 8, 26 and 3 frames");
    return true;
  }
  Lines lines;
  // The chain stops at the first failure and keeps its message in `error`; movies written before
  // it stay on disk. The outlines are loaded first because three of the movies draw them.
  return LoadLines(kit, &lines, error) && AcidRain(kit, earth, lines, indexer, palette, error) &&
         AralSea(kit, earth, indexer, palette, error) && Pinatubo(kit, earth, indexer, palette, error) &&
         Ozone(kit, earth, indexer, palette, error) && Plankton(kit, earth, lines, indexer, palette, error) &&
         SeaLevel(kit, earth, indexer, palette, error) && Cairo(kit, earth, lines, indexer, palette, error);
}

}  // namespace datakit
