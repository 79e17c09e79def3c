// Angles, the small vector kit and the globe camera.
//
// Every position is a pair of BinaryAngles (2^31 units = 180 degrees, so longitudes wrap round
// the date line by plain 32-bit arithmetic). Every globe on screen is a picture taken by a
// perspective camera aimed at the centre of a sphere of the Earth's radius; the same camera
// renders the globe frames in the data kit, so labels, highlights and lines drawn over a frame
// fall on the right pixels. This unit depends on nothing but the C library.
#pragma once

#include <cstdint>

typedef int32_t BinaryAngle;

// Earth radius in km, used by the camera and by every distance of the program.
constexpr double kEarthRadius = 6378.134344407706;
constexpr double kEarthRadiusSquared = 40680597.715313114;

// ---- angles --------------------------------------------------------------------------------
double BinaryAngleToRadians(BinaryAngle angle);
double BinaryAngleToDegrees(BinaryAngle angle);
BinaryAngle DegreesToBinaryAngle(double degrees);
BinaryAngle RadiansToBinaryAngle(double radians);
// Appends "51.50 N 0.17 W" (decimal) or " 51 30' N   0 10' W" to the end of text.
// text must have room for what it holds plus 40 characters.
void FormatLatLong(char* text, BinaryAngle latitude, BinaryAngle longitude, int decimal);

// ---- vector and matrix kit -----------------------------------------------------------------
struct Point4 {
  double x, y, z, w;
};
// radius, longitude (radians), latitude (radians)
struct Spherical {
  double radius, longitude, latitude;
};
// Row after row; points are row vectors multiplied from the left, translation in the last row.
struct Matrix4 {
  double m[4][4];
};

void MatrixIdentity(Matrix4* m);
void MatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b);
void TransformPoint(Point4* out, const Point4* p, const Matrix4* m);
void TransformDirection(Point4* out, const Point4* v, const Matrix4* m);
Point4* SphericalToCartesian(Point4* out, const Spherical* s);
Spherical* CartesianToSpherical(Spherical* out, const Point4* v);
double EarthAngularSizeInverse(const Point4* v);

// Points and rectangles on 32-bit values whose offsets are taken as signed 16-bit.
struct ScreenPoint {
  int32_t x, y;
};
void OffsetPoint(ScreenPoint* point, int32_t dx, int32_t dy);
void MakePoint(ScreenPoint* point, int32_t x, int32_t y);
int32_t RectWidth(int32_t l, int32_t t, int32_t r, int32_t b);
int32_t RectHeight(int32_t l, int32_t t, int32_t r, int32_t b);
ScreenPoint RectCentre(int32_t l, int32_t t, int32_t r, int32_t b);
struct Rect32 {
  int32_t left, top, right, bottom;
};
void DeflateRectBy(Rect32* rect, int32_t dx, int32_t dy);
void SetRectFromShorts(Rect32* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);

// ---- camera --------------------------------------------------------------------------------
struct GlobeCamera {
  Point4 eye;
  Point4 target;
  int32_t width, height;
  double focal;      // height * scale / 2
  Matrix4 inverse;   // camera to world
  Matrix4 forward;   // world to camera (x right, y up, z depth away from the eye)
  double azimuth, polar, roll;
  double view[3];    // target - eye
  double horizonDepth;  // -1 until CameraSetHorizon has run
  double sphereTerm;    // 4 (|eye|^2 - R^2)
};

// The projected point: view-relative screen position and depth.
struct CameraPoint {
  double x, y, depth;
};

void CameraLookAt(GlobeCamera* camera, const Point4* eye, const Point4* target, double roll, double scale,
                  int32_t width, int32_t height);
void CameraBuildInverse(GlobeCamera* camera);
void CameraSetHorizon(GlobeCamera* camera);
// 0 when the point is in front of the camera and on the near side of the horizon, 1 otherwise.
int CameraProject(const GlobeCamera* camera, CameraPoint* out, const Point4* point);
int CameraProjectSpherical(const GlobeCamera* camera, CameraPoint* out, const Spherical* spherical);
// The world point on the viewing ray of a view-relative screen point, at camera depth 1.
Point4* CameraUnproject(const GlobeCamera* camera, Point4* out, double x, double y);
// 0 and the nearest point where the viewing ray meets the Earth's sphere, or 1 when it misses.
int CameraRayHitEarth(const GlobeCamera* camera, Spherical* out, double x, double y);
