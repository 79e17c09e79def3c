// The File and Edit commands of the main window: the map-pin lists (new, open, save, the special
// lists), printing, the clipboard commands of the places list's search edit, the map-pin
// commands, the home location and the distance to it, the info text and the preferences; with
// what they share: the save question before a pin list is replaced and the pin list's caption in
// the Display menu and the list-type popup.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "features/dibprint.h"
#include "features/infodlg.h"
#include "features/mappindialog.h"
#include "features/mappins.h"
#include "features/mappinsfiles.h"
#include "features/miniicons.h"
#include "features/pindialog.h"
#include "features/pinfile.h"
#include "features/prefs.h"
#include "features/printing.h"
#include "globe/grid.h"
#include "globe/grouplist.h"
#include "globe/infoline.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "stats/chart.h"

namespace {

constexpr int kPinListRow = 4;
constexpr int kLastFixedRowBeforePins = kPinListRow - 1;  // a search from here starts at the pin row
constexpr int kPinListIcon = 308;
constexpr char kDefaultCaption[] = "Map Pins";
constexpr int kHomePlaceType = 11;  // the end of a measure to the home location
constexpr int kNewPinIcon = 210;

// The special lists' captions, by command.
struct SpecialList {
  int command;
  const char* caption;
};
constexpr SpecialList kSpecialLists[] = {
    {IDM_TENLARGESTCITIES, "Ten Largest Cities"},         {IDM_TENHIGHESTMOUNTAINS, "Ten Highest Mountains"},
    {IDM_TENDEEPESTOCEANDEPTHS, "Ten Deepest Ocean Depths"}, {IDM_TENLONGESTRIVERS, "Ten Longest Rivers"},
    {IDM_TENLARGESTLAKES, "Ten Largest Lakes"},           {IDM_TENHIGHESTVOLCANOES, "Ten Highest Volcanoes"},
    {IDM_USSTATESINFO, "US States Information"},
};

// The caption as it is now ("" when none was ever set).
std::string CurrentCaption() {
  const char* caption = GetComboMenuText();
  return caption ? caption : "";
}

QueuedPlace* SelectedPlace(OrbelWin* w) { return w->placeQueue ? FindSelectedQueuedPlace(w->placeQueue) : nullptr; }

bool MeasureTouchesMapPin(const OrbelWin* w) {
  const DistMeasure* m = w->distanceMeasure;
  return m && (m->originType == MAPPINS || (m->hasEnd() && m->endType == MAPPINS));
}

// Shows and focuses the Map Pins dialog when it is open; true then.
bool FocusOpenMapPinDialog() {
  HWND dialog = GetMapPinDialog();
  if (!dialog) return false;
  ShowWindow(dialog, SW_SHOW);
  SetFocus(dialog);
  return true;
}

// The popup's row of the caption, searched from the pin row on (a pin list may be called
// "cities" as well as the kind of place), selected; the first row when it is not there.
void SelectCaptionInPopup(OrbelWin* w, const char* caption) {
  HWND popup = w->popupList.GetHandle();
  if (!popup) return;
  const LRESULT row = SendMessage(popup, CB_FINDSTRINGEXACT, kLastFixedRowBeforePins, reinterpret_cast<LPARAM>(caption));
  if (row == CB_ERR) {
    ReportError(kErrorOwnText, 1, "Error using CB_SELECTSTRING in resetDisplayMenuComboListbox in orbelmsg");
    SendMessage(popup, CB_SETCURSEL, 0, 0);
    return;
  }
  SendMessage(popup, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// The pin list's new caption in the Display item and, as its own row, in the list-type popup;
// the places list becomes the pin list's, emptied.
void NewCaptionRow(OrbelWin* w, const char* newCaption, const char* oldCaption) {
  HWND window = w->GetHandle();
  char newText[300], oldText[300];
  MapPinsItemText(newCaption, newText, sizeof newText);
  MapPinsItemText(oldCaption, oldText, sizeof oldText);
  changeSubMenuItems(oldText, newText, IDM_MAPPINS, "&Display", w);
  if (w->DisplayFlags & kShowMapPins) checkMenuItemById(IDM_MAPPINS, w);
  RemoveListTypeItem(w->popupList.GetHandle(), oldCaption);
  if (newCaption && newCaption[0]) {
    HBITMAP icon = GetMiniIcon(kPinListIcon);
    if (kPinListRow < w->popupList.itemCount())
      w->popupList.insertItem(kPinListRow, newCaption, icon, 0);
    else
      w->popupList.addItem(newCaption, icon, 0);
    if (icon) DeleteObject(icon);
  }
  SelectCaptionInPopup(w, newCaption ? newCaption : "");
  w->modeParameters.submode = MAPPINS;
  ClearMainSearchEdit(window);
  if (HWND list = w->placeList.GetHandle()) SendMessage(list, LB_RESETCONTENT, 0, 0);
}

// The save question of the File commands (the close asks in other words); Yes saves under a name.
void AskToSavePins(HWND window) {
  if ((GetMapPinCount() > 0 && GetMapPinListAltered()) || GetMapPinFileAltered()) {
    if (MessageBox(window, "Do you want to save the map-pin file?", "You have an altered map-pin file.",
                   MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
      SaveMapPinFileAs();
  }
}

// A map pin selected or at the measure's end goes with the measure; 1 when either applied.
int ClearPinSelection(OrbelWin* w) {
  int applied = 0;
  const QueuedPlace* selected = SelectedPlace(w);
  if (selected && GetQueuedPlaceType(selected) == MAPPINS) {
    w->deleteDistanceMeasure();
    w->SelectPlace(w->placeQueue, 0, 0, 0);
    applied = 1;
  }
  const QueuedPlace* end = w->placeQueue ? FindMeasureEndQueuedPlace(w->placeQueue) : nullptr;
  if (end && GetQueuedPlaceType(end) == MAPPINS) {
    w->deleteDistanceMeasure();
    applied = 1;
  }
  return applied;
}

// The current frame read afresh (pins gone from it), with the grid, unless a country is
// highlighted in it.
void RefreshGlobeFrame(OrbelWin* w) {
  if (w->selectedCountry != 0 || !w->globePAVI) return;
  getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
  if (w->DisplayFlags & kShowGrid) GlobeGridOverlay(w->globePAVI, w->DisplayFlags, w->modeParameters.overlayFlag);
}

// The pins of a file (or of the one the user chooses) in place of the list; false when none
// were loaded.
bool OpenPinFile(OrbelWin* w, const char* file) {
  AskToSavePins(w->GetHandle());
  const int loaded = file ? LoadMapPinFile(file) : OpenMapPinFile();
  if (!loaded) return false;
  if (MeasureTouchesMapPin(w)) w->deleteDistanceMeasure();
  ClearPinSelection(w);
  RefreshGlobeFrame(w);
  RedrawPlaces(w, 0);
  FocusMainSearchEdit(w->GetHandle());
  return true;
}

void NewPinList(OrbelWin* w) {
  AskToSavePins(w->GetHandle());
  if (MeasureTouchesMapPin(w)) w->deleteDistanceMeasure();
  ClearPinSelection(w);
  RemoveAllMapPins();
  SetMapPinListAltered(0);
  SetMapPinFileAltered(0);
  ResetCurrentPinFileName(nullptr);
  RefreshGlobeFrame(w);
  RedrawPlaces(w, 0);
  const std::string kept = CurrentCaption();
  SetComboMenuTextFromPinFile(nullptr);
  resetDisplayMenuComboListbox(w, kDefaultCaption, kept.c_str());
  w->ListMapPins();
}

void OpenPinList(OrbelWin* w) {
  const std::string kept = CurrentCaption();
  if (!OpenPinFile(w, nullptr)) return;
  const char* current = GetCurrentPinFileName();
  if (!current) return;
  SetComboMenuTextFromPinFile(current);
  const std::string caption = CurrentCaption();
  ChangePinListCaption(w, caption.c_str(), kept.c_str());
  w->ListMapPins();
}

void SavePinList(OrbelWin* w, int as) {
  HWND window = w->GetHandle();
  if (w->modeParameters.overlayFlag) {
    const char* before = GetCurrentPinFileName();
    const bool hadFile = before != nullptr;
    const std::string keptFile = hadFile ? before : "";
    const int saved = as ? SaveMapPinFileAs() : SaveMapPinFile();
    const char* after = GetCurrentPinFileName();
    if (saved && after && (!hadFile || keptFile != after)) {
      const std::string kept = CurrentCaption();
      SetComboMenuTextFromPinFile(after);
      const std::string caption = CurrentCaption();
      ChangePinListCaption(w, caption.c_str(), kept.c_str());
      w->ListMapPins();
    }
  }
  FocusMainSearchEdit(window);
}

void OpenSpecialList(OrbelWin* w, int command) {
  const char* caption = nullptr;
  for (const SpecialList& list : kSpecialLists)
    if (list.command == command) caption = list.caption;
  char path[260] = "";
  if (!GetModeSpecificMappinFileName(command, path)) {
    ReportError(kErrorOwnText, 0,
                "ProcessCommand - Appln. mappin files - GetModeSpecificMappinFileName returned NULL file name.");
    return;
  }
  const std::string kept = CurrentCaption();
  SetComboMenuText(caption);
  if (!OpenPinFile(w, path)) {
    // Nothing was loaded: the caption stays the list's that is shown.
    SetComboMenuText(kept.c_str());
    return;
  }
  resetDisplayMenuComboListbox(w, caption, kept.c_str());
  w->ListMapPins();
}

void PrintCommand(OrbelWin* w, bool chart) {
  // One job at a time: a print command that comes in while a job prints (its abort procedure
  // dispatches every message) does nothing, and leaves the menu bar the job grayed alone.
  if (BandPrintBusy()) return;
  CloseMapPinDialog();
  CloseGroupListDialog();
  grayTopLevelMenus(w);
  if (chart)
    PrintStatisticsChart(w);
  else
    PrintMainWindow(w);
  restoreTopLevelMenus(w);
}

void ClipboardCommand(OrbelWin* w, int command) {
  HWND edit = GetMainSearchEdit(w->GetHandle());
  if (!edit) return;
  static const UINT kMessages[] = {WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR};
  SendMessage(edit, kMessages[command - IDM_CUT], 0, 0);
  if (command == IDM_PASTE) return;
  enableMenuItemByPath("&Edit\n&Paste", w);
  DrawMenuBar(w->GetHandle());
  if ((command == IDM_CUT || command == IDM_DELETE) && w->chart) w->chart->deleteSelected();
}

// The globe redrawn from a fresh frame: its features, the grid and the globe.
void RedrawGlobeAfresh(OrbelWin* w) {
  if (w->globePAVI) getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
  HWND window = w->GetHandle();
  HDC dc = GetDC(window);
  updateGlobeFeatureList(w, dc, theMainGlobe, 7);
  if (w->globePAVI) GlobeGridOverlay(w->globePAVI, w->DisplayFlags, w->modeParameters.overlayFlag);
  w->DrawGlobe(dc);
  ReleaseDC(window, dc);
}

// The selected place when it is a map pin still marked, else null.
QueuedPlace* SelectedMarkedPin(OrbelWin* w) {
  QueuedPlace* selected = SelectedPlace(w);
  if (!selected || GetQueuedPlaceType(selected) != MAPPINS || !selected->highlighted) return nullptr;
  return selected;
}

// A selected pin that has gone from the pin list: said (the user may go on), its items grayed.
void ReportStalePin(OrbelWin* w, const char* text) {
  grayMenuItemByPath("&Edit\n&Edit Map Pin...", w);
  grayMenuItemByPath("&Edit\nDelete &Map Pin", w);
  grayMenuItemByPath("&Edit\n&Show Map Pin Info", w);
  ReportError(kErrorOwnText, 1, text);
}

void DeleteMapPin(OrbelWin* w) {
  if (FocusOpenMapPinDialog()) return;
  QueuedPlace* pin = SelectedMarkedPin(w);
  if (!pin) return;
  if (w->distanceMeasure && w->distanceMeasure->isOrigin(pin)) w->deleteDistanceMeasure();
  const int id = GetQueuedPlaceID(pin);
  const PlaceRecord* record = getPlaceRecordFromPlaceID(GetAppInstance(), id, MAPPINS);
  if (!record) {
    ReportStalePin(w, "ProcessCommand-IDM_DELETEMAPPIN-failed to find a PlaceRecord for mappin.");
    return;
  }
  if (!IsUserPin(static_cast<uint16_t>(record->mapPinField))) return;  // the program's own pins stay
  w->SelectPlace(w->placeQueue, 0, 0, 0);
  if (w->modeParameters.submode == MAPPINS) {
    if (HWND list = w->placeList.GetHandle()) {
      const int row = GetMapPinIndexInListbox(list, id);
      if (row >= 0) SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    }
  }
  RemoveMapPin(id);
  SetMapPinListAltered(1);
  RedrawGlobeAfresh(w);
}

void NewMapPin(OrbelWin* w) {
  if (FocusOpenMapPinDialog()) return;
  const BinaryAngle position[2] = {0, 0};
  SetupMapPinDialog("Untitled", position, kNewPinIcon, 1, 0, kNullPinFileName, kNullPinFileName);
  CreateMapPinDialog(w->GetHandle());
}

void OpenPinDialogForPin(OrbelWin* w, const QueuedPlace* place, const PlaceRecord* record) {
  HWND window = w->GetHandle();
  w->PausePiconTimer(window);
  const int id = GetQueuedPlaceID(place);
  const char* names = GetPinFileNames(id);
  const BinaryAngle position[2] = {record->latitude, record->longitude};
  SetupMapPinDialog(place->name, position, GetQueuedIconID(place), 0, id, names ? names : kNullPinFileName,
                    names ? names + kPinPathSize : kNullPinFileName);
  CreateMapPinDialog(window);
  w->ResumePiconTimer(window);
}

void EditMapPin(OrbelWin* w) {
  if (FocusOpenMapPinDialog()) return;
  QueuedPlace* pin = SelectedMarkedPin(w);
  if (!pin) return;
  const PlaceRecord* record = getPlaceRecordFromPlaceID(GetAppInstance(), GetQueuedPlaceID(pin), MAPPINS);
  if (!record) {
    ReportStalePin(w, "ProcessCommand-IDM_EDITMAPPIN-failed to find a PlaceRecord for mappin.");
    return;
  }
  if (IsUserPin(static_cast<uint16_t>(record->mapPinField))) OpenPinDialogForPin(w, pin, record);
}

void ShowMapPinInfo(OrbelWin* w) {
  if (GetMapPinDialog()) return;
  const QueuedPlace* selected = SelectedPlace(w);
  if (selected && GetQueuedPlaceType(selected) == MAPPINS) showMappinInfoDialog(w->GetHandle(), selected);
}

void SetHomeFromSelection(OrbelWin* w) {
  const QueuedPlace* selected = SelectedPlace(w);
  if (!selected) return;
  BinaryAngle latitude = 0, longitude = 0;
  const int number = GetQueuedPlaceID(selected);
  const PlaceType type = GetQueuedPlaceType(selected);
  GetPlaceLatLong(GetAppInstance(), number, type, &latitude, &longitude);
  w->SetHomeLocation(selected->name, &latitude, &longitude, GetQueuedIconID(selected), type, number);
}

void DistanceToHome(OrbelWin* w) {
  w->DisplayFlags |= kShowHomeLocation;
  const QueuedPlace* selected = SelectedPlace(w);
  if (selected) {
    w->deleteDistanceMeasure();
    if (w->createDistanceMeasure(w->mouseX, w->mouseY, w->globeFrame, selected) && w->distanceMeasure) {
      const BinaryAngle home[2] = {w->homeLatitude, w->homeLongitude};
      w->distanceMeasure->setEndPoint(home, w->homeName, w->homePlaceType);
      w->SetMeasureEndPlace(w->placeQueue, -1, kHomePlaceType);
      HWND window = w->GetHandle();
      HDC dc = GetDC(window);
      ClearPlaceQueue(w->placeQueue);
      PlotPlaceTypes(w, w->placeQueue, dc, w->DisplayFlags);
      w->RefreshDistanceMeasure(1);
      w->DrawGlobe(dc);
      ReleaseDC(window, dc);
    }
  }
  w->DisplayFlags &= ~static_cast<uint32_t>(kShowHomeLocation);
}

void GetInfo(OrbelWin* w) {
  InfoDlg dialog(w, GetAppInstance(), w->modeParameters.mode, w->modeParameters.submode);
  dialog.DoModal();
}

void Preferences(OrbelWin* w) {
  HWND window = w->GetHandle();
  PreferencesDlg dialog(WindowHandle(window), GetAppInstance(), PiconDelay);
  if (dialog.DoModal() != 1) return;
  ContinuousSlaveUpdate = dialog.smallGlobeUpdates;
  FlyingGlobeZooms = dialog.globeMovements;
  FlyingGlobeMovements = dialog.globeMovements;
  ContinuousGridlinesUpdate = dialog.gridUpdates;
  const int32_t mode = w->modeParameters.mode;
  if (dialog.metricUnits != MetricMeasurementUnits) {
    MetricMeasurementUnits = dialog.metricUnits;
    if (ModeHasScaleBitmap(mode)) {
      w->LoadBackground(w->modeParameters.modeIndex);
      const RECT strip{0, 0, 52, 404};
      RedrawWindow(window, &strip, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
    if (w->modeParameters.infoLineFlag && mode != kModePostcards)
      printDisplayDistanceInfo(w->placeQueue, w->distanceMeasure, window, GetAppInstance());
  }
  if (dialog.piconDelay != PiconDelay) {
    if (PiconTimerRunning && PiconDelay != 0) w->StopPiconTimer();
    PiconTimerRunning = 0;
    PiconDelay = dialog.piconDelay;
    if (IsMainGlobeMode(mode)) {
      if (PiconDelay != 0)
        SendMessage(window, WM_TIMER, 1, 0);  // the next picon now, and the timer again
      else
        ErasePicon(w->currentPicon);
    }
  }
}

}  // namespace

void showMappinInfoDialog(HWND window, const QueuedPlace* place) {
  OrbelWin* w = MainWindowObject;
  if (!w || !place) return;
  BeginBusyCursor();
  const int id = GetQueuedPlaceID(place);
  const PlaceRecord* record = getPlaceRecordFromPlaceID(GetAppInstance(), id, MAPPINS);
  if (!record) {
    EndBusyCursor();
    ReportStalePin(w, "showMappinInfoDialog-failed to find a PlaceRecord for mappin.");
    return;
  }
  w->PausePiconTimer(window);
  std::string textFile = kNullPinFileName, pictureFile = kNullPinFileName;
  if (const char* names = GetPinFileNames(id)) {
    textFile = names;
    pictureFile = names + kPinPathSize;
  }
  const int flags = static_cast<uint16_t>(record->mapPinField);
  if (IsUserPin(flags) ||
      (IsAppPin(flags) && (!IsNullPinFileName(textFile.c_str()) || !IsNullPinFileName(pictureFile.c_str())))) {
    SetupPinInfoDialog(GetPinKind(flags), place->name, textFile.c_str(), pictureFile.c_str());
    EndBusyCursor();
    RunPinInfoDialog(window);
    BeginBusyCursor();
    SetPinFileNames(id, GetTextFile(), GetImageFile());
  }
  w->ResumePiconTimer(window);
  EndBusyCursor();
}

void ChangePinListCaption(OrbelWin* window, const char* newCaption, const char* oldCaption) {
  if (window) NewCaptionRow(window, newCaption, oldCaption);
}

bool OrbelWin::FileEditCommand(int id) {
  const bool overlays = modeParameters.overlayFlag != 0;
  switch (id) {
    case IDM_NEWPINLIST:
      if (overlays) NewPinList(this);
      return true;
    case IDM_OPENPINLIST:
      if (overlays) OpenPinList(this);
      return true;
    case IDM_SAVEPINLIST:
      SavePinList(this, 0);
      return true;
    case IDM_SAVEPINLISTAS:
      SavePinList(this, 1);
      return true;
    case IDM_TENLARGESTCITIES:
    case IDM_TENHIGHESTMOUNTAINS:
    case IDM_TENDEEPESTOCEANDEPTHS:
    case IDM_TENLONGESTRIVERS:
    case IDM_TENLARGESTLAKES:
    case IDM_TENHIGHESTVOLCANOES:
    case IDM_USSTATESINFO:
      OpenSpecialList(this, id);
      return true;
    case IDM_PRINTSETUP:
      RunPrintSetupDialog(GetHandle());
      return true;
    case IDM_PRINT:
      PrintCommand(this, false);
      return true;
    case IDM_PRINTCHART:
      PrintCommand(this, true);
      return true;
    case IDM_CUT:
    case IDM_COPY:
    case IDM_PASTE:
    case IDM_DELETE:
      ClipboardCommand(this, id);
      return true;
    case kMapPinButton:
    case IDM_NEWMAPPIN:
      if (overlays) NewMapPin(this);
      return true;
    case IDM_EDITMAPPIN:
      if (overlays) EditMapPin(this);
      return true;
    case IDM_DELETEMAPPIN:
      if (overlays) DeleteMapPin(this);
      return true;
    case IDM_SHOWMAPPININFO:
      if (overlays) ShowMapPinInfo(this);
      return true;
    case IDM_SETHOMELOCATION:
      SetHomeFromSelection(this);
      return true;
    case IDM_DISTANCETOHOME:
      DistanceToHome(this);
      return true;
    case IDM_GETINFO:
      GetInfo(this);
      return true;
    case IDM_PREFERENCES:
      Preferences(this);
      return true;
    default:
      return false;
  }
}
