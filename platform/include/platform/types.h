// Basic types of the system layer: integers, handles, the small structures every area shares,
// and the word/byte macros. Widths hold on every host: LONG, DWORD, UINT and BOOL are 32-bit;
// WPARAM, LPARAM, LRESULT and the *_PTR types are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- integers -------------------------------------------------------------------------------
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef WORD ATOM;
typedef DWORD COLORREF;
typedef WORD LANGID;
typedef DWORD LCID;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef INT* LPINT;
typedef UINT* LPUINT;
typedef BOOL* LPBOOL;
typedef COLORREF* LPCOLORREF;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef char TCHAR;

// Wide characters are UTF-16 code units, as on the platform (not the host's 32-bit wchar_t).
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef BYTE BOOLEAN;
typedef LONG HRESULT;
typedef short* LPSHORT;
typedef SIZE_T* PSIZE_T;

// Files opened with OpenFile/_lopen/_lcreat: small positive numbers, HFILE_ERROR on failure.
typedef INT HFILE;
#define HFILE_ERROR ((HFILE)-1)

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Calling-convention and linkage words the program's code carries; they mean nothing here.
#define WINAPI
#define CALLBACK
#define APIENTRY
#define PASCAL
#define FAR
#define NEAR
#define far
#define near
#define huge
#define _far
#define _near
#define _huge
#define __far
#define __huge
#define EXPORT
#define _export
#define CONST const

// ---- handles ----------------------------------------------------------------------------------
// Each handle is its own opaque pointer type, so that one kind cannot be passed for another.
#define ORBEL_DECLARE_HANDLE(name) \
  struct name##__ {                \
    int unused;                    \
  };                               \
  typedef struct name##__* name

typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
ORBEL_DECLARE_HANDLE(HWND);
ORBEL_DECLARE_HANDLE(HINSTANCE);
ORBEL_DECLARE_HANDLE(HDC);
ORBEL_DECLARE_HANDLE(HBITMAP);
ORBEL_DECLARE_HANDLE(HBRUSH);
ORBEL_DECLARE_HANDLE(HPEN);
ORBEL_DECLARE_HANDLE(HFONT);
ORBEL_DECLARE_HANDLE(HPALETTE);
ORBEL_DECLARE_HANDLE(HRGN);
ORBEL_DECLARE_HANDLE(HMENU);
ORBEL_DECLARE_HANDLE(HICON);
ORBEL_DECLARE_HANDLE(HACCEL);
ORBEL_DECLARE_HANDLE(HRSRC);
ORBEL_DECLARE_HANDLE(HKEY);
ORBEL_DECLARE_HANDLE(HDROP);
ORBEL_DECLARE_HANDLE(HTASK);
ORBEL_DECLARE_HANDLE(HMETAFILE);
ORBEL_DECLARE_HANDLE(HWAVEOUT);
ORBEL_DECLARE_HANDLE(HDRAWDIB);
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;    // any GDI object: SelectObject, DeleteObject, GetObject take all kinds
typedef HANDLE HGLOBAL;   // a GPTR block's handle is its pointer, as on the platform
typedef HANDLE HLOCAL;
typedef HKEY* PHKEY;

// ---- structures ---------------------------------------------------------------------------------
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagPOINTS {
  SHORT x;
  SHORT y;
} POINTS, *LPPOINTS;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef INT_PTR(WINAPI* FARPROC)();
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

// ---- word and byte macros -----------------------------------------------------------------------
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)((DWORD_PTR)(lo) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(hi) & 0xff))) << 8))
#define MAKELONG(lo, hi) ((LONG)(((WORD)((DWORD_PTR)(lo) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(hi) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define MAKEPOINTS(l) (*((POINTS*)&(l)))

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Resource ids: a small number travels in the pointer's low word.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA MAKEINTRESOURCE
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

#define UNREFERENCED_PARAMETER(p) ((void)(p))

