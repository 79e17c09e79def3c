// The main window's services that the chart benchmarks stand on, for the benchmark programs only
// (a benchmark includes this header once; no test and no deliverable does): no globe to redraw,
// no places list to refill, and the program's fonts as the stock variable font.
#pragma once

#include "mainwin/orbelwin.h"
#include "platform/win.h"

PAVI* getModeSpecificAVIFrame(PAVI* reader, int32_t) { return reader; }
int updateGlobeFeatureList(OrbelWin*, HDC, GlobeRecord*, int) { return 0; }
void OrbelWin::DrawGlobe(HDC) {}
void OrbelWin::ListPlacesOfType(HWND, int, int32_t) {}
HFONT GetOrbel10Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }
HFONT GetOrbelB11Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }
HFONT GetOrbelXB11Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }
HWND GetMainSearchEdit(HWND) { return nullptr; }
void SelectAllMainSearchEdit(HWND) {}

// What the globe's overlays (the distance line the shaded globe redraws) ask of the main window
// and the map pins: the statistics mode, no home location, no pins.
#include "features/pininfo.h"

int32_t GetModeAndSubmode() { return kModeStatistics << 16 | 13; }
uint64_t GetHomeLatLong() { return 0; }
const char* GetHomeLocationName() { return ""; }
int32_t GetHomeIconId() { return 0; }
PlaceRecord* GetMapPinRecord(int) { return nullptr; }
int GetPinIconID(int iconWord) { return iconWord & 0x7FFF; }
const char* GetMapPinName(int) { return nullptr; }
int GetMapPinCount() { return 0; }
const int16_t* GetMapPinIDList() { return nullptr; }
const char* GetCurrentPinFileName() { return nullptr; }
int IsPointOnGlobe(const GlobeRecord*, int, int) { return 0; }
void AviFileInitCounted() {}
void AviFileExitCounted() {}
void ClampLabelRectToGlobe(HDC, const char*, RECT*) {}

OrbelWin::OrbelWin() = default;
OrbelWin::~OrbelWin() = default;
