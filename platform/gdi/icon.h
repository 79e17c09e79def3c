// What the window manager needs of an icon beyond drawing it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace plat::gdi {

// The picture the desktop shows for a window whose icon this is (task bar, switcher): the
// largest image of the resource group the icon was loaded from (the drawn one for an icon made
// otherwise), as 0xAARRGGBB pixels, top row first, the mask's kept pixels transparent. Answers
// false for a handle that is not an icon.
bool IconDesktopImage(HICON icon, std::vector<uint32_t>* argb, int* w, int* h);

}  // namespace plat::gdi
