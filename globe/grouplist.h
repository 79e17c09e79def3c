// The Group List dialog: a small borderless window beside the globe that lists the member
// countries of the highlighted group in alphabetical order (accents folded for the order, shown
// as they are). Choosing a member flies the globe to it and highlights it; OK or Cancel closes
// the window. Only one exists at a time.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "platform/types.h"

class PlaceList;

constexpr int kGroupListDialogId = 219;
constexpr int kGroupListId = 1001;

INT_PTR CALLBACK GroupListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the dialog (modeless, from dialog resource 219) for the main window's highlighted group.
HWND OpenGroupListDialog(HWND owner);
// 1 when a dialog was open (it is destroyed), else 0.
int CloseGroupListDialog();
void DestroyGroupListDialog();
void FillGroupList(PlaceList* list, CountryID group);
// The index at which the name went in, before the first row whose folded text is greater than
// the folded name; -1 (nothing inserted) without a list, a window or a name.
int InsertSortedByName(PlaceList* list, const char* name);
void SetGroupListBackground();
HWND GetGroupListDialog();
PlaceList* GetGroupList();
