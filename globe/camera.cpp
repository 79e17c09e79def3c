// BinaryAngles to and from degrees and radians, latitude and longitude texts, and the matrices and
// transforms of the globe camera.
#include "globe/camera.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Half a turn in BinaryAngle units, so 90 degrees is 1073741824.
constexpr double kTwo31 = 2147483648.0;
constexpr double kPi = 3.14159265358979323846;

// Truncation towards zero into a 64-bit integer, keeping the low 32 bits: exactly +180 degrees
// becomes -2^31, the same angle as -180.
BinaryAngle LowWord(double units) {
  // Values that are not finite or do not fit 64 bits give 0, since converting them to an integer
  // would be undefined.
  if (!std::isfinite(units) || std::fabs(units) >= 9.2e18) return 0;
  return static_cast<BinaryAngle>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(units))));
}

// Degrees and minutes, or decimal degrees, of one coordinate with its hemisphere letter.
void FormatCoordinate(char* out, size_t size, BinaryAngle angle, int decimal, char positive, char negative) {
  double g = BinaryAngleToDegrees(angle);
  char hemisphere = g > 0 ? positive : negative;
  // fabs rather than -g: a coordinate of exactly 0 would otherwise print as "-0.00".
  double a = std::fabs(g);
  if (decimal) {
    std::snprintf(out, size, "%3.2f %c", a, hemisphere);
    return;
  }
  // Rounding to whole minutes comes before the split, so the minutes never show as 60: 10.9999
  // degrees becomes 660 minutes and prints as 11 0'.
  long minutes = static_cast<long>(a * 60.0 + 0.5);
  std::snprintf(out, size, "%3ld %2ld' %c", minutes / 60, minutes % 60, hemisphere);
}

Matrix4 Identity() {
  Matrix4 m;
  MatrixIdentity(&m);
  return m;
}

// The product goes through a temporary because MatrixMultiply still reads its inputs while
// writing. Points are row vectors, so the new factor acts after those already in the matrix.
void Multiply(Matrix4* inout, const Matrix4& by) {
  Matrix4 result;
  MatrixMultiply(&result, inout, &by);
  *inout = result;
}

}  // namespace

double BinaryAngleToRadians(BinaryAngle angle) { return angle * kPi / kTwo31; }

double BinaryAngleToDegrees(BinaryAngle angle) { return angle * 180.0 / kTwo31; }

// Angles beyond half a turn wrap in LowWord: 270 degrees becomes -1073741824, which is -90.
BinaryAngle DegreesToBinaryAngle(double degrees) { return LowWord(degrees * kTwo31 / 180.0); }

// Whole turns are dropped and the rest is brought to within half a turn either way. Three quarters
// of a turn gives 0.75, then -0.25, which is stored as -90 degrees.
BinaryAngle RadiansToBinaryAngle(double radians) {
  double turns = radians / (2.0 * kPi);
  double f = turns - std::trunc(turns);
  if (f > 0.5)
    f -= 1.0;
  else if (f < -0.5)
    f += 1.0;
  return LowWord(f * 2.0 * kTwo31);
}

// Appends to the text already present, so the caller must pass a terminated string with room for
// both coordinates.
void FormatLatLong(char* text, BinaryAngle latitude, BinaryAngle longitude, int decimal) {
  // Each coordinate is at most "180.00 N" or "180 59' N"; the buffers are larger than that.
  char lat[48], lon[48];
  FormatCoordinate(lat, sizeof lat, latitude, decimal, 'N', 'S');
  FormatCoordinate(lon, sizeof lon, longitude, decimal, 'E', 'W');
  char* end = text + std::strlen(text);
  size_t nlat = std::strlen(lat), nlon = std::strlen(lon);
  std::memcpy(end, lat, nlat);
  end[nlat] = ' ';
  std::memcpy(end + nlat + 1, lon, nlon + 1);
}

void MatrixIdentity(Matrix4* m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m->m[r][c] = r == c ? 1.0 : 0.0;
}

// The output must be a different matrix from both inputs, as its cells are written while they are
// still being read.
void MatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a->m[r][k] * b->m[k][c];
      out->m[r][c] = sum;
    }
}

// Multiplies a row vector by the matrix, with the translation in row 3 scaled by the point's w.
// Results are collected first, so out may be the same point as p; out->w is left as it was.
void TransformPoint(Point4* out, const Point4* p, const Matrix4* m) {
  double v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = p->x * m->m[0][i] + p->y * m->m[1][i] + p->z * m->m[2][i] + p->w * m->m[3][i];
  out->x = v[0];
  out->y = v[1];
  out->z = v[2];
}

// Leaves out row 3, so a direction is rotated but not moved.
void TransformDirection(Point4* out, const Point4* v, const Matrix4* m) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = v->x * m->m[0][i] + v->y * m->m[1][i] + v->z * m->m[2][i];
  out->x = r[0];
  out->y = r[1];
  out->z = r[2];
}

// The z axis runs through the poles and the x axis through latitude 0, longitude 0. Angles are in
// radians.
Point4* SphericalToCartesian(Point4* out, const Spherical* s) {
  double c = std::cos(s->latitude);
  out->x = s->radius * c * std::cos(s->longitude);
  out->y = s->radius * c * std::sin(s->longitude);
  out->z = s->radius * std::sin(s->latitude);
  out->w = 1.0;
  return out;
}

// Using atan2 avoids any division, so the poles and even a zero vector give defined angles.
// Latitude stays within a quarter turn of the equator because xy is not negative.
Spherical* CartesianToSpherical(Spherical* out, const Point4* v) {
  double xy = std::sqrt(v->x * v->x + v->y * v->y);
  out->radius = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  out->longitude = std::atan2(v->y, v->x);
  out->latitude = std::atan2(v->z, xy);
  return out;
}

// The inverse of the angle between the centre of the Earth and its edge, seen from v; the root is
// the length of the tangent. At a distance of R times the square root of 2 the angle is pi/4 and
// the result about 1.273. A point on or inside the sphere gives -1.
double EarthAngularSizeInverse(const Point4* v) {
  double d2 = v->x * v->x + v->y * v->y + v->z * v->z;
  if (d2 <= kEarthRadiusSquared) return -1.0;
  return 1.0 / std::atan(kEarthRadius / std::sqrt(d2 - kEarthRadiusSquared));
}

// Coordinates are held to 16 bits and wrap: 32767 plus 1 gives -32768.
void OffsetPoint(ScreenPoint* point, int32_t dx, int32_t dy) {
  point->x = static_cast<int16_t>(point->x + static_cast<int16_t>(dx));
  point->y = static_cast<int16_t>(point->y + static_cast<int16_t>(dy));
}

void MakePoint(ScreenPoint* point, int32_t x, int32_t y) {
  point->x = static_cast<int16_t>(x);
  point->y = static_cast<int16_t>(y);
}

int32_t RectWidth(int32_t l, int32_t, int32_t r, int32_t) { return r - l; }

int32_t RectHeight(int32_t, int32_t t, int32_t, int32_t b) { return b - t; }

// The shift rounds down for negative sums too, so edges -3 and 0 have their centre at -2.
ScreenPoint RectCentre(int32_t l, int32_t t, int32_t r, int32_t b) { return {(l + r) >> 1, (t + b) >> 1}; }

// Negative amounts enlarge the rectangle. Nothing stops a large amount from crossing the edges
// over.
void DeflateRectBy(Rect32* rect, int32_t dx, int32_t dy) {
  rect->left += dx;
  rect->top += dy;
  rect->right -= dx;
  rect->bottom -= dy;
}

void SetRectFromShorts(Rect32* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  *rect = {left, top, right, bottom};
}

// Builds the world-to-camera matrix as translation, A, B, C, and resets the horizon.
// CameraBuildInverse and CameraSetHorizon work from the values stored here, so they must be run
// again after each call.
void CameraLookAt(GlobeCamera* camera, const Point4* eye, const Point4* target, double roll, double scale,
                  int32_t width, int32_t height) {
  camera->eye = *eye;
  camera->target = *target;
  double dx = target->x - eye->x, dy = target->y - eye->y, dz = target->z - eye->z;
  camera->view[0] = dx;
  camera->view[1] = dy;
  camera->view[2] = dz;

  Matrix4 forward = Identity();
  // With the target at the Earth's centre, adding target minus eye puts the eye at the origin.
  forward.m[3][0] = dx;
  forward.m[3][1] = dy;
  forward.m[3][2] = dz;

  double a = std::atan2(dy, -dx);
  double b = std::atan2(std::sqrt(dx * dx + dy * dy), dz);
  // The extra quarter turn makes north point up on the screen at roll 0. The stored roll includes
  // it, and the inverse relies on that.
  double t = roll + 1.5707963267948966;
  camera->azimuth = a;
  camera->polar = b;
  camera->roll = t;

  // A: a rotation about the vertical combined with a mirror (its own inverse).
  Matrix4 A = Identity();
  A.m[0][0] = std::cos(a);
  A.m[0][1] = -std::sin(a);
  A.m[1][0] = -std::sin(a);
  A.m[1][1] = -std::cos(a);
  Matrix4 B = Identity();
  B.m[0][0] = std::cos(b);
  B.m[0][2] = -std::sin(b);
  B.m[2][0] = std::sin(b);
  B.m[2][2] = std::cos(b);
  Matrix4 C = Identity();
  C.m[0][0] = std::cos(t);
  C.m[0][1] = std::sin(t);
  C.m[1][0] = -std::sin(t);
  C.m[1][1] = std::cos(t);
  Multiply(&forward, A);
  Multiply(&forward, B);
  Multiply(&forward, C);
  camera->forward = forward;

  camera->width = width;
  camera->height = height;
  // The scale is the cotangent of half the vertical view angle: a scale of 1 shows 90 degrees from
  // top to bottom.
  camera->focal = height * scale / 2.0;
  // A depth that is not positive switches off the horizon test in CameraProject.
  camera->horizonDepth = -1.0;
  // Four times the constant term of the ray and sphere equation, kept ready for CameraRayHitEarth.
  camera->sphereTerm = (eye->x * eye->x + eye->y * eye->y + eye->z * eye->z - kEarthRadiusSquared) * 4.0;
}

// Undoes the forward matrix by applying the inverse of each factor in reverse order: C, B, A, then
// the translation. It must run before CameraUnproject or CameraRayHitEarth.
void CameraBuildInverse(GlobeCamera* camera) {
  double a = camera->azimuth, b = camera->polar, t = camera->roll;
  Matrix4 Ci = Identity();
  Ci.m[0][0] = std::cos(t);
  Ci.m[0][1] = -std::sin(t);
  Ci.m[1][0] = std::sin(t);
  Ci.m[1][1] = std::cos(t);
  Matrix4 Bi = Identity();
  Bi.m[0][0] = std::cos(b);
  Bi.m[0][2] = std::sin(b);
  Bi.m[2][0] = -std::sin(b);
  Bi.m[2][2] = std::cos(b);
  Matrix4 A = Identity();
  A.m[0][0] = std::cos(a);
  A.m[0][1] = -std::sin(a);
  A.m[1][0] = -std::sin(a);
  A.m[1][1] = -std::cos(a);
  Matrix4 T = Identity();
  T.m[3][0] = -camera->view[0];
  T.m[3][1] = -camera->view[1];
  T.m[3][2] = -camera->view[2];

  Matrix4 inverse = Ci;
  Multiply(&inverse, Bi);
  Multiply(&inverse, A);
  Multiply(&inverse, T);
  camera->inverse = inverse;
}

void CameraSetHorizon(GlobeCamera* camera) {
  // The depth of the plane through the circle where the sight lines touch the sphere.
  const Point4 centre = {0.0, 0.0, 0.0, 1.0};
  CameraPoint p;
  // Needs the horizon still switched off by CameraLookAt. Once one is set, the centre counts as
  // hidden and the old depth stays.
  if (CameraProject(camera, &p, &centre) != 0) return;
  // With the centre at depth 2R the plane lies at 2R - R/2, or 1.5R.
  camera->horizonDepth = p.depth - kEarthRadiusSquared / p.depth;
}

// Returns 0 for a visible point and 1 for a hidden one. At or behind the eye only the depth is
// written; beyond the horizon plane x and y are filled in as well.
int CameraProject(const GlobeCamera* camera, CameraPoint* out, const Point4* point) {
  Point4 t;
  TransformPoint(&t, point, &camera->forward);
  out->depth = t.z;
  if (!(t.z > 0.0)) return 1;
  double k = camera->focal / t.z;
  out->x = k * t.x + (camera->width >> 1);
  // Camera y points up while screen y grows downwards, hence the subtraction.
  out->y = (camera->height >> 1) - t.y * k;
  return (camera->horizonDepth > 0.0 && t.z >= camera->horizonDepth) ? 1 : 0;
}

int CameraProjectSpherical(const GlobeCamera* camera, CameraPoint* out, const Spherical* spherical) {
  Point4 p;
  SphericalToCartesian(&p, spherical);
  return CameraProject(camera, out, &p);
}

// Reverses the projection for a point at depth 1, so the result lies on the sight line through the
// pixel, not on the Earth.
Point4* CameraUnproject(const GlobeCamera* camera, Point4* out, double x, double y) {
  double u = (x - (camera->width >> 1)) / camera->focal;
  double v = -((y - (camera->height >> 1)) / camera->focal);
  const Point4 p = {u, v, 1.0, 1.0};
  TransformPoint(out, &p, &camera->inverse);
  out->w = 1.0;
  return out;
}

// Finds where the sight line through a pixel meets the sphere by solving a quadratic in s. Returns
// 1 and leaves out untouched when the line misses.
int CameraRayHitEarth(const GlobeCamera* camera, Spherical* out, double x, double y) {
  Point4 p;
  CameraUnproject(camera, &p, x, y);
  const Point4& e = camera->eye;
  double vx = p.x - e.x, vy = p.y - e.y, vz = p.z - e.z;
  double qa = vx * vx + vy * vy + vz * vz;
  double qb = 2.0 * (e.x * vx + e.y * vy + e.z * vz);
  double disc = qb * qb - camera->sphereTerm * qa;
  if (disc < 0.0) return 1;
  // The smaller root is the near side. From 2R out, looking at the centre with a unit vector, qa
  // is 1, qb is -4R and disc is 4R squared, so s is R; the other root, 3R, is the far side.
  double s = (-qb - std::sqrt(disc)) / (2.0 * qa);
  const Point4 hit = {e.x + s * vx, e.y + s * vy, e.z + s * vz, 1.0};
  CartesianToSpherical(out, &hit);
  return 0;
}
