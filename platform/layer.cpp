// Bringing the layer up and down: the backend, the screen image, the desktop and the window
// manager's state.
#include "platform/layer.h"

#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/controls/common.h"
#include "platform/kernel/clock.h"
#include "platform/print.h"
#include "platform/shell.h"
#include "platform/user/deps.h"
#include "platform/user/internal.h"
#include "platform/user/menubar_hooks.h"

namespace plat {
namespace {
bool g_started = false;
}

bool StartLayer(const LayerOptions& options) {
  if (g_started) StopLayer();
  if (options.backend && !plat::backend::Select(options.backend)) {
    fprintf(stderr, "orbel: unknown backend \"%s\"\n", options.backend);
    return false;
  }
  const auto& be = plat::backend::Current();
  plat::backend::ScreenConfig cfg = plat::backend::ScreenSettings();
  if (!cfg.error.empty()) fprintf(stderr, "orbel: %s\n", cfg.error.c_str());
  int width = options.screen_width > 0 ? options.screen_width : cfg.width;
  int height = options.screen_height > 0 ? options.screen_height : cfg.height;
  int bpp = options.screen_bpp > 0 ? options.screen_bpp : cfg.bpp;
  if (bpp != 4 && bpp != 8 && bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32) bpp = 32;
  if (options.profile && !plat::kernel::SetProfile(options.profile)) {
    fprintf(stderr, "orbel: unknown profile \"%s\"\n", options.profile);
    return false;
  }
  if (!be.open_screen || !be.open_screen(width, height, cfg.scale)) {
    fprintf(stderr, "orbel: the %s backend cannot open a %d x %d screen\n", be.name, width, height);
    return false;
  }
  if (!plat::gdi::InitScreen(width, height, bpp)) {
    if (be.close_screen) be.close_screen();
    fprintf(stderr, "orbel: cannot make a %d x %d x %d screen image\n", width, height, bpp);
    return false;
  }
  plat::kernel::StartWallClock();
  plat::user::SetDesktopSize(width, height);
  plat::user::ResetSysColors();
  plat::gdi::SetPaletteChangedHook([](HWND realizer) {
      SendMessage(HWND_BROADCAST, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(realizer), 0);
    });
  // The standard controls, the dialog class and the menu bar belong to the window manager from
  // the start, as on the platform; the 16-bit profile's controls ask for colours with WM_CTLCOLOR.
  plat::user::InstallDialogLayer();
  const bool win16 = plat::kernel::CurrentProfile() == plat::kernel::Profile::Win16;
  plat::controls::UseWin16ColourMessage(win16);
  plat::user::UseShortWindowHandles(win16);
  plat::shell::InstallDropHandler();
  plat::print::RegisterEntryPoints();
  plat::print::ClearPrintCalls();
  // The desktop background shows at once.
  InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  g_started = true;
  return true;
}

void StopLayer() {
  if (!g_started) return;
  g_started = false;
  plat::user::ResetWindowManager();
  plat::gdi::SetPaletteChangedHook(nullptr);
  plat::gdi::ShutdownScreen();
  const auto& be = plat::backend::Current();
  if (be.close_screen) be.close_screen();
}

}  // namespace plat
