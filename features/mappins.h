// The map pin list: the one program-wide list of pins (PlaceRecords of place kind 5), the pins'
// file names, the name table, the current pin file and caption, the altered flags, and the second
// list a mode with its own pins puts the user's list aside in. The globe code's share of these
// calls is declared in pininfo.h.
#pragma once

#include <cstdint>

#include "features/pininfo.h"

// A pin list holds at most this many pins: a pin file keeps no more.
constexpr int kMaxMapPins = 80;
constexpr int kPinNameLength = 35;  // characters of a stored name
constexpr int kPinPathSize = 260;   // a file name and its NUL
constexpr int kHighestPinId = 32767;
constexpr char kNullPinFileName[] = "nullpinfilename";

// Pin kinds and flags: bits 0-14 the icon id, bit 15 set for a pin the program brought (an app pin).
constexpr int kUserPin = 1;
constexpr int kAppPin = 2;
int MakePinFlags(int kind, int iconId);
int GetPinKind(int flags);
int IsUserPin(int flags);
int IsAppPin(int flags);

void RemoveMapPin(int id);
// 0 when the list was empty, else 1.
int RemoveAllMapPins();

// While the Map Pins dialog edits a pin of a full list, its working pin may be one more.
void AllowTemporaryMapPin(int allow);

// The pin's text file name, and 260 bytes further its image file name; null for an unknown id.
char* GetPinFileNames(int id);
void SetPinFileNames(int id, const char* textFile, const char* imageFile);
void ClearPinFileNames(int id);
// A bare name of an app pin ("PINI0.BMP") beside its pin file (C:\LISTS\CITIES.PIN) becomes the
// path C:\LISTS\CITIES\PINI0.BMP in fileName (260 bytes). A name that is not bare (a folder, a
// drive, "." or "..") resolves to nothing: fileName becomes "nullpinfilename".
void MakeAppPinFilePath(char* fileName, const char* pinFilePath);
// Whether an app pin's file name is a bare name that may be resolved beside its pin file.
bool IsBarePinFileName(const char* name);
// Every app pin becomes a user pin whose file names are full paths beside oldPinFilePath.
void ChangeAllMapPinsToUserMapPins(const char* oldPinFilePath);

void ResetCurrentPinFileName(const char* path);
void SetComboMenuText(const char* text);
// The caption: the pin file's name without folder and extension, lower-cased; "Map Pins" for none.
void SetComboMenuTextFromPinFile(const char* path);
const char* GetComboMenuText();

void SetMapPinListAltered(int flag);
int GetMapPinListAltered();
void SetMapPinFileAltered(int flag);
int GetMapPinFileAltered();

// A mode with its own pins puts the user's list aside and brings it back when it ends.
int StashUserMapPins();
int RestoreUserMapPins();
