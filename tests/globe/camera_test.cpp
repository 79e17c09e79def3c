/*
 * Checks the globe view's angle, matrix, projection and point helpers with plain numbers and no
 * window. The camera tests follow one path: a spherical eye position becomes a Cartesian one, the
 * look-at call builds the view from it, and the inverse and the horizon are set after that. Points
 * are then projected to the screen and screen positions are cast back onto the Earth, so the two
 * directions check each other.
 */
#include "globe/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(Angles, ConversionsTruncateAndWrap) {
  EXPECT_EQ(DegreesToBinaryAngle(90.0), 1073741824);
  // A full turn is 2^32 units, so 180 degrees is 2^31, one more than int32_t holds, and wraps to
  // INT32_MIN.
  EXPECT_EQ(DegreesToBinaryAngle(180.0), INT32_MIN);
  EXPECT_EQ(DegreesToBinaryAngle(-0.00000005), 0);  // -0.6 units truncate towards zero
  EXPECT_EQ(DegreesToBinaryAngle(-0.0000001), -1);   // -1.19 units
  EXPECT_EQ(DegreesToBinaryAngle(-90.0), -1073741824);
  EXPECT_EQ(RadiansToBinaryAngle(3 * M_PI / 2), -1073741824);
  EXPECT_EQ(RadiansToBinaryAngle(-M_PI), INT32_MIN);
  EXPECT_EQ(RadiansToBinaryAngle(M_PI), INT32_MIN);
  // 450 degrees is 5 x 2^30 units; the whole turn drops out and 2^30, or 90 degrees, is left.
  EXPECT_EQ(RadiansToBinaryAngle(5 * M_PI / 2), 1073741824);
  EXPECT_NEAR(BinaryAngleToDegrees(0x0FFFFEB5), 22.49997, 1e-5);
  EXPECT_DOUBLE_EQ(BinaryAngleToRadians(INT32_MIN), -M_PI);
}

TEST(Angles, FormatLatLongAppendsBothForms) {
  struct Case {
    double lat, lon;
    int decimal;
    const char* expected;
  } cases[] = {
      {51.5, -0.1667, 1, "51.50 N 0.17 W"},
      {51.5, -0.1667, 0, " 51 30' N   0 10' W"},
      {0.0, 0.0, 1, "0.00 S 0.00 W"},          // exactly 0 takes the S and W branches
      {10.9999, 10.9916, 0, " 11  0' N  10 59' E"},
      {11.0, -179.5, 0, " 11  0' N 179 30' W"},  // 11 degrees stored a little under still shows 11 0'
  };
  for (const Case& c : cases) {
    // The buffer starts with text because the function must append, not overwrite. In the degree
    // form 10.9999 has 59.994 minutes and carries to 11 0', while 10.9916 has 59.496 and stays at
    // 10 59'.
    char text[64] = "at ";
    FormatLatLong(text, DegreesToBinaryAngle(c.lat), DegreesToBinaryAngle(c.lon), c.decimal);
    EXPECT_EQ(std::string(text), std::string("at ") + c.expected) << c.lat << ", " << c.lon;
  }
}

TEST(Matrices, InverseUndoesForward) {
  GlobeCamera cam;
  Spherical s = {51022.0, 0.7, -0.3};
  Point4 eye, target = {0, 0, 0, 1};
  SphericalToCartesian(&eye, &s);
  CameraLookAt(&cam, &eye, &target, 0.25, 7.6, 312, 312);
  CameraBuildInverse(&cam);
  Matrix4 product;
  MatrixMultiply(&product, &cam.forward, &cam.inverse);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0 : 0.0, 1e-9) << r << "," << c;
}

// The level-0 view of the shipped tables, centred on (0, 0), on the 312 x 312 globe rectangle.
GlobeCamera LevelZeroCamera(double latDeg, double lonDeg) {
  GlobeCamera cam;
  // The fields are radius, longitude, latitude, so the two arguments swap places here.
  Spherical s = {51022000 / 1000.0, lonDeg * M_PI / 180, latDeg * M_PI / 180};
  Point4 eye, target = {0, 0, 0, 1};
  SphericalToCartesian(&eye, &s);
  CameraLookAt(&cam, &eye, &target, 0.0, 500101 / 65536.0, 312, 312);
  CameraBuildInverse(&cam);
  CameraSetHorizon(&cam);
  return cam;
}

TEST(Camera, LevelZeroViewOfTheEquatorAndMeridian) {
  GlobeCamera cam = LevelZeroCamera(0, 0);
  CameraPoint p;
  Spherical centre = {kEarthRadius, 0, 0};
  ASSERT_EQ(CameraProjectSpherical(&cam, &p, &centre), 0);
  EXPECT_NEAR(p.x, 156, 1e-9);
  EXPECT_NEAR(p.y, 156, 1e-9);

  Spherical back = {kEarthRadius, M_PI, 0};
  EXPECT_EQ(CameraProjectSpherical(&cam, &p, &back), 1);

  // East is to the right and north is up.
  Spherical east = {kEarthRadius, 0.2, 0}, north = {kEarthRadius, 0, 0.2};
  CameraProjectSpherical(&cam, &p, &east);
  EXPECT_GT(p.x, 156);
  CameraProjectSpherical(&cam, &p, &north);
  EXPECT_LT(p.y, 156);

  Spherical hit;
  // The return value is 0 for a hit and 1 for a miss, the same sense as the projection's 0 for
  // visible and 1 for hidden.
  EXPECT_EQ(CameraRayHitEarth(&cam, &hit, 156 + 151, 156), 1);
  EXPECT_EQ(CameraRayHitEarth(&cam, &hit, 156 + 149, 156), 0);
}

TEST(Camera, OutlineIsACircleOfRadius150) {
  GlobeCamera cam = LevelZeroCamera(0, 0);
  // Search along a ray from the centre for the last pixel distance that still hits the Earth.
  double lo = 100, hi = 200;
  // lo stays a distance that hits and hi one that misses. (0.6, 0.8) has length 1, so mid is the
  // distance in pixels, and 60 halvings shrink the gap of 100 to the precision of a double.
  for (int i = 0; i < 60; ++i) {
    double mid = (lo + hi) / 2;
    Spherical s;
    (CameraRayHitEarth(&cam, &s, 156 + mid * 0.6, 156 + mid * 0.8) == 0 ? lo : hi) = mid;
  }
  EXPECT_NEAR(lo, 149.99, 0.01);
}

TEST(Camera, ScreenPointsRoundTripThroughTheEarth) {
  for (auto [lat, lon] : {std::pair{0.0, 0.0}, {45.0, -100.0}, {-60.0, 170.0}, {80.0, 30.0}}) {
    GlobeCamera cam = LevelZeroCamera(lat, lon);
    for (int y = 20; y < 300; y += 37)
      for (int x = 20; x < 300; x += 41) {
        Spherical s;
        if (CameraRayHitEarth(&cam, &s, x, y) != 0) continue;
        // The projection gets a point exactly on the surface, whatever radius the ray test left in
        // s.
        s.radius = kEarthRadius;
        CameraPoint p;
        // Points right on the rim may sit a hair behind the horizon plane; all others are visible.
        int hidden = CameraProjectSpherical(&cam, &p, &s);
        if (hidden) continue;
        EXPECT_NEAR(p.x, x, 1e-6);
        EXPECT_NEAR(p.y, y, 1e-6);
      }
  }
}

TEST(Points, SixteenBitOffsetsAndCentres) {
  ScreenPoint p;
  MakePoint(&p, 70000, -3);
  // The coordinate keeps its low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(p.x, static_cast<int16_t>(70000));
  EXPECT_EQ(p.y, -3);
  MakePoint(&p, 10, 10);
  OffsetPoint(&p, -20, 5);
  EXPECT_EQ(p.x, -10);
  EXPECT_EQ(p.y, 15);
  ScreenPoint c = RectCentre(-3, 0, 0, 5);
  EXPECT_EQ(c.x, -2);  // arithmetic shift rounds down
  EXPECT_EQ(c.y, 2);
}

}  // namespace
