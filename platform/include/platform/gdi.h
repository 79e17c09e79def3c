// The graphics device interface: device contexts, bitmaps and DIBs, blits, palettes, regions,
// pens, brushes, shapes, fonts and text. Constants carry the platform's documented values.
#pragma once

#include "platform/types.h"

// ---- file and memory structures (fixed-width fields, as stored) ------------------------------
#pragma pack(push, 1)
typedef struct tagBITMAPFILEHEADER {
  // The file's first two bytes are the characters B and M, so a little-endian WORD read gives
  // 0x4D42.
  WORD bfType;  // 'BM'
  // Sits at offset 2, which holds only under the one-byte packing; natural alignment would move it
  // to offset 4 and grow the struct to 16 bytes.
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file, not from the end of the headers. An 8-bit image with a
  // full colour table has 14 + 40 + 256 * 4 = 1078 here.
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes packed");

// Blue comes first, while PALETTEENTRY and the bytes of a COLORREF start with red. Copying between
// them needs a field-by-field swap, or red and blue trade places.
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE, *LPRGBTRIPLE;

typedef struct tagBITMAPINFOHEADER {
  // Tells the header kinds apart: 40 here, 12 for BITMAPCOREHEADER. Read it before trusting the
  // layout of what follows.
  DWORD biSize;
  // In pixels. Uncompressed rows are padded to four bytes: ((width * bits + 31) / 32) * 4. For 10
  // pixels at 24 bits that is 271 / 32 = 8, times 4 = 32 bytes, although the pixels fill just 30.
  LONG biWidth;
  // Positive means the bottom row is stored first, negative means the top row is. Take the
  // absolute value before computing a buffer size.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB, where the size follows from the dimensions; run-length data has no such
  // formula and needs the real count.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero at 8 bits or fewer means the full table, 1 << biBitCount entries, so 0 at 8 bits stands
  // for 256 colours and not for none.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");

typedef struct tagBITMAPCOREHEADER {
  DWORD bcSize;
  // Unsigned 16-bit dimensions, so this older header cannot express a top-down image through a
  // negative height.
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER, *PBITMAPCOREHEADER;
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER is 12 bytes");

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The first element of a table that runs on past the struct. sizeof(BITMAPINFO) is 44, but 256
  // colours need 40 + 256 * 4 = 1064 bytes, so allocate by entry count. With DIB_PAL_COLORS the
  // same space holds 16-bit palette indices instead.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAPCOREINFO {
  BITMAPCOREHEADER bmciHeader;
  // Three-byte entries with no padding. The core header has no colour count, so the table length
  // comes from the depth alone: 8 bits give 12 + 256 * 3 = 780 bytes with the header.
  RGBTRIPLE bmciColors[1];
} BITMAPCOREINFO, *LPBITMAPCOREINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Rows of a device bitmap are padded to two bytes, not to the four of a DIB: a monochrome row of
  // 8 pixels takes 2 bytes here and 4 in a DIB.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  // Variable length, like the DIB colour tables: 256 entries need 4 + 256 * 4 = 1028 bytes, with
  // palNumEntries set to match.
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // The width is in x; y is not used.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN, a
  // pointer to a packed DIB for BS_DIBPATTERNPT. It is pointer-sized so that handles and pointers
  // fit.
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
  // Negative asks for a character height, positive for a cell height that includes internal
  // leading. Points convert as -(points * LOGPIXELSY / 72): 12 points at 96 per inch give -16.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, counter-clockwise, so 900 is text running straight up.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The 32 characters include the terminating null, which leaves 31 for the name.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, LOGFONT, *PLOGFONT, *LPLOGFONT, *LPLOGFONTA;

typedef struct tagTEXTMETRICA {
  // Equals tmAscent + tmDescent. Line spacing is this plus tmExternalLeading, which lies outside
  // the cell; tmInternalLeading is already inside it.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, TEXTMETRIC, *PTEXTMETRIC, *LPTEXTMETRIC, *LPTEXTMETRICA;

typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // For a monochrome icon hbmColor is null and this bitmap is double height, the AND mask above
  // the XOR mask: a 32 by 32 icon has a mask 64 rows high.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

typedef struct _DRAWTEXTPARAMS {
  // Set to sizeof(DRAWTEXTPARAMS) before the call. uiLengthDrawn is the field filled in on return.
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

// ---- stock objects ------------------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// ---- object types -------------------------------------------------------------------------------
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11

#define GDI_ERROR 0xFFFFFFFFL
// The cast through LONG_PTR widens -1 to pointer size first, so all bits of the handle are set in
// 64-bit builds too.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)
#define CLR_INVALID 0xFFFFFFFF

// ---- raster operations --------------------------------------------------------------------------
#define SRCCOPY 0x00CC0020
// Bits 16 to 23 are a truth table, found by applying the operation to pattern 0xF0, source 0xCC
// and destination 0xAA. SRCPAINT is 0xCC | 0xAA = 0xEE, SRCAND is 0xCC & 0xAA = 0x88, SRCINVERT is
// 0xCC ^ 0xAA = 0x66.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
// Also reads the source, despite its name: 0xF0 | 0x33 | 0xAA = 0xFB, that is pattern OR inverted
// source OR destination. It therefore does not belong in PatBlt, unlike PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Each R2_ value less one is a four-bit truth table with pen 0xC and destination 0xA. R2_MASKPEN:
// 0xC & 0xA = 8, plus 1 = 9. R2_COPYPEN: 0xC plus 1 = 13.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
// Drawing the same shape twice restores the destination, which suits rubber bands.
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// This mode and WHITEONBLACK merge dropped rows and columns with AND and OR, which suits
// monochrome images but distorts colours. COLORONCOLOR drops them outright.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

#define TRANSPARENT 1
#define OPAQUE 2

#define ALTERNATE 1
#define WINDING 2

// ---- mapping modes ------------------------------------------------------------------------------
#define MM_TEXT 1
// In the fixed metric, English and twips modes y grows upward, opposite to MM_TEXT, so drawing
// below the origin takes negative y.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---- regions ------------------------------------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
// Region calls that return int answer with these codes. An empty result is NULLREGION, 1, and
// failure is 0, so a nonzero answer does not mean there is anything to draw.
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
// Copies the first source and ignores the second.
#define RGN_COPY 5

// ---- device capabilities ------------------------------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119

#define DT_PLOTTER 0
// Answers to the TECHNOLOGY query. They share the DT_ prefix with the DrawText flags but are
// unrelated: DT_RASDISPLAY and DT_CENTER are both 1.
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2

#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

#define CP_NONE 0
#define CP_RECTANGLE 1
#define CP_REGION 2

// ---- pens and brushes ---------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// Isolates the line style from the end cap, join and type bits. The styles are numbers, not flags:
// PS_DASHDOT, 3, equals PS_DASH | PS_DOT, so compare after masking.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- palettes -----------------------------------------------------------------------------------
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

#define SYSPAL_ERROR 0
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2
#define SYSPAL_NOSTATIC256 3

// ---- DIBs ---------------------------------------------------------------------------------------
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// Three DWORD colour masks follow the 40-byte header, for 16 or 32 bits per pixel. For 5-6-5
// pixels they are 0xF800, 0x07E0 and 0x001F.
#define BI_BITFIELDS 3L
#define BI_JPEG 4L
#define BI_PNG 5L

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
// Passed as init to CreateDIBitmap to have the new bitmap filled from bits; without it the
// contents start undefined.
#define CBM_INIT 0x04L

// ---- fonts --------------------------------------------------------------------------------------
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
// Not zero: a LOGFONT cleared to zeros asks for ANSI_CHARSET instead.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
// Pitch takes the low two bits and the family the high four, so they combine with OR: FIXED_PITCH
// | FF_MODERN is 0x31. In tmPitchAndFamily the low bit has the opposite sense.
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// ---- text ---------------------------------------------------------------------------------------
#define TA_NOUPDATECP 0
// Text calls then start at the current position, ignore their x and y, and move the position past
// the text.
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, as TA_BASELINE (24) contains TA_BOTTOM (8). Mask and compare whole
// values: align & TA_RIGHT is also nonzero for centred text.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Like DT_BOTTOM, takes effect together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// Takes the tab width from bits 8 to 15 of the format. Those bits are also DT_NOCLIP,
// DT_EXTERNALLEADING, DT_CALCRECT and DT_NOPREFIX, so these cannot be combined with it: a width of
// 4 is 0x400, the DT_CALCRECT bit.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures and adjusts the rectangle without drawing.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_END_ELLIPSIS 0x00008000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// ---- device contexts ----------------------------------------------------------------------------
HDC WINAPI CreateCompatibleDC(HDC dc);
HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
HDC WINAPI CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
// Select the original objects back first. For DCs made by CreateCompatibleDC, CreateDC or
// CreateIC; a window's DC is released instead.
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI SaveDC(HDC dc);
// A positive value names a SaveDC result, a negative one counts back, so -1 is the latest save.
// States saved after the restored one are discarded.
BOOL WINAPI RestoreDC(HDC dc, int saved);
// Returns the object it replaces; keep that and select it back before deleting the new one. A
// bitmap can be selected into one memory DC at a time. For a region the result is a region code,
// not a handle.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ obj);
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
BOOL WINAPI DeleteObject(HGDIOBJ obj);
int WINAPI GetObject(HGDIOBJ obj, int size, LPVOID out);
// The unsuffixed name is the real function; the macro sends the other spelling to it, as with the
// other suffixed names below.
#define GetObjectA GetObject
DWORD WINAPI GetObjectType(HGDIOBJ obj);
HGDIOBJ WINAPI GetStockObject(int which);
BOOL WINAPI IsGDIObject(HGDIOBJ obj);
BOOL WINAPI UnrealizeObject(HGDIOBJ obj);
int WINAPI GetDeviceCaps(HDC dc, int index);
// Call before touching the pixels of a DIB section directly, so that queued drawing into it has
// finished.
BOOL WINAPI GdiFlush();

// ---- colours and modes --------------------------------------------------------------------------
COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
COLORREF WINAPI GetBkColor(HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
int WINAPI SetROP2(HDC dc, int rop2);
int WINAPI GetROP2(HDC dc);
int WINAPI SetStretchBltMode(HDC dc, int mode);
int WINAPI GetStretchBltMode(HDC dc);
int WINAPI SetPolyFillMode(HDC dc, int mode);
int WINAPI GetPolyFillMode(HDC dc);
UINT WINAPI SetTextAlign(HDC dc, UINT align);
UINT WINAPI GetTextAlign(HDC dc);
int WINAPI SetTextCharacterExtra(HDC dc, int extra);
int WINAPI GetTextCharacterExtra(HDC dc);
BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL WINAPI GetBrushOrgEx(HDC dc, LPPOINT out);
COLORREF WINAPI GetNearestColor(HDC dc, COLORREF colour);

// ---- mapping ------------------------------------------------------------------------------------
int WINAPI SetMapMode(HDC dc, int mode);
int WINAPI GetMapMode(HDC dc);
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT out);
// Has effect in MM_ISOTROPIC and MM_ANISOTROPIC. Device x = (x - window origin) * viewport extent
// / window extent + viewport origin: x 50, origins 0 and 10, extents 100 to 200, give 50 * 200 /
// 100 + 10 = 110. In MM_ISOTROPIC set this before the viewport extent.
BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE old);
BOOL WINAPI GetWindowExtEx(HDC dc, LPSIZE out);
BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT out);
BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
BOOL WINAPI GetViewportExtEx(HDC dc, LPSIZE out);
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL WINAPI OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count);
BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count);
// The 16-bit forms: x in the low word, y in the high word (each a 16-bit signed value); 0 for a
// bad DC.
DWORD WINAPI GetWindowOrg(HDC dc);
// Convert each half to a signed 16-bit value before use: -5 is stored as 0xFFFB. An origin of (0,
// 0) also reads as 0, the same as a bad DC.
DWORD WINAPI GetViewportOrg(HDC dc);
BOOL WINAPI GetDCOrgEx(HDC dc, LPPOINT out);

// ---- bitmaps ------------------------------------------------------------------------------------
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm);
// Pass the screen or window DC: a fresh memory DC holds a one-pixel monochrome bitmap, and
// compatibility with that gives a monochrome result.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP WINAPI CreateDiscardableBitmap(HDC dc, int width, int height);
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
// Hands back a pointer to the pixels through bits. With a null section that memory belongs to the
// bitmap and goes with DeleteObject; do not free it separately.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset);
// With null bits it fills in the header instead of copying rows. The bitmap must not be selected
// into a DC, and info needs room for the colour table.
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage);
int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                         int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
BOOL WINAPI SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old);
BOOL WINAPI GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE out);
HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name);
#define LoadBitmapA LoadBitmap

// ---- blits and pixels ---------------------------------------------------------------------------
BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
BOOL WINAPI StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                       int src_height, DWORD rop);
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Returns the colour really set, or CLR_INVALID if the point is clipped. SetPixelV skips that
// answer and reports just success.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF colour);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);

// ---- palettes -----------------------------------------------------------------------------------
HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
// Palettes go through this call, not SelectObject; RealizePalette must follow before the colours
// take effect.
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
UINT WINAPI RealizePalette(HDC dc);
// Changes just the entries created with PC_RESERVED.
BOOL WINAPI AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY out);
UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL WINAPI ResizePalette(HPALETTE palette, UINT count);
UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY out);
UINT WINAPI SetSystemPaletteUse(HDC dc, UINT use);
UINT WINAPI GetSystemPaletteUse(HDC dc);
UINT WINAPI GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* out);

// ---- regions and clipping -----------------------------------------------------------------------
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rect);
HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_w, int ellipse_h);
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fill_mode);
// dst must already be a valid region, since its handle is reused; it may also be one of the
// sources.
int WINAPI CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int WINAPI OffsetRgn(HRGN rgn, int dx, int dy);
BOOL WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
BOOL WINAPI PtInRegion(HRGN rgn, int x, int y);
BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rect);
int WINAPI GetRgnBox(HRGN rgn, LPRECT out);
BOOL WINAPI EqualRgn(HRGN a, HRGN b);
// Uses a copy, so the caller still owns rgn and must delete it. Null removes the clip. The region
// is in device units, whereas IntersectClipRect takes logical ones.
int WINAPI SelectClipRgn(HDC dc, HRGN rgn);
int WINAPI ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI OffsetClipRgn(HDC dc, int dx, int dy);
int WINAPI GetClipBox(HDC dc, LPRECT out);
// Returns 1 for a clip region, 0 for none and -1 for an error, not the region codes.
int WINAPI GetClipRgn(HDC dc, HRGN out);
BOOL WINAPI PtVisible(HDC dc, int x, int y);
BOOL WINAPI RectVisible(HDC dc, const RECT* rect);
BOOL WINAPI FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL WINAPI FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL WINAPI PaintRgn(HDC dc, HRGN rgn);
BOOL WINAPI InvertRgn(HDC dc, HRGN rgn);

// ---- pens, brushes and shapes -------------------------------------------------------------------
HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
HBRUSH WINAPI CreateDIBPatternBrushPt(const void* packed_dib, UINT usage);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old);
BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT out);
// Stops short of the end point, then makes it the current position.
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
BOOL WINAPI PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
// counts holds one length per polygon and points their vertices end to end: counts of 4 and 3 read
// 7 points.
BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipse_w, int ellipse_h);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
// Leaves out the right column and bottom row: left 0 to right 10 fills pixels 0 to 9.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL WINAPI InvertRect(HDC dc, const RECT* rect);
// Drawn with XOR, so a second call with the same rectangle erases it.
BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect);

// ---- fonts and text -----------------------------------------------------------------------------
int WINAPI AddFontResource(LPCSTR file);
BOOL WINAPI RemoveFontResource(LPCSTR file);
#define AddFontResourceA AddFontResource
#define RemoveFontResourceA RemoveFontResource
HFONT WINAPI CreateFontIndirect(const LOGFONT* font);
HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                        DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                        DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face);
#define CreateFontA CreateFont
#define CreateFontIndirectA CreateFontIndirect
BOOL WINAPI GetTextMetrics(HDC dc, LPTEXTMETRIC out);
#define GetTextMetricsA GetTextMetrics
BOOL WINAPI GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE out);
BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE out);
#define GetTextExtentPoint32A GetTextExtentPoint32
#define GetTextExtentPointA GetTextExtentPoint
// The 16-bit form: the width in the low word, the height in the high word; 0 on failure.
DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count);
int WINAPI GetTextFace(HDC dc, int count, LPSTR out);
// The range includes both ends, so widths needs last - first + 1 elements: 95 for characters 32 to
// 126.
BOOL WINAPI GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths);
#define GetCharWidth32 GetCharWidth
#define GetCharWidthA GetCharWidth
BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count);
#define TextOutA TextOut
// dx, when given, holds count advances from one character origin to the next.
BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                       const INT* dx);
#define ExtTextOutA ExtTextOut
// A count of -1 means null-terminated text. The return value is the text height.
int WINAPI DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
#define DrawTextA DrawText
int WINAPI DrawTextEx(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
LONG WINAPI TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tab_count, const INT* tabs,
                          int tab_origin);

// ---- icons --------------------------------------------------------------------------------------
HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);
#define LoadIconA LoadIcon
HICON WINAPI CreateIconIndirect(PICONINFO info);
// Creates the mask and colour bitmaps anew; the caller must delete both, or each call leaks them.
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO out);
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
// For icons from CreateIconIndirect or CopyIcon; those from LoadIcon are shared and are not
// destroyed.
BOOL WINAPI DestroyIcon(HICON icon);
BOOL WINAPI DestroyCursor(HCURSOR cursor);
HICON WINAPI CopyIcon(HICON icon);

// System icons are loaded by number with a null instance.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
