// The info line: a strip of small text under the globe (and under the postcard) that tells what is
// selected — the position and the facts of a place, or the great-circle distance of the current
// measure. The text is drawn over a fresh copy of the background picture, so that an old text
// never shows through, and only when it differs from the text shown last.
#pragma once

#include <cstdint>
#include <string>

#include "globe/camera.h"
#include "globe/places.h"
#include "platform/types.h"

struct PlaceQueue;
class DistMeasure;

struct InfoLineRect {
  int32_t x, y, width, height;  // main-window client area
  COLORREF colour;
  HFONT font;
  int32_t sideInset, firstInset, nextInset;  // first: top inset of the first line; next: of the others
};

// What the info line shows of one end of a measure or of one place.
struct PlaceInfo {
  PlaceType type;  // -1: a bare point
  const char* name;
  BinaryAngle latitude, longitude;
  uint32_t value;
};

constexpr double kKilometresPerMile = 1.609344;
constexpr double kFeetPerMetre = 3.280839895;

void CreateInfoLineFont();
void DeleteInfoLineFont();
HFONT GetInfoLineFont();

// The strip of a mode; all zero for a mode without an info line.
InfoLineRect GetInfoLineRect(int32_t mode);

// 1 on success, 0 when the strip could not be drawn.
int BltTextInfo(HDC dc, HBITMAP background, const char* text, const InfoLineRect* rect);
void DrawInfoText(HDC dc, int left, int top, int right, int bottom, COLORREF colour, HFONT font, int sideInset,
                  int firstInset, int nextInset, const char* text);
// Prints the text word-wrapped into the rectangle, one line per call.
void recursiveTextPrint(HDC dc, int left, int top, int right, int bottom, int sideInset, int firstInset, int nextInset,
                        const char* text, int firstLine);

// "1234567" as "1,234,567": separators in the first run of digits, a leading sign skipped.
std::string WithThousandsSeparators(const std::string& number);
// The info line's text for a place (distance 0) or a distance between two ends.
std::string ComposeInfoText(const PlaceInfo* startInfo, const PlaceInfo* endInfo, double distance);

void printDisplayDistanceInfo(PlaceQueue* queue, DistMeasure* measure, HWND window, HINSTANCE places);
void DisplayDistance(HWND window, HINSTANCE places, const PlaceInfo* startInfo, const PlaceInfo* endInfo,
                     double distance);
