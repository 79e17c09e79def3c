// What the window manager calls in the GDI and the kernel. Drawing goes through HaveScreen(): a
// window manager without a screen image (a layer not started) keeps its windows, messages and
// timers working and simply draws nothing.
#pragma once

#include "platform/gdi.h"
#include "platform/gdi/screen.h"
#include "platform/kernel.h"

#define PLAT_USER_WEAK __attribute__((weak))

// Icons may not be part of every build of the GDI yet: the caption's icon is drawn only when it is.
PLAT_USER_WEAK BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);

namespace plat::user {
template <typename F>
inline bool Have(F* f) {
  return f != nullptr;
}
// The screen exists and window DCs can be made.
inline bool HaveScreen() { return plat::gdi::ScreenWidth() > 0; }
}  // namespace plat::user
