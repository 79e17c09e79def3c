// Copies of pictures onto windows and bitmaps. Windows of the program keep their picture in a
// 640 x 480 bitmap and show only a changed part of it, given as a region; packed DIBs are put
// onto device bitmaps and DCs with the program palette; part of a background can be restored from
// its bitmap file; and the box of the non-background pixels of a bitmap can be found.
#pragma once

#include "imaging/bbits.h"

void CopyBmpRegionOntoWindow(HRGN region, HWND window, HBITMAP bitmap);
void CopyBmpRegionOntoWindowIfAny(HRGN region, HWND window, HBITMAP bitmap);
// The window only lends a DC to make memory DCs from. The source's (0, 0) goes to the top-left
// corner of the region's box.
void CopyBmpRegionOntoBmp(HRGN region, HWND window, HBITMAP source, HBITMAP destination);
void CopyDIBOntoBmp(int x, int y, HWND window, HBITMAP destination, HPALETTE palette, BITMAPINFOHEADER* dib);
void CopyDIBOntoDC(int x, int y, HDC dc, HPALETTE palette, BITMAPINFOHEADER* dib);
void ClearRegionOfBackgroundFromDIBFile(HRGN region, HWND window, HBITMAP destination, HPALETTE palette,
                                        LPCSTR fileName);
void ClearRegionOfBackgroundAndShow(HRGN region, HWND window, HBITMAP destination, HPALETTE palette,
                                    LPCSTR fileName);
// 1, or 0 when no DC could be made. A bitmap that is background everywhere gives left = width of
// the bitmap, top = its height and negative width and height.
int GetBitmapContentBounds(HBITMAP bitmap, int* left, int* top, int* width, int* height, COLORREF background);
