// Perspective views of the relief: a camera above a piece of the Earth looks at a point of it,
// and every pixel's ray is marched over a height grid of that piece (heights exaggerated, the
// Earth's curvature kept) until it meets the ground, whose colour is the draped imagery, shaded
// by the relief and hazed with distance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "datakit/canvas.h"

namespace datakit {

struct TerrainCamera {
  double latitude, longitude;  // the ground point looked at (degrees)
  double azimuth;              // degrees clockwise from north: the direction the camera looks in
  double elevation;            // degrees the line of sight dips below the horizontal
  double distance;             // km from the camera to the point looked at
  double fieldOfView = 40;     // degrees, vertically
};

struct TerrainLooks {
  std::function<double(double latitude, double longitude)> metres;  // ground heights; the sea's surface 0
  std::function<Rgb(double latitude, double longitude)> colour;     // draped on the ground
  double exaggeration = 3;
  Rgb sky = {120, 165, 225}, horizon = {214, 226, 238};
};

// The ground within `radius` km of a centre, sampled every `spacing` km.
class TerrainScene {
 public:
  TerrainScene(double latitude, double longitude, double radius, double spacing, TerrainLooks looks);
  void Draw(Canvas& canvas, const TerrainCamera& camera) const;
  // Where a point of the ground shows in a camera's picture of width x height: false when it
  // lies behind the camera or off the picture.
  bool Project(const TerrainCamera& camera, int width, int height, double latitude, double longitude, double* x,
               double* y) const;

 private:
  struct Vec {
    double x, y, z;
  };
  Vec Plane(double latitude, double longitude) const;  // tangent-plane point of the radial line
  void Geographic(double x, double y, double* latitude, double* longitude) const;
  double Ground(double x, double y) const;  // km above the plane's origin level; NaN off the grid
  void Basis(const TerrainCamera& camera, Vec* eye, Vec* forward, Vec* right, Vec* up, Vec* target) const;

  double lat0_, lon0_, radius_, spacing_;
  int cells_;
  Vec east_, north_, upward_;  // the plane's axes in Earth-centred coordinates
  TerrainLooks looks_;
  std::vector<float> height_;  // km, exaggerated, curvature included
};

}  // namespace datakit
