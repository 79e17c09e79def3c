// Political and statistics colours over the shaded relief globe ("gshaded.avi"). Which country a
// pixel shows comes from the country-index movie "gcountry.avi", frame for frame the same views;
// political colours come from "POLICLUT.STS", statistics colours from the ramp built here and the
// shaded-globe chart's table. On an 8-bit display half the pixels show the country's colour and
// half the relief, in a checkerboard; on deeper displays the country colour is shaded by the grey.
#pragma once

#include <cstdint>

#include "imaging/avireader.h"

constexpr int32_t kPoliticalColours = 2002;
constexpr int32_t kStatisticsColours = 2003;

// The program-wide colouring tables and the country-index movie (one instance).
struct CountryColouring {
  uint8_t countryPalette[256];  // country index -> program palette index
  int32_t marker;               // what countryPalette holds: 2002 political, 2003 the ramp
  RGBQUAD countryColours[256];  // country index -> colour, on displays deeper than 8 bits
  RGBQUAD rampColours[256];     // entries 2..255 of the statistics ramp
  uint8_t blendTables[512];     // A: country index -> palette index; B: frame colour -> palette index
  int blendTableBBuilt;
  char* path;                   // 260 characters
  PAVIFILE file;
  PAVISTREAM stream;
  PGETFRAME getter;
  PAVI reader;
  int opened;
  int eightBitDisplay;
};
extern CountryColouring theCountryColouring;

void OpenCountryMovie();
void CloseCountryMovie();
// Colours the globe reader's current frame n in place; answers the reader, or null when it holds
// no frame. mode 2003 means statistics colours, any other political colours.
PAVI* ColourCountryFrame(PAVI* globe, LONG n, int32_t mode);
// The true-colour blend: each globe pixel's grey (its blue byte) shades its country's colour.
void ColourMixHQInto(PAVI* globe, PAVI* country);
// The statistics key strip, rows 399 (no data) up to 88 (the ramp's red end), x 42..53.
void DrawStatisticsKey(BITMAPINFOHEADER* picture);
// Fills a rectangle (rows from the top) with the colour for no data.
void FillDibRectNoDataColour(BITMAPINFOHEADER* picture, int x, int y, int width, int height);

// The steps, for tests.
void BuildStatisticsRamp();
const uint8_t* LoadPoliticalTable();
