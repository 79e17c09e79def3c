// The services of the main window and the map pins that the globe benchmarks and the fuzz targets
// of the globe's readers stand on, for those programs only (one includes this header once; no test
// and no deliverable does): the start mode, no home location, no map pins, and frames handed back
// as fetched.
#pragma once

#include <cstring>

#include "features/pininfo.h"
#include "features/prefs.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

int32_t GetModeAndSubmode() { return kModeStart << 16; }
uint64_t GetHomeLatLong() { return 0; }
const char* GetHomeLocationName() { return ""; }
int32_t GetHomeIconId() { return 0; }
PAVI* getModeSpecificAVIFrame(PAVI* reader, int32_t frame) {
  if (reader) reader->stale = 0;
  return reader;
}
HFONT GetOrbel10Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }
void ClampLabelRectToGlobe(HDC dc, const char* text, RECT* r) {
  if (r->left == r->right) {
    SIZE s{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &s);
    r->right = r->left + s.cx + 2;
    r->bottom = r->top + s.cy + 2;
  }
}

PlaceRecord* GetMapPinRecord(int) { return nullptr; }
int GetPinIconID(int iconWord) { return iconWord & 0x7FFF; }
const char* GetMapPinName(int) { return nullptr; }
int GetMapPinCount() { return 0; }
const int16_t* GetMapPinIDList() { return nullptr; }
int32_t FindMapPinAt(BinaryAngle, BinaryAngle) { return 0xFFFF; }
int32_t AddMapPin(BinaryAngle, BinaryAngle, char*, int, const char*, const char*) { return 0; }
int GetMapPinIndexInListbox(HWND, int) { return -1; }
const char* GetCurrentPinFileName() { return nullptr; }

int FlyingGlobeMovements = 0;
int FlyingGlobeZooms = 0;
int ContinuousSlaveUpdate = 0;
int ContinuousGridlinesUpdate = 0;
int MetricMeasurementUnits = 0;
int PiconDelay = 0;

HWND GetMainSearchEdit(HWND) { return nullptr; }
void AviFileInitCounted() {}
void AviFileExitCounted() {}

OrbelWin::OrbelWin() = default;
OrbelWin::~OrbelWin() = default;
void OrbelWin::LoopFunction() {}
void OrbelWin::SelectPlace(PlaceQueue*, int32_t, int32_t, int) {}
void OrbelWin::SetupSlaveGlobe(GlobeRecord*) {}
