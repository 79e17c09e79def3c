// What the game's own files share and nothing else uses: the game's copy of the home location,
// the flag that the game opened its own globe, the small-screen shift and the main window's
// pieces the game draws with.
#pragma once

#include <cstddef>
#include <cstring>

#include "globe/camera.h"
#include "platform/types.h"

extern BinaryAngle GameHomeLatitude;
extern BinaryAngle GameHomeLongitude;

// The normal layout's y on this screen: less the caption and menu bar on a 480-line screen.
int GameY(int y);
// Where the globe stands on the game screen.
constexpr int kGameGlobeX = 164;
constexpr int kGameGlobeY = 84;
constexpr int kGameGlobeSize = 312;

// Copies at most size - 1 characters of the text and a NUL.
inline void CopyText(char* out, size_t size, const char* text) {
  const size_t n = strnlen(text, size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
}

// Gives a file name the extension (".jpg", ".bmp") in place of the one it has.
inline void ChangeExtension(char* fileName, const char* extension) {
  if (char* dot = std::strrchr(fileName, '.')) std::memcpy(dot, extension, std::strlen(extension) + 1);
}
