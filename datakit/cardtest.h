// The video card test's pictures: "tbig8.bmp" (8 bits, program palette) and "tbig24.bmp" (24
// bits), 200 x 150, the sources the test shrinks; "tshnk8.bmp" and "tshnk16/24/32.bmp", 120 x 72,
// what a sound display's stretch makes of them (8 bits for an 8-bit display, 24 bits for the
// others, as the test reads the result back). The expected pictures are made by the layer's own
// StretchBlt exactly as the test calls it, and checked against a nearest-sample shrink computed
// here without it: a stretch that no longer samples whole pixels fails the build.
#pragma once

#include <string>
#include <vector>

#include "datakit/drawing.h"
#include "datakit/earth.h"
#include "datakit/kit.h"
#include "datakit/palette.h"

namespace datakit {

constexpr int kCardTestBigWidth = 200, kCardTestBigHeight = 150;
constexpr int kCardTestSmallWidth = 120, kCardTestSmallHeight = 72;

// The source picture, in full colour.
Drawing CardTestPicture(const Earth& earth);

// The picture shrunk by the layer's StretchBlt (as the test: a device bitmap made from the DIB,
// COLORONCOLOR, into a screen-compatible bitmap), read back at 24 bits.
bool LayerShrink(const Drawing& big, int width, int height, Drawing* small, std::string* error);
// The same shrink computed directly: pixel (x, y) takes source pixel (x * W / w, y * H / h).
Drawing NearestShrink(const Drawing& big, int width, int height);

bool WriteCardTestPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                           std::string* error);

}  // namespace datakit
