// Map pin files ("*.pin"): a count line, one line per pin and a closing check line; their reader
// and writer, the Open and Save dialogs with their hook, and the folder of the user's own files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win.h"

constexpr int kPinLineSize = 256;  // a pin line with its line feed and NUL
constexpr int kPinFileBufferSize = 80 * kPinLineSize;

// The pin file: 1 when written. The app pins become user pins whose file names lie beside
// oldPinFilePath, once the file is safely in place.
int WriteMapPinFile(const char* path, const char* oldPinFilePath);
// The count line, the pin lines and the check line; 1 when all was written and flushed.
int WriteMapPinFileBody(FILE* file, const char* oldPinFilePath);
// One pin's line; its length with the line feed plus 1, 0 when not written.
int WriteMapPinLine(FILE* file, int id, const char* oldPinFilePath);
// The pin's line as the file holds it (app pins written as user pins beside oldPinFilePath); false
// for an unknown pin or a line longer than the reader takes.
bool MakeMapPinLine(int id, const char* oldPinFilePath, std::string* line);

// The list as one of the program's own pin files (a special list or a mode's pins, made by the
// installation's tools): every pin keeps its kind, so app pins are written as kind 2 with their
// bare file names. The list, the current pin file and the altered flags stay as they are, and no
// box is shown. 1 when written whole (saved as every pin file is); 0, with nothing written, for
// more than 80 pins, an app pin's name that is not bare, or a line longer than the reader takes.
int WriteProgramMapPinFile(const char* path);

// 1 when the file was read whole and its pins added. A file that cannot be opened or fails its
// check (0 with nothing changed) or whose count line is unreadable (0, silently) leaves the list
// as it was; a pin line that does not parse keeps the pins before it, with no current file.
int LoadMapPinFile(const char* path);
// The pin lines into the buffer (kPinFileBufferSize bytes, a line every kPinLineSize): their
// count; -1 when the count line is missing or out of 0..80. A file that cannot be opened, ends
// before its count of lines or fails its check answers 0 with *failed set (when given).
int ReadMapPinFileLines(char* buffer, const char* path, bool* failed = nullptr);
// Adds the pin of one line: 1 when added.
int ParseMapPinLine(const char* line);

// The Open dialog, then the load: 1 when a file was chosen and loaded.
int OpenMapPinFile();
int RunSaveMapPinDialog(OPENFILENAME* dialog);
UINT_PTR CALLBACK MapPinFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The name typed in the Save dialog with the extension ".pin" (into name, of the given size).
void ForcePinExtension(char* name, size_t size);
int SaveMapPinFile();
int SaveMapPinFileAs();

// The folder of the user's pin files, pin texts and pin pictures (no trailing separator).
void GetUserDataFolder(char* buffer, int size);
