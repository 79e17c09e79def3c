// The screen image inside the GDI (null before InitScreen).
#pragma once

#include <memory>

#include "platform/gdi/surface.h"

namespace plat::gdi {

std::shared_ptr<Surface> ScreenSurfacePtr();
// The format device bitmaps take: the screen's (true colour when there is no screen yet).
PixFmt DeviceFormat();

}  // namespace plat::gdi
