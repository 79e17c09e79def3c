// Transitions that replace what a device context shows by a bitmap: a random dissolve in square
// blocks, and two cross-fades that blend the old picture into the new one in a few dithered steps.
#pragma once

#include <cstdint>

#include "platform/win.h"

// Row masks of the fades, eight per step: a 1 bit takes the bit of the new picture. Within a
// 32-bit unit the low byte covers the leftmost of its four 8-bit pixels.
extern const uint32_t FadeFiveStepMasks[5][8];
extern const uint32_t FadeFourStepMasks[4][8];

// Blocks of 2^n pixels (n modulo 32) in an order no block repeats. 1 when done, 0 when not started.
int DissolveBitmap(HDC dc, HBITMAP bitmap, int n);
// oldBitmap NULL: what the DC shows. 1 when done, 0 otherwise.
int FadeBitmapFiveSteps(HDC dc, HBITMAP newBitmap, HBITMAP oldBitmap);
int FadeBitmapFourSteps(HDC dc, HBITMAP newBitmap, HBITMAP oldBitmap);
// Each 32-bit unit becomes old XOR (m AND (old XOR new)), m the mask of the row (r mod 8); the
// trailing 16-bit unit of a row, when flagged, the same with the low half of m.
void MaskBlendRows(const uint8_t* oldBits, const uint8_t* newBits, uint8_t* output, int unitsPerRow,
                   int trailingHalfUnit, int rowCount, const uint32_t* rowMasks);
// The tap mask of a w-bit register that runs through all 2^w - 1 non-zero values; 0 for none.
uint32_t DissolveTapMask(int w);
int BitLength(uint32_t value);
// A new bitmap holding the DC's area (0, 0, width, height), or NULL.
HBITMAP CopyScreenToBitmap(HDC dc, int width, int height);
