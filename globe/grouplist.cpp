// The Group List dialog: placed beside the globe, filled with the group's members in folded
// alphabetical order, and a chosen member flown to.
#include "globe/grouplist.h"

#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/placelist.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/textconv.h"
#include "features/prefs.h"
#include "globe/grid.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/win.h"

namespace {

constexpr int kNameSize = 256;
constexpr int kPathSize = 260;

// State of the single dialog, shared by its procedure and the functions below. Two places release
// it: DialogDestroyed frees the brush when the window goes, and DestroyGroupListDialog frees the
// list and the background.
HWND theDialog = nullptr;
PlaceList* theList = nullptr;
HBRUSH theListBrush = nullptr;
// The dialog's own copy of the main window's background picture, behind the rows.
HBITMAP theBackground = nullptr;
// The dialog stopped the main window's picon timer when it opened: its close starts it again.
bool thePiconTimerPaused = false;

// Selects the whole search text (0 to -1), so the next key typed replaces it. Does nothing until
// the list and its edit field exist.
void FocusSearchField() {
  if (!theList) return;
  HWND edit = theList->GetSearchEdit().GetHandle();
  if (!edit) return;
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  InvalidateRect(edit, nullptr, TRUE);
  UpdateWindow(edit);
}

// The corner is a point in the main window's client area, converted because SetWindowPos takes
// screen coordinates for a top-level window; without a main window 390, 74 is used unconverted.
// The dialog is shown last, with its size and buttons already settled.
void PlaceDialog(HWND dialog) {
  POINT corner = {390, 74};
  if (HWND main = GetMainWindowHandle()) ClientToScreen(main, &corner);
  SetWindowPos(dialog, nullptr, corner.x, corner.y, 224, 286, SWP_NOZORDER | SWP_NOACTIVATE);
  if (HWND cancel = GetDlgItem(dialog, IDCANCEL)) MoveWindow(cancel, 9, 245, 88, 24, TRUE);
  if (HWND ok = GetDlgItem(dialog, IDOK)) MoveWindow(ok, 114, 245, 88, 24, TRUE);
  ShowWindow(dialog, SW_SHOW);
}

void InitDialog(HWND dialog) {
  PumpAllMessages();
  OrbelWin* main = MainWindowObject;
  if (main && main->currentPicon) ErasePicon(main->currentPicon);
  if (main && PiconTimerRunning) {
    main->PausePiconTimer(GetMainWindowHandle());
    // Set only when the pause really stopped the timer, so that DialogDestroyed does not start a
    // timer this dialog never stopped.
    thePiconTimerPaused = PiconTimerRunning == 0;
  }
  PumpStartupMouseMessages();

  if (theDialog && theDialog != dialog) {
    ReportError(kErrorOwnText, 1, "Group List dialog created when there is already one present");
    // The earlier window is closed rather than left without an owner.
    HWND earlier = theDialog;
    // WM_DESTROY runs DialogDestroyed before this returns, which deletes theListBrush and clears
    // theDialog. The new brush must therefore be made further down, and theDialog set only
    // afterwards.
    DestroyWindow(earlier);
    delete theList;
    theList = nullptr;
  }
  theDialog = dialog;

  // Assigned before CreateW because an owner-drawn list box asks for its row height while it is
  // being created, and GroupListDialogProc answers WM_MEASUREITEM through theList.
  theList = new (std::nothrow) PlaceList(kGroupListId);
  if (!theList) {
    ReportError(kErrorMemory, 0);
    return;
  }
  if (HBITMAP pattern = LoadBitmap(GetAppInstance(), "editBack")) {
    theListBrush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
  }
  if (theListBrush) theList->ShareBrush(nullptr, theListBrush);
  theList->CreateW(dialog, Rect(16, 16, 180, 208));

  SetGroupListBackground();
  FillGroupList(theList, main ? main->highlightedFeature : 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so preselecting the first row does not fly the globe
  // anywhere.
  if (HWND box = theList->GetHandle()) SendMessage(box, LB_SETCURSEL, 0, 0);
  // Posted, not sent: the search field gets the focus once this function has finished and the
  // dialog is on screen.
  PostMessage(dialog, WM_SETFOCUS, 0, 0);
  PlaceDialog(dialog);
}

// The member chosen in the list: highlighted, flown to, drawn with labels, grid and distance.
void MemberChosen() {
  HWND box = theList ? theList->GetHandle() : nullptr;
  OrbelWin* main = MainWindowObject;
  if (!box || !main) return;
  const LRESULT index = SendMessage(box, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return;
  // The row's item data is the member's id, stored by FillGroupList; the row text is never looked
  // up again.
  const LRESULT data = SendMessage(box, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data == LB_ERR) return;
  const CountryID member = static_cast<CountryID>(data);
  main->highlightedFeature = member;
  BinaryAngle latitude = 0, longitude = 0;
  const int code = GetRecordLocation(GetAppInstance(), member, &latitude, &longitude, COUNTRIES);
  if (theMainGlobe) {
    theMainGlobe->country = static_cast<int16_t>(code);
    main->MoveGlobeTo(theMainGlobe, latitude, longitude);
    HWND window = GetMainWindowHandle();
    HDC dc = GetDC(window);
    // Read after the move, which may have changed the globe's view. The highlight and the grid are
    // then drawn into the frame in memory, and DrawGlobe follows them so that the window shows
    // both.
    main->globeFrame = theMainGlobe->frame;
    updateGlobeFeatureList(main, dc, theMainGlobe, 7);
    GlobeGridOverlay(main->globePAVI, main->DisplayFlags, 1);
    main->RefreshDistanceMeasure(1);
    main->DrawGlobe(dc);
    ReleaseDC(window, dc);
  }
  // The click left the focus in the list box; it goes back to the search field so that typing can
  // continue.
  FocusSearchField();
  if (main->highlightedFeature != 0) main->ShowPiconOfPlace(GetMainWindowHandle(), main->highlightedFeature);
}

void DialogDestroyed(HWND dialog) {
  HWND main = GetMainWindowHandle();
  if (dialog && main && IsWindow(main)) {
    // The main window shows again what the dialog covered, at once.
    RECT covered;
    GetWindowRect(dialog, &covered);
    // A null source window means screen coordinates; the count 2 converts the rectangle as its two
    // corner points.
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&covered), 2);
    RedrawWindow(main, &covered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  if (theListBrush) DeleteObject(theListBrush);
  theListBrush = nullptr;
  // Cleared before messages are pumped, so a handler running inside the pump finds no open dialog
  // and does not destroy this one a second time.
  if (theDialog == dialog) theDialog = nullptr;
  PumpAllMessages();
  OrbelWin* window = MainWindowObject;
  if (thePiconTimerPaused && window && PiconDelay != 0) window->ResumePiconTimer(main);
  thePiconTimerPaused = false;
}

}  // namespace

HWND GetGroupListDialog() { return theDialog; }
PlaceList* GetGroupList() { return theList; }

INT_PTR CALLBACK GroupListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      // FALSE tells the dialog manager not to set the focus itself; the posted WM_SETFOCUS does
      // that.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kGroupListId && HIWORD(wParam) == LBN_SELCHANGE) {
        MemberChosen();
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        DestroyGroupListDialog();
        return TRUE;
      }
      return FALSE;
    case WM_SETFOCUS:
      FocusSearchField();
      return TRUE;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (theList && item && item->CtlID == static_cast<UINT>(kGroupListId)) theList->OREDrawImage(item);
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (theList && measure) theList->MeasureItem(message, wParam, measure);
      return TRUE;
    }
    case WM_DESTROY:
      DialogDestroyed(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

HWND OpenGroupListDialog(HWND owner) {
  return CreateDialogParam(GetAppInstance(), MAKEINTRESOURCE(kGroupListDialogId), owner, GroupListDialogProc, 0);
}

// The order matters: the window goes first, since its WM_DRAWITEM and WM_MEASUREITEM handlers use
// theList, then the list, and last the bitmap the list was given as its background. May be called
// with nothing open.
void DestroyGroupListDialog() {
  if (theDialog) DestroyWindow(theDialog);
  theDialog = nullptr;
  delete theList;
  theList = nullptr;
  if (theBackground) DeleteObject(theBackground);
  theBackground = nullptr;
}

int CloseGroupListDialog() {
  if (!theDialog) return 0;
  DestroyGroupListDialog();
  return 1;
}

// Walks the rows from the top, comparing folded copies but inserting the name unfolded. With rows
// Chad and Mali, Kenya passes row 0, stops at row 1 and goes in there. A failed read means the end
// of the list, so the name is appended.
int InsertSortedByName(PlaceList* list, const char* name) {
  HWND box = list ? list->GetHandle() : nullptr;
  if (!box || !name) return -1;
  char folded[kNameSize], row[kNameSize], foldedRow[kNameSize];
  FoldAccents(name, folded, sizeof folded);
  for (int index = 0;; ++index) {
    const bool read = ReadListBoxText(box, index, row, sizeof row);
    if (read) FoldAccents(row, foldedRow, sizeof foldedRow);
    // Equal names keep their order: the later one goes after.
    if (!read || std::strcmp(foldedRow, folded) > 0) {
      // LB_INSERTSTRING puts the row exactly at the index, even in a list box with the sort style.
      // Its negative error codes all become -1.
      const LRESULT at = SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
      return at < 0 ? -1 : static_cast<int>(at);
    }
  }
}

// Replaces the whole content. Members without a stored name are left out, and a zero id ends the
// array early.
void FillGroupList(PlaceList* list, CountryID group) {
  HWND box = list ? list->GetHandle() : nullptr;
  if (!box) return;
  SendMessage(box, LB_RESETCONTENT, 0, 0);
  CountryID members[kGroupListCapacity] = {};
  ExpandGroupKeepingComposites(GetAppInstance(), group, members);
  for (int i = 0; i < kGroupListCapacity && members[i] != 0; ++i) {
    const char* stored = GetPlaceName(GetAppInstance(), members[i], COUNTRIES);
    if (!stored) continue;
    char name[kNameSize];
    CopyMacToAnsi(stored, name, sizeof name);
    const int index = InsertSortedByName(list, name);
    // Uses the index just returned, before another insertion can shift the row; the list box moves
    // the data along with its row from then on.
    if (index >= 0) SendMessage(box, LB_SETITEMDATA, static_cast<WPARAM>(index), members[i]);
  }
}

void SetGroupListBackground() {
  OrbelWin* main = MainWindowObject;
  if (!main || !theList) return;
  const char* file = main->backgroundFileName.str();
  char path[kPathSize];
  FileName(file, path);
  HGLOBAL dib = LoadDibFile(path);
  HBITMAP picture = dib ? BitmapHandleFromDibHandle(dib, TheProgramPalette.handle, DIB_RGB_COLORS, 0) : nullptr;
  if (dib) FreeGlobalHandle(dib);
  // On failure the previous background stays in use, because nothing has been replaced yet.
  if (!picture) {
    ReportError(kErrorOwnText, 0, "Cannot load \"%s\".", file);
    return;
  }
  if (theBackground) DeleteObject(theBackground);
  theBackground = picture;
  theList->setBackgroundBitmap(picture);
  if (GetDisplayBitsPerPixel() == 8) theList->setPalette(TheProgramPalette.handle);
}
