// The map pins that the chart benchmarks stand on, for the benchmark programs only (a benchmark
// includes this header once; no test and no deliverable does): no pins. The main window's services
// are its own, linked with the stand-ins of the subsystems still to come.
#pragma once

#include "features/pininfo.h"
#include "platform/win.h"

PlaceRecord* GetMapPinRecord(int) { return nullptr; }
int GetPinIconID(int iconWord) { return iconWord & 0x7FFF; }
const char* GetMapPinName(int) { return nullptr; }
int GetMapPinCount() { return 0; }
const int16_t* GetMapPinIDList() { return nullptr; }
int GetMapPinIndexInListbox(HWND, int) { return -1; }
const char* GetCurrentPinFileName() { return nullptr; }
