// SDL keycodes turned into the virtual-key codes the program tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl2/sdl2.h"

namespace {

// Runs a table of SDL keycodes through VirtualKeyFromSdl and compares each result with the
// expected virtual-key code. Left and right Shift share one code, as do the two Enter keys, while
// a keypad digit differs from the same digit in the main row: 0x60 against '0'. A keycode without
// a counterpart gives 0.
TEST(Sdl2Keys, MapToTheDocumentedVirtualKeyCodes) {
  struct Case {
    SDL_Keycode sdl;
    int vk;
  };
  const Case cases[] = {
      {SDLK_a, 'A'},           {SDLK_z, 'Z'},          {SDLK_0, '0'},        {SDLK_9, '9'},
      {SDLK_RETURN, 0x0D},     {SDLK_KP_ENTER, 0x0D},  {SDLK_ESCAPE, 0x1B},  {SDLK_SPACE, 0x20},
      {SDLK_LEFT, 0x25},       {SDLK_UP, 0x26},        {SDLK_RIGHT, 0x27},   {SDLK_DOWN, 0x28},
      {SDLK_F1, 0x70},         {SDLK_F12, 0x7B},       {SDLK_LSHIFT, 0x10},  {SDLK_RSHIFT, 0x10},
      {SDLK_RCTRL, 0x11},      {SDLK_LALT, 0x12},      {SDLK_TAB, 0x09},     {SDLK_BACKSPACE, 0x08},
      {SDLK_DELETE, 0x2E},     {SDLK_HOME, 0x24},      {SDLK_END, 0x23},     {SDLK_PAGEUP, 0x21},
      {SDLK_PAGEDOWN, 0x22},   {SDLK_INSERT, 0x2D},    {SDLK_KP_0, 0x60},    {SDLK_KP_1, 0x61},
      {SDLK_KP_9, 0x69},       {SDLK_KP_PLUS, 0x6B},   {SDLK_MINUS, 0xBD},   {SDLK_PERIOD, 0xBE},
      {SDLK_F13, 0},           {SDLK_UNKNOWN, 0},
  };
  // A mismatch does not stop the loop, so the key's name tells which rows failed.
  for (const Case& c : cases)
    EXPECT_EQ(plat::backend::sdl2::VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

}  // namespace
