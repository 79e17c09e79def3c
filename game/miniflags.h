// The three small flags of a "Which is the flag of ...?" question: copies of the flags' frames
// of "miniflag.avi" in the colours of the game's background, drawn plain, highlighted while the
// player holds one, or flashing to show the right one.
#pragma once

#include <cstdint>

#include "platform/win.h"

struct PAVI;

// Where the flags stand, shared with the rest of the game: pair 0's x is the line spacing of the
// exploding texts, pairs 1 to 3 the positions of flags 1 to 3 relative to the group's top-left
// corner; beside them the flags' widths and the group's rectangle (the normal layout's y).
extern POINT GameLayoutPairs[4];
extern int MiniFlagWidths[3];
extern RECT MiniFlagsGroupRect;

constexpr int kMiniFlagHeight = 80;
constexpr int kMiniFlagsTop = 70;
// A flag picture is held in at most this many bytes.
constexpr int32_t kMiniFlagBytes = 65535;

class MiniFlagsQuObject {
 public:
  explicit MiniFlagsQuObject(HWND window);
  ~MiniFlagsQuObject();
  MiniFlagsQuObject(const MiniFlagsQuObject&) = delete;
  MiniFlagsQuObject& operator=(const MiniFlagsQuObject&) = delete;

  // Copies the reader's current frame into slot `which` (1 to 3) in the piece's colours.
  void makeFlagCopy(PAVI* pavi, int which, BITMAPINFOHEADER* backgroundPiece);
  // A heap copy of a DIB (header, colour table and pixels); null after a fatal report.
  BITMAPINFOHEADER* makeDIBCopy(BITMAPINFOHEADER* dib);
  void deselectFlag(int which);
  void selectFlag(int which);
  void flashFlag(int which, int count, DWORD wait);
  // Draws the DIB through a compatible bitmap and copies its first `width` columns to the window.
  void copyDIBOntoWindow(int x, int y, HWND window, BITMAPINFOHEADER* dib, int width);
  // 1 for a flag number 1 to 3; anything else is fatal.
  int checkWhichFlag(int which);
  // Where flag `which` is drawn in the window.
  static POINT flagPlace(int which);

  BITMAPINFOHEADER* picture(int which) const { return pictures[which - 1]; }

  HWND window;
  int16_t selectedFlag = 0;  // 1 to 3 while the left button holds a flag
  int32_t highlighted = 0;   // the selected flag is shown highlighted

 private:
  BITMAPINFOHEADER* pictures[3] = {nullptr, nullptr, nullptr};
};

// Bytes of a packed DIB: header, colour table and rows.
size_t PackedDibBytes(const BITMAPINFOHEADER* dib);
