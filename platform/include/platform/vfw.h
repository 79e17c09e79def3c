// Video: AVI files and their streams, frame getters that decode any frame at once, DrawDib,
// and the MCI movie window.
#pragma once

#include "platform/gdi.h"
#include "platform/mm.h"
#include "platform/types.h"
#include "platform/user.h"

typedef LONG HRESULT;
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif
#ifndef S_OK
#define S_OK ((HRESULT)0)
#endif
#ifndef ORBEL_GUID_DEFINED
#define ORBEL_GUID_DEFINED
typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID, CLSID;
#endif
typedef CLSID* LPCLSID;

// ---- error codes ------------------------------------------------------------------------------
#define MAKE_AVIERR(error) ((HRESULT)(0x80040000u | (0x4000u + (error))))
#define AVIERR_OK 0
#define AVIERR_UNSUPPORTED MAKE_AVIERR(101)
#define AVIERR_BADFORMAT MAKE_AVIERR(102)
#define AVIERR_MEMORY MAKE_AVIERR(103)
#define AVIERR_INTERNAL MAKE_AVIERR(104)
#define AVIERR_BADFLAGS MAKE_AVIERR(105)
#define AVIERR_BADPARAM MAKE_AVIERR(106)
#define AVIERR_BADSIZE MAKE_AVIERR(107)
#define AVIERR_BADHANDLE MAKE_AVIERR(108)
#define AVIERR_FILEREAD MAKE_AVIERR(109)
#define AVIERR_FILEWRITE MAKE_AVIERR(110)
#define AVIERR_FILEOPEN MAKE_AVIERR(111)
#define AVIERR_COMPRESSOR MAKE_AVIERR(112)
#define AVIERR_NOCOMPRESSOR MAKE_AVIERR(113)
#define AVIERR_READONLY MAKE_AVIERR(114)
#define AVIERR_NODATA MAKE_AVIERR(115)
#define AVIERR_BUFFERTOOSMALL MAKE_AVIERR(116)
#define AVIERR_CANTCOMPRESS MAKE_AVIERR(117)
#define AVIERR_USERABORT MAKE_AVIERR(198)
#define AVIERR_ERROR MAKE_AVIERR(199)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154u)

// ---- handles ----------------------------------------------------------------------------------
ORBEL_DECLARE_HANDLE(PAVIFILE);
ORBEL_DECLARE_HANDLE(PAVISTREAM);
ORBEL_DECLARE_HANDLE(PGETFRAME);

#define streamtypeVIDEO mmioFOURCC('v', 'i', 'd', 's')
#define streamtypeAUDIO mmioFOURCC('a', 'u', 'd', 's')
#define streamtypeMIDI mmioFOURCC('m', 'i', 'd', 's')
#define streamtypeTEXT mmioFOURCC('t', 'x', 't', 's')

#ifndef BI_RGB
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#endif

#define AVISTREAMINFO_DISABLED 0x00000001
#define AVISTREAMINFO_FORMATCHANGES 0x00010000
#define AVIFILEINFO_HASINDEX 0x00000010
#define AVIFILEINFO_MUSTUSEINDEX 0x00000020
#define AVIFILEINFO_ISINTERLEAVED 0x00000100
#define AVIFILECAPS_CANREAD 0x00000001
#define AVIFILECAPS_CANWRITE 0x00000002
#define AVIFILECAPS_ALLKEYFRAMES 0x00000010
#define AVIFILECAPS_NOCOMPRESSION 0x00000020
#define AVIIF_LIST 0x00000001
#define AVIIF_KEYFRAME 0x00000010
#define AVIIF_NOTIME 0x00000100

typedef struct _AVISTREAMINFOA {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwCaps;
  WORD wPriority;
  WORD wLanguage;
  DWORD dwScale;
  DWORD dwRate;
  DWORD dwStart;
  DWORD dwLength;
  DWORD dwInitialFrames;
  DWORD dwSuggestedBufferSize;
  DWORD dwQuality;
  DWORD dwSampleSize;
  RECT rcFrame;
  DWORD dwEditCount;
  DWORD dwFormatChangeCount;
  CHAR szName[64];
} AVISTREAMINFO, *LPAVISTREAMINFO, *PAVISTREAMINFO;

typedef struct _AVIFILEINFOA {
  DWORD dwMaxBytesPerSec;
  DWORD dwFlags;
  DWORD dwCaps;
  DWORD dwStreams;
  DWORD dwSuggestedBufferSize;
  DWORD dwWidth;
  DWORD dwHeight;
  DWORD dwScale;
  DWORD dwRate;
  DWORD dwLength;
  DWORD dwEditCount;
  CHAR szFileType[64];
} AVIFILEINFO, *LPAVIFILEINFO, *PAVIFILEINFO;

// AVI palette change record (a '##pc' chunk of a movie)
typedef struct {
  BYTE bFirstEntry;
  BYTE bNumEntries;  // 0 means 256
  WORD wFlags;
  PALETTEENTRY peNew[1];
} AVIPALCHANGE;

#define AVISTREAMREAD_CONVENIENT (-1L)
#define AVIGETFRAMEF_BESTDISPLAYFMT 1

#define FIND_DIR 0x0000000FL
#define FIND_NEXT 0x00000001L
#define FIND_PREV 0x00000004L
#define FIND_FROM_START 0x00000008L
#define FIND_TYPE 0x000000F0L
#define FIND_KEY 0x00000010L
#define FIND_ANY 0x00000020L
#define FIND_FORMAT 0x00000040L

// ---- AVIFile ----------------------------------------------------------------------------------
void WINAPI AVIFileInit(void);
void WINAPI AVIFileExit(void);
HRESULT WINAPI AVIFileOpen(PAVIFILE* file, LPCSTR path, UINT mode, LPCLSID handler);
ULONG WINAPI AVIFileAddRef(PAVIFILE file);
ULONG WINAPI AVIFileRelease(PAVIFILE file);
HRESULT WINAPI AVIFileInfo(PAVIFILE file, AVIFILEINFO* info, LONG size);
// The n-th stream of a type (0 = any type).
HRESULT WINAPI AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG n);

HRESULT WINAPI AVIStreamOpenFromFile(PAVISTREAM* stream, LPCSTR path, DWORD type, LONG n, UINT mode,
                                     LPCLSID handler);
ULONG WINAPI AVIStreamAddRef(PAVISTREAM stream);
ULONG WINAPI AVIStreamRelease(PAVISTREAM stream);
HRESULT WINAPI AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, LONG size);
// The format in effect at `pos` (for a movie with palette changes, the palette then). With a
// null buffer only the size is answered.
HRESULT WINAPI AVIStreamReadFormat(PAVISTREAM stream, LONG pos, LPVOID format, LONG* size);
HRESULT WINAPI AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size,
                             LONG* bytes, LONG* samples_read);
LONG WINAPI AVIStreamStart(PAVISTREAM stream);
LONG WINAPI AVIStreamLength(PAVISTREAM stream);
LONG WINAPI AVIStreamSampleToTime(PAVISTREAM stream, LONG sample);
LONG WINAPI AVIStreamTimeToSample(PAVISTREAM stream, LONG ms);
LONG WINAPI AVIStreamFindSample(PAVISTREAM stream, LONG pos, LONG flags);
#define AVIStreamEnd(s) (AVIStreamStart(s) + AVIStreamLength(s))
#define AVIStreamIsKeyFrame(s, l) (AVIStreamFindSample(s, l, FIND_PREV | FIND_KEY) == (l))
#define AVIStreamPrevKeyFrame(s, l) AVIStreamFindSample(s, (l) - 1, FIND_PREV | FIND_KEY)
#define AVIStreamNextKeyFrame(s, l) AVIStreamFindSample(s, (l) + 1, FIND_NEXT | FIND_KEY)

// Frame getters. `wanted`: null or AVIGETFRAMEF_BESTDISPLAYFMT for the stream's own depth (8 bits
// for palette sources, else 24); else a header with biBitCount 8, 16, 24 or 32, biWidth and
// biHeight 0 or the stream's size; an 8-bit wanted format with a colour table behind it
// (biClrUsed entries) maps true-colour sources to those colours.
PGETFRAME WINAPI AVIStreamGetFrameOpen(PAVISTREAM stream, LPBITMAPINFOHEADER wanted);
// Frame `pos` as a packed DIB (header, colour table, bits) owned by the getter until its next
// call. Each call decodes from the file, the same position included. NULL past the end.
LPVOID WINAPI AVIStreamGetFrame(PGETFRAME getter, LONG pos);
HRESULT WINAPI AVIStreamGetFrameClose(PGETFRAME getter);

#define AVIFileOpenA AVIFileOpen
#define AVIStreamOpenFromFileA AVIStreamOpenFromFile
#define AVIStreamInfoA AVIStreamInfo
#define AVIFileInfoA AVIFileInfo

// The video-support version: 1.10 (0x010A0000).
DWORD WINAPI VideoForWindowsVersion(void);

// ---- DrawDib ----------------------------------------------------------------------------------
#define DDF_UPDATE 0x0002
#define DDF_SAME_HDC 0x0004
#define DDF_SAME_DRAW 0x0008
#define DDF_DONTDRAW 0x0010
#define DDF_ANIMATE 0x0020
#define DDF_BUFFER 0x0040
#define DDF_JUSTDRAWIT 0x0080
#define DDF_FULLSCREEN 0x0100
#define DDF_BACKGROUNDPAL 0x0200
#define DDF_NOTKEYFRAME 0x0800
#define DDF_HURRYUP 0x1000
#define DDF_HALFTONE 0x2000
#define DDF_PREROLL DDF_DONTDRAW
#define DDF_SAME_DIB DDF_SAME_DRAW
#define DDF_SAME_SIZE DDF_SAME_DRAW

HDRAWDIB WINAPI DrawDibOpen(void);
BOOL WINAPI DrawDibClose(HDRAWDIB hdd);
// Draws a packed-DIB frame: source rectangle (src_x, src_y, src_w, src_h; -1 widths for the
// whole DIB) stretched to (x, y, w, h) of the DC (-1 for the source size), clipped by the DC.
BOOL WINAPI DrawDibDraw(HDRAWDIB hdd, HDC dc, int x, int y, int w, int h, LPBITMAPINFOHEADER header, LPVOID bits,
                        int src_x, int src_y, int src_w, int src_h, UINT flags);
BOOL WINAPI DrawDibBegin(HDRAWDIB hdd, HDC dc, int dst_w, int dst_h, LPBITMAPINFOHEADER header, int src_w,
                         int src_h, UINT flags);
BOOL WINAPI DrawDibEnd(HDRAWDIB hdd);
BOOL WINAPI DrawDibSetPalette(HDRAWDIB hdd, HPALETTE palette);
HPALETTE WINAPI DrawDibGetPalette(HDRAWDIB hdd);
// Selects and realises the context's palette in the DC; answers the number of entries that
// changed in the system palette.
UINT WINAPI DrawDibRealize(HDRAWDIB hdd, HDC dc, BOOL background);

// ---- the MCI movie window ---------------------------------------------------------------------
#define MCIWNDOPENF_NEW 0x0001
#define MCIWNDF_NOAUTOSIZEWINDOW 0x0001
#define MCIWNDF_NOPLAYBAR 0x0002
#define MCIWNDF_NOAUTOSIZEMOVIE 0x0004
#define MCIWNDF_NOMENU 0x0008
#define MCIWNDF_SHOWNAME 0x0010
#define MCIWNDF_SHOWPOS 0x0020
#define MCIWNDF_SHOWMODE 0x0040
#define MCIWNDF_SHOWALL 0x0070
#define MCIWNDF_NOTIFYMODE 0x0100
#define MCIWNDF_NOTIFYPOS 0x0200
#define MCIWNDF_NOTIFYSIZE 0x0400
#define MCIWNDF_NOTIFYERROR 0x1000
#define MCIWNDF_NOTIFYMEDIA 0x0880
#define MCIWNDF_NOTIFYALL 0x1F00
#define MCIWNDF_RECORD 0x2000
#define MCIWNDF_NOERRORDLG 0x4000
#define MCIWNDF_NOOPEN 0x8000

#define MCIWND_WINDOW_CLASS "MCIWndClass"
#define MCIWND_START -1
#define MCIWND_END -2

#define MCIWNDM_BASE 0x0400  // WM_USER
#define MCIWNDM_GETDEVICEID (MCIWNDM_BASE + 100)
#define MCIWNDM_SENDSTRING (MCIWNDM_BASE + 101)
#define MCIWNDM_GETPOSITION (MCIWNDM_BASE + 102)
#define MCIWNDM_GETSTART (MCIWNDM_BASE + 103)
#define MCIWNDM_GETLENGTH (MCIWNDM_BASE + 104)
#define MCIWNDM_GETEND (MCIWNDM_BASE + 105)
#define MCIWNDM_GETMODE (MCIWNDM_BASE + 106)
#define MCIWNDM_EJECT (MCIWNDM_BASE + 107)
#define MCIWNDM_SETZOOM (MCIWNDM_BASE + 108)
#define MCIWNDM_GETZOOM (MCIWNDM_BASE + 109)
#define MCIWNDM_SETVOLUME (MCIWNDM_BASE + 110)
#define MCIWNDM_GETVOLUME (MCIWNDM_BASE + 111)
#define MCIWNDM_SETSPEED (MCIWNDM_BASE + 112)
#define MCIWNDM_GETSPEED (MCIWNDM_BASE + 113)
#define MCIWNDM_SETREPEAT (MCIWNDM_BASE + 114)
#define MCIWNDM_GETREPEAT (MCIWNDM_BASE + 115)
#define MCIWNDM_REALIZE (MCIWNDM_BASE + 118)
#define MCIWNDM_SETTIMEFORMAT (MCIWNDM_BASE + 119)
#define MCIWNDM_GETTIMEFORMAT (MCIWNDM_BASE + 120)
#define MCIWNDM_VALIDATEMEDIA (MCIWNDM_BASE + 121)
#define MCIWNDM_PLAYFROM (MCIWNDM_BASE + 122)
#define MCIWNDM_PLAYTO (MCIWNDM_BASE + 123)
#define MCIWNDM_GETFILENAME (MCIWNDM_BASE + 124)
#define MCIWNDM_GETDEVICE (MCIWNDM_BASE + 125)
#define MCIWNDM_GETPALETTE (MCIWNDM_BASE + 126)
#define MCIWNDM_SETPALETTE (MCIWNDM_BASE + 127)
#define MCIWNDM_GETERROR (MCIWNDM_BASE + 128)
#define MCIWNDM_SETOWNER (MCIWNDM_BASE + 152)
#define MCIWNDM_OPEN (MCIWNDM_BASE + 153)
#define MCIWNDM_PLAYREVERSE (MCIWNDM_BASE + 139)
#define MCIWNDM_GETSTYLES (MCIWNDM_BASE + 136)
#define MCIWNDM_CHANGESTYLES (MCIWNDM_BASE + 135)
// sent to the owner
#define MCIWNDM_NOTIFYMODE (MCIWNDM_BASE + 200)
#define MCIWNDM_NOTIFYPOS (MCIWNDM_BASE + 201)
#define MCIWNDM_NOTIFYSIZE (MCIWNDM_BASE + 202)
#define MCIWNDM_NOTIFYMEDIA (MCIWNDM_BASE + 203)
#define MCIWNDM_NOTIFYERROR (MCIWNDM_BASE + 205)

// Creates a movie window (a child when `style` has WS_CHILD) for `file`, or without a movie
// for a null file. The play bar is 16 pixels high under the picture.
HWND WINAPI MCIWndCreate(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);
BOOL WINAPI MCIWndRegisterClass(void);
#define MCIWndCreateA MCIWndCreate

// The window's commands as messages (the platform's macros, as inline calls).
inline LONG MCIWndSM(HWND w, UINT m, WPARAM a, LPARAM b) { return (LONG)SendMessage(w, m, a, b); }
inline LONG MCIWndPlay(HWND w) { return MCIWndSM(w, MCI_PLAY, 0, 0); }
inline LONG MCIWndStop(HWND w) { return MCIWndSM(w, MCI_STOP, 0, 0); }
inline LONG MCIWndPause(HWND w) { return MCIWndSM(w, MCI_PAUSE, 0, 0); }
inline LONG MCIWndResume(HWND w) { return MCIWndSM(w, MCI_RESUME, 0, 0); }
inline LONG MCIWndSeek(HWND w, LONG pos) { return MCIWndSM(w, MCI_SEEK, 0, (LPARAM)pos); }
inline LONG MCIWndHome(HWND w) { return MCIWndSeek(w, MCIWND_START); }
inline LONG MCIWndEnd(HWND w) { return MCIWndSeek(w, MCIWND_END); }
inline LONG MCIWndClose(HWND w) { return MCIWndSM(w, MCI_CLOSE, 0, 0); }
inline void MCIWndDestroy(HWND w) { SendMessage(w, WM_CLOSE, 0, 0); }
inline LONG MCIWndPlayFrom(HWND w, LONG pos) { return MCIWndSM(w, MCIWNDM_PLAYFROM, 0, (LPARAM)pos); }
inline LONG MCIWndPlayTo(HWND w, LONG pos) { return MCIWndSM(w, MCIWNDM_PLAYTO, 0, (LPARAM)pos); }
inline LONG MCIWndOpen(HWND w, LPCSTR file, UINT flags) { return MCIWndSM(w, MCIWNDM_OPEN, flags, (LPARAM)file); }
inline UINT MCIWndGetDeviceID(HWND w) { return (UINT)MCIWndSM(w, MCIWNDM_GETDEVICEID, 0, 0); }
inline LONG MCIWndGetPosition(HWND w) { return MCIWndSM(w, MCIWNDM_GETPOSITION, 0, 0); }
inline LONG MCIWndGetStart(HWND w) { return MCIWndSM(w, MCIWNDM_GETSTART, 0, 0); }
inline LONG MCIWndGetLength(HWND w) { return MCIWndSM(w, MCIWNDM_GETLENGTH, 0, 0); }
inline LONG MCIWndGetEnd(HWND w) { return MCIWndSM(w, MCIWNDM_GETEND, 0, 0); }
inline LONG MCIWndGetMode(HWND w, LPSTR text, UINT size) { return MCIWndSM(w, MCIWNDM_GETMODE, size, (LPARAM)text); }
inline LONG MCIWndSetPalette(HWND w, HPALETTE pal) { return MCIWndSM(w, MCIWNDM_SETPALETTE, (WPARAM)pal, 0); }
inline HPALETTE MCIWndGetPalette(HWND w) { return (HPALETTE)SendMessage(w, MCIWNDM_GETPALETTE, 0, 0); }
inline LONG MCIWndRealize(HWND w, BOOL background) { return MCIWndSM(w, MCIWNDM_REALIZE, (WPARAM)background, 0); }
inline LONG MCIWndSetZoom(HWND w, UINT zoom) { return MCIWndSM(w, MCIWNDM_SETZOOM, 0, (LPARAM)zoom); }
inline LONG MCIWndSetVolume(HWND w, UINT volume) { return MCIWndSM(w, MCIWNDM_SETVOLUME, 0, (LPARAM)volume); }
inline LONG MCIWndSetRepeat(HWND w, BOOL repeat) { return MCIWndSM(w, MCIWNDM_SETREPEAT, 0, (LPARAM)repeat); }
inline LONG MCIWndSetOwner(HWND w, HWND owner) { return MCIWndSM(w, MCIWNDM_SETOWNER, (WPARAM)owner, 0); }
inline LONG MCIWndGetError(HWND w, LPSTR text, UINT size) { return MCIWndSM(w, MCIWNDM_GETERROR, size, (LPARAM)text); }
inline LONG MCIWndUseFrames(HWND w) { return MCIWndSM(w, MCIWNDM_SETTIMEFORMAT, 0, (LPARAM) "frames"); }
inline LONG MCIWndUseTime(HWND w) { return MCIWndSM(w, MCIWNDM_SETTIMEFORMAT, 0, (LPARAM) "ms"); }
