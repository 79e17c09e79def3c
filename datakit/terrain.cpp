// The terrain scene: the height grid of a piece of the Earth in a local plane, the camera's basis,
// the ray march that draws each pixel, and the projection of a place into the view.
#include "datakit/terrain.h"

#include <algorithm>
#include <cmath>

#include "globe/camera.h"

namespace datakit {

namespace {

// The scene is a square height grid laid on the plane that touches the Earth at its centre, with
// the curvature folded into the heights so that distant ground sinks. The constructor samples the
// height source once; after that Ground answers every height query from the grid, while Draw still
// asks the looks for colours. Plane and Geographic convert between places and plane positions and
// undo each other. Draw and Project both start from Basis and the same focal length, so a
// projected place falls on its drawn ground when the canvas size and camera match.
constexpr double kRad = M_PI / 180;

}  // namespace

TerrainScene::TerrainScene(double latitude, double longitude, double radius, double spacing, TerrainLooks looks)
    : lat0_(latitude), lon0_(longitude), radius_(radius), spacing_(spacing), looks_(std::move(looks)) {
  const double la = lat0_ * kRad, lo = lon0_ * kRad;
  upward_ = {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
  east_ = {-std::sin(lo), std::cos(lo), 0};
  north_ = {-std::sin(la) * std::cos(lo), -std::sin(la) * std::sin(lo), std::cos(la)};
  // The extra one counts the closing sample: radius 100 at spacing 0.5 gives 401 samples, running
  // from -100 to +100.
  cells_ = int(std::ceil(2 * radius_ / spacing_)) + 1;
  height_.resize(size_t(cells_) * size_t(cells_));
  const double R = kEarthRadius;
  for (int j = 0; j < cells_; ++j)
    for (int i = 0; i < cells_; ++i) {
      const double x = -radius_ + i * spacing_, y = -radius_ + j * spacing_;
      double lat, lon;
      Geographic(x, y, &lat, &lon);
      // Heights below zero are flattened to sea level, and metres become kilometres, the unit that
      // the Earth radius and the plane must share.
      const double h = std::max(0.0, looks_.metres(lat, lon)) / 1000.0 * looks_.exaggeration;
      const double L = std::sqrt(R * R + x * x + y * y);
      // Scales the raised radius by R / L to get its height along the centre's upward axis,
      // measured from the plane. With R near 6371, sea level 100 km out comes to about -0.78.
      height_[size_t(j) * size_t(cells_) + size_t(i)] = float((R + h) * R / L - R);
    }
}

TerrainScene::Vec TerrainScene::Plane(double latitude, double longitude) const {
  const double la = latitude * kRad, lo = longitude * kRad;
  const Vec p = {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
  const double u = p.x * upward_.x + p.y * upward_.y + p.z * upward_.z;
  // Stretches the unit vector until it meets the plane; the floor keeps the divisor positive for
  // places 90 degrees or more from the centre.
  const double k = kEarthRadius / std::max(u, 1e-3);
  return {k * (p.x * east_.x + p.y * east_.y + p.z * east_.z), k * (p.x * north_.x + p.y * north_.y + p.z * north_.z),
          0};
}

void TerrainScene::Geographic(double x, double y, double* latitude, double* longitude) const {
  const double R = kEarthRadius;
  const Vec p = {R * upward_.x + x * east_.x + y * north_.x, R * upward_.y + x * east_.y + y * north_.y,
                 R * upward_.z + x * east_.z + y * north_.z};
  const double L = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  *latitude = std::asin(p.z / L) / kRad;
  *longitude = std::atan2(p.y, p.x) / kRad;
}

double TerrainScene::Ground(double x, double y) const {
  const double fx = (x + radius_) / spacing_, fy = (y + radius_) / spacing_;
  // NaN means "off the grid", and callers must test for it. The negated form also turns away NaN
  // input, and the strict upper limit leaves room for the i + 1 and j + 1 neighbours read below.
  if (!(fx >= 0 && fy >= 0 && fx < cells_ - 1 && fy < cells_ - 1)) return std::nan("");
  const int i = int(fx), j = int(fy);
  const double tx = fx - i, ty = fy - j;
  const float* r0 = &height_[size_t(j) * size_t(cells_) + size_t(i)];
  const float* r1 = r0 + cells_;
  return (r0[0] * (1 - tx) + r0[1] * tx) * (1 - ty) + (r1[0] * (1 - tx) + r1[1] * tx) * ty;
}

// Azimuth 0 looks north and 90 east; a positive elevation looks down, so 30 gives fu = -0.5. The
// elevation must stay short of 90, where forward lines up with u and their cross product has next
// to no length to normalise.
void TerrainScene::Basis(const TerrainCamera& c, Vec* eye, Vec* forward, Vec* right, Vec* up, Vec* target) const {
  // The camera's own east, north and up at the point it looks at, in the plane's axes.
  const double la = c.latitude * kRad, lo = c.longitude * kRad;
  const Vec eu = {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
  const Vec ee = {-std::sin(lo), std::cos(lo), 0};
  const Vec en = {-std::sin(la) * std::cos(lo), -std::sin(la) * std::sin(lo), std::cos(la)};
  auto local = [&](const Vec& v) {
    return Vec{v.x * east_.x + v.y * east_.y + v.z * east_.z, v.x * north_.x + v.y * north_.y + v.z * north_.z,
               v.x * upward_.x + v.y * upward_.y + v.z * upward_.z};
  };
  const Vec e = local(ee), n = local(en), u = local(eu);
  const double az = c.azimuth * kRad, el = c.elevation * kRad;
  const double fe = std::sin(az) * std::cos(el), fn = std::cos(az) * std::cos(el), fu = -std::sin(el);
  *forward = {fe * e.x + fn * n.x + fu * u.x, fe * e.y + fn * n.y + fu * u.y, fe * e.z + fn * n.z + fu * u.z};
  *target = Plane(c.latitude, c.longitude);
  double g = Ground(target->x, target->y);
  // The height must be set before the eye is placed, because the eye is backed off from this
  // point.
  target->z = std::isnan(g) ? 0 : g;
  *eye = {target->x - forward->x * c.distance, target->y - forward->y * c.distance, target->z - forward->z * c.distance};
  // right = forward x up, then up = right x forward.
  Vec r = {forward->y * u.z - forward->z * u.y, forward->z * u.x - forward->x * u.z, forward->x * u.y - forward->y * u.x};
  double rl = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  *right = {r.x / rl, r.y / rl, r.z / rl};
  *up = {right->y * forward->z - right->z * forward->y, right->z * forward->x - right->x * forward->z,
         right->x * forward->y - right->y * forward->x};
}

void TerrainScene::Draw(Canvas& canvas, const TerrainCamera& camera) const {
  Vec eye, f, r, u, target;
  Basis(camera, &eye, &f, &r, &u, &target);
  // Focal length in pixels, from the vertical field of view: 240 rows at 60 degrees give about
  // 208.
  const double focal = canvas.height / 2.0 / std::tan(camera.fieldOfView * kRad / 2);
  // Unit length, from the north-west and 45 degrees up, fixed to the plane so shading does not
  // turn with the camera.
  const Vec light = {-0.5, 0.5, 0.7071};
  for (int py = 0; py < canvas.height; ++py)
    for (int px = 0; px < canvas.width; ++px) {
      const double sx = (px + 0.5 - canvas.width / 2.0) / focal, sy = (py + 0.5 - canvas.height / 2.0) / focal;
      Vec d = {f.x + sx * r.x - sy * u.x, f.y + sx * r.y - sy * u.y, f.z + sx * r.z - sy * u.z};
      const double dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      // With a unit direction, t is a true distance, which the step sizes and the haze rely on.
      d = {d.x / dl, d.y / dl, d.z / dl};
      double t = 0, prev = 0;
      bool hit = false;
      // A ray that uses up its steps or its range without a hit is painted as sky.
      for (int k = 0; k < 600 && t < 4 * radius_; ++k) {
        const double x = eye.x + d.x * t, y = eye.y + d.y * t, z = eye.z + d.z * t;
        const double g = Ground(x, y);
        // This also ends a ray at its first step if the eye itself is not over the grid.
        if (std::isnan(g)) break;  // the ray has left the piece of ground: sky
        if (z <= g) {
          hit = true;
          break;
        }
        prev = t;
        // Steps grow with the clearance: 10 above the ground advances 7. The floor, 0.31 at t =
        // 100, keeps grazing rays moving and coarsens with distance.
        t += std::max(0.06 + 0.0025 * t, 0.7 * (z - g));
      }
      Rgb colour;
      if (hit) {
        // The surface lies between the last point above ground and the first at or below it; eight
        // halvings cut that gap to 1/256, so a step of 7 leaves about 0.03.
        double lo = prev, hi = t;
        for (int k = 0; k < 8; ++k) {
          double mid = (lo + hi) / 2;
          double g = Ground(eye.x + d.x * mid, eye.y + d.y * mid);
          if (!std::isnan(g) && eye.z + d.z * mid <= g) hi = mid;
          else lo = mid;
        }
        t = hi;
        const double x = eye.x + d.x * t, y = eye.y + d.y * t;
        double lat, lon;
        Geographic(x, y, &lat, &lon);
        const double e = spacing_;
        double gx = Ground(x + e, y) - Ground(x - e, y), gy = Ground(x, y + e) - Ground(x, y - e);
        // Beside the grid's edge a neighbour is missing, so the slope on that axis counts as
        // level.
        if (std::isnan(gx)) gx = 0;
        if (std::isnan(gy)) gy = 0;
        Vec n = {-gx / (2 * e), -gy / (2 * e), 1};
        const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const double lambert = std::max(0.0, (n.x * light.x + n.y * light.y + n.z * light.z) / nl);
        // Level ground gets about 0.96 of its colour, and slopes turned from the light keep 0.25.
        colour = Scaled(looks_.colour(lat, lon), 0.25 + 1.0 * lambert);
        // Haze goes on after shading so that shadows fade too; at t = 900 about 63 percent is
        // horizon colour.
        colour = Lerp(colour, looks_.horizon, 1 - std::exp(-t / 900.0));
      } else {
        // A level ray is 15 percent sky colour, and the blend is complete about 12 degrees up.
        colour = Lerp(looks_.horizon, looks_.sky, std::clamp(d.z * 4 + 0.15, 0.0, 1.0));
      }
      canvas.At(px, py) = colour;
    }
}

// Returns true only for a place in front of the eye and inside the frame. Hills in between are not
// considered, so a hidden place still counts. Behind the eye, x and y are left unwritten; outside
// the frame they are set although the result is false.
bool TerrainScene::Project(const TerrainCamera& camera, int width, int height, double latitude, double longitude,
                           double* x, double* y) const {
  Vec eye, f, r, u, target;
  Basis(camera, &eye, &f, &r, &u, &target);
  Vec p = Plane(latitude, longitude);
  double g = Ground(p.x, p.y);
  // A place off the grid is put at the plane's own level.
  p.z = std::isnan(g) ? 0 : g;
  const Vec v = {p.x - eye.x, p.y - eye.y, p.z - eye.z};
  const double depth = v.x * f.x + v.y * f.y + v.z * f.z;
  if (depth <= 0) return false;
  const double focal = height / 2.0 / std::tan(camera.fieldOfView * kRad / 2);
  *x = width / 2.0 + focal * (v.x * r.x + v.y * r.y + v.z * r.z) / depth;
  *y = height / 2.0 - focal * (v.x * u.x + v.y * u.y + v.z * u.z) / depth;
  return *x >= 0 && *y >= 0 && *x < width && *y < height;
}

}  // namespace datakit
