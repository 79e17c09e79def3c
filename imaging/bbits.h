// Packed device-independent bitmaps: header, colour table and pixel rows in one movable global
// memory block. Every picture the program holds in memory is one; the imaging operations take and
// return their handles and address the pixels through a DibRowTable (entry 0 is the top row).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win.h"

typedef uint8_t** DibRowTable;

// The two display facts the imaging layer keeps, noted once by InitDisplayCaps.
extern int DisplayDepth;  // bits per pixel of the screen; -1 until noted
extern int IsVfw110;      // the video support reports version 1.10

// Colours of the table: biClrUsed, else 2^bits up to 8 bits, else 0.
int DibColourCount(const BITMAPINFOHEADER* header);
// Bytes of one padded row.
uint32_t DibStride(const BITMAPINFOHEADER* header);
// Header, colour masks (bit-field pictures) and colour table: where the pixels start.
size_t DibHeadBytes(const BITMAPINFOHEADER* header);
// The first pixel row in memory (the bottom row of the picture, the top one when the height is
// negative).
uint8_t* DibBits(BITMAPINFOHEADER* header);
// 1 when the operation named by caller can address the DIB's rows; otherwise a continuable error
// says why (run-length compressed or top-down rows) and the answer is 0.
int DibRowsAddressable(const BITMAPINFOHEADER* header, const char* caller);

HGLOBAL NewDib(int bitCount, int width, int height);
// A name, or an already open file handle passed as a value below 65536 (read and left open).
HGLOBAL LoadDibFile(LPCSTR nameOrHandle);
HGLOBAL ReadDibHeader(HFILE file);
int SaveDibFile(LPCSTR nameOrHandle, HGLOBAL dib);
HGLOBAL DibFromBitmapHandle(HBITMAP bitmap, DWORD compression, WORD bitCount, HPALETTE palette, UINT colourUsage);
HBITMAP BitmapHandleFromDib(BITMAPINFOHEADER* dib, HPALETTE palette, UINT colourUsage, int rowsLeftOutAtTop);
HBITMAP BitmapHandleFromDibHandle(HGLOBAL dib, HPALETTE palette, UINT colourUsage, int rowsLeftOutAtTop);
HBITMAP BitmapHandleFromDibResource(HGLOBAL resource, HPALETTE palette, UINT colourUsage, int rowsLeftOutAtTop);
// A new zero-filled 8-bit copy of a rectangle (width rounded up to a multiple of 4) in fixed
// global memory: the pointer is also its handle.
BITMAPINFOHEADER* CreatePartDIBCopy(BITMAPINFOHEADER* dib, int left, int top, int right, int bottom);
BITMAPINFOHEADER* DIBRectLineStartsFromDibFile(LPCSTR name, int left, int top, int right, int bottom);
void FreeGlobalHandle(HGLOBAL handle);
// 1 when the table is filled; 0, with the error shown and the table untouched, for a DIB whose
// rows cannot be addressed (DibRowsAddressable).
int BuildDibRowTable(BITMAPINFOHEADER* dib, DibRowTable table);
DWORD GetDibPixel(BITMAPINFOHEADER* dib, DibRowTable rows, int x, int row);
void PutDibPixel(BITMAPINFOHEADER* dib, DibRowTable rows, int x, int row, DWORD value);
void InitDisplayCaps();
HPALETTE PaletteFromDib(BITMAPINFOHEADER* dib);
int DibToPaletteIndices(HGLOBAL dib, HPALETTE palette, UINT colourUsage);
int BlitDibStretched(HDC dc, int x, int y, int width, int height, HGLOBAL dib, HPALETTE palette, int srcX, int srcY,
                     int srcWidth, int srcHeight, DWORD rop, UINT colourUsage);
void FlipDib8(BITMAPINFOHEADER* dib);
HGLOBAL MakeGreyDib24(BITMAPINFOHEADER* dib, const uint8_t* greyMap);
