// Renders globe frames pixel by pixel through the globe camera: in colour through the palette, in
// grey, or as CountryIDs for the index frames.
#include "datakit/render.h"

#include <cmath>

namespace datakit {

GlobeCamera MakeCamera(const View& view) {
  GlobeCamera camera{};
  Spherical s = {view.cameraDistance / 1000.0, BinaryAngleToRadians(view.longitude), BinaryAngleToRadians(view.latitude)};
  Point4 eye, target = {0.0, 0.0, 0.0, 1.0};
  SphericalToCartesian(&eye, &s);
  CameraLookAt(&camera, &eye, &target, 0.0, view.scale / 65536.0, view.width, view.height);
  CameraBuildInverse(&camera);
  CameraSetHorizon(&camera);
  return camera;
}

namespace {

constexpr double kDegrees = 180.0 / M_PI;

bool Hit(const GlobeCamera& camera, double x, double y, double* latitude, double* longitude) {
  Spherical s;
  if (CameraRayHitEarth(&camera, &s, x, y) != 0) return false;
  *latitude = s.latitude * kDegrees;
  *longitude = s.longitude * kDegrees;
  return true;
}

}  // namespace

void RenderLooks(const View& view, const std::vector<LookFrame>& looks, const ColourIndexer* indexer) {
  GlobeCamera camera = MakeCamera(view);
  static constexpr double kOffsets[2] = {0.25, 0.75};
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      double lat[4], lon[4];
      int hits = 0;
      for (double oy : kOffsets)
        for (double ox : kOffsets)
          if (Hit(camera, x + ox, y + oy, &lat[hits], &lon[hits])) ++hits;
      const size_t at = size_t(y) * size_t(view.width) + size_t(x);
      for (const LookFrame& l : looks) {
        if (!l.pixels) continue;
        if (l.colour) {
          int acc[3] = {0, 0, 0};
          for (int i = 0; i < hits; ++i) {
            const Rgb c = (*l.colour)(lat[i], lon[i]);
            acc[0] += c.r;
            acc[1] += c.g;
            acc[2] += c.b;
          }
          // Off the Earth a sample counts as black, so the edge fades into space.
          l.pixels[at] = (*indexer)({uint8_t((acc[0] + 2) / 4), uint8_t((acc[1] + 2) / 4), uint8_t((acc[2] + 2) / 4)});
        } else {
          int acc = 0;
          for (int i = 0; i < hits; ++i) acc += (*l.grey)(lat[i], lon[i]);
          l.pixels[at] = uint8_t((acc + 2) / 4);
        }
      }
    }
}

void RenderColour(const View& view, const ColourLook& look, const ColourIndexer& indexer, uint8_t* pixels) {
  RenderLooks(view, {LookFrame{&look, nullptr, pixels}}, &indexer);
}

void RenderGrey(const View& view, const std::function<uint8_t(double, double)>& look, uint8_t* pixels) {
  RenderLooks(view, {LookFrame{nullptr, &look, pixels}}, nullptr);
}

void RenderIndex(const View& view, const IndexLook& look, uint8_t* pixels) {
  GlobeCamera camera = MakeCamera(view);
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      double lat, lon;
      pixels[size_t(y) * size_t(view.width) + size_t(x)] = Hit(camera, x + 0.5, y + 0.5, &lat, &lon) ? look(lat, lon) : 0;
    }
}

}  // namespace datakit
