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

// What stands behind a device DC (a printer and its job). DeleteDC asks it first: false keeps
// the DC for now (the device deletes it itself later).
struct DeviceLink {
  virtual ~DeviceLink() = default;
  virtual bool BeforeDelete(HDC dc) = 0;
};
// `printer`: fonts on the DC are matched as for a printer (a bitmap face far from the height
// asked gives way to a scalable one).
void AttachDevice(HDC dc, std::shared_ptr<DeviceLink> link, bool printer);
std::shared_ptr<DeviceLink> DeviceOf(HDC dc);

// Brings every DIB section's bits and its bitmap together (GdiFlush).
void FlushDibSections();

}  // namespace plat::gdi
