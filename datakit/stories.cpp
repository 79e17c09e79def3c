// The stories' data (loaded from R data sets), their charts, the globe's visits to each place with
// its year on a time line, and the movies written with their narration.
#include "datakit/stories.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "datakit/canvas.h"
#include "datakit/framecode.h"
#include "datakit/movies.h"
#include "datakit/outlines.h"
#include "datakit/rdata.h"
#include "datakit/speech.h"
#include "datakit/timelapse.h"

namespace datakit {

namespace {

constexpr int kWidth = 320, kHeight = 240, kFps = 10;

// Rounds to the given number of decimals, so Fixed(37.256, 1) gives "37.3". The buffer holds 31
// characters; snprintf cuts a longer text instead of writing past the end.
std::string Fixed(double v, int decimals) {
  char s[32];
  std::snprintf(s, sizeof s, "%.*f", decimals, v);
  return s;
}

// ---- the series the charts draw ---------------------------------------------------------------

struct Series {
  // Parallel lists: x[i] belongs to y[i], so a value is pushed to both or to neither.
  // LoadStoryData leaves x ascending, and DrawSeries depends on that order.
  std::vector<double> x, y;
};

// Filled once by LoadStoryData and then read by the chart functions while frames are rendered.
// Each series has years in x; population is held in billions, the others in their source's own
// unit.
struct StoryData {
  Series carbon, temperature, iceCores, maunaLoa, population;
  struct City {
    std::string name;
    double millions;
  };
  // Largest first and cut to ten: CitiesChart scales its bars by the first entry, and the
  // Population narration quotes it.
  std::vector<City> largest;
  int largestYear = 0;
  // Both masks are filled over the same window and grid, so one latitude and longitude can be
  // looked up in either to compare the shorelines.
  Mask aralThen, aralNow;
};

// An empty field and R's "NA" become NaN, which callers test with isnan before they use the value.
// Other text goes through atof, which gives 0 when no number starts it.
double Number(const std::string& s) { return s.empty() || s == "NA" ? std::nan("") : std::atof(s.c_str()); }

// Appends the column positions to *at in the order of names, so the caller reads them as c[0],
// c[1] and so on. It doesn't empty *at first; a caller that reuses the vector must clear it, or
// the old positions stay in front.
bool Columns(const CsvTable& t, const std::string& set, std::initializer_list<const char*> names, std::vector<int>* at,
             std::string* error) {
  for (const char* n : names) {
    at->push_back(t.Column(n));
    if (at->back() < 0) {
      *error = set + ": no column " + n;
      return false;
    }
  }
  return true;
}

// Loads one table after another into the same t and c, then the lake outlines, and sorts and
// checks everything at the end. It returns at the first failure with *error set, and *d may then
// be partly filled.
bool LoadStoryData(const Kit& kit, StoryData* d, std::string* error) {
  CsvTable t;
  std::vector<int> c;
  if (!LoadRDataSet(kit, "dslabs", "temp_carbon", &t, error) ||
      !Columns(t, "dslabs::temp_carbon", {"year", "temp_anomaly", "carbon_emissions"}, &c, error))
    return false;
  for (const auto& r : t.rows) {
    const double year = Number(r[size_t(c[0])]), temp = Number(r[size_t(c[1])]), carbon = Number(r[size_t(c[2])]);
    if (year < 1880) continue;
    // Temperature and carbon are tested separately, so a year that has just one of them still adds
    // a point to that series.
    if (!std::isnan(temp)) d->temperature.x.push_back(year), d->temperature.y.push_back(temp);
    if (!std::isnan(carbon)) d->carbon.x.push_back(year), d->carbon.y.push_back(carbon);
  }
  c.clear();
  if (!LoadRDataSet(kit, "dslabs", "historic_co2", &t, error) ||
      !Columns(t, "dslabs::historic_co2", {"year", "co2", "source"}, &c, error))
    return false;
  for (const auto& r : t.rows) {
    const double year = Number(r[size_t(c[0])]), co2 = Number(r[size_t(c[1])]);
    if (std::isnan(year) || std::isnan(co2)) continue;
    // Whatever isn't labelled "Mauna Loa" counts as ice core data, whichever core it comes from.
    Series& s = r[size_t(c[2])] == "Mauna Loa" ? d->maunaLoa : d->iceCores;
    s.x.push_back(year);
    s.y.push_back(co2);
  }
  c.clear();
  if (!LoadRDataSet(kit, "dslabs", "gapminder", &t, error) ||
      !Columns(t, "dslabs::gapminder", {"year", "population"}, &c, error))
    return false;
  // Sums the countries by year and counts the countries without a value. A year with even one NA
  // is dropped below, since its total would be too low and show as a false dip in the curve.
  std::map<int, double> people;
  std::map<int, int> missing;
  for (const auto& r : t.rows) {
    const double p = Number(r[size_t(c[1])]);
    const int year = int(Number(r[size_t(c[0])]));
    if (std::isnan(p)) ++missing[year];
    else people[year] += p;
  }
  // The map hands out the years in ascending order. missing[year] creates a zero for a year that
  // had no NA, so such a year passes the test. Dividing by 1e9 turns people into billions, the
  // unit of the chart's axis and of the narration.
  for (const auto& [year, p] : people)
    if (missing[year] == 0) d->population.x.push_back(year), d->population.y.push_back(p / 1e9);
  c.clear();
  if (!LoadRDataSet(kit, "spData", "urban_agglomerations", &t, error) ||
      !Columns(t, "spData::urban_agglomerations", {"year", "urban_agglomeration", "population_millions"}, &c, error))
    return false;
  d->largestYear = 2015;  // the source's last estimate; its later years are projections
  for (const auto& r : t.rows)
    if (int(Number(r[size_t(c[0])])) == d->largestYear) d->largest.push_back({r[size_t(c[1])], Number(r[size_t(c[2])])});
  // Must come before the cut to ten, which keeps the front of the list whatever it holds.
  std::sort(d->largest.begin(), d->largest.end(), [](const auto& a, const auto& b) { return a.millions > b.millions; });
  if (d->largest.size() > 10) d->largest.resize(10);
  std::vector<Outline> historic, present;
  const auto ne = kit.marble / "naturalearth";
  if (!LoadOutlines(ne / "ne_50m_lakes_historic.pn2", &historic, error) ||
      !LoadOutlines(ne / "ne_50m_lakes.pn2", &present, error))
    return false;
  d->aralThen = FillOutlinesWindow(historic, 48, 55, 0.01, 1000, 700);
  d->aralNow = FillOutlinesWindow(present, 48, 55, 0.01, 1000, 700);
  // The sets are not all in time order (the ice cores run from the present backwards).
  for (Series* series : {&d->carbon, &d->temperature, &d->iceCores, &d->maunaLoa, &d->population}) {
    // Sorts positions rather than values, so that x and y move together. For x = {0, -100} and y =
    // {280, 260} the order becomes {1, 0}, and the result is {-100, 0} with {260, 280}. Points
    // with equal x may end in either order.
    std::vector<size_t> order(series->x.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return series->x[a] < series->x[b]; });
    Series sorted;
    for (size_t i : order) sorted.x.push_back(series->x[i]), sorted.y.push_back(series->y[i]);
    *series = std::move(sorted);
  }
  // Guards the code that follows as well as the look of the charts: PopulationChart, CitiesChart
  // and WriteStoryMovies call front() and back() without testing for an empty list. As the cities
  // were cut to ten, passing here means exactly ten.
  if (d->carbon.x.size() < 50 || d->temperature.x.size() < 50 || d->iceCores.x.size() < 50 ||
      d->maunaLoa.x.size() < 30 || d->population.x.size() < 30 || d->largest.size() < 10) {
    *error = "the story charts' R data sets are shorter than the kit expects";
    return false;
  }
  return true;
}

// ---- charts --------------------------------------------------------------------------------------

struct Axes {
  // The plot area in pixels and the range of values it spans. x1 must differ from x0 and y1 from
  // y0, since X and Y divide by the differences. Values outside the range map to pixels outside
  // the area; nothing is clamped here.
  int left, top, width, height;
  double x0, x1, y0, y1;
  // With left 40, width 268 and the years 1880 to 2020, 1950 lies halfway and gives 40 + 70 / 140
  // * 268 = 174.
  double X(double v) const { return left + (v - x0) / (x1 - x0) * width; }
  // Pixel rows count downwards, so the value is taken off the bottom edge. With top 132, height 70
  // and the range -0.6 to 1.0, the value 0 gives 202 - 0.6 / 1.6 * 70 = 175.75.
  double Y(double v) const { return top + height - (v - y0) / (y1 - y0) * height; }
};

// xScale changes the printed x labels but not where the ticks stand: with -0.001, the tick at
// -400000 keeps its place and reads "400". Ticks aren't checked against the range, so the caller
// must choose them inside it.
void DrawAxes(Canvas& c, const Axes& a, const std::string& title, const std::vector<double>& xTicks,
              const std::vector<double>& yTicks, int xDecimals, int yDecimals, double xScale = 1) {
  DrawText(c, a.left - 28, a.top - 6, title, 10, {255, 255, 255}, Weight::Bold);
  c.FillRect(a.left, a.top + a.height, a.width + 1, 1, {190, 190, 200});
  c.FillRect(a.left, a.top, 1, a.height + 1, {190, 190, 200});
  for (double v : yTicks) {
    const int y = int(std::lround(a.Y(v)));
    // Starts one pixel to the right of the vertical axis and is blended faintly, so the grid
    // neither covers the axis nor competes with the curves drawn later.
    c.BlendRect(a.left + 1, y, a.width, 1, {255, 255, 255}, 0.12);
    const std::string s = Fixed(v, yDecimals);
    // The text's width is subtracted so that labels of different lengths all end three pixels left
    // of the axis.
    DrawText(c, a.left - 3 - TextWidth(s, 8), y + 3, s, 8, {210, 210, 215});
  }
  for (double v : xTicks) {
    const int x = int(std::lround(a.X(v)));
    c.FillRect(x, a.top + a.height, 1, 3, {190, 190, 200});
    const std::string s = Fixed(v * xScale, xDecimals);
    DrawText(c, x - TextWidth(s, 8) / 2, a.top + a.height + 11, s, 8, {210, 210, 215});
  }
}

// The series drawn up to x = upTo (the chart grows as the narration speaks).
void DrawSeries(Canvas& c, const Axes& a, const Series& s, Rgb colour, double upTo) {
  // Starts at 1 because each step joins a point to the one before it; a series of one point or
  // none draws nothing.
  for (size_t i = 1; i < s.x.size(); ++i) {
    // Leaving the loop here is right only because x ascends. The curve grows by whole segments:
    // with yearly points and upTo at 1950.5, the last one drawn ends at 1950.
    if (s.x[i] > upTo || s.x[i] > a.x1) break;
    // A segment that begins left of the axis is left out whole rather than clipped, so the curve
    // may start a little inside the plot.
    if (s.x[i - 1] < a.x0) continue;
    c.Line(a.X(s.x[i - 1]), a.Y(s.y[i - 1]), a.X(s.x[i]), a.Y(s.y[i]), colour, 1.4);
  }
}

void Source(Canvas& c, const std::string& text) { DrawText(c, 6, kHeight - 5, text, 8, {170, 170, 180}); }

// t runs from 0 to 1 over the chart's share of the film. Each call paints the whole picture afresh
// from t, so no frame depends on an earlier one.
void WarmingChart(Canvas& c, const StoryData& d, double t) {
  c.Fill({18, 24, 40});
  // The factor 1.3 completes the curves at t = 0.77 and leaves the finished chart standing for the
  // rest. At t = 0.5 they reach 1880 + 138 * 0.65, about 1970.
  const double upTo = 1880 + (2018 - 1880) * std::min(1.0, t * 1.3);
  const Axes carbon{40, 22, 268, 70, 1880, 2020, 0, 10000};
  DrawAxes(c, carbon, "carbon from fossil fuels, million tonnes a year", {1900, 1950, 2000}, {0, 5000, 10000}, 0, 0);
  DrawSeries(c, carbon, d.carbon, {250, 170, 60}, upTo);
  // Has the same left edge, width and years as the carbon axes above it, so a year stands at the
  // same place in both plots.
  const Axes temp{40, 132, 268, 70, 1880, 2020, -0.6, 1.0};
  DrawAxes(c, temp, "temperature against the 20th century's mean, \u00b0C", {1900, 1950, 2000}, {-0.5, 0, 0.5, 1.0}, 0, 1);
  DrawSeries(c, temp, d.temperature, {240, 80, 70}, upTo);
  Source(c, "data: NOAA and CDIAC, in R's dslabs (temp_carbon)");
}

// Tells its story in two halves of t: the ice cores first, then the Mauna Loa measurements in a
// separate plot, because 800,000 years and 60 years can't share one time scale.
void CarbonDioxideChart(Canvas& c, const StoryData& d, double t) {
  c.Fill({18, 24, 40});
  DrawText(c, 12, 16, "carbon dioxide in the air, parts per million", 10, {255, 255, 255}, Weight::Bold);
  const Axes ice{40, 36, 150, 150, -800000, 0, 150, 420};
  DrawAxes(c, ice, "", {-800000, -400000, 0}, {200, 300, 400}, 0, 0, -0.001);
  DrawText(c, 44, 228 - 8, "thousand years ago (ice cores)", 8, {210, 210, 215});
  // Reaches the present at t = 0.5, just when the second curve may begin; at t = 0.25 it stands at
  // -400000.
  DrawSeries(c, ice, d.iceCores, {120, 190, 250}, -800000 + 800000 * std::min(1.0, t * 2));
  // Top, height and the range 150 to 420 equal those of the ice plot, so heights can be compared
  // straight across. That is also why this plot gets no y labels of its own; change the two
  // together.
  const Axes air{220, 36, 90, 150, 1955, 2020, 150, 420};
  DrawAxes(c, air, "", {1960, 1990, 2015}, {}, 0, 0);
  DrawText(c, 222, 228 - 8, "Mauna Loa", 8, {210, 210, 215});
  // Runs over 60 years from 1959 and is complete at t = 0.5 + 1 / 2.4, about 0.92. At t = 0.75 it
  // stands at 1959 + 60 * 0.6 = 1995.
  if (t > 0.5) DrawSeries(c, air, d.maunaLoa, {250, 120, 90}, 1959 + 60 * std::min(1.0, (t - 0.5) * 2.4));
  Source(c, "data: ice cores and Mauna Loa, in R's dslabs (historic_co2)");
}

void PopulationChart(Canvas& c, const StoryData& d, double t) {
  c.Fill({18, 24, 40});
  // The x axis spans exactly the years that survived the NA test in LoadStoryData, whose length
  // check makes sure there is a first and a last one.
  const double first = d.population.x.front(), last = d.population.x.back();
  const Axes a{44, 30, 262, 160, first, last, 0, 8};
  DrawAxes(c, a, "people in the 185 countries of the Gapminder set, billions", {1960, 1980, 2000}, {0, 2, 4, 6, 8}, 0, 0);
  DrawSeries(c, a, d.population, {120, 220, 140}, first + (last - first) * std::min(1.0, t * 1.3));
  Source(c, "data: Gapminder, CC BY 4.0, in R's dslabs (gapminder)");
}

void CitiesChart(Canvas& c, const StoryData& d, double t) {
  c.Fill({18, 24, 40});
  DrawText(c, 12, 16, "the largest urban agglomerations in " + std::to_string(d.largestYear) + ", millions", 10,
           {255, 255, 255}, Weight::Bold);
  const double top = d.largest.front().millions;
  for (size_t i = 0; i < d.largest.size(); ++i) {
    const int y = 30 + int(i) * 19;
    // Each bar starts a little after the one above it. The first begins at once and is full at t =
    // 0.67; the tenth begins at t = 0.3 and is full at t = 0.97, just before the chart ends.
    const double share = std::min(1.0, t * 1.5 - i * 0.05);
    if (share <= 0) continue;
    // The largest city's bar grows to 120 pixels and so ends at 132, which leaves room for its
    // figure before the names at 170. A city half as large gets 60 pixels. The figure beside the
    // bar is the final one from the start and moves along with the bar's end.
    const int w = int(120 * d.largest[i].millions / top * share);
    c.FillRect(12, y, w, 12, {110, 170, 230});
    DrawText(c, 16 + w, y + 10, Fixed(d.largest[i].millions, 1), 9, {255, 255, 255});
    DrawText(c, 170, y + 10, d.largest[i].name, 9, {230, 230, 235});
  }
  Source(c, "data: United Nations, World Urbanization Prospects, in R's spData");
}

// ---- the globe ------------------------------------------------------------------------------

struct Timeline {
  // Year 0 stands for "no dated place yet". any() asks for two different years, so a story with
  // one dated place, such as Overfishing with 1992, gets no time line.
  int first = 0, last = 0;
  bool any() const { return last > first; }
};

// Draws nothing without a span of years, which also keeps the division in the lambda below from
// being by zero. current is the position in places of the one being visited.
void DrawTimeline(Canvas& c, const Timeline& line, const std::vector<StoryPlace>& places, size_t current) {
  if (!line.any()) return;
  const int x0 = 20, x1 = kWidth - 20, y = kHeight - 18;
  // Darkens the strip from row 208 to the bottom edge, so the line and its labels stay readable
  // over the globe.
  c.BlendRect(0, y - 14, kWidth, 32, {0, 0, 0}, 0.5);
  c.FillRect(x0, y, x1 - x0, 2, {200, 200, 210});
  // Maps a year linearly onto the columns 20 to 300: on a line from 1970 to 1990, 1979 falls at 20
  // + 9 / 20 * 280 = 146.
  auto at = [&](int year) { return x0 + double(year - line.first) / (line.last - line.first) * (x1 - x0); };
  for (int year : {line.first, line.last}) {
    const std::string s = std::to_string(year);
    DrawText(c, int(at(year)) - TextWidth(s, 8) / 2, y + 13, s, 8, {200, 200, 210});
  }
  for (size_t i = 0; i < places.size(); ++i) {
    // Year 0 marks a place without a date; it is still visited by the globe but has no dot.
    if (!places[i].year) continue;
    const double x = at(places[i].year);
    c.Disc(x, y + 1, i == current ? 4.5 : 2.5, i == current ? Rgb{255, 80, 50} : Rgb{230, 230, 240});
  }
}

}  // namespace

std::vector<Story> Stories(double population1960, double populationLast, int lastYear, double tokyoMillions,
                           int tokyoYear) {
  const std::string population =
      "Population. For most of history the number of people grew slowly. The world reached one billion people "
      "around 1800 and two billion around 1927; then growth quickened. The first chart adds up the people of the "
      "185 countries of the Gapminder data set: about " +
      Fixed(population1960, 1) + " billion in 1960, and about " + Fixed(populationLast, 1) + " billion in " +
      std::to_string(lastYear) +
      "; the United Nations reckons that the world passed eight billion in 2022. Better food, clean water and "
      "medicine let more children survive, while in many countries families stayed "
      "large for a generation or two. Now birth rates are falling almost everywhere. More and more people live in "
      "cities. The second chart shows the largest urban agglomerations as the United Nations counts them; Tokyo, "
      "with about " +
      Fixed(tokyoMillions, 0) + " million people in " + std::to_string(tokyoYear) +
      ", heads the list; cities such as Tokyo, Delhi and Shanghai now hold more people than many countries. The "
      "globe then visits four of the largest.";
  return {
      {"stacidra.avi", "Acid Rain", 2401, StoryChart::None,
       {{1979, "Geneva: the air pollution convention", 46.2, 6.15},
        {1980, "Scandinavia's lakes", 61.0, 9.0},
        {1985, "the forests of central Europe", 50.8, 13.5},
        {1990, "the eastern United States and Canada", 44.0, -74.0}},
       "Acid rain. When coal and oil burn, they release sulphur dioxide and nitrogen oxides. In the air these gases "
       "turn into sulphuric and nitric acid, which fall with rain, snow and fog, sometimes hundreds of kilometres "
       "from the chimneys that released them. Clean rain is slightly acid already, because it dissolves carbon "
       "dioxide; rain more acid than a pH of about 5.6 is called acid rain. In the 1970s and 1980s acid rain was "
       "blamed for dying lakes in Scandinavia and eastern Canada and for damaged forests in central Europe and the "
       "eastern United States. Soils on granite, which cannot neutralise the acid, suffered most. In 1979 the "
       "countries of Europe and North America signed the Convention on Long-Range Transboundary Air Pollution in "
       "Geneva, and later agreements and the 1990 amendments to the United States Clean Air Act cut sulphur "
       "emissions sharply. Many lakes have since begun, slowly, to recover."},
      {"stextinc.avi", "Extinction", 2612, StoryChart::None,
       {{1662, "Mauritius: the dodo, last seen", -20.3, 57.6},
        {1914, "Cincinnati: the last passenger pigeon", 39.1, -84.5},
        {1936, "Tasmania: the thylacine", -42.0, 146.6}},
       "Extinction. Species have always died out, but today they are disappearing far faster than the slow natural "
       "rate the fossil record shows. The main causes are the loss of habitat, hunting and fishing, species brought "
       "in from other places, pollution, and a changing climate. The dodo of Mauritius was gone before the end of "
       "the seventeenth century. The passenger pigeon, once perhaps the most numerous bird of North America, died "
       "out when Martha, the last of them, died in the Cincinnati Zoo in 1914. The thylacine of Tasmania followed "
       "in 1936. Islands are especially hard hit, because their species live nowhere else and often evolved without "
       "predators. The International Union for Conservation of Nature keeps a Red List of threatened species. It "
       "counts tens of thousands of them, among them about a quarter of all mammals and more than a third of all "
       "amphibians. Once a species is gone, it cannot come back."},
      {"stglobal.avi", "Global Warming", 2406, StoryChart::Warming,
       {{0, "the Ganges-Brahmaputra delta", 22.5, 90.0}, {0, "the Netherlands", 52.2, 5.3}},
       "Global warming. Since the industrial revolution people have burned coal, oil and gas in ever greater "
       "amounts. The first chart shows the carbon released by burning fossil fuels each year, in millions of "
       "tonnes, above the average temperature of the Earth's surface, measured against the average of the "
       "twentieth century. Both rise together, most steeply since the 1970s. The second chart shows carbon dioxide "
       "in the air. Bubbles trapped in the ice of Antarctica record it for the last eight hundred thousand years: "
       "it rose and fell between about 180 and 300 parts per million as ice ages came and went. Measurements on "
       "Mauna Loa in Hawaii, begun in 1958, show it climbing past 400. Carbon dioxide traps heat, so more of it "
       "warms the Earth. A warmer sea expands, and melting glaciers and ice sheets add water to it, so the sea "
       "level rises. Low coasts and deltas, such as those of Bangladesh and the Netherlands, are the first to "
       "feel it."},
      {"sthabita.avi", "Habitat Loss", 2613, StoryChart::None,
       {{0, "the Amazon rainforest", -5.0, -60.0}, {0, "Borneo", 1.0, 114.0}, {0, "Madagascar", -19.0, 46.7}},
       "Habitat loss. Every species needs a place to live: a forest, a wetland, a reef, a stretch of grassland. "
       "When forests are cleared for farms and pasture, wetlands are drained, rivers dammed and coasts built over, "
       "the plants and animals that lived there lose their homes. Habitat loss is the greatest threat to wildlife "
       "on land. Tropical rainforests cover only a small part of the land, yet they are home to more than half of "
       "its species, and they are being cleared fastest, for cattle ranches, soya, palm oil, timber and small "
       "farms: in the Amazon, on Borneo, on Madagascar. What remains is often cut into small patches, too small for large "
       "animals and easily damaged at their edges. Grasslands and wetlands are lost too: most of the tallgrass "
       "prairie of North America has been ploughed. Protected areas, corridors that join the patches, and farming "
       "that needs less land can slow the loss."},
      {"stnuclea.avi", "Nuclear Energy", 2614, StoryChart::None,
       {{1954, "Obninsk", 55.10, 36.61},
        {1979, "Three Mile Island", 40.15, -76.72},
        {1986, "Chernobyl", 51.39, 30.10},
        {2011, "Fukushima Daiichi", 37.42, 141.03}},
       "Nuclear energy. In a nuclear power station, uranium atoms split in a chain reaction, and the heat they "
       "release makes steam that drives the turbines. The first power station to feed a grid opened at Obninsk, "
       "near Moscow, in 1954. Nuclear stations burn no coal or gas and give off almost no carbon dioxide, and "
       "today they make about a tenth of the world's electricity. But they leave radioactive waste that must be "
       "kept safe for thousands of years, and an accident can spread radioactivity far and wide. In 1979 a reactor "
       "at Three Mile Island in the United States partly melted down. In 1986 a reactor at Chernobyl in Ukraine "
       "exploded and burned, contaminating large parts of Ukraine, Belarus and Russia and spreading fallout over "
       "Europe. In 2011 an earthquake and tsunami wrecked the Fukushima Daiichi station in Japan. Today more than "
       "four hundred reactors are at work in about thirty countries."},
      {"stoilpol.avi", "Oil Pollution", 2615, StoryChart::None,
       {{1967, "Torrey Canyon, Cornwall", 50.04, -6.07},
        {1978, "Amoco Cadiz, Brittany", 48.58, -4.72},
        {1989, "Exxon Valdez, Alaska", 60.84, -146.88},
        {1991, "the Persian Gulf", 28.5, 49.5},
        {2010, "Deepwater Horizon, Gulf of Mexico", 28.74, -88.39}},
       "Oil pollution. Oil reaches the sea from tankers and wells, from pipelines, and from the waste of cities and "
       "ships. Great spills are the part that is seen. In 1967 the tanker Torrey Canyon ran aground off Cornwall. "
       "In 1978 the Amoco Cadiz broke up off Brittany. In 1989 the Exxon Valdez struck a reef in Prince William "
       "Sound in Alaska and spilled nearly forty thousand tonnes of crude oil along a wild coast. During the Gulf "
       "War of 1991 oil was let into the Persian Gulf on purpose, the largest spill of all. In 2010 the Deepwater "
       "Horizon platform exploded in the Gulf of Mexico, and oil flowed from the sea floor for almost three months. "
       "Oil smothers birds and sea mammals, poisons fish eggs and shellfish, and can linger in marshes for years. "
       "Double hulls and stricter rules have made great tanker spills rarer since the 1990s."},
      {"stoverfi.avi", "Overfishing", 2616, StoryChart::None,
       {{1992, "the Grand Banks of Newfoundland", 45.0, -51.0}, {0, "the North Sea", 56.0, 3.0}},
       "Overfishing. In many of the world's seas fish are caught faster than they can breed. Modern fleets find "
       "the shoals with sonar and haul them in with enormous nets. The cod of the Grand Banks off Newfoundland fed "
       "Europe for five hundred years; by 1992 they had been fished so hard that Canada closed the fishery, and "
       "the stocks have still not fully recovered. Bluefin tuna, sharks and many other large fish have become "
       "scarce, and North Sea cod too has been fished far below its old numbers. The Food and Agriculture "
       "Organization of the United Nations reckons that about a third of the fish stocks it follows are fished "
       "beyond what they can sustain. Quotas, protected areas where no fishing is allowed, and nets that spare "
       "young fish can let the stocks recover. For billions of people fish is an important source of protein, so "
       "the health of the stocks matters far beyond the fishing ports."},
      {"stozone.avi", "Ozone", 2404, StoryChart::None,
       {{1985, "Halley Research Station, Antarctica", -75.58, -26.7}, {1987, "Montreal", 45.5, -73.57}},
       "The ozone layer. High in the stratosphere, between about fifteen and thirty-five kilometres up, a thin "
       "layer of ozone absorbs most of the sun's harmful ultraviolet light. Without it more of that light would "
       "reach the ground, causing sunburn, skin cancer and damage to the eyes, and harming plants and plankton. In 1985 scientists of the British "
       "Antarctic Survey reported that the ozone over their station at Halley fell steeply each southern spring. "
       "The cause was chlorine from chlorofluorocarbons, the CFCs then used in refrigerators, aerosol sprays and "
       "foams. In the cold, dark Antarctic winter, clouds high in the stratosphere free the chlorine, and when "
       "sunlight returns in September and October it destroys ozone quickly, opening the ozone hole. In 1987 the "
       "Montreal Protocol began to phase out the CFCs, and every member of the United Nations has since joined it. "
       "The chlorine in the stratosphere is now slowly falling, and the ozone layer is expected to recover over "
       "the coming decades."},
      {"stpopula.avi", "Population", 2618, StoryChart::Population,
       {{0, "Tokyo", 35.69, 139.69}, {0, "Delhi", 28.61, 77.21}, {0, "Shanghai", 31.23, 121.47},
        {0, "Mexico City", 19.43, -99.13}},
       population},
      {"sttoxicw.avi", "Toxic Waste", 2619, StoryChart::None,
       {{1956, "Minamata, Japan", 32.21, 130.40},
        {1978, "Love Canal, New York", 43.08, -78.95},
        {1984, "Bhopal, India", 23.26, 77.41},
        {1992, "Basel: the waste convention", 47.56, 7.59}},
       "Toxic waste. Factories, mines, farms and homes produce waste that can poison people and wildlife: heavy "
       "metals such as mercury and lead, solvents, pesticides, and the residues of chemical works. At Minamata in "
       "Japan a factory let mercury into the bay for decades; people who ate the fish suffered damage to their "
       "nerves, and in 1956 the illness was recognised and named after the town. At Love Canal, near Niagara Falls "
       "in New York State, homes and a school had been built on a buried chemical dump; in 1978 leaking chemicals "
       "drove the families out, and in 1980 the United States passed its Superfund law to clean up such sites. In "
       "1984 gas leaking from a pesticide plant in Bhopal, India, killed thousands of people. Since 1992 the Basel "
       "Convention has controlled the shipping of hazardous waste from one country to another. Much of the world's "
       "electronic waste is still taken apart by hand, exposing the workers to lead and other poisons."},
      {"stwateru.avi", "Water Use", 2402, StoryChart::Aral,
       {{0, "the Aral Sea", 45.0, 60.0}, {0, "the Amu Darya delta", 42.5, 59.6}},
       "Water use. Of all the water on Earth only a small share is fresh water that people can use, and most of "
       "what they take goes to watering crops. The Aral Sea in Central Asia shows what can happen when too much is "
       "taken. It was once the fourth largest lake in the world. From the 1960s the Amu Darya and the Syr Darya, "
       "the rivers that fed it, were led away to irrigate cotton fields in the desert. The sea shrank to a "
       "fraction of its size and split into parts; its water grew salty, its fish died, and the fishing towns were "
       "left far from the shore. Winds now blow salt and dust from the dry sea bed over the land around. The "
       "picture compares the shoreline of about 1960 with the lake of today. Since a dam was finished in 2005, the "
       "small northern part of the sea has partly recovered, and some of its fish have returned."},
  };
}

bool WriteStoryMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                      const std::vector<uint32_t>& palette, std::string* error) {
  if (!kit.full()) {
    for (const Story& s : Stories(0, 0, 0, 0, 0)) {
      std::vector<int16_t> voice;
      MovieSpec spec{kit.Folder("avi") / s.file, kWidth, kHeight, 3, plat::vfw::AviCodec::Rle8, palette};
      spec.fps = 1;
      // find gives the position of the first full stop, and adding one keeps the stop itself, so
      // "Acid rain." is spoken. If a text had no full stop, npos + 1 would wrap to 0 and the
      // spoken text would be empty.
      if (!Speak(s.narration.substr(0, s.narration.find('.') + 1), &spec.sound, error)) return false;
      const uint8_t index = indexer({90, 100, 140});
      if (!WriteMovie(spec, kit.threads,
                      [&](int f, uint8_t* px) {
                        // The fill covers the whole picture, one byte a pixel, so it has to come
                        // before WriteFrameCode; the other way round it would wipe out the code.
                        std::fill_n(px, size_t(kWidth) * kHeight, index);
                        WriteFrameCode(px, f);
                      },
                      error))
        return false;
    }
    // The number is written out, not counted; it has to follow the list in Stories when a story is
    // added or removed.
    Progress("stories: 11 coded stand-ins of 3 frames with a spoken title");
    return true;
  }
  StoryData data;
  if (!LoadStoryData(kit, &data, error)) return false;
  // The narration names Tokyo in words, while its figure comes from the head of the sorted list;
  // the two agree as long as Tokyo leads the source's figures for that year.
  const auto tokyo = data.largest.front();
  for (const Story& story : Stories(data.population.y.front(), data.population.y.back(), int(data.population.x.back()),
                                    tokyo.millions, data.largestYear)) {
    std::vector<int16_t> voice;
    // Speech comes first because its length sets the film's. A narration of 75 seconds gives 750 +
    // 10 = 760 frames, the last ten being a second of silence; one of 40 seconds gives 410 and is
    // raised to 600.
    if (!Speak(story.narration, &voice, error)) return false;
    // A minute at least: a short narration leaves the last place on the screen a little longer.
    const int frames = std::max(60 * kFps, int(std::ceil(double(voice.size()) / kSpeechRate * kFps)) + kFps);
    // The film's parts in seconds: the title, the charts, then the places.
    std::vector<std::function<void(Canvas&, double)>> charts;
    // Each entry draws one chart for a t from 0 to 1, and they are shown in the order they are
    // added. The lambdas hold references to data and earth, so they mustn't outlive this function.
    if (story.chart == StoryChart::Warming) {
      charts.push_back([&](Canvas& c, double t) { WarmingChart(c, data, t); });
      charts.push_back([&](Canvas& c, double t) { CarbonDioxideChart(c, data, t); });
    } else if (story.chart == StoryChart::Population) {
      charts.push_back([&](Canvas& c, double t) { PopulationChart(c, data, t); });
      charts.push_back([&](Canvas& c, double t) { CitiesChart(c, data, t); });
    } else if (story.chart == StoryChart::Aral) {
      charts.push_back([&](Canvas& c, double t) {
        const View v = RegionView(45.0, 60.0, 2600, kWidth, kHeight);
        DrawGlobe(c, v, [&](double a, double b) {
          Rgb p = Scaled(earth.Day(a, b), 0.55 + 0.6 * earth.shade.Sample(a, b));
          // The old shore goes on first, at a little over half strength so that the relief shows
          // through. Today's lake is blended over it and wins where both cover a point, which
          // leaves the lost water as the pale area around it.
          p = Lerp(p, {150, 200, 240}, 0.55 * data.aralThen.Cover(a, b));
          // t * 3 lets today's lake fade in during the first third of the chart, so the viewer
          // sees the old extent first.
          return Lerp(p, {30, 80, 160}, std::min(1.0, t * 3) * data.aralNow.Cover(a, b));
        });
        c.BlendRect(0, 0, kWidth, 34, {0, 0, 0}, 0.5);
        c.FillRect(8, 6, 10, 8, {150, 200, 240});
        DrawText(c, 22, 14, "the shoreline of about 1960 (Natural Earth historic lakes)", 9, {255, 255, 255});
        c.FillRect(8, 20, 10, 8, {30, 80, 160});
        DrawText(c, 22, 28, "the lake today (Natural Earth lakes)", 9, {255, 255, 255});
      });
    }
    // Charts share at most half of what remains after 15 seconds, with a limit of 16 seconds each.
    // A film of 60 seconds with two charts gives them 45 / 2 / 2 = 11.25 seconds apiece; with one
    // chart, 22.5 is cut to 16.
    const double total = double(frames) / kFps, title = 5, chart = charts.empty() ? 0 : std::min(16.0, (total - 15) / 2 / charts.size());
    const double toursStart = title + chart * double(charts.size());
    // The places divide the remaining time evenly: in a film of 60 seconds with no charts, four
    // places get 55 / 4 = 13.75 seconds each.
    const double perPlace = (total - toursStart) / double(story.places.size());
    Timeline line;
    for (const StoryPlace& p : story.places)
      if (p.year) {
        // A first year of 0 means that none has been seen; taking the minimum with it straight
        // away would leave the line starting at year 0.
        line.first = line.first ? std::min(line.first, p.year) : p.year;
        line.last = std::max(line.last, p.year);
      }
    if (line.any()) {
      // Widens the line to whole decades: 1979 to 1990 becomes 1970 to 1990, and 1662 to 1936
      // becomes 1660 to 1940. It is done after the test for two different years, so that one lone
      // year isn't stretched into a span.
      line.first = line.first / 10 * 10;
      line.last = (line.last + 9) / 10 * 10;
    }
    MovieSpec spec{kit.Folder("avi") / story.file, kWidth, kHeight, frames, plat::vfw::AviCodec::Png, palette};
    spec.fps = kFps;
    // Copied rather than moved, because the length of voice is read again for the progress
    // message.
    spec.sound = voice;
    const StoryPlace& start = story.places.front();
    // Works out the whole picture from the frame number and draws it on a Canvas of its own.
    // WriteMovie is given a thread count, so keep it free of state carried from one frame to the
    // next and write nothing shared here.
    auto render = [&](int f, uint8_t* px) {
      const double s = double(f) / kFps;
      Canvas c(kWidth, kHeight);
      if (s < title) {
        // The title over the Earth turning towards the first place.
        const View v = RegionView(start.latitude * 0.5, start.longitude - 40 + 8 * s, 110, kWidth, kHeight);
        // The view starts 40 degrees west of the first place and gains 8 degrees a second, so it
        // reaches that place's longitude as the five seconds of the title end. The globe is
        // darkened to let the title stand out.
        DrawGlobe(c, v, [&](double a, double b) { return Scaled(earth.Day(a, b), 0.45); });
        const int w = TextWidth(story.title, 24, Weight::Bold);
        DrawCaption(c, (kWidth - w) / 2, kHeight / 2 + 8, story.title, 24, {255, 255, 255}, Weight::Bold);
      } else if (s < toursStart) {
        // Without charts toursStart equals title, so this branch isn't entered and the division by
        // a zero chart length doesn't arise. With two charts of 11.25 seconds, s = 20 gives k = 1
        // and t = 3.75 / 11.25 = 0.33.
        const size_t k = size_t((s - title) / chart);
        // The min catches rounding at the very end of the charts, where the quotient could come
        // out as the number of charts.
        charts[std::min(k, charts.size() - 1)](c, (s - title - chart * double(k)) / chart);
      } else {
        // Limited to the last place for the same reason. With 13.75 seconds a place and a tour
        // starting at 5, s = 20 gives k = 1 and u = 0.09, the start of the turn to the second
        // place.
        const size_t k = std::min(story.places.size() - 1, size_t((s - toursStart) / perPlace));
        const double u = (s - toursStart - perPlace * double(k)) / perPlace;
        const StoryPlace& to = story.places[k];
        // The first place has none before it, so it starts from itself: the globe doesn't turn
        // there but just grows nearer.
        const StoryPlace& from = k ? story.places[k - 1] : story.places[k];
        // The first two fifths of a place's time turn the globe from the last place, out and in.
        const double m = std::clamp(u / 0.4, 0.0, 1.0), e = m * m * (3 - 2 * m);
        double dl = to.longitude - from.longitude;
        // Brings the difference into -180 to 180, so the globe turns the short way. Shanghai to
        // Mexico City is 121.47 to -99.13, or -220.6 degrees, and becomes 139.4 eastwards over the
        // Pacific. lon may therefore run past 180, here up to 260.87.
        dl -= 360 * std::round(dl / 360);
        const double lat = from.latitude + (to.latitude - from.latitude) * e, lon = from.longitude + dl * e;
        // For the first place the radius grows from the title's 110 to 350. Between places it
        // starts at 350, shrinks to 110 halfway and comes back to 350. With e at 1 the sine is
        // practically 0, so both forms meet at 350 and the picture doesn't jump at u = 0.4.
        const double radius = k == 0 && u < 0.4 ? 110 + 240 * e : 350 - 240 * std::sin(M_PI * e);
        const View v = RegionView(lat, lon, radius, kWidth, kHeight);
        DrawGlobe(c, v, [&](double a, double b) { return Scaled(earth.Day(a, b), 0.6 + 0.5 * earth.shade.Sample(a, b)); });
        // Made from the same view as the globe just drawn; a camera from any other view would put
        // the marker off its place.
        const GlobeCamera camera = MakeCamera(v);
        double x, y;
        // The marker waits until the turn is over. x and y have no value before ProjectToView
        // fills them, so they are used just when it returns true.
        if (u > 0.4 && ProjectToView(camera, to.latitude, to.longitude, &x, &y)) {
          // A dark disc one pixel larger goes underneath and leaves a rim around the red one,
          // which keeps it visible on bright ground.
          c.Disc(x, y, 4, {50, 0, 0});
          c.Disc(x, y, 3, {255, 70, 40});
          const std::string label = (to.year ? std::to_string(to.year) + "  " : std::string()) + to.name;
          // Moves a long label left so that it ends six pixels before the right edge: with the
          // marker at x = 300 and a label 120 pixels wide, it starts at 194 instead of 307.
          DrawCaption(c, std::min(int(x) + 7, kWidth - 6 - TextWidth(label, 11, Weight::Bold)), int(y) - 6, label, 11,
                      {255, 255, 255}, Weight::Bold);
        }
        // Comes after the globe, which would otherwise paint over the strip.
        DrawTimeline(c, line, story.places, k);
        DrawCaption(c, 6, 14, story.title, 11, {255, 255, 255}, Weight::Bold);
      }
      // Colours are reduced to palette indexes once, when the picture is complete, so the blending
      // above works on full colours. The result is one byte a pixel, the layout px expects.
      std::vector<uint8_t> out = c.Indexed(indexer);
      std::copy(out.begin(), out.end(), px);
    };
    if (!WriteMovie(spec, kit.threads, render, error)) return false;
    Progress(std::string(story.file) + ": " + std::to_string(frames) + " frames, " +
             std::to_string(voice.size() / kSpeechRate) + " s of narration");
  }
  return true;
}

}  // namespace datakit
