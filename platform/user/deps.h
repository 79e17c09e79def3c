// What the window manager calls in the GDI and the kernel. Drawing goes through HaveScreen(): a
// window manager without a screen image (a layer not started) keeps its windows, messages and
// timers working and simply draws nothing.
#pragma once

#include "platform/gdi.h"
#include "platform/gdi/screen.h"
#include "platform/kernel.h"

namespace plat::user {
// The screen exists and window DCs can be made.
inline bool HaveScreen() { return plat::gdi::ScreenWidth() > 0; }
}  // namespace plat::user
