// Stand-ins for the postcard folders and the black frame that the quiz game's questions use,
// until the postcards' own code is built: the folder of a country from RCDATA 27200 (a 16-bit
// name id and a blank-padded folder name of 9 bytes per record) and its path, and a rectangle
// outline in black. Each goes when the postcards' code brings its own.
#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "features/postcard.h"
#include "platform/win.h"

void GetPostcardDirFromNameID(int nameId, char* out) {
  out[0] = 0;
  HRSRC found = FindResource(GetAppInstance(), MAKEINTRESOURCE(27200), RT_RCDATA);
  HGLOBAL loaded = found ? LoadResource(GetAppInstance(), found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  const DWORD size = found ? SizeofResource(GetAppInstance(), found) : 0;
  for (DWORD at = 0; data && at + 11 <= size; at += 11) {
    const int id = data[at] | data[at + 1] << 8;
    if (id != nameId) continue;
    int n = 0;
    while (n < 8 && data[at + 2 + n] != ' ' && data[at + 2 + n]) ++n;
    std::memcpy(out, data + at + 2, static_cast<size_t>(n));
    out[n] = 0;
    return;
  }
  ReportError(6, 0, "GetPostcardDirFromNameID - failed to find a dir resource in postcard.rc of nameID : %i", nameId);
}

void MakePostcardFolderPath(char* out, const char* folder) { std::sprintf(out, "postcard\\%s\\", folder); }

void DrawBlackFrame(HDC dc, int left, int top, int right, int bottom) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left, top, right, bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}
