// Shell drag and drop of files: a window that accepts files is sent WM_DROPFILES with a drop
// handle, which tells the names (in the program's form: drive letter, backslashes,
// Windows-1252) and the point of the drop until DragFinish frees it.
#pragma once

#include "platform/types.h"

void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the count of names; a null buffer: the length of name `index`; else copies at
// most size - 1 characters and a NUL and answers the characters copied. 0 for a bad handle or
// index.
UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the receiving window's client coordinates; TRUE when it lies in the client
// area.
BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point);
void WINAPI DragFinish(HDROP drop);

namespace plat::shell {
// Hands the backend's drops to the window under their point (or its nearest ancestor that
// accepts files); the layer does this when it starts.
void InstallDropHandler();
// Drops not yet finished (for tests of a program that must free each one).
int OpenDrops();
}  // namespace plat::shell
