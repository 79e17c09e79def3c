// The map pins as the globe code sees them: one program-wide list of named places the user (or a
// mode's pin file) puts on the globe. Each pin is a PlaceRecord of place kind 5 whose code is the
// pin id and whose mapPinField is the pin's icon word (bit 15 marks a pin the program brought).
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "platform/types.h"

// The pin's record (the list's own, not a copy), or null when there is no pin of that id.
PlaceRecord* GetMapPinRecord(int id);
// The icon id of a pin's icon word: the word with its top bit cleared.
int GetPinIconID(int iconWord);
// The pin's name; "Ouch!" when it has no name slot, null when there is no such pin.
const char* GetMapPinName(int id);
int GetMapPinCount();
// The live pin ids in list order, ended by 0; null before the first pin was ever added.
const int16_t* GetMapPinIDList();
// Low 16 bits: the id of the first pin at exactly that position, 0xFFFF when none.
int32_t FindMapPinAt(BinaryAngle latitude, BinaryAngle longitude);
// Low 16 bits: the new pin's id; 0 when it could not be added.
int32_t AddMapPin(BinaryAngle latitude, BinaryAngle longitude, char* name, int iconWord, const char* textFile,
                  const char* pictureFile);
// The index of the list-box entry whose item data is the id; -1 (reported) when there is none.
int GetMapPinIndexInListbox(HWND listBox, int id);
// The full path of the current pin file, null when there is none.
const char* GetCurrentPinFileName();
// At exit: frees the pin list and the pins a mode put aside.
void FreeMapPinLists();
// The caption of the pin list (the list-type popup's pin row): a copy is kept; null (after a
// report) when none was ever set.
void SetComboMenuText(const char* text);
const char* GetComboMenuText();
// The pin file's pins replace the pin list: 1 when the file was read whole and its pins added.
int LoadMapPinFile(const char* path);
// Pin kinds by the icon word: a pin of the user's own, or one the program brought.
int IsUserPin(int flags);
int IsAppPin(int flags);
// The pin's text file name, and 260 bytes further its picture file name; null for an unknown id.
char* GetPinFileNames(int id);
// Nonzero for the name that stands for no file ("nullpinfilename").
int IsNullPinFileName(const char* name);
