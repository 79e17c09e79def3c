// Pixel kernels over row tables (one pointer to the start of each row of a picture): outlines of
// the region one colour index — or a set of indices — covers in an 8-bit index picture, painted
// into another picture (how a country is highlighted on the globe); rectangle copies between row
// tables; row swaps; byte order of big-endian values. They allocate nothing.
#pragma once

#include <cstdint>

#include "platform/types.h"

// listBuffer holds two lists of (width + 1) 16-bit entries (width * 4 + 4 bytes). width and height
// are at least 3. The caller presets *minCorner to (width, height) and *maxCorner to (-1, -1); a
// trace only lowers the one and raises the other. Source and target may be the same picture.
int TraceColourOutline8(int colour, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                        uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner);
int TraceColourOutline24(int colour, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                         uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner);
// members: zero-terminated list of indices; outlines the ring just outside the set.
void TraceColourSetOutline8(const uint8_t* members, uint16_t width, uint16_t height, uint16_t* listBuffer,
                            uint8_t* const* source, uint8_t* const* target, uint8_t outlineValue, POINT* minCorner,
                            POINT* maxCorner);
void TraceColourSetOutline24(const uint8_t* members, uint16_t width, uint16_t height, uint16_t* listBuffer,
                             uint8_t* const* source, uint8_t* const* target, uint8_t outlineValue, POINT* minCorner,
                             POINT* maxCorner);
// -1 when (x, y) lies outside the picture; else the trace of the colour found there.
int TraceOutlineAtPoint8(int x, int y, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                         uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner);
int TraceOutlineAtPoint24(int x, int y, uint16_t width, uint16_t height, uint16_t* listBuffer, uint8_t* const* source,
                          uint8_t* const* target, uint8_t outlineValue, POINT* minCorner, POINT* maxCorner);

void CopyRowRect(uint8_t* const* target, uint8_t* const* source, int sourceX, int sourceFirstRow, int bytesPerRow,
                 int rowCount, int targetX, int targetFirstRow);
// Exchanges rows i and count-1-i, each the whole row padded to four bytes.
void FlipRows(int rowLength, int rowCount, uint8_t* const* rows);

uint32_t SwapBytes32(uint32_t value);
uint16_t SwapBytes16(uint16_t value);
