// The pins' own files: each map pin may carry a text file and a picture file. Reading them for the
// pin information dialog, and saving what the user changed there, always into a folder of the
// user's or of the pin list's own: a pin file may come from anyone, and its file names must not
// make the program write anywhere else.
#pragma once

#include <cstddef>

#include "features/pintext.h"
#include "platform/win.h"

constexpr int kPinTextLimit = 30000;  // a pin text holds at most limit - 1 characters

// The pin information dialog's state: the pin's kind and name, and its two file names, which
// the caller stores back on the pin once the dialog has ended.
void SetupPinInfoDialog(int kind, const char* title, const char* textFile, const char* imageFile);
const char* GetTextFile();
const char* GetImageFile();
void SetTextFile(const char* name);
void SetImageFile(const char* name);
int GetPinInfoKind();
const char* GetPinInfoTitle();

// "nullpinfilename", an empty or a null name: the pin has no such file.
int IsNullPinFileName(const char* name);
// A picture the dialog takes: its file name ends in ".bmp", ".dib" or ".jpg" (any case), and the
// name has no other "." ("HOLIDAY.PIC.BMP" is refused).
int IsPinPictureName(const char* name);
// An app pin's bare name beside the current pin file, in place (260 bytes).
void appPinPrepareFilename(char* name);

// Whether the program may write (or replace) that file for a pin: with ".", ".." and links
// resolved it lies in the user data folder or in the folder of the current pin file's own pins,
// and it is a regular file (not a folder, pipe or device) or not there yet.
bool IsPinFileWritable(const char* path);
// The first free "<user data folder>\<stem><n><extension>", n from 0 to 998; false when none.
bool findFirstAvailableFile(char* path, size_t size, const char* stem, const char* extension);

// Saves a changed text under name (260 bytes, updated): in place when the program may write
// there, else as a new numbered file in the user data folder. An empty text drops the reference
// ("nullpinfilename") and leaves the file. 1 when saved; 0 leaves name as it was.
int saveOutText(const char* text, char* name);
// The same for a picture (a packed DIB, saved as a bitmap file; none drops the reference). A
// picture is saved in place only over a ".bmp" or ".dib" file.
int saveOutImage(HGLOBAL dib, char* name);
