// Resources of a module: finding, loading and locking them, and string tables.
// The program's own resources come from the archive the resource compiler builds and the
// deliverable embeds; further archives can be registered at run time and answer modules of
// their own (tests build dialogs, menus and bitmaps from small scripts that way).
#pragma once

#include <cstddef>

#include "platform/types.h"
#include "platform/kernel.h"

// ---- standard resource types --------------------------------------------------------------------
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINCLUDE MAKEINTRESOURCE(17)
#define RT_ANICURSOR MAKEINTRESOURCE(21)
#define RT_ANIICON MAKEINTRESOURCE(22)
#define RT_HTML MAKEINTRESOURCE(23)

// ---- languages ----------------------------------------------------------------------------------
#ifndef MAKELANGID
#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#endif
#ifndef LANG_NEUTRAL
#define LANG_NEUTRAL 0x00
#define LANG_GERMAN 0x07
#define LANG_ENGLISH 0x09
#define LANG_FRENCH 0x0C
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_ENGLISH_UK 0x02
#endif

// The last-error values the resource calls set (ERROR_RESOURCE_*_NOT_FOUND) are kernel.h's.

// ---- the calls ------------------------------------------------------------------------------------
// hModule NULL means the program's own module. Names and types are numbers (MAKEINTRESOURCE, or a
// string "#123") or names, compared without regard to case. Failures answer NULL (0 for the size)
// and set the last error.
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HRSRC FindResourceEx(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Nothing to free: resource data live as long as their module. Answers FALSE for a loaded
// resource and TRUE (failure) for anything else.
BOOL FreeResource(HGLOBAL hResData);
// Copies string uID of the module's string tables, in Windows-1252, into lpBuffer, cut to
// cchBufferMax - 1 characters and ended by a NUL. Answers the characters copied; 0 when there is
// no such string (the buffer then holds an empty string).
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
#define LoadStringA LoadString
#define FindResourceA FindResource
#define FindResourceExA FindResourceEx

// ---- resource archives ----------------------------------------------------------------------------
namespace plat {

// Registers an archive held in memory (copied) and answers a module handle of its own, or NULL
// with the last error set when the bytes are not a well-formed archive.
HINSTANCE RegisterResourceArchive(const void* data, size_t size);
// The same from a file on the host.
HINSTANCE RegisterResourceArchiveFile(const char* host_path);
// Forgets a registered archive; its resource handles and data become invalid.
BOOL UnregisterResourceArchive(HINSTANCE module);
// Makes the program's own module (NULL, and the kernel's main module) read the given registered
// archive instead of the embedded one, so that tests can play the program with a script's
// resources; NULL goes back to the embedded archive.
void UseArchiveForMainModule(HINSTANCE registered);
// True when the module is the program's own or a registered archive.
bool IsResourceModule(HINSTANCE module);

}  // namespace plat
