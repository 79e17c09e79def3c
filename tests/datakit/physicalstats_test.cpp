// The Physical statistics the kit measures: cells under an outline, areas on the sphere, heights
// with the sea and lakes left out, and the installed figures against well-known facts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "datakit/climate.h"
#include "datakit/physicalstats.h"
#include "measured.h"

namespace {

using datakit::CellGrid;
using datakit::CellRun;
using datakit::Shape;

constexpr double kRadius = 6371.0088;

Shape Box(double south, double north, double west, double east) {
  Shape s;
  s.rings.push_back({{west, east, east, west}, {south, south, north, north}});
  datakit::MeasureShape(&s);
  return s;
}

int CellCount(const std::vector<CellRun>& runs) {
  int n = 0;
  for (const CellRun& r : runs) n += r.last - r.first + 1;
  return n;
}

TEST(MeasuredArea, ABoxOnTheSphereHasItsExactAreaAndAHoleIsTakenOff) {
  // The area between two parallels over dλ: R² dλ (sin φ2 - sin φ1).
  const double k = M_PI / 180;
  Shape box = Box(10, 20, 30, 40);
  EXPECT_NEAR(box.areaKm2, kRadius * kRadius * 10 * k * (std::sin(20 * k) - std::sin(10 * k)), 1e-6 * box.areaKm2);
  Shape polar = Box(80, 90, -180, 180);
  EXPECT_NEAR(polar.areaKm2, kRadius * kRadius * 2 * M_PI * (1 - std::sin(80 * k)), 1e-6 * polar.areaKm2);
  // A hole drawn the other way round.
  Shape holed = Box(10, 20, 30, 40);
  holed.rings.push_back({{32, 32, 34, 34}, {12, 14, 14, 12}});
  datakit::MeasureShape(&holed);
  EXPECT_NEAR(holed.areaKm2, box.areaKm2 - Box(12, 14, 32, 34).areaKm2, 1e-6 * box.areaKm2);
}

TEST(MeasuredCells, CentresInsideTheOutlineOnceEachAcrossTheDateLineAndASmallShapesOwnCell) {
  const CellGrid grid{90, -180, 1, 360, 180};
  const Shape box = Box(10, 20, 30, 40);
  std::vector<CellRun> cells = datakit::CellsInside({&box}, grid);
  EXPECT_EQ(CellCount(cells), 100);
  EXPECT_EQ(cells.front().row, 70);  // 20..19 N
  EXPECT_EQ(cells.front().first, 210);
  EXPECT_EQ(cells.front().last, 219);
  // Both halves of an island cut by the date line, meeting at column 0.
  const Shape east = Box(-20, -10, 170, 180), west = Box(-20, -10, -180, -170);
  cells = datakit::CellsInside({&east, &west}, grid);
  EXPECT_EQ(CellCount(cells), 200);
  // On a grid whose cells are centred on the date line (as ETOPO5's), no column is counted twice.
  const CellGrid centred{90.5, -180.5, 1, 360, 181};
  EXPECT_EQ(CellCount(datakit::CellsInside({&east, &west}, centred)), 10 * 21);
  // A shape no cell centre falls in keeps the cell it lies in.
  const Shape islet = Box(10.2, 10.3, 30.2, 30.3);
  cells = datakit::CellsInside({&islet}, grid);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].row, 79);
  EXPECT_EQ(cells[0].first, 210);
  EXPECT_EQ(cells[0].last, 210);
}

TEST(MeasuredCoasts, EdgesNoOtherOutlineSharesAreCoastButTheMapsCutsAreNot) {
  // Two boxes on the equator sharing the meridian 179 E; the eastern one ends at the date line.
  Shape west = Box(0, 1, 178, 179), east = Box(0, 1, 179, 180);
  const double degree = 2 * M_PI * kRadius / 360;  // of the equator or of a meridian
  const double parallel = degree * std::cos(M_PI / 180);  // of the parallel of 1 N
  std::vector<datakit::MeasuredCountry> countries = {{1, {&west}}, {2, {&east}}};
  std::vector<double> km = datakit::CoastLengths(countries);
  ASSERT_EQ(km.size(), 2u);
  // West: its equator, parallel and western meridian; the shared meridian is a border.
  EXPECT_NEAR(km[0], 2 * degree + parallel, 0.01);
  // East: its equator and parallel, nothing along the date line.
  EXPECT_NEAR(km[1], degree + parallel, 0.01);
  // The United States as its states: a border between two states is no coast of the whole.
  countries.push_back({320, {&west, &east}});
  km = datakit::CoastLengths(countries);
  EXPECT_NEAR(km[2], km[0] + km[1], 1e-6);
  // A neighbour the map names no country for is a border all the same.
  // (West alone: its equator, parallel and eastern meridian.)
  km = datakit::CoastLengths({{1, {&west}}}, {Box(0, 1, 177, 178)});
  EXPECT_NEAR(km[0], 2 * degree + parallel, 0.01);
}

// Heights on a 10 x 3 grid of 10-degree cells from 30 N, 0 E (rows centred on 25, 15 and 5 N).
datakit::EarthGrid Heights() {
  datakit::EarthGrid g;
  g.width = 10;
  g.height = 3;
  g.north = 30;
  g.west = 0;
  g.step = 10;
  g.values = {-4000, 10,  50,  60,  70,  -30, 80,  90,  -20, -3000,   // -30: a basin far from the sea
              -3000, 100, 900, 500, 400, -500, 200, 150, -60, -3000,  // -500: below any dry land
              -5000, 5,   -40, 300, 350, -10, 600, 700, -70, -2000};  // -40: a fjord behind a sill;
  return g;                                                           // -10: beside the lake at 600
}

TEST(MeasuredHeights, LandCellsLeaveOutSeasFjordsAndLakeBedsButKeepInlandBasins) {
  const datakit::EarthGrid g = Heights();
  std::vector<uint8_t> lakes(30, 0);
  lakes[26] = 255;
  const std::vector<uint8_t> land = datakit::LandCells(g, lakes);
  const std::vector<uint8_t> expected = {0, 1, 1, 1, 1, 1, 1, 1, 0, 0,  //
                                         0, 1, 1, 1, 1, 0, 1, 1, 0, 0,  //
                                         0, 1, 0, 1, 1, 0, 0, 1, 0, 0};
  EXPECT_EQ(land, expected);
  // Columns 1-7 of every row.
  const std::vector<CellRun> cells = {{0, 1, 7}, {1, 1, 7}, {2, 1, 7}};
  const double k = M_PI / 180, w0 = std::cos(25 * k), w1 = std::cos(15 * k), w2 = std::cos(5 * k);
  const double mean = (w0 * (10 + 50 + 60 + 70 - 30 + 80 + 90) + w1 * (100 + 900 + 500 + 400 + 200 + 150) +
                       w2 * (5 + 300 + 350 + 700)) /
                      (7 * w0 + 6 * w1 + 4 * w2);
  datakit::Heights h = datakit::MeasureHeights(g, land, cells, {});
  ASSERT_TRUE(h.any);
  EXPECT_NEAR(h.mean, mean, 1e-9);
  EXPECT_EQ(h.highest, 900);
  EXPECT_EQ(h.lowest, -30);
  // A summit the cells miss raises the highest, and only the highest.
  h = datakit::MeasureHeights(g, land, cells, {950, 700});
  EXPECT_EQ(h.highest, 950);
  EXPECT_NEAR(h.mean, mean, 1e-9);
  EXPECT_EQ(h.lowest, -30);
  // A country of water cells only has no heights.
  EXPECT_FALSE(datakit::MeasureHeights(g, land, {{0, 8, 9}, {2, 5, 6}}, {950}).any);
}

TEST(MeasuredHeights, ASummitOnABorderCountsForBothSidesAndOneInlandForItsOwn) {
  const Shape north = Box(28, 30, 86, 88), south = Box(26, 28, 86, 88);
  EXPECT_TRUE(datakit::SummitIn({&north}, 27.99, 87));
  EXPECT_TRUE(datakit::SummitIn({&south}, 27.99, 87));
  EXPECT_TRUE(datakit::SummitIn({&north}, 28.9, 87));
  EXPECT_FALSE(datakit::SummitIn({&south}, 28.9, 87));
}

// ---- The installed sources' figures --------------------------------------------------------

// A computed table's figure for a CountryID; NaN when the table has no row for it.
double Figure(const std::string& source, const std::string& column, int id) {
  const kit_test::MeasuredSources& m = kit_test::Measured();
  const datakit::CsvTable& t = m.tables.at(source);
  const int c = t.Column(column);
  for (const std::vector<std::string>& r : t.rows)
    if (std::atoi(r[0].c_str()) == id) return r[size_t(c)] == "NA" ? NAN : std::atof(r[size_t(c)].c_str());
  return NAN;
}

int IdOf(const char* iso2) {
  const datakit::Country* c = kit_test::Measured().countries.FindIso2(iso2);
  return c ? c->id : 0;
}

class InstalledPhysicalFigures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(kit_test::Measured().error, "") << "the kit's sources are not installed"; }
};

// Areas against the countries' total areas (inland water included, as the outlines hold their
// lakes): within 2 %, the 1:10m outlines' simplification of coasts and islands; the United States
// against the Census Bureau's total without coastal waters, as its states' outlines stop at the
// coast.
TEST_F(InstalledPhysicalFigures, AreasAreTheCountriesOwnAndTheSmallestGetNone) {
  const struct {
    const char* what;
    int id;
    double km2;
  } cases[] = {{"Russia", IdOf("ru"), 17098246}, {"Canada", IdOf("ca"), 9984670}, {"Brazil", IdOf("br"), 8515767},
               {"Australia", IdOf("au"), 7692024}, {"Nepal", IdOf("np"), 147516},    {"Germany", 322, 357022},
               {"United States", 320, 9525067}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(Figure("outlines", "area", c.id), c.km2, 0.02 * c.km2);
  }
  // Coasts at the outlines' scale: none for a landlocked country, the Caspian's shore for
  // Kazakhstan, and of the right order against the usual figures (which differ by their own scales).
  EXPECT_EQ(Figure("outlines", "coast", IdOf("ch")), 0);
  EXPECT_EQ(Figure("outlines", "coast", IdOf("np")), 0);
  EXPECT_NEAR(Figure("outlines", "coast", IdOf("kz")), 1894, 500);
  EXPECT_NEAR(Figure("outlines", "coast", 322), 2389, 500);
  EXPECT_NEAR(Figure("outlines", "coast", IdOf("au")), 25760, 0.5 * 25760);
  EXPECT_EQ(Figure("outlines", "coast", 3), 0);  // Arizona: no border with Mexico taken for a coast
  // Monaco's outline of six points measures 17 km² for its 2: too coarse to be given.
  EXPECT_TRUE(std::isnan(Figure("outlines", "area", IdOf("mc"))));
  // East and West Germany are no outline of today's.
  EXPECT_TRUE(std::isnan(Figure("outlines", "area", 54)));
  EXPECT_TRUE(std::isnan(Figure("climate", "temp_july", 103)));
}

// The highest: a tabled summit where the country has one, else the highest 5-minute cell, a
// cell's mean and so below the summit it holds. The mean against well-known figures, within 15 %
// (the 5-minute cells of broad, moderately hilly countries).
TEST_F(InstalledPhysicalFigures, HeightsStandOnTheCountriesGround) {
  EXPECT_EQ(Figure("etopo5", "highest", IdOf("np")), 8849);  // Everest, on Nepal's border with China
  EXPECT_EQ(Figure("etopo5", "highest", IdOf("cn")), 8849);
  EXPECT_EQ(Figure("etopo5", "highest", 320), 6190);  // Denali
  EXPECT_EQ(Figure("etopo5", "highest", IdOf("fr")), 4808);  // Mont Blanc
  const double dutch = Figure("etopo5", "highest", IdOf("nl"));  // no tabled summit: the Vaalserberg is 322 m
  EXPECT_GT(dutch, 100);
  EXPECT_LE(dutch, 322);
  const struct {
    const char* what;
    int id;
    double metres;
  } means[] = {{"Canada", IdOf("ca"), 487}, {"United States", 320, 760}, {"Brazil", IdOf("br"), 320},
               {"Saudi Arabia", IdOf("sa"), 665}, {"Greenland", IdOf("gl"), 1792}, {"China", IdOf("cn"), 1840}};
  for (const auto& m : means) {
    SCOPED_TRACE(m.what);
    EXPECT_NEAR(Figure("etopo5", "mean", m.id), m.metres, 0.15 * m.metres);
  }
}

// The climate maps' grey is linear in degrees between the legend's ends (the legend's inner labels
// sit on its colour stops, not on the values): checked at stations of known 1961-1990 means, within
// 3 degrees and a third of the rain (a 10-minute cell round each), and over whole countries.
TEST_F(InstalledPhysicalFigures, ClimateAgreesWithKnownMeans) {
  datakit::ClimateMaps maps;
  std::string error;
  ASSERT_TRUE(maps.Load(kit_test::Measured().kit, &error)) << error;
  const struct {
    const char* station;
    double lat, lon, julyC, decC, julyMm, decMm;
  } stations[] = {{"Yakutsk", 62.03, 129.73, 18.7, -37.6, 39, 9}, {"Vostok", -78.46, 106.84, -66.0, -32.0, 0, 0},
                  {"Singapore", 1.35, 103.8, 27.5, 26.5, 160, 260}, {"London", 51.5, -0.12, 17.5, 6.0, 45, 55},
                  {"Buenos Aires", -34.6, -58.4, 11.0, 22.5, 60, 100}, {"Cairo", 30.05, 31.23, 28.0, 15.5, 0, 5}};
  for (const auto& s : stations) {
    SCOPED_TRACE(s.station);
    const datakit::Climate c = maps.At(s.lat, s.lon);
    EXPECT_NEAR(c.julyC, s.julyC, 3);
    EXPECT_NEAR(c.decemberC, s.decC, 3);
    EXPECT_NEAR(c.julyMm, s.julyMm, 10 + s.julyMm / 3);
    EXPECT_NEAR(c.decemberMm, s.decMm, 10 + s.decMm / 3);
  }
  EXPECT_LT(Figure("climate", "temp_dec", IdOf("ru")), -15);
  EXPECT_GT(Figure("climate", "temp_july", IdOf("sa")), 30);
  EXPECT_LT(Figure("climate", "precip_july", IdOf("eg")), 5);
  EXPECT_GT(Figure("climate", "precip_july", IdOf("bd")), 300);  // the monsoon
}

// The ice against the usual shares: Greenland's 81 % and Antarctica's 98 % within 5 points; at
// 1:50m Iceland's ice caps lose their edges (11 % of the island) and the Alps outside Switzerland
// vanish, so Iceland is only bounded and Austria shows none.
TEST_F(InstalledPhysicalFigures, GlaciatedSharesAreThoseOfTheIceCaps) {
  EXPECT_NEAR(Figure("glaciers", "share", IdOf("gl")), 81, 5);
  EXPECT_NEAR(Figure("glaciers", "share", IdOf("aq")), 98, 5);
  const double iceland = Figure("glaciers", "share", IdOf("is"));
  EXPECT_GT(iceland, 5);
  EXPECT_LT(iceland, 12);
  EXPECT_EQ(Figure("glaciers", "share", IdOf("au")), 0);
  EXPECT_NEAR(Figure("glaciers", "share", 2), 5, 2);  // Alaska
}

}  // namespace
