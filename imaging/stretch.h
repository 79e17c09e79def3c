// The program's own stretching blit: the platform's StretchBlt, or — when OwnStretchBltSwitch is
// set (the video card test decides) — a nearest-neighbour stretch done on packed DIBs.
#pragma once

#include "imaging/bbits.h"

extern int OwnStretchBltSwitch;

BOOL ZRW_StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, DWORD rop, HPALETTE palette);
// Steps are 16.16 fixed point (65536 = one source pixel per destination pixel).
void StretchDibRows(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, BITMAPINFOHEADER* source,
                    DibRowTable sourceRows, BITMAPINFOHEADER* destination, DibRowTable destinationRows);
void StretchRows8(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                  DibRowTable destination);
void StretchRows16(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                   DibRowTable destination);
void StretchRows24(int srcX, int srcY, int width, int height, LONG xStep, LONG yStep, DibRowTable source,
                   DibRowTable destination);
