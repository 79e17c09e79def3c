// Globe frames: every pixel is the Earth seen along the globe camera's ray through it, so the
// frames agree with the program's own projection of places onto them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "datakit/image.h"
#include "datakit/palette.h"
#include "globe/camera.h"

namespace datakit {

struct View {
  BinaryAngle latitude, longitude;  // the camera's cell centre
  int32_t scale;                    // 16.16 level scale of the tiling table
  int32_t cameraDistance;           // metres
  int width, height;
};

// The camera the program sets up for a view (as its globe record does for the current cell).
GlobeCamera MakeCamera(const View& view);

using ColourLook = std::function<Rgb(double latitude, double longitude)>;  // degrees
using IndexLook = std::function<uint8_t(double latitude, double longitude)>;

// Imagery: 2 x 2 samples per pixel, so the Earth's edge is smoothed into the black of space.
void RenderColour(const View& view, const ColourLook& look, const ColourIndexer& indexer, uint8_t* pixels);
// The same with a grey value (0-255) per pixel and no palette.
void RenderGrey(const View& view, const std::function<uint8_t(double, double)>& look, uint8_t* pixels);
// One casting of a view's rays for several frames of it: each look fills its pixels as
// RenderColour (a colour look) or RenderGrey (a grey look) would; null pixels are skipped. The
// indexer may be null when no look is in colour.
struct LookFrame {
  const ColourLook* colour = nullptr;
  const std::function<uint8_t(double, double)>* grey = nullptr;
  uint8_t* pixels = nullptr;
};
void RenderLooks(const View& view, const std::vector<LookFrame>& looks, const ColourIndexer* indexer);

// Index frames: one sample at each pixel's centre, 0 off the Earth, never blended.
void RenderIndex(const View& view, const IndexLook& look, uint8_t* pixels);

}  // namespace datakit
