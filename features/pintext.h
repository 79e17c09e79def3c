// The text and picture loaders and the edit-field helpers of the pin information dialog, which
// the About box shares: a text file read with its line ends made CR LF and cut at a limit, a
// picture file (JPEG, else bitmap) as a device bitmap in the program palette, and the word-break
// procedure, read-only state and text of a multi-line edit field.
#pragma once

#include "features/textlines.h"
#include "platform/win.h"

// A new text (free it with std::free) with every line end (CR, LF, CR LF or LF CR) as CR LF and
// at most limit - 1 characters; a text whose lines end in CR alone is Macintosh text and is
// converted. A missing file and a text cut at the limit are told to the user in a box; null when
// the file cannot be read.
char* LoadUpTextFile(const char* path, int limit);
// The picture of a path as a device bitmap: the name ending in "jpg" read as JPEG, else in "bmp"
// as a bitmap; a ".dib" name is read as a bitmap under its own name. A box tells a missing
// picture and the answer is null.
HBITMAP LoadUpImageFile(const char* path);

int CALLBACK EditWordBreakProc(LPSTR text, int position, int length, int action);
void SetupEditControlWordBreakProc(HWND edit);
int isEditReadOnly(HWND edit);
void SetEditReadOnly(HWND edit, int readOnly);
int hasEditChanged(HWND edit);
void LoadTextIntoEditBox(HWND edit, const char* text);
