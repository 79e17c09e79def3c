// DCs on surfaces other than the screen and memory bitmaps (printer pages), for the printing
// area: a DC that draws on a given surface and answers GetDeviceCaps from its own table.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/surface.h"

namespace plat::gdi {

// Makes a DC of type "information or output on a device": draws on `surf` (0x00RRGGBB) and
// answers GetDeviceCaps(index) with the given pairs first, then as the screen does.
HDC CreateDeviceDC(std::shared_ptr<Surface> surf, std::vector<std::pair<int, int>> caps);
// The surface a DC draws on (null for a bad handle).
std::shared_ptr<Surface> SurfaceOfDC(HDC dc);

}  // namespace plat::gdi
