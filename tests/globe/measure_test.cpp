/*
 * Checks great-circle arithmetic, the lines and grid drawn into a globe frame, and the distance
 * measure that joins an origin label to a moving end. The arithmetic tests need no platform layer.
 * The drawing tests start it through OnTheGlobe and read pixels back from a Frame, while Measuring
 * adds the place tables that names and positions are looked up in. Globe points are in window
 * coordinates and the frame's corner is at (60, 87), so tests subtract that before reading a
 * pixel. theMainGlobe and AppInstance are shared globals, set for a test and cleared in teardown.
 */
#include "globe/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "globe/grid.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "support/error_trap.h"
#include "features/mappins.h"
#include "support/globe_frame_dib.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

// A full circle is 2^32 units, so 90 degrees is 0x40000000 and a sum past 180 degrees wraps to the
// negative side.
BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

// The haversine distance on the program's sphere, from degrees.
double HaversineKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  // Both terms are squared half-angle sines. For 0 to 90 degrees along the equator a is sin(45)^2
  // = 0.5, asin(sqrt(0.5)) is pi/4, and the result is a quarter of the circumference.
  double a = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
             std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 2 * kEarthRadius * std::asin(std::sqrt(a));
}

TEST(GreatCircle, LondonToNewYorkToTheMetre) {
  BinaryAngle lat1 = 614418932, lon1 = -1988809;  // London
  BinaryAngle lat2 = Deg(40.7128), lon2 = Deg(-74.0060);
  double km = GreatCircleAngle(lat1, lon1, lat2, lon2) * kEarthRadius;
  // The expected value starts from the stored angles turned back into degrees, so rounding in the
  // conversion does not use up the one-metre (0.001 km) tolerance.
  double expected = HaversineKm(BinaryAngleToDegrees(lat1), BinaryAngleToDegrees(lon1), BinaryAngleToDegrees(lat2),
                                BinaryAngleToDegrees(lon2));
  EXPECT_NEAR(km, expected, 0.001);
  EXPECT_NEAR(km, 5570, 10);
  EXPECT_EQ(GreatCircleAngle(lat1, lon1, lat1, lon1), 0.0);
  // One unit is about 1.5e-9 radians. An arccosine of a value rounded just above 1 would give NaN
  // here, hence the explicit check as well as the limit.
  double tiny = GreatCircleAngle(lat1, lon1, lat1 + 1, lon1);
  EXPECT_FALSE(std::isnan(tiny));
  EXPECT_LT(tiny, 1e-6);
}

TEST(GreatCircle, PathsHaveAnOddNumberOfPointsAndSplitPastNinetyDegrees) {
  struct Case {
    double degrees;
    // The odd count gives every path an exact middle point. 30 degrees takes 6 steps and so 7
    // points; 170 degrees gives 17 points for one half and 16 more for the other, which shares the
    // middle point.
    int points;
  } cases[] = {{0.5, 3}, {5.625, 3}, {30, 7}, {90, 17}, {90.0001, 17}, {170, 17 + 16}};
  for (const Case& c : cases) {
    LatLongLine* line = nullptr;
    double angle = GreatCirclePath(0, 0, 0, Deg(c.degrees), &line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count, c.points) << c.degrees;
    EXPECT_NEAR(angle, c.degrees * M_PI / 180, 1e-6);
    // EXPECT_EQ binds its arguments by reference, so int() hands it a copy of the coordinate
    // rather than the field inside the line.
    EXPECT_EQ(int(line->points[0][1]), 0);
    EXPECT_EQ(int(line->points[line->count - 1][1]), Deg(c.degrees));
    // The path comes back as a malloc block that the caller owns and must free on each pass.
    std::free(line);
  }
}

TEST(GreatCircle, AntipodalPointsStillGiveAHalfCircle) {
  // Infinitely many great circles join two opposite points, so the tests accept whichever one is
  // chosen. The last pair runs from pole to pole, where longitude says nothing about direction.
  const double ends[][2] = {{0, 0}, {45, 10}, {90, 0}};
  for (const auto& e : ends) {
    LatLongLine* line = nullptr;
    BinaryAngle lat = Deg(e[0]), lon = Deg(e[1]);
    // Adding 0x80000000u turns the longitude by 180 degrees in unsigned arithmetic, where wrapping
    // is well defined; the cast makes it signed again.
    GreatCirclePath(lat, lon, -lat, static_cast<BinaryAngle>(lon + 0x80000000u), &line);
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->count, 3);
    // The middle point is 90 degrees from both ends, and the steps are small.
    int mid = line->count / 2;
    EXPECT_NEAR(GreatCircleAngle(lat, lon, line->points[mid][0], line->points[mid][1]), M_PI / 2, 1e-3) << e[0];
    // The limit of 0.2 radians is about 11.5 degrees. It catches a path whose middle is right but
    // which jumps between neighbouring points.
    for (int i = 1; i < line->count; ++i)
      EXPECT_LT(GreatCircleAngle(line->points[i - 1][0], line->points[i - 1][1], line->points[i][0],
                                 line->points[i][1]),
                0.2);
    std::free(line);
  }
}

TEST(GreatCircle, PointsAlongTheCircle) {
  BinaryAngle p[2];
  PointOnGreatCircle(0, 0, 0, Deg(90), Deg(30), p);
  EXPECT_NEAR(BinaryAngleToDegrees(p[1]), 30, 1e-6);
  // With both ends equal the arc has no direction to follow, so asking for 30 degrees along it
  // must give back the starting latitude.
  PointOnGreatCircle(Deg(10), Deg(10), Deg(10), Deg(10), Deg(30), p);
  EXPECT_EQ(p[0], Deg(10));
  // The list begins as nothing but its count. Each AddPointToLine may move the block as it grows,
  // so its result has to replace the old pointer, and a null list stays null.
  LatLongLine* line = static_cast<LatLongLine*>(std::malloc(2));
  line->count = 0;
  line = AddPointToLine(line, 1, 2);
  line = AddPointToLine(line, 3, 4);
  EXPECT_EQ(line->count, 2);
  EXPECT_EQ(int(line->points[1][1]), 4);
  std::free(line);
  EXPECT_EQ(AddPointToLine(nullptr, 1, 2), nullptr);
}

// A 312 x 312 8-bit globe frame filled with one value, drawn into as the frame reader's.
struct Frame : globe_frame_dib::FrameDib {
  Frame() : FrameDib(8, 7) {}
  int At(int x, int y) { return static_cast<int>(PAVIGetPixel(&reader, x, y)); }
  // Counts pixels that differ from the fill value 7, so a test has to draw in some other value for
  // its line to be seen.
  int Changed() {
    int n = 0;
    for (int y = 0; y < 312; ++y)
      for (int x = 0; x < 312; ++x) n += At(x, y) != 7;
    return n;
  }
};

struct OnTheGlobe : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(plat::testing::Start()); }
  void TearDown() override {
    // The global may point at a View that was local to the test body, so it must not be left set
    // for the next test.
    theMainGlobe = nullptr;
    plat::testing::Stop();
  }
};

TEST_F(OnTheGlobe, HiddenPointsBreakTheLineIntoSpans) {
  globe_view_fixture::View v;
  Frame f;
  LatLongLine* line = static_cast<LatLongLine*>(std::malloc(2));
  line->count = 0;
  // The globe faces longitude 0, so 120 and -120 are behind it. If they were merely dropped, 60
  // would be joined to -60 by a line straight through the centre pixel (156, 156).
  const double lons[] = {50, 60, 120, -120, -60, -50};
  for (double lon : lons) line = AddPointToLine(line, 0, Deg(lon));
  DrawGreatCircleSpans(&f.reader, &v.record, line, 0xFF);
  std::free(line);
  EXPECT_GT(f.Changed(), 0);
  EXPECT_EQ(f.At(156, 156), 7);  // nothing joins the two visible ends across the hidden side
  EXPECT_EQ(f.At(156, 155), 7);
  ScreenPoint p = LatLongToGlobePoint(&v.record, 0, Deg(55));
  int hits = 0;
  // The segment from 50 to 60 degrees is searched two rows either way, since rounding can move the
  // drawn line off the exact projected point.
  for (int dy = -2; dy <= 2; ++dy) hits += f.At(p.x - 60, p.y - 87 + dy) == 255;
  EXPECT_GT(hits, 0);
}

TEST_F(OnTheGlobe, TheGridDrawsTheTropicsWhereTheyLie) {
  globe_view_fixture::View v;
  v.Show(22.5, 0, 3);
  // The overlay is given no view, so the global must be set before the first call.
  theMainGlobe = &v.record;
  Frame f;
  // The two refused calls come before the drawing one, so that the unchanged frame proves they
  // touched nothing.
  EXPECT_EQ(GlobeGridOverlay(&f.reader, 0, 1), 0);
  EXPECT_EQ(GlobeGridOverlay(&f.reader, kShowGrid, 0), 0);
  EXPECT_EQ(f.Changed(), 0);
  EXPECT_EQ(GlobeGridOverlay(&f.reader, kShowGrid, 1), 1);
  int yellow = static_cast<int>(ColourIndexToDibPixel(f.reader.currentFrame, 251));
  auto lineNear = [&](double lat, double lon) {
    ScreenPoint p = LatLongToGlobePoint(&v.record, Deg(lat), Deg(lon));
    for (int dy = -1; dy <= 1; ++dy)
      if (f.At(p.x - 60, p.y - 87 + dy) == yellow) return true;
    return false;
  };
  EXPECT_TRUE(lineNear(23.44, 3));
  EXPECT_TRUE(lineNear(23.44, -4));
  // This point is at 24.25 degrees, about 0.8 north of the tropic. Without it a yellow line that
  // was too thick or too far north could still pass.
  EXPECT_FALSE(lineNear(23.75 + 0.5, 3));
  // A 10-degree parallel in black and the prime meridian are there too.
  ScreenPoint p = LatLongToGlobePoint(&v.record, Deg(20), Deg(5));
  int black = static_cast<int>(ColourIndexToDibPixel(f.reader.currentFrame, 0));
  bool found = false;
  for (int dy = -1; dy <= 1; ++dy) found |= f.At(p.x - 60, p.y - 87 + dy) == black;
  EXPECT_TRUE(found);
}

struct Measuring : OnTheGlobe {
  globe_places_fixture::Tables tables{globe_places_fixture::StandardPlaces()};
  void SetUp() override {
    OnTheGlobe::SetUp();
    AppInstance = tables.module();
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
  }
  void TearDown() override {
    AppInstance = nullptr;
    OnTheGlobe::TearDown();
  }
  // Only number and type are filled in. The names and positions that a measure reports for such a
  // label must therefore come from the place tables.
  static QueuedPlace Place(int number, PlaceType type) {
    QueuedPlace q{};
    q.number = number;
    q.type = type;
    return q;
  }
};

TEST_F(Measuring, TheEndFollowsTheLabelsAndSnapsOnlyToPlaces) {
  globe_view_fixture::View v;
  QueuedPlace london = Place(1666, CITIES), cairo = Place(463, CITIES), river = Place(3, RIVERS);
  DistMeasure m(200, 200, 0, &london);
  EXPECT_STREQ(m.originName, "London (England)");
  EXPECT_EQ(m.originValue, 7677719);
  EXPECT_FALSE(m.hasEnd());
  // With no end set, a null label counts as the current end.
  EXPECT_TRUE(m.isEnd(nullptr));
  // The cursor (0, 0) is outside the globe area, so this end can only come from Cairo's own
  // position.
  m.setEOL_Feature(&v.record, &cairo, 0, 0);
  EXPECT_TRUE(m.hasEnd());
  EXPECT_STREQ(m.endName, "Cairo, Egypt");
  EXPECT_TRUE(m.isEnd(&cairo));
  EXPECT_NEAR(m.getDistance() * kEarthRadius, 3510, 20);
  // Over a river label the end is the globe point under the cursor.
  m.setEOL_Feature(&v.record, &river, 60 + 156, 87 + 156);
  EXPECT_TRUE(m.hasEnd());
  EXPECT_EQ(m.endNumber, -1);
  EXPECT_EQ(m.endType, -1);
  EXPECT_STREQ(m.endName, "");
  EXPECT_NEAR(BinaryAngleToDegrees(m.endLatitude), 0, 0.5);
  // Off the Earth there is no end; back over the origin the end is cleared.
  m.setEOL_Feature(&v.record, nullptr, 61, 88);
  EXPECT_FALSE(m.hasEnd());
  // Puts an end back first, so that the next call has something to clear when the cursor returns
  // to the origin.
  m.setEOL_Feature(&v.record, &cairo, 0, 0);
  m.setEOL_Feature(&v.record, &london, 0, 0);
  EXPECT_FALSE(m.hasEnd());
  EXPECT_EQ(m.getDistance(), 0.0);
}

TEST_F(Measuring, AnEndOneUnitFromZeroIsStillAnEnd) {
  QueuedPlace london = Place(1666, CITIES);
  DistMeasure m(0, 0, 0, &london);
  // A latitude of -1 unit is a real position just south of the equator, so hasEnd must not take
  // the value -1 for "no end". endNumber is -1 here simply because the end is not a listed place.
  BinaryAngle point[2] = {-1, Deg(10)};
  m.setEndPoint(point, "Sea", 7);
  EXPECT_TRUE(m.hasEnd());
  EXPECT_EQ(m.endNumber, -1);
  globe_view_fixture::View v;
  Frame f;
  EXPECT_NE(m.drawLine(&f.reader, &v.record, 0xFF), 0);
  EXPECT_TRUE(m.drawn);
  EXPECT_NE(f.reader.stale, 0);
}

TEST_F(Measuring, AMissingOriginIsReported) {
  // The trap must exist before the constructor runs, since it is what turns the program's fatal
  // exit into a ProgramEnded exception.
  ErrorTrap trap;
  EXPECT_THROW(DistMeasure(0, 0, 0, nullptr), ProgramEnded);
  EXPECT_NE(trap.firstText().find("DistMeasure::DistMeasure originIT param. set to NULL."), std::string::npos);
}

// The home label as origin and as end: its name stays as stored (an accented name included) and
// the end takes the type of the place the home was chosen from.
TEST_F(Measuring, TheHomeLabelKeepsItsNameAndItsOwnType) {
  // The hex escape ends at the l, which is not a hex digit, so the accented letter stays a single
  // byte.
  const char* home = "Bras\xEDlia";  // i acute in the Windows character set
  orbel::test::RealMainWindow real;
  OrbelWin& window = real.get();
  window.homeLatitude = Deg(-15.8);
  window.homeLongitude = Deg(-47.9);
  std::snprintf(window.homeName, sizeof window.homeName, "%s", home);
  window.homeIconId = 301;
  window.homePlaceType = CITIES;
  window.homePlaceNumber = 299;
  QueuedPlace homeLabel = Place(1, HOME_LOCATION), london = Place(1666, CITIES);

  DistMeasure fromHome(0, 0, 0, &homeLabel);
  EXPECT_STREQ(fromHome.originName, home);
  EXPECT_EQ(fromHome.originLatitude, Deg(-15.8));
  EXPECT_EQ(fromHome.originValue, 0);

  DistMeasure toHome(0, 0, 0, &london);
  // No globe is needed when a label supplies the position. The home's coordinates come from the
  // window, as the label itself holds zeros.
  toHome.setEOL_Feature(nullptr, &homeLabel, 0, 0);
  EXPECT_TRUE(toHome.hasEnd());
  EXPECT_STREQ(toHome.endName, home);
  EXPECT_EQ(toHome.endType, CITIES);
  EXPECT_EQ(toHome.endNumber, -1);
  EXPECT_EQ(toHome.endLongitude, Deg(-47.9));
}

// The measure bit follows both switches, and the window's Display menu checks follow the flags.
TEST_F(Measuring, TheMeasureBitRefreshesTheDisplayMenu) {
  HWND handle = CreateWindowEx(0, "static", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(handle, nullptr);
  HMENU bar = CreateMenu(), display = CreatePopupMenu();
  AppendMenu(display, MF_STRING, 140, "&Just Globe");
  AppendMenu(display, MF_STRING, 142, "&Cities");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(display), "&Display");
  SetMenu(handle, bar);
  // Looking up by command also searches submenus, so the bar's handle is enough to reach the items
  // in the popup.
  auto checked = [&](UINT id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  orbel::test::RealMainWindow real;
  OrbelWin& window = real.get();
  window.SetHandle(handle);
  window.DisplayFlags = 0;
  window.modeParameters.distanceFlag = 1;
  QueuedPlace london = Place(1666, CITIES);
  ASSERT_EQ(window.createDistanceMeasure(0, 0, 0, &london), 1);
  EXPECT_EQ(window.DisplayFlags, kShowDistanceMeasure);
  EXPECT_FALSE(checked(140)) << "a measure is something shown";
  EXPECT_FALSE(checked(142));
  ASSERT_EQ(window.deleteDistanceMeasure(), 1);
  EXPECT_EQ(window.DisplayFlags, 0u);
  EXPECT_TRUE(checked(140)) << "nothing shown: Just Globe";
  // Setting the field directly does not touch the menu; the check on Cities appears only when
  // creating the measure refreshes it.
  window.DisplayFlags = kShowCities;
  ASSERT_EQ(window.createDistanceMeasure(0, 0, 0, &london), 1);
  EXPECT_TRUE(checked(142));
  EXPECT_FALSE(checked(140));
  ASSERT_EQ(window.deleteDistanceMeasure(), 1);
  // A mode that does not allow measuring never sets the bit.
  EXPECT_EQ(SetMeasureDisplayFlag(0, kShowCities | kShowDistanceMeasure, handle, 1), kShowCities);
  // The handle is detached before the window is destroyed, so the main window object never holds a
  // dead one. Destroying the window also frees its attached menu.
  window.SetHandle(nullptr);
  DestroyWindow(handle);
}

}  // namespace
