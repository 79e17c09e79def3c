// The program's line readers over texts in memory: a postcard's caption and flag-name lines, the
// text loader's line ends and limit, and the info text's reading. Nothing here touches a window
// or a file name, so each can be driven with any bytes.
#pragma once

#include <cstddef>
#include <cstdio>

enum : int {
  kCaptionBytes = 2560,
  kCaptionLine = 256,
  kFlagNameBytes = 1400,
  kFlagNameLine = 140,
};

// Line n (from 1) of a caption text: at most the first 2560 bytes count, a line ends at a CR, an
// LF (a CR LF or LF CR pair is one end) or the text's end, and holds up to 256 characters.
// Answers 1 and the line in out (257 bytes), converted from the Macintosh set, or 0 when the
// text has fewer lines.
int GetCaptionLine(const char* text, size_t length, int n, char* out);
// The same for a flag name: the first 1400 bytes, lines of up to 140 characters ended by a CR or
// an LF (the one after it skipped); out holds 141 bytes.
int GetFlagNameLine(const char* text, size_t length, int n, char* out);
// How many flag names the text holds.
int CountFlagNames(const char* text, size_t length);

// A new text (free it with std::free) with every line end (CR, LF, CR LF or LF CR) as CR LF and
// at most limit - 1 characters; a text whose lines end in CR alone is Macintosh text and is
// converted. `clipped` is set when the text was cut at the limit.
char* TextFromFileBytes(const char* bytes, size_t length, int limit, int* clipped);

// Reads the file to its end or until size - 1 characters are stored: CRs are dropped and each LF
// becomes CR LF (a pair that would not fit ends the text); the text ends with a NUL. Answers the
// number of characters stored.
int ReadInfoText(FILE* file, char* buffer, int size);
