// The SDL2 backend: the virtual screen in a real window at 1x or 2x, real time, SDL input, sound
// through an SDL audio device and the desktop's clipboard.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace plat::backend::sdl2 {

const Backend& Table();

// The scale for a screen of width x height on a display of display_w x display_h: `requested`
// when it is 1 or 2, else 2 when the display holds twice the screen both ways, else 1.
int ChooseScale(int requested, int width, int height, int display_w, int display_h);

// The Windows virtual-key code for an SDL keycode (SDL_Keycode), 0 for a key the program cannot
// see.
int VirtualKeyFromSdl(int sdl_keycode);

// Saves what the window shows now (after scaling) as a PNG; for the demo and for looking at a
// real session. Answers false when no window is open or the file cannot be written.
bool SaveWindowPng(const char* path);

// The class the window carries (X11's WM_CLASS, Wayland's application id), the desktop file's
// StartupWMClass, and the environment variable through which SDL takes it.
extern const char* const kWindowClass;
extern const char* const kClassVariable;

// The icon the open window was given (0xAARRGGBB, top row first); false when it holds none.
bool WindowIcon(std::vector<uint32_t>* argb, int* w, int* h);

}  // namespace plat::backend::sdl2
