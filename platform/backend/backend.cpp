// Choosing the backend: ORBEL_BACKEND, else Backend= in the layer's settings, else sdl2 when a
// display is there and headless when none is.
#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/headless/headless.h"
#include "platform/backend/sdl2/sdl2.h"
#include "platform/backend/settings.h"

namespace plat::backend {
namespace {

// Null until the first Current or a successful Select.
const Backend* g_current = nullptr;

// The match is exact and case-sensitive, so "SDL2" gives null just as a null name does.
const Backend* ByName(const char* name) {
  if (name == nullptr) return nullptr;
  if (std::strcmp(name, "headless") == 0) return &headless::Table();
  if (std::strcmp(name, "sdl2") == 0) return &sdl2::Table();
  return nullptr;
}

// A variable that is set but empty counts as no display. Only the environment is read; no
// connection is tried.
bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// A set but unknown ORBEL_BACKEND skips the settings file: "foo" with Backend=headless and a
// DISPLAY still gives sdl2.
const Backend* Choose() {
  const char* env = std::getenv("ORBEL_BACKEND");
  if (env && *env) {
    if (const Backend* b = ByName(env)) return b;
    std::fprintf(stderr, "orbel: ORBEL_BACKEND \"%s\" is neither headless nor sdl2; choosing for the display\n", env);
  } else {
    std::string file = ReadLayerSetting(SettingsFilePath(), "Backend");
    if (!file.empty()) {
      if (const Backend* b = ByName(file.c_str())) return b;
      std::fprintf(stderr, "orbel: Backend=%s in platform.ini is neither headless nor sdl2; choosing for the display\n",
                   file.c_str());
    }
  }
  return HaveDisplay() ? &sdl2::Table() : &headless::Table();
}

}  // namespace

// The choice is made once, so later changes to the environment have no effect. A successful Select
// beforehand means Choose never runs.
const Backend& Current() {
  if (g_current == nullptr) g_current = Choose();
  return *g_current;
}

// An unknown name keeps the present choice. Only the pointer changes; nothing opened through the
// former table is closed here.
bool Select(const char* name) {
  const Backend* b = ByName(name);
  if (b == nullptr) return false;
  g_current = b;
  return true;
}

const Backend& Headless() { return headless::Table(); }
const Backend& Sdl2() { return sdl2::Table(); }

}  // namespace plat::backend
