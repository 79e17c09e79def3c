// The AVI frame reader. Globe views, country-index frames, postcards and picons are frames of AVI
// movies. A PAVI sits over one video stream: it keeps the stream's frame decompressor, the frame it
// decoded last and a table of that frame's row starts, so that the program can draw over the frame
// in place and read pixels out of it. Drawing marks the record stale; the next request then
// decodes the frame again from the file, the same frame included.
#pragma once

#include <cstdint>

#include "imaging/bbits.h"

struct PAVI {
  PGETFRAME getter;               // the stream's frame decompressor
  PAVISTREAM stream;              // the video stream
  LONG frameCount;                // the stream's length in frames
  LONG currentFrameNumber;        // -1 when none
  BITMAPINFOHEADER* currentFrame;  // packed DIB owned by the getter, valid until its next decode
  LONG stale;                     // nonzero: decode again before reuse
  LONG tableWidth;                // size the row table was built for; -1 when none
  LONG tableHeight;
  uint8_t** rowTable;             // entry 0 = first row in memory (the bottom row); C heap
};

// bitCount: 8, 24, or -1 for 24 on displays deeper than 8 bits and 8 otherwise.
PGETFRAME ZRW_AVIStreamOpenFrame(PAVISTREAM stream, int bitCount);
HDRAWDIB DrawDibOpenAndSetPalette(HPALETTE palette);

void PAVIInit(PAVI* record, PGETFRAME getter, PAVISTREAM stream);
PAVI* PAVICreate(PGETFRAME getter, PAVISTREAM stream);
void PAVIFree(PAVI* record);
// Frees the row table and leaves the record as a closed one: no frame, no table, stale.
void PAVIReset(PAVI* record);
// Closes a movie opened as file, stream and the frame getter that `reader` holds (any of them may
// be missing), resets the reader, and leaves the file and stream null.
void PAVICloseMovie(PAVIFILE* file, PAVISTREAM* stream, PAVI* reader);
LONG getIndexOfFinalFrame(PAVISTREAM stream);
PAVI* getAVIFrame(PAVI* record, LONG n);
void BuildPAVIRowTable(PAVI* record);
void ReverseRowTable(int rowCount, uint8_t** rows);
PAVI* PAVIMarkStale(PAVI* record);
// y = 0 is the top row. 8-bit frames take the palette index in the low byte; deeper frames a
// colour with red in the low byte, green next, blue in the third.
void PAVIPutPixel(PAVI* record, int x, int y, DWORD value);
// 8-bit frames: the index; deeper frames: blue | green << 8 | red << 16 (as GetDibPixel). Outside
// the frame: 0.
DWORD PAVIGetPixel(PAVI* record, int x, int y);
void CopyPAVIOntoDIB(PAVI* record, BITMAPINFOHEADER* dib, int x, int y);
// Replaces the current frame by the view whose top-left corner lies x columns left of and y rows
// above the current frame's bottom-right corner, over the right, lower and diagonal neighbours.
void PAVIComposeFromFourFrames(PAVI* record, LONG right, LONG lower, LONG diagonal, int x, int y, int clipColumns,
                               int clipRows);
void CopyRowRectClipped(uint8_t* const* target, uint8_t* const* source, int sourceX, int sourceFirstRow,
                        int bytesPerRow, int rowCount, int targetX, int targetFirstRow, int clipColumns, int clipRows);
