/*
 * Checks how the globe view moves between the cells of its tiling: by spinning, stepping, turning
 * to a place and zooming, and what area a view then covers. Each test positions a View fixture,
 * calls a navigation function on its record and reads back the column, row, zoom level, frame or
 * angles. At level 0 there are 16 columns and 9 rows, 22.5 degrees apart, with column 7, row 4 at
 * latitude 0, longitude 0. Screen points are offset by the globe's corner at (60, 87).
 */
#include "globe/navigate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "features/mappins.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"

namespace {

using globe_view_fixture::View;

double Deg(BinaryAngle a) { return BinaryAngleToDegrees(a); }

TEST(GlobeNavigation, SpinDirectionByThirdsOfTheGlobe) {
  View v;
  struct Case {
    int x, y, dc, dr;
  } cases[] = {{60 + 10, 87 + 10, -1, -1}, {60 + 156, 87 + 156, 0, 0}, {60 + 300, 87 + 300, 1, 1},
               {60 + 103, 87 + 250, -1, 1}, {60 + 105, 87 + 209, 0, 1}};
  for (const Case& c : cases) {
    // Starting from 9, which is no valid direction, exposes an output that was never written.
    int16_t dc = 9, dr = 9;
    GlobeSpinDirection(&v.record, c.x, c.y, &dc, &dr);
    EXPECT_EQ(dc, c.dc) << c.x << "," << c.y;
    EXPECT_EQ(dr, c.dr) << c.x << "," << c.y;
  }
}

TEST(GlobeNavigation, SpinningEastFromTheLastColumnWrapsToTheFirst) {
  View v;
  v.Show(0, 180);  // column 15
  ASSERT_EQ(v.record.column, 15);
  // The click is in the right third and the middle row, so only the column moves: 15 + 1 wraps to
  // 0, and the frame is 4 * 16 + 0 = 64.
  SpinGlobe(&v.record, 60 + 311, 87 + 156);
  EXPECT_EQ(v.record.column, 0);
  EXPECT_EQ(v.record.row, 4);
  EXPECT_EQ(v.record.frame, 4 * 16);
}

TEST(GlobeNavigation, StepsSnapTheOtherCoordinateToTheNewCell) {
  View v;
  v.Show(3, 5);  // cell (7, 4), off its centre
  // A step along one axis moves the other to its cell centre, here longitude 5 to 0. The target
  // has to move with it, or it would still name the old off-centre longitude.
  StepGlobeView(&v.record, 0, -1);
  EXPECT_EQ(v.record.row, 3);
  EXPECT_NEAR(Deg(v.record.currentLongitude), 0.0, 0.01);
  EXPECT_NEAR(Deg(v.record.targetLongitude), 0.0, 0.01);
  v.Show(3, 5);
  StepGlobeView(&v.record, 1, 0);
  EXPECT_EQ(v.record.column, 8);
  EXPECT_NEAR(Deg(v.record.currentLatitude), 0.0, 0.01);
}

TEST(GlobeNavigation, TurningToTheFarSideZoomsOutToLevelZero) {
  View v;
  // Levels 1-3 cover only a 3 x 3 patch round (45 N, 0), so a place far from it does not show
  // in any of their views.
  for (int level = 1; level <= 3; ++level) {
    ViewRectangle& r = v.record.tilingTable->rect[level];
    r.rows = r.cols = 3;
    // With the 10-degree spans this patch covers 40 to 50 north and 5 west to 5 east, so (46, 1)
    // is inside and longitude 180 is far outside.
    r.topLatitude = DegreesToBinaryAngle(50);
    r.leftLongitude = DegreesToBinaryAngle(-5);
    r.latitudeSpan = r.longitudeSpan = static_cast<uint32_t>(DegreesToBinaryAngle(10));
  }
  v.Show(45, 0, 3);
  ASSERT_EQ(v.record.zoomLevel, 3);
  TurnGlobeToLatLong(&v.record, DegreesToBinaryAngle(46), DegreesToBinaryAngle(1));
  EXPECT_EQ(v.record.zoomLevel, 3);  // a place in the patch keeps the level
  v.record.targetLatitude = 0;
  v.record.targetLongitude = DegreesToBinaryAngle(180);
  TurnGlobeToLatLong(&v.record, 0, DegreesToBinaryAngle(180));
  EXPECT_EQ(v.record.zoomLevel, 0);
  EXPECT_EQ(v.record.viewRectangle, 0);
  EXPECT_EQ(v.record.column, 15);
}

TEST(GlobeNavigation, ZoomFollowsTheLinksAndStopsWhereThereIsNone) {
  View v(2);
  ZoomGlobe(&v.record, 1);
  EXPECT_EQ(v.record.zoomLevel, 1);
  EXPECT_EQ(v.record.viewRectangle, 1);
  // Level 1 frames follow the 9 * 16 = 144 of level 0, and the cell stays the same: 144 + 4 * 16 +
  // 7 = 215.
  EXPECT_EQ(v.record.frame, 144 + 4 * 16 + 7);
  ZoomGlobe(&v.record, 1);  // level 1 has no zoom-in link
  EXPECT_EQ(v.record.zoomLevel, 1);
  ZoomGlobe(&v.record, 0);
  EXPECT_EQ(v.record.zoomLevel, 0);
  ZoomGlobe(&v.record, 0);
  EXPECT_EQ(v.record.zoomLevel, 0);
  // A level beyond the last one ends at the deepest level the links reach.
  SetGlobeZoomLevel(&v.record, 7);
  EXPECT_EQ(v.record.zoomLevel, 1);
}

TEST(GlobeNavigation, VisibleBoundsOfTheLevelZeroView) {
  View v;
  // The bounds are ordered south, north, west, east.
  VisibleBounds b;
  GetGlobeVisibleBounds(&v.record, b);
  // The corners miss the Earth even moved in; the edge midpoints hit 7 pixels in.
  EXPECT_NEAR(Deg(b[0]), -76.33, 0.3);
  EXPECT_NEAR(Deg(b[1]), 76.33, 0.3);
  EXPECT_NEAR(Deg(b[2]), -76.33, 0.3);
  EXPECT_NEAR(Deg(b[3]), 76.33, 0.3);
  CornerList corners;
  GetViewCornerLatLongs(&v.record, corners);
  // The list counts as empty when no corner hits the Earth, even though its centre entry is
  // filled.
  EXPECT_TRUE(IsCornerListEmpty(corners));
  EXPECT_NEAR(Deg(corners[8]), 0.0, 0.5);  // the centre is always filled in

  v.Show(90, 0);  // the north pole in the middle of the view
  GetGlobeVisibleBounds(&v.record, b);
  // With a pole in view every longitude is visible, so the box runs from -180 degrees to the
  // largest positive angle. +180 itself cannot be stored, as it wraps to -180.
  EXPECT_EQ(b[1], 0x40000000);
  EXPECT_EQ(b[2], static_cast<BinaryAngle>(0x80000000u));
  EXPECT_EQ(b[3], 0x7FFFFFFF);
}

TEST(GlobeNavigation, ZoomedCornersGiveALatLongBox) {
  View v;
  v.Show(45, 10, 3);
  CornerList c;
  GetViewCornerLatLongs(&v.record, c);
  ASSERT_FALSE(IsCornerListEmpty(c));
  EXPECT_GT(Deg(c[0]), Deg(c[8]));   // top-left north of the centre
  EXPECT_LT(Deg(c[1]), Deg(c[9]));   // and west of it
  EXPECT_LT(Deg(c[4]), Deg(c[8]));   // bottom-right south
  EXPECT_GT(Deg(c[5]), Deg(c[9]));   // and east
}

TEST(GlobeNavigation, BorderBandIsSixteenPixelsInside) {
  View v;
  struct Case {
    // The globe covers x from 60 to 371. The left band is 60 to 75 and the right one 356 to 371;
    // 59 and 372 are outside the globe and do not count.
    int x, y, in;
  } cases[] = {{60, 87, 1}, {75, 200, 1}, {76, 200, 0}, {371, 398, 1}, {372, 200, 0}, {355, 200, 0}, {356, 200, 1},
               {59, 200, 0}};
  for (const Case& c : cases) EXPECT_EQ(InGlobeBorderBand(&v.record, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(GlobeNavigation, SmallGlobeFollowsTheMainView) {
  View main(4);
  View small(3, 0, 0, 64);
  main.record.smallGlobe = &small.record;
  main.Show(45, 10, 3);
  SetupSlaveGlobe(&main.record, 1001, 2001, 0);
  EXPECT_EQ(small.record.left, 480);
  EXPECT_EQ(small.record.bottom, 432);
  EXPECT_EQ(small.record.zoomLevel, 1);
  EXPECT_EQ(small.record.outlineValid, 1);
  // The small globe shows the cell nearest the main view's centre.
  EXPECT_EQ(small.record.column, main.record.column);
  EXPECT_EQ(small.record.row, main.record.row);
  // small is destroyed before main, being declared after it, so the link is cut first.
  main.record.smallGlobe = nullptr;
}

TEST(GlobeNavigation, PickingACountryMakesItTheTarget) {
  globe_places_fixture::Tables tables(globe_places_fixture::StandardPlaces());
  RemoveAllMapPins();
  ResetCurrentPinFileName(nullptr);
  View v;
  // The target is saved before any pick, so the first pick can be shown to leave it alone and the
  // second to move it to the country's recorded latitude.
  BinaryAngle target = v.record.targetLatitude;
  EXPECT_STREQ(SetCurrentCountry(tables.module(), &v.record, 0, 0, 125), "Country 125");
  EXPECT_EQ(v.record.country, 125);
  EXPECT_EQ(v.record.targetLatitude, target);
  SetCurrentCountry(tables.module(), &v.record, 0, 0, 54);
  EXPECT_EQ(v.record.targetLatitude, int(getPlaceRecordFromPlaceID(tables.module(), 54, COUNTRIES)->latitude));
}

}  // namespace
