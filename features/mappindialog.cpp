// The Map Pins dialog (dialog 157): its fields and their temporary pin on the globe, the icon
// chooser, the drag of the pin, and OK and Cancel with what each leaves of the list.
#include "features/mappindialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/popuplist.h"
#include "app/program.h"
#include "app/pumps.h"
#include "features/globelines.h"
#include "features/mappins.h"
#include "features/miniicons.h"
#include "features/prefs.h"
#include "globe/grid.h"
#include "globe/grouplist.h"
#include "globe/infoline.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "resources/orbelids.h"

namespace {

// One static record holds the dialog's working values. SetupMapPinDialog fills it first, and
// CreateMapPinDialog then opens the window, whose WM_INITDIALOG reads it. Each edit changes the
// record, replaces a temporary pin in the map-pin list and redraws the globe. A drag uses three
// calls: MovePinCrossHairs for the lines, ShowPinDialogPosition for the fields and
// CommitDraggedMapPin for the pin. OK turns the temporary pin into the real one, while Cancel and
// CloseMapPinDialog remove it, and all three give the main window its flags and menus back.
constexpr int kFirstIcon = 196, kLastIcon = 220;
constexpr int kCrossHairColour = 47, kCrossHairThickness = 2;
constexpr int kInsideMargin = 8;  // how far inside the globe's rectangle a moved-to pin must lie
// Upper limit for BringWorkingPositionIntoView, should the globe keep changing without the pin
// getting well inside.
constexpr int kMaxGlobeMoves = 64;
constexpr char kIdleName[] = "Untitled";
constexpr int kGridItem = 141;
// Where the dialog stands in the main window's client area (beside the globe), and its size.
constexpr int kDialogLeft = 378, kDialogTop = 150, kDialogClientWidth = 260, kDialogClientHeight = 216;

// The six subclassed controls in their Tab order.
constexpr int kRing[] = {kPinNameField, kPinLatitudeField, kPinLongitudeField, kPinIconChooser, IDOK, IDCANCEL};
constexpr int kRingSize = sizeof kRing / sizeof kRing[0];

// There is one record because there is at most one dialog. It outlives the window, so it can be
// filled before the window opens and read after it closes.
struct PinDialogState {
  HWND window = nullptr;
  char name[kPinNameLength + 1] = "Untitled";
  // The working position, which the temporary pin takes. The cross-hairs have their own below,
  // since a drag moves them ahead of the pin.
  BinaryAngle latitude = 0, longitude = 0;
  int iconId = kFirstIcon;
  char textFile[kPinPathSize] = "nullpinfilename";
  char imageFile[kPinPathSize] = "nullpinfilename";
  int newPin = 1;
  // The pin being edited, 0 for a new one. It stays in the list until OK replaces it.
  int editedId = 0;
  // The edited pin's row in the places list, where OK puts its successor.
  int listIndex = 0;
  // 0 when no temporary pin exists.
  int temporaryId = 0;
  BinaryAngle crossLatitude = 0, crossLongitude = 0;
  // The main window's display flags from before the dialog changed them.
  uint32_t savedFlags = 0;
  // Set while the program itself writes a coordinate field, so that FieldChanged leaves the change
  // alone.
  int ignoreLatitude = 0, ignoreLongitude = 0;
  PopupList* chooser = nullptr;
  // Same order as kRing; null means the control is not subclassed at present.
  WNDPROC oldProcs[kRingSize] = {};
  // Tells Destroyed whether this dialog stopped the picon timer and so has to start it again.
  int piconPaused = 0;
};

PinDialogState& S() {
  static PinDialogState state;
  return state;
}

OrbelWin* Main() { return MainWindowObject; }
HWND MainHandle() { return Main() ? Main()->GetHandle() : nullptr; }

// Cuts the text to size - 1 characters and ends it with a zero, so size must be at least 1. A null
// source gives an empty text, and memmove allows the two to overlap.
void CopyText(char* to, size_t size, const char* from) {
  const size_t n = from ? strnlen(from, size - 1) : 0;
  if (n) std::memmove(to, from, n);
  to[n] = '\0';
}

int RingIndex(int id) {
  for (int i = 0; i < kRingSize; ++i)
    if (kRing[i] == id) return i;
  return -1;
}

bool IsEditField(int id) { return id == kPinNameField || id == kPinLatitudeField || id == kPinLongitudeField; }

// The screen point under the globe's centre (on the small screen the client area is higher).
ScreenPoint GlobeCentre() {
  return ScreenPoint{216, 243 - (SmallScreen ? CaptionMenuHeight : 0)};
}

// Text that does not start with a number reads as 0, as an emptied field does, and anything behind
// the number is ignored: "12abc" gives 12.
double ReadDegrees(HWND dialog, int id) {
  char text[64] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return std::atof(text);
}

BinaryAngle LatitudeFromDegrees(double degrees) {
  if (!(degrees >= -90.0)) degrees = -90.0;  // NaN too
  if (degrees > 90.0) degrees = 90.0;
  return DegreesToBinaryAngle(degrees);
}

// Any number of degrees onto the circle: ((x + 180) within 32 bits, remainder by 360 with its
// sign) - 180, and the angle's own 32-bit wrap does the rest.
BinaryAngle LongitudeFromDegrees(double degrees) {
  // 190 gives 370, remainder 10, so -170. -190 gives -10, whose remainder keeps its sign, so -190,
  // which the angle's wrap turns into 170. NaN fails the first comparison and lands on the lower
  // limit.
  double v = degrees + 180.0;
  if (!(v >= -2147483648.0)) v = -2147483648.0;
  if (v > 2147483647.0) v = 2147483647.0;
  return DegreesToBinaryAngle(std::fmod(v, 360.0) - 180.0);
}

void ShowDegrees(HWND dialog, int id, BinaryAngle angle) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", BinaryAngleToDegrees(angle));
  SetDlgItemText(dialog, id, text);
}

// A coordinate of 8000 marks a point on the hidden side. Otherwise x must lie from left + 8 up to,
// but not including, right - 8, and y likewise.
bool PointWellInside(GlobeRecord* record, ScreenPoint p) {
  if (p.x == 8000 || p.y == 8000) return false;
  return p.x >= record->left + kInsideMargin && p.x < record->right - kInsideMargin &&
         p.y >= record->top + kInsideMargin && p.y < record->bottom - kInsideMargin;
}

// Moves the globe until the working position lies well inside its rectangle; stops as well when a
// move leaves the view as it was (the views cannot bring the point nearer).
ScreenPoint BringWorkingPositionIntoView() {
  GlobeRecord* record = theMainGlobe;
  ScreenPoint p = {8000, 8000};
  if (!record) return p;
  p = LatLongToGlobePoint(record, S().latitude, S().longitude);
  for (int moves = 0; !PointWellInside(record, p) && Main() && moves < kMaxGlobeMoves; ++moves) {
    const int32_t frame = record->frame, column = record->column, row = record->row;
    Main()->MoveGlobeTo(record, S().latitude, S().longitude);
    p = LatLongToGlobePoint(record, S().latitude, S().longitude);
    // The same frame, column and row mean that another move would change nothing either. The point
    // returned may then still be near the edge or hidden.
    if (record->frame == frame && record->column == column && record->row == row) break;
  }
  return p;
}

void AddTemporaryPin() {
  PinDialogState& s = S();
  char name[kPinNameLength + 1];
  // AddMapPin gets a copy, so nothing done to that text can reach the name the dialog keeps.
  CopyText(name, sizeof name, s.name);
  // The allowance is held just around this one call and taken back right after it.
  AllowTemporaryMapPin(1);
  // The low 16 bits are the pin's id; 0 is taken as no pin.
  s.temporaryId = AddMapPin(s.latitude, s.longitude, name, MakePinFlags(kUserPin, s.iconId), s.textFile,
                            s.imageFile) & 0xFFFF;
  AllowTemporaryMapPin(0);
}

// Clearing the id makes a second call harmless.
void RemoveTemporaryPin() {
  if (S().temporaryId) RemoveMapPin(S().temporaryId);
  S().temporaryId = 0;
}

void DrawLabels(int flags) {
  OrbelWin* w = Main();
  if (!w || !theMainGlobe) return;
  HDC dc = GetDC(w->GetHandle());
  updateGlobeFeatureList(w, dc, theMainGlobe, flags);
  ReleaseDC(w->GetHandle(), dc);
}

void BlitGlobe() {
  OrbelWin* w = Main();
  if (!w) return;
  HDC dc = GetDC(w->GetHandle());
  w->DrawGlobe(dc);
  ReleaseDC(w->GetHandle(), dc);
}

// The display flags as they were when the dialog opened, with the pins shown, and the grid too
// when it is redrawn at every step and its menu item is checked.
void RestoreFlags() {
  OrbelWin* w = Main();
  if (!w) return;
  uint32_t flags = S().savedFlags;
  if (!ContinuousGridlinesUpdate) {
    flags |= kShowMapPins;
  } else {
    // The item's check mark must be read before resetDisplayMenuChecks sets the marks anew below.
    // When the item is unchecked, the saved flags go back unchanged.
    HMENU menu = GetMenu(w->GetHandle());
    if (menu && (GetMenuState(menu, kGridItem, MF_BYCOMMAND) & MF_CHECKED)) flags |= kShowMapPins | kShowGrid;
  }
  w->DisplayFlags = flags;
  resetDisplayMenuChecks(w->GetHandle(), flags);
}

// Replaces the temporary pin by one with the working values and shows it under the cross-hairs.
void ReplaceTemporaryPin() {
  // The id may differ after each replacement, so read temporaryId again instead of keeping an
  // older value.
  RemoveTemporaryPin();
  AddTemporaryPin();
}

// Runs for the user's typing and also for texts the program sets. A new name needs just a new pin,
// while a new coordinate also moves the globe and the cross-hairs.
void FieldChanged(HWND dialog, int id) {
  PinDialogState& s = S();
  if (id == kPinNameField) {
    char text[kPinNameLength + 1] = "";
    GetDlgItemText(dialog, kPinNameField, text, sizeof text);
    CopyText(s.name, sizeof s.name, text);
    ReplaceTemporaryPin();
    RedrawPinGlobe(1);
    return;
  }
  int& ignore = id == kPinLatitudeField ? s.ignoreLatitude : s.ignoreLongitude;
  // The program wrote this text from a position it already holds. Reading it back would round that
  // position to the three decimals shown.
  if (ignore) {
    ignore = 0;
    return;
  }
  if (id == kPinLatitudeField)
    s.latitude = LatitudeFromDegrees(ReadDegrees(dialog, id));
  else
    s.longitude = LongitudeFromDegrees(ReadDegrees(dialog, id));
  // The globe moves first, so that the pin and the lines are drawn on the view that stays.
  BringWorkingPositionIntoView();
  ReplaceTemporaryPin();
  // The cross-hairs move to the working position on a fresh frame.
  DrawPinCrossHairs(s.latitude, s.longitude, 1);
}

LRESULT CALLBACK SubclassedControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = GetDlgCtrlID(control);
  const int index = RingIndex(id);
  WNDPROC old = index >= 0 ? S().oldProcs[index] : nullptr;
  // A control outside the ring, or one without a saved procedure, has nothing to pass the message
  // on to.
  if (!old) return DefWindowProc(control, message, wParam, lParam);
  HWND dialog = GetParent(control);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (message) {
    case WM_CHAR:
      // The keys the dialog acts on at their release type nothing.
      if (wParam == '\t' || wParam == '\r' || wParam == 0x1B || wParam == 0x03 || wParam == 0x16 || wParam == 0x18)
        return 0;
      break;
    case WM_KEYDOWN:
      // Swallowed on the way down so that each key acts once, at its release.
      if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
      break;
    case WM_KEYUP:
      if (wParam == VK_TAB) {
        const bool back = GetKeyState(VK_SHIFT) < 0;
        // Adding 5 modulo 6 steps back without going negative: Shift+Tab from the name field (0)
        // goes to Cancel (5), and Tab from Cancel goes to (5 + 1) % 6 = 0.
        const int next = kRing[(index + (back ? kRingSize - 1 : 1)) % kRingSize];
        HWND target = GetDlgItem(dialog, next);
        if (target) {
          SetFocus(target);
          // With the whole text selected, typing replaces the old value.
          if (IsEditField(next)) SendMessage(target, EM_SETSEL, 0, -1);
        }
        return 0;
      }
      if (IsEditField(id)) {
        if (wParam == VK_DELETE) {
          SendMessage(control, WM_CLEAR, 0, 0);
          return 0;
        }
        // Does the clipboard work here because the WM_CHAR codes of these combinations (0x03,
        // 0x16, 0x18) are swallowed above. Ctrl must still be down when the letter is released.
        if (ctrl && (wParam == 'C' || wParam == 'V' || wParam == 'X')) {
          SendMessage(control, wParam == 'C' ? WM_COPY : wParam == 'V' ? WM_PASTE : WM_CUT, 0, 0);
          return 0;
        }
      }
      if (id == kPinNameField && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // Posted rather than sent: the handler destroys this very control, so the procedure has to
        // return first.
        PostMessage(dialog, WM_COMMAND, wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProc(old, control, message, wParam, lParam);
}

void Subclass(HWND dialog) {
  for (int i = 0; i < kRingSize; ++i) {
    HWND control = GetDlgItem(dialog, kRing[i]);
    if (!control) continue;
    // The call returns the procedure it replaces, which SubclassedControl needs for the messages
    // it does not handle itself.
    S().oldProcs[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassedControl)));
  }
}

// Called from the dialog's WM_DESTROY, when its child controls still exist. DestroyChooser has
// already cleared the chooser's entry, so that one is passed over.
void Unsubclass(HWND dialog) {
  for (int i = 0; i < kRingSize; ++i) {
    HWND control = GetDlgItem(dialog, kRing[i]);
    if (control && S().oldProcs[i])
      SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(S().oldProcs[i]));
    S().oldProcs[i] = nullptr;
  }
}

// Must come before the dialog's own DestroyWindow, as in all three ways of closing. Once the
// pointer is null, the dialog procedure leaves the draw and measure messages alone.
void DestroyChooser() {
  PinDialogState& s = S();
  if (!s.chooser) return;
  if (HWND h = s.chooser->GetHandle()) {
    // The Tab ring's procedure comes off first: the chooser's object then gives the button its own
    // procedure back, which frees what the button keeps when the window ends.
    for (int i = 0; i < kRingSize; ++i)
      if (kRing[i] == kPinIconChooser && s.oldProcs[i]) {
        SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.oldProcs[i]));
        s.oldProcs[i] = nullptr;
      }
    DestroyWindow(h);
  }
  delete s.chooser;
  s.chooser = nullptr;
}

void FillChooser(HWND dialog) {
  PinDialogState& s = S();
  for (int id = kFirstIcon; id <= kLastIcon; ++id) {
    HBITMAP icon = GetMiniIcon(id);
    if (!icon) continue;
    // The icon's id travels as the item's data, so a selection is read from there and not worked
    // out from the row.
    s.chooser->addItem("", icon, id);
    DeleteObject(icon);
  }
  // The row is the distance from the first icon: id 196 is row 0 and id 200 is row 4.
  if (SendDlgItemMessage(dialog, kPinIconChooser, CB_SETCURSEL, static_cast<WPARAM>(s.iconId - kFirstIcon), 0) ==
      CB_ERR)
    ReportError(kErrorOwnText, 1, "MapPinDialogProc - WM_INITDIALOG - passed an invalid iconId.");
}

// Ends the dialog's hold on the main window: draw action and list index back to 0, the menus back.
void ReleaseMainWindow() {
  S().listIndex = 0;
  if (OrbelWin* w = Main()) {
    w->appDrawAction = IDLE_DRAW_ACTION;
    restoreTopLevelMenus(w);
  }
}

// The dialog laid out in client pixels beside the globe, whatever the font's dialog units.
void Layout(HWND dialog) {
  struct Place {
    int id, x, y, width, height;
  };
  static constexpr Place places[] = {
      {1010, 8, 14, 76, 18},           {kPinNameField, 86, 10, 164, 22},      {1011, 8, 54, 76, 18},
      {kPinLatitudeField, 86, 50, 100, 22}, {1012, 8, 94, 76, 18},           {kPinLongitudeField, 86, 90, 100, 22},
      {1013, 8, 139, 70, 18},          {IDOK, 30, 178, 90, 26},               {IDCANCEL, 140, 178, 90, 26},
  };
  for (const Place& p : places)
    if (HWND control = GetDlgItem(dialog, p.id)) MoveWindow(control, p.x, p.y, p.width, p.height, FALSE);
  // The wanted client size is grown by the border and caption that the dialog's styles add.
  RECT frame = {0, 0, kDialogClientWidth, kDialogClientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
  // The place is given in the main window's client area, but SetWindowPos wants screen coordinates
  // here.
  POINT corner = {kDialogLeft, kDialogTop - (SmallScreen ? CaptionMenuHeight : 0)};
  if (HWND main = MainHandle()) ClientToScreen(main, &corner);
  SetWindowPos(dialog, nullptr, corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitDialog(HWND dialog) {
  PinDialogState& s = S();
  OrbelWin* w = Main();
  // A second dialog is refused before it touches the menus or the picon: the first one keeps them.
  if (s.window && s.window != dialog) {
    ReportError(kErrorOwnText, 1, "Map pin dialog created when there is already one present");
    // s.window still names the first dialog, so Destroyed ignores this one and CreateMapPinDialog
    // answers null.
    DestroyWindow(dialog);
    return;
  }
  // Counts for new pins alone: an edited pin is replaced at OK, so the list does not grow.
  if (s.newPin && GetMapPinCount() >= kMaxMapPins) {
    ShowErrorText(
        "This map-pin list holds 80 pins, as many as a pin file can keep. Delete a pin or start a new list first.",
        "Map Pins", nullptr, 0);
    DestroyWindow(dialog);
    return;
  }
  // Recorded after the refusals. From here on, commands are accepted and Destroyed does its
  // cleaning up.
  s.window = dialog;
  Layout(dialog);
  PumpAllMessages();
  s.piconPaused = 0;
  if (w) {
    if (w->currentPicon) ErasePicon(w->currentPicon);
    if (PiconTimerRunning) {
      w->PausePiconTimer(w->GetHandle());
      s.piconPaused = 1;
    }
  }
  CloseGroupListDialog();
  if (w) grayTopLevelMenus(w);

  s.chooser = new (std::nothrow) PopupList(kPinIconChooser);
  if (!s.chooser || !s.chooser->CreateW(dialog, Rect(78, 140, 92, 16))) {
    delete s.chooser;
    s.chooser = nullptr;
    ReportError(kErrorMemory, 0);
    return;
  }
  if (w) {
    s.chooser->background = w->backgroundBitmap;
    s.chooser->backgroundPalette = OrbelWin::GetPalette();
  }

  GlobeRecord* record = theMainGlobe;
  // A new pin starts under the globe's centre, or at the globe's current position if that point
  // gives no coordinates. An edited pin keeps its place and the globe moves to it. Without a globe
  // the position handed to SetupMapPinDialog stays.
  if (record && s.newPin) {
    BinaryAngle latitude = 0, longitude = 0;
    if (GlobePointToLatLong(record, GlobeCentre(), &latitude, &longitude) == 0) {
      s.crossLatitude = latitude;
      s.crossLongitude = longitude;
    } else {
      s.crossLatitude = record->currentLatitude;
      s.crossLongitude = record->currentLongitude;
    }
  } else if (record && w) {
    w->MoveGlobeTo(record, s.latitude, s.longitude);
    s.crossLatitude = s.latitude;
    s.crossLongitude = s.longitude;
    DrawLabels(7);
    DrawPinCrossHairs(s.crossLatitude, s.crossLongitude, 0);
    BlitGlobe();
  } else {
    s.crossLatitude = s.latitude;
    s.crossLongitude = s.longitude;
  }
  s.latitude = s.crossLatitude;
  s.longitude = s.crossLongitude;
  if (w) {
    w->appDrawAction = MAPPIN_DRAW_ACTION;
    // Must be saved before the next line hides the cities and shows the pins, or closing would
    // restore the changed flags.
    s.savedFlags = w->DisplayFlags;
    w->DisplayFlags = (w->DisplayFlags & ~uint32_t{kShowCities}) | kShowMapPins;
    resetDisplayMenuChecks(w->GetHandle(), w->DisplayFlags);
  }
  AddTemporaryPin();

  // Filling the fields runs their change handling: the position becomes what they show.
  SendDlgItemMessage(dialog, kPinNameField, EM_LIMITTEXT, kPinNameLength, 0);
  SetDlgItemText(dialog, kPinNameField, s.name);
  // A latitude of 12.34567 is shown as 12.346, and the change handling then takes 12.346 as the
  // working latitude.
  ShowDegrees(dialog, kPinLatitudeField, s.latitude);
  ShowDegrees(dialog, kPinLongitudeField, s.longitude);

  // The chooser is part of the ring, so this has to wait until its window exists.
  Subclass(dialog);
  FillChooser(dialog);
}

// OK: the temporary pin stays as the pin, in the places list when it shows the pins.
void Commit(HWND dialog) {
  PinDialogState& s = S();
  OrbelWin* w = Main();
  DestroyChooser();
  // The fields are read once more while the dialog still exists.
  s.latitude = LatitudeFromDegrees(ReadDegrees(dialog, kPinLatitudeField));
  s.longitude = LongitudeFromDegrees(ReadDegrees(dialog, kPinLongitudeField));
  // The globe moves just when the pin would be on the hidden side; a visible pin leaves the view
  // as it is.
  if (theMainGlobe && w && LatLongToGlobePoint(theMainGlobe, s.latitude, s.longitude).x == 8000)
    w->MoveGlobeTo(theMainGlobe, s.latitude, s.longitude);
  RestoreFlags();
  // The pin keeps the position as read now.
  ReplaceTemporaryPin();
  const int pin = s.temporaryId;
  // Forgetting the id is what makes the pin permanent, since RemoveTemporaryPin no longer finds
  // it.
  s.temporaryId = 0;
  // The old pin goes after its successor has been added.
  if (!s.newPin && s.editedId) RemoveMapPin(s.editedId);
  if (w && w->submode == MAPPINS && pin) {
    HWND list = GetDlgItem(w->GetHandle(), kPlacesList);
    const char* name = GetPlaceName(GetAppInstance(), pin, MAPPINS);
    // A new pin is added as a new row, while an edited one takes over the row its predecessor had.
    LRESULT row;
    if (s.newPin) {
      row = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    } else {
      SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(s.listIndex), 0);
      row = SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(s.listIndex),
                        reinterpret_cast<LPARAM>(name ? name : ""));
    }
    // The list box answers a negative number when it could not add the row. Otherwise the row's
    // data ties it to the pin's id.
    if (row >= 0) {
      SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), pin);
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
  }
  CopyText(s.name, sizeof s.name, kIdleName);
  RedrawPinGlobe(0);
  DestroyWindow(dialog);
  // Comes after the list work, because it resets the row index used there.
  ReleaseMainWindow();
  SetMapPinListAltered(1);
  if (!w) return;
  w->deleteDistanceMeasure();
  if (pin) w->SelectPlace(w->placeQueue, pin, MAPPINS, 0);
  DrawLabels(7);
  BlitGlobe();
  printDisplayDistanceInfo(w->placeQueue, w->distanceMeasure, w->GetHandle(), GetAppInstance());
}

// An edited pin was never touched while the dialog was open, so removing the temporary one is
// enough to undo everything.
void Discard(HWND dialog) {
  PinDialogState& s = S();
  DestroyChooser();
  DestroyWindow(dialog);
  CopyText(s.name, sizeof s.name, kIdleName);
  RestoreFlags();
  RemoveTemporaryPin();
  RedrawPinGlobe(0);
  ReleaseMainWindow();
  if (OrbelWin* w = Main()) {
    DrawLabels(7);
    w->RefreshDistanceMeasure(1);
    BlitGlobe();
  }
}

void Destroyed(HWND dialog) {
  PinDialogState& s = S();
  if (dialog != s.window) return;  // a refused second dialog
  Unsubclass(dialog);
  if (HWND main = MainHandle()) {
    resetEditMenuForClipboard(main);
    DrawMenuBar(main);
    RECT covered;
    // The window still has its rectangle during WM_DESTROY. It is turned into the main window's
    // coordinates, and that area is repainted at once with all child windows in it.
    GetWindowRect(dialog, &covered);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&covered), 2);
    RedrawWindow(main, &covered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  // From here a new dialog can be set up and opened.
  s.window = nullptr;
  PumpAllMessages();
  if (s.piconPaused && Main()) Main()->ResumePiconTimer(Main()->GetHandle());
  s.piconPaused = 0;
}

}  // namespace

// Call this before CreateMapPinDialog, which takes all its starting values from here. A null
// position means 0, 0, and pinId counts only when an existing pin is edited.
void SetupMapPinDialog(const char* name, const BinaryAngle position[2], int iconId, int newPin, int pinId,
                       const char* textFile, const char* imageFile) {
  PinDialogState& s = S();
  if (s.window) return;  // the open dialog's values stay; a second dialog is refused
  CopyText(s.name, sizeof s.name, name && *name ? name : kIdleName);
  // Names are kept with character 160 for blanks; the field shows blanks.
  for (char* p = s.name; *p; ++p)
    if (static_cast<unsigned char>(*p) == 0xA0) *p = ' ';
  s.latitude = position ? position[0] : 0;
  s.longitude = position ? position[1] : 0;
  s.iconId = iconId;
  s.newPin = newPin ? 1 : 0;
  s.editedId = newPin ? 0 : pinId;
  CopyText(s.textFile, sizeof s.textFile, textFile && *textFile ? textFile : kNullPinFileName);
  CopyText(s.imageFile, sizeof s.imageFile, imageFile && *imageFile ? imageFile : kNullPinFileName);
  s.listIndex = 0;
  OrbelWin* w = Main();
  if (!newPin && w && w->submode == MAPPINS) {
    // Looked up now so that OK can replace the same row; a pin not found in the list gives row 0.
    const int index = GetMapPinIndexInListbox(GetDlgItem(w->GetHandle(), kPlacesList), pinId);
    s.listIndex = index >= 0 ? index : 0;
  }
}

HWND CreateMapPinDialog(HWND owner) {
  HWND dialog = CreateDialog(GetAppInstance(), MAKEINTRESOURCE(kMapPinDialog), owner, MapPinDialogProc);
  // WM_INITDIALOG has run by the time CreateDialog returns. A refused dialog has destroyed itself
  // by then, and comparing with the recorded window keeps its handle from being handed out.
  return dialog && dialog == S().window ? dialog : nullptr;
}

INT_PTR CALLBACK MapPinDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return FALSE;  // the focus stays where the program put it
    case WM_COMMAND: {
      // Keeps a refused second dialog from working on the first one's values.
      if (dialog != S().window) return FALSE;
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == IDOK) {
        Commit(dialog);
        return TRUE;
      }
      if (id == IDCANCEL) {
        Discard(dialog);
        return TRUE;
      }
      if (code == EN_CHANGE && (id == kPinNameField || id == kPinLatitudeField || id == kPinLongitudeField)) {
        FieldChanged(dialog, id);
        return TRUE;
      }
      if (id == kPinIconChooser && code == CBN_SELCHANGE && S().chooser) {
        const LRESULT index = SendDlgItemMessage(dialog, kPinIconChooser, CB_GETCURSEL, 0, 0);
        const LRESULT data = SendDlgItemMessage(dialog, kPinIconChooser, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        if (index != CB_ERR && data != CB_ERR) {
          S().iconId = static_cast<int>(data);
          ReplaceTemporaryPin();
          RedrawPinGlobe(1);
        }
        return TRUE;
      }
      return FALSE;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlID == kPinIconChooser && S().chooser) {
        // A dialog procedure hands back a message's result through DWLP_MSGRESULT; its own return
        // value just says that the message was handled.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, S().chooser->OREDrawImage(item));
        return TRUE;
      }
      return FALSE;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure && measure->CtlID == kPinIconChooser && S().chooser) {
        S().chooser->MeasureItem(message, wParam, measure);
        return TRUE;
      }
      return FALSE;
    }
    // Closing the window counts as Cancel.
    case WM_CLOSE:
      if (dialog == S().window) Discard(dialog);
      return TRUE;
    case WM_DESTROY:
      Destroyed(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

HWND GetMapPinDialog() { return S().window; }

// Undoes the same things as Discard, but leaves out the last redraw of labels and distance line.
// Answers 0 when no dialog was open.
int CloseMapPinDialog() {
  PinDialogState& s = S();
  if (!s.window) return 0;
  DestroyChooser();
  DestroyWindow(s.window);
  CopyText(s.name, sizeof s.name, kIdleName);
  RestoreFlags();
  RemoveTemporaryPin();
  RedrawPinGlobe(0);
  ReleaseMainWindow();
  return 1;
}

// Moves the lines but not the pin or the fields. A point off the globe answers 0 and leaves
// position as it was.
int MovePinCrossHairs(POINT point, BinaryAngle position[2]) {
  if (!theMainGlobe) return 0;
  BinaryAngle latitude = 0, longitude = 0;
  if (GlobePointToLatLong(theMainGlobe, ScreenPoint{point.x, point.y}, &latitude, &longitude) != 0) return 0;
  position[0] = latitude;
  position[1] = longitude;
  DrawPinCrossHairs(latitude, longitude, 1);
  return 1;
}

void ShowPinDialogPosition(const BinaryAngle position[2]) {
  PinDialogState& s = S();
  if (!s.window) return;
  if (!GetDlgItem(s.window, kPinLatitudeField)) {
    ReportError(kErrorOwnText, 1, "Cannot update latitude");
    return;
  }
  s.latitude = position[0];
  // Set before the text, because the change notification arrives while the text is being set. The
  // working position thus keeps its full precision, whatever the field shows.
  s.ignoreLatitude = 1;
  ShowDegrees(s.window, kPinLatitudeField, s.latitude);
  s.ignoreLatitude = 0;  // also when the field took the text without a change notification
  // Paints the field right away, so the numbers keep up with the drag.
  UpdateWindow(GetDlgItem(s.window, kPinLatitudeField));
  s.longitude = position[1];
  s.ignoreLongitude = 1;
  ShowDegrees(s.window, kPinLongitudeField, s.longitude);
  s.ignoreLongitude = 0;
  if (HWND field = GetDlgItem(s.window, kPinLongitudeField)) UpdateWindow(field);
}

void RedrawPinCrossHairs(int refresh) { DrawPinCrossHairs(S().crossLatitude, S().crossLongitude, refresh); }

// Puts the pin at the working position, which ShowPinDialogPosition must have set before.
void CommitDraggedMapPin() {
  if (!S().window) return;
  ReplaceTemporaryPin();
  RedrawPinGlobe(1);
}

void DrawPinCrossHairs(BinaryAngle latitude, BinaryAngle longitude, int refresh) {
  PinDialogState& s = S();
  // Stored even when nothing can be drawn, so a later redraw uses the newest position.
  s.crossLatitude = latitude;
  s.crossLongitude = longitude;
  OrbelWin* w = Main();
  if (!w || !theMainGlobe || !w->globePAVI) return;
  // Lines drawn earlier are part of the frame's pixels, so moving them takes a newly read frame
  // with labels and grid put back. With refresh 0 the lines are added to the frame as it is, and
  // the caller copies it to the screen.
  if (refresh) {
    getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
    DrawLabels(7);
    if (ContinuousGridlinesUpdate) GlobeGridOverlay(w->globePAVI, w->DisplayFlags, w->modeParameters.overlayFlag);
  }
  PAVI* frame = w->globePAVI;
  // The palette index is turned into the pixel value of the current frame; without one, the index
  // itself is used.
  const int colour = frame->currentFrame ? static_cast<int>(ColourIndexToDibPixel(frame->currentFrame, kCrossHairColour))
                                         : kCrossHairColour;
  DrawGlobeMeridian(frame, BinaryAngleToDegrees(longitude), colour, kCrossHairThickness);
  DrawGlobeParallel(frame, BinaryAngleToDegrees(latitude), colour, kCrossHairThickness);
  if (refresh) BlitGlobe();
}

void RedrawPinGlobe(int crossHairs) {
  OrbelWin* w = Main();
  if (!w || !theMainGlobe || !w->globePAVI) return;
  DrawLabels(7);
  if (!crossHairs)
    getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
  else
    DrawPinCrossHairs(S().crossLatitude, S().crossLongitude, 0);
  // While the cross-hairs are shown, the grid is drawn again just when it is to follow each step;
  // without them it is drawn whenever its flag is set.
  if ((w->DisplayFlags & kShowGrid) && (ContinuousGridlinesUpdate || !crossHairs))
    GlobeGridOverlay(w->globePAVI, w->DisplayFlags, w->modeParameters.overlayFlag);
  BlitGlobe();
}

// Points into the static record, so the text changes with the next edit and reads "Untitled" after
// the dialog closes.
const char* GetMapPinDialogName() { return S().name; }
void GetMapPinDialogPosition(BinaryAngle position[2]) {
  position[0] = S().latitude;
  position[1] = S().longitude;
}
int GetMapPinDialogPinId() { return S().temporaryId; }
