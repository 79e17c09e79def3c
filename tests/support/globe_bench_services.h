// The map pins that the globe benchmarks and the fuzz targets of the globe's readers stand on, for
// those programs only (one includes this header once; no test and no deliverable does): no map pins.
// The main window's services are its own, linked with the stand-ins of the subsystems still to come.
#pragma once

#include "features/pininfo.h"
#include "platform/win.h"

PlaceRecord* GetMapPinRecord(int) { return nullptr; }
int GetPinIconID(int iconWord) { return iconWord & 0x7FFF; }
const char* GetMapPinName(int) { return nullptr; }
int GetMapPinCount() { return 0; }
const int16_t* GetMapPinIDList() { return nullptr; }
int32_t FindMapPinAt(BinaryAngle, BinaryAngle) { return 0xFFFF; }
int32_t AddMapPin(BinaryAngle, BinaryAngle, char*, int, const char*, const char*) { return 0; }
int GetMapPinIndexInListbox(HWND, int) { return -1; }
const char* GetCurrentPinFileName() { return nullptr; }
