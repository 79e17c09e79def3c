// The game screen's drawing: texts in sets (a line or several, each entry with its colour, font
// and offset), the regions that remember what the game drew, the background put back under them,
// the pieces of background with drop shadows behind the pictures, and the score table's columns.
#pragma once

#include <cstdint>

#include "platform/win.h"

struct PlayerRecord;
class OrbelWin;

constexpr int kTextStructText = 256;

struct TextStruct {
  char text[kTextStructText];
  COLORREF colour;
  HFONT font;
  int16_t xOffset;   // added to the set's x
  int32_t newLine;   // the entry starts a line below the previous one
};

// count zeroed entries, each starting a new line; freed with free(). Fatal for none.
TextStruct* CreateTextStructSpace(int count);
// The rectangle of what DrawTextStructs draws at (x, y).
HRGN TextStructsRegion(int x, int y, int gap, int count, const TextStruct* set);
void DrawTextStructs(int x, int y, HDC dc, int gap, int count, const TextStruct* set);
// A new region, the union of the four (any may be null); the four are kept.
HRGN UnionOfFourRegions(HRGN a, HRGN b, HRGN c, HRGN d);
// True for no region, an empty one, or one whose box is all zero.
bool IsRegionEmpty(HRGN region);

// The rectangle of the background (screen coordinates; the background picture is full size, so
// on the small screen it lies lower by the shift), as a new 8-bit DIB.
BITMAPINFOHEADER* GameDIBRectBitsFromDib(int left, int top, int right, int bottom, BITMAPINFOHEADER* dib);
// Puts the background back on the back buffer under the region's box.
void GameClearRegionOfBackgroundFromDIB(HRGN region, HWND window, HBITMAP backBuffer, HPALETTE palette,
                                        BITMAPINFOHEADER* background);
// The same, then shows the back buffer in the window inside the region.
void GameRestoreRegion(HRGN region, HWND window, HBITMAP backBuffer, HPALETTE palette, BITMAPINFOHEADER* background);

// Two (strip, shadow) rectangle pairs for each of count pictures at their positions in a piece.
RECT* GetGameShadeStructs(const int* widths, int height, const POINT* positions, int count, int shade);
// The rectangle of the background with a drop shadow behind each picture; freed with free().
BITMAPINFOHEADER* GetShadedDibRectBits(HDC dc, OrbelWin* mainWindow, const int* widths, int height, int left, int top,
                                       int right, int bottom, const POINT* positions, int count, int shade,
                                       BITMAPINFOHEADER* background);
// Fatal for a text longer than max characters.
void CheckString(const char* text, int max);

// The score table's columns, set when a game starts.
struct ScoreColumns {
  int milesColumn, milesValueColumn, mileageColumn, mileageValueColumn;
};
extern ScoreColumns GameScoreColumns;
void SetupColumnAndScoreOffsets(HWND window, HFONT font, const PlayerRecord* players, int count);

// ---- exploding texts ----
// A letter of an exploding text: where it is drawn now and how far it moves back each frame.
struct ExplodingLetter {
  POINT at;
  POINT velocity;
};
// The x offset of every character from the start of the text, by the font's character widths.
void wyqesMeasureText(HDC dc, const char* text, int length, int* offsets);
// Flies the letters over `frames` frames of 50 ms: each frame drawn on the work picture, shown on
// the screen, then the back buffer copied over the work picture again. A left click or any other
// input ends it early (that message is put back for the main loop): false then.
bool drawExplodingText(HDC screen, HDC work, HDC back, ExplodingLetter* letters, const char* text, int length,
                       int frames);
// The messages that do not cut an animation short: they are put back for the main loop.
bool KeepsAnimationGoing(UINT message);

// The width of a text in a font, measured on the screen.
int GameTextWidth(HFONT font, const char* text);
