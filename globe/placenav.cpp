// The subject list and the places list: filled by kind, a chosen entry turned or flown to and
// marked, and the group list opened.
#include "globe/placenav.h"

#include <cstdlib>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "features/pininfo.h"
#include "features/prefs.h"
#include "globe/grid.h"
#include "globe/grouplist.h"
#include "globe/infoline.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "globe/navigate.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/win.h"
#include "stats/chart.h"

namespace {

// Fills the places list for the subject picked in the combo box above it and acts on a picked or
// double-clicked entry. ProcessSubjectCombo hands a new subject to ChangePlaceList, which switches
// the kind of list or refills the present one. MainListBoxHandler reads the place number from the
// entry, has MoveGlobeTo turn or fly the globe there, then takes over the new frame and draws it
// with labels and grid. The shared field submode says which table a place number belongs to, so it
// has to agree with what the list holds.
constexpr int kSubjectMapPins = 4;
constexpr int kFirstStatisticsSubject = 10;
// Both ends belong to the range: a double click on a country opens its picture icon in modes 2000
// to 2002.
constexpr int kCountriesFromMode = 2000, kCountriesToMode = 2002;
constexpr int kPathSize = 260;

// The busy cursor and the music pause around a long step, in pairs.
struct BusyWithMusicPaused {
  // Objects of this type nest: GoToSelectedPlace holds one while MoveGlobeTo makes its own. The
  // destructor undoes the two steps in reverse order on whichever return ends the scope.
  BusyWithMusicPaused() {
    BeginBusyCursor();
    theSoundManager.PauseMusic();
  }
  ~BusyWithMusicPaused() {
    theSoundManager.ResumeMusic();
    EndBusyCursor();
  }
};

// Used around GoToSelectedPlace, which pauses the music itself; the cursor here stays busy through
// the redraw that follows.
struct Busy {
  Busy() { BeginBusyCursor(); }
  ~Busy() { EndBusyCursor(); }
};

HWND PlacesListBox() { return GetDlgItem(GetMainWindowHandle(), kPlacesListId); }

void FocusAndSelectSearchEdit(HWND window) {
  FocusMainSearchEdit(window);
  SelectAllMainSearchEdit(window);
  if (HWND edit = GetMainSearchEdit(window)) {
    // UpdateWindow paints the edit at once, so the new selection does not wait for the next paint
    // message.
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
  }
}

// The screen point of a position lies inside the record's screen rectangle.
bool InScreenRectangle(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  const ScreenPoint p = LatLongToGlobePoint(record, latitude, longitude);
  // Left and top edges count as inside, right and bottom do not: with left 0 and right 640, x =
  // 639 is inside and x = 640 is outside.
  return p.x >= record->left && p.x < record->right && p.y >= record->top && p.y < record->bottom;
}

}  // namespace

PlaceType SubjectIndexToPlaceType(int32_t index) {
  // The result is the index plus one, so index 4, the map pins, gives 5. A negative index gives 0
  // too, which callers treat as no kind.
  if (index < 0 || index >= kFirstStatisticsSubject) return 0;
  return index + 1;
}

int32_t GetSelectedPlaceID(HINSTANCE, int, int) {
  HWND list = PlacesListBox();
  if (!list) {
    ReportError(kErrorOwnText, 1, "Cannot find the main places list box");
    return kFallbackPlace;
  }
  LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  // Rows count from 0. In a list with fewer than two entries this row does not exist, the next
  // message fails and the fallback place is returned.
  if (index == LB_ERR) index = 1;  // nothing selected: the second entry
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data == LB_ERR) {
    ReportError(kErrorOwnText, 1, "Cannot retrieve place ID from main places list box");
    return kFallbackPlace;
  }
  // Item data is cut to a signed 16-bit number, so place numbers stored in the list must not
  // exceed 32767.
  return static_cast<int16_t>(data);
}

LRESULT OrbelWin::ProcessSubjectCombo(int32_t id, WPARAM word, HWND handle) {
  // Other combo notifications, such as opening or closing the list, are left alone.
  if (HIWORD(word) != CBN_SELCHANGE) return 0;
  HWND combo = handle ? handle : GetDlgItem(GetHandle(), kSubjectListId);
  const LRESULT index = SendMessage(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return 0;
  ClearMainSearchEdit(GetHandle());
  // The map pins are listed right here from the pins in memory; ChangePlaceList would list them
  // from the pin file of the mode instead.
  if (index != kSubjectMapPins) {
    ChangePlaceList(static_cast<int32_t>(index), mode);
    return 0;
  }
  submode = MAPPINS;
  HWND list = PlacesListBox();
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  const int16_t* ids = GetMapPinIDList();
  const int count = GetMapPinCount();
  // The loop ends at the count or at an id of 0, whichever comes first; a null id array lists
  // nothing.
  for (int i = 0; ids && i < count && ids[i] != 0; ++i) {
    if (!GetMapPinRecord(ids[i])) continue;
    const char* name = GetPlaceName(GetAppInstance(), ids[i], MAPPINS);
    const LRESULT row = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    // The pin id goes on the row that LB_ADDSTRING returned, since a sorting list box may insert
    // the name elsewhere than at the end. A negative row means the string was not added.
    if (row >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), ids[i]);
  }
  return 0;
}

void OrbelWin::ChangePlaceList(int32_t index, int32_t listMode) {
  // Kinds are one above their subject index, so index 0 while submode is 1 means the cities are
  // already chosen and the list is simply refilled. Outside the globe modes submode stays as it
  // is.
  if (IsGlobeMode(listMode) && submode != index + 1) {
    SetPlaceListType(index, listMode);
    return;
  }
  FillPlaceList(index, listMode);
}

// Switches submode to the new kind and fills the list to match. For the map pins and the ten fixed
// kinds nothing happens when the kind is already current; a statistics subject is listed again
// each time.
void OrbelWin::SetPlaceListType(int32_t index, int32_t listMode) {
  HWND list = PlacesListBox();
  if (index == kSubjectMapPins) {
    if (submode == MAPPINS) return;
    submode = MAPPINS;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    char path[kPathSize] = "";
    ListPinFile(list, GetModeSpecificMappinFileName(listMode, path));
    return;
  }
  if (index >= kFirstStatisticsSubject) {
    HWND combo = GetDlgItem(GetHandle(), kSubjectListId);
    // The kind comes from the combo's current selection and not from index, so the combo must
    // already show the subject when this is called. Both reads come before submode and the list
    // are touched, so a failure leaves the two in agreement.
    const LRESULT selected = SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) return;
    const LRESULT kind = SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    if (kind == CB_ERR) return;
    submode = static_cast<int32_t>(kind);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    ListPlacesOfType(list, 0, submode);
    return;
  }
  const PlaceType kind = SubjectIndexToPlaceType(index);
  if (kind == 0 || submode == kind) return;
  submode = kind;
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  ListPlacesOfType(list, 0, kind);
}

// Refills the list without changing submode. An index with no kind, such as -1, leaves the list
// empty.
void OrbelWin::FillPlaceList(int32_t index, int32_t listMode) {
  HWND list = PlacesListBox();
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  if (index == kSubjectMapPins) {
    char path[kPathSize] = "";
    ListPinFile(list, GetModeSpecificMappinFileName(listMode, path));
    return;
  }
  // Statistics subjects are listed as plain countries here, whatever kind their combo entry
  // carries.
  const PlaceType kind = index >= kFirstStatisticsSubject ? COUNTRIES : SubjectIndexToPlaceType(index);
  if (kind != 0) ListPlacesOfType(list, 0, kind);
}

// Returns the place number so that the caller can mark the place afterwards. The number is looked
// up under submode, and both lookups give latitude 0 and longitude 0 when no record is found.
int32_t OrbelWin::GoToSelectedPlace(HINSTANCE instance, GlobeRecord* record, int) {
  const int32_t place = GetSelectedPlaceID(instance, 0, 0);
  BinaryAngle latitude = 0, longitude = 0;
  if (submode == MAPPINS)
    GetPlaceLatLong(instance, place, MAPPINS, &latitude, &longitude);
  else
    GetRecordLocation(instance, place, &latitude, &longitude, submode);
  BusyWithMusicPaused busy;
  MoveGlobeTo(record, latitude, longitude);
  return place;
}

// Returns 1 when at least one new frame was fetched and drawn, otherwise 0. Drawing after the
// final position is left to the caller, which takes the frame from the record.
int OrbelWin::MoveGlobeTo(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  if (!record) return 0;
  BusyWithMusicPaused busy;
  const int16_t country = record->country;
  HDC dc = GetDC(GetHandle());
  int redrawn = 0;

  // A view that cannot zoom is turned in one step, with no flight and nothing drawn here.
  if (!IsGlobeZoomable(record)) {
    TurnGlobeTo(record, latitude, longitude);
    ReleaseDC(GetHandle(), dc);
    return 0;
  }

  BinaryAngle centre[2];
  GetCurrentCellCenter(record, centre);
  LatLongLine* path = nullptr;
  GreatCirclePath(centre[0], centre[1], latitude, longitude, &path);
  // The country is cleared for the flight and put back before the function ends. A return added in
  // between would have to restore it, free the path and release the device context as well.
  record->country = 0;

  // A new frame is taken over, fetched (and post-processed for the mode), labelled and shown.
  auto showFrame = [&](bool grid) {
    // The frame has to be fetched before labels and grid are laid over it, and DrawGlobe comes
    // last so that it shows the finished picture.
    globeFrame = record->frame;
    mainFrameShown = record->frame;
    getModeSpecificAVIFrame(globePAVI, globeFrame);
    updateGlobeFeatureList(this, dc, record, 0);
    if (grid) GlobeGridOverlay(globePAVI, DisplayFlags, 1);
    DrawGlobe(dc);
    redrawn = 1;
  };
  auto showSmallGlobe = [&]() {
    if (layout != kLayoutMainWithSmallGlobe) return;
    if (record->smallGlobe) slaveFrameShown = record->smallGlobe->frame;
    DrawSlaveGlobe(dc, record);
  };

  // Without a path, or with flying switched off, the globe jumps straight to the place and one
  // frame is drawn.
  if (FlyingGlobeMovements == 1 && path) {
    for (int i = 0; i < path->count; ++i) {
      TurnGlobeTo(record, path->points[i][0], path->points[i][1]);
      // Neighbouring path points can lead to the same frame; drawing is skipped until the frame
      // number differs from the one on screen.
      if (record->frame == mainFrameShown) continue;
      showFrame(ContinuousGridlinesUpdate == 1);
      if (ContinuousSlaveUpdate == 1) showSmallGlobe();
    }
    // When the small globe does not follow along the way, it is brought up to date once at the end
    // of the flight.
    if (ContinuousSlaveUpdate != 1) showSmallGlobe();
  } else {
    TurnGlobeTo(record, latitude, longitude);
    showFrame(false);
    showSmallGlobe();
  }

  // Zoom out until the place shows (a view that cannot zoom out further ends the search).
  while (!InScreenRectangle(record, latitude, longitude) && record->zoomLevel != 0) {
    // The level before the step is compared with the level after it, since a zoom that changes
    // nothing would otherwise repeat without end.
    const int before = record->zoomLevel;
    ZoomGlobe(record, 0);
    if (record->zoomLevel == before) break;
  }

  ::UpdateSlaveGlobe(record);
  std::free(path);
  // Callers set the country before the move, as MainListBoxHandler does, and rely on finding it
  // unchanged for the redraw.
  record->country = country;
  ReleaseDC(GetHandle(), dc);
  return redrawn;
}

void OrbelWin::SelectPlaceInList(int32_t place, int32_t placeType) {
  // A place of another kind than the one listed is ignored, because its number would point at an
  // unrelated row.
  if (mode == kModeStatistics || submode != placeType) return;
  HWND list = PlacesListBox();
  if (!list) return;
  if (placeType == MAPPINS) {
    const int index = GetMapPinIndexInListbox(list, place);
    if (index < 0) return;
    // The pin's row is raised by one to cancel the subtraction below: row 3 becomes 4 and selects
    // row 3 again. For other kinds the place number itself gives the row, so place 12 selects row
    // 11.
    place = index + 1;
  }
  // LB_SETCURSEL sends no LBN_SELCHANGE, so marking an entry here does not set the globe turning.
  if (place > 0) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(place - 1), 0);
}

LRESULT OrbelWin::MainListBoxHandler(int32_t id, WPARAM word, HWND handle) {
  HWND list = handle ? handle : PlacesListBox();
  const LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
  HWND window = GetHandle();
  HINSTANCE instance = GetAppInstance();
  const int shift = SmallScreen ? CaptionMenuHeight : 0;

  // The frame the place turned to, with labels, grid and globe; the info line when asked.
  auto redrawPlace = [&](HDC dc, bool infoLine) {
    updateGlobeFeatureList(this, dc, theMainGlobe, 7);
    GlobeGridOverlay(globePAVI, DisplayFlags, 1);
    DrawGlobe(dc);
    if (infoLine) printDisplayDistanceInfo(placeQueue, distanceMeasure, window, instance);
  };
  auto takeOverFrame = [&]() {
    if (!theMainGlobe) return;
    globeFrame = theMainGlobe->frame;
    mainFrameShown = theMainGlobe->frame;
    getModeSpecificAVIFrame(globePAVI, globeFrame);
  };
  // The globe turned to a country's location (music paused on the way), its frame taken over
  // and drawn with labels, grid and the distance measure brought up to date.
  auto turnToCountry = [&](BinaryAngle latitude, BinaryAngle longitude) {
    {
      // The inner block ends the music pause and the busy cursor before the frame is drawn.
      BusyWithMusicPaused busy;
      MoveGlobeTo(theMainGlobe, latitude, longitude);
    }
    takeOverFrame();
    HDC dc = GetDC(window);
    updateGlobeFeatureList(this, dc, theMainGlobe, 7);
    GlobeGridOverlay(globePAVI, DisplayFlags, 1);
    // The measure is refreshed after the turn and before DrawGlobe, so the drawing follows the new
    // view.
    RefreshDistanceMeasure(1);
    DrawGlobe(dc);
    ReleaseDC(window, dc);
  };

  if (HIWORD(word) == LBN_DBLCLK) {
    if (submode == CONTINENTS || submode == GROUPS) {
      // The mode number doubles as the menu command id, so this unchecks the menu entry of the
      // current mode.
      CheckMenuItem(GetMenu(window), static_cast<UINT>(mode), MF_BYCOMMAND | MF_UNCHECKED);
      CloseGroupListDialog();
      OpenGroupListDialog(window);
    } else if (submode == COUNTRIES && mode >= kCountriesFromMode && mode <= kCountriesToMode) {
      BusyWithMusicPaused busy;
      ValidateWholeWindow(window, 0);
      CheckMenuItem(GetMenu(window), static_cast<UINT>(mode), MF_BYCOMMAND | MF_UNCHECKED);
      // The icon is clicked only when one was shown, -1 meaning none. The click's y is 261 without
      // a shift and moves up with it: a shift of 20 gives 241.
      if (ShowPiconOfPlace(window, GetSelectedPlaceID(instance, 0, 0)) != -1) ClickPicon(0, POINT{435, 256 - shift + 5});
    } else if (submode == MAPPINS) {
      Busy busy;
      const int32_t place = GoToSelectedPlace(instance, theMainGlobe, 0);
      takeOverFrame();
      deleteDistanceMeasure();
      // The old distance measure is dropped first; the pin then becomes the selected place in the
      // queue, which is where the information dialog finds it.
      SelectPlace(placeQueue, place, MAPPINS, 0);
      HDC dc = GetDC(window);
      redrawPlace(dc, true);
      ReleaseDC(window, dc);
      showMappinInfoDialog(window, FindSelectedQueuedPlace(placeQueue));
    }
    return 0;
  }

  if (HIWORD(word) != LBN_SELCHANGE || sel == LB_ERR) return 0;

  if (mode == kModeStatistics) {
    if (!chart || !chart->isShowingData()) return 0;
    const int32_t place = GetSelectedPlaceID(instance, 0, 0);
    // In the other statistics views the globe stays put and the choice goes to the chart alone.
    if (submode == kFirstStatisticsView && theMainGlobe) {
      selectedCountry = static_cast<CountryID>(place);
      theMainGlobe->country = static_cast<int16_t>(place);
      // Neither angle needs a starting value, as GetRecordLocation sets both to 0 before it can
      // return.
      BinaryAngle latitude, longitude;
      GetRecordLocation(instance, place, &latitude, &longitude, COUNTRIES);
      turnToCountry(latitude, longitude);
    }
    chart->selectCountry(static_cast<CountryID>(place));
    FocusAndSelectSearchEdit(window);
    return 0;
  }

  switch (submode) {
    case 0:
      return 0;
    case CITIES:
    case MAPPINS:
    case MOUNTAINS:
    case OCEAN_DEPTHS:
    case RIVERS:
    case SEAS_LAKES:
    case VOLCANOES: {
      Busy busy;
      const int32_t place = GoToSelectedPlace(instance, theMainGlobe, 0);
      takeOverFrame();
      deleteDistanceMeasure();
      SelectPlace(placeQueue, place, submode, 0);
      HDC dc = GetDC(window);
      redrawPlace(dc, true);
      ReleaseDC(window, dc);
      break;
    }
    case CONTINENTS:
    case COUNTRIES:
    case GROUPS: {
      const int32_t place = GetSelectedPlaceID(instance, 0, 0);
      // Two different numbers are kept: selectedCountry takes the place number from the list,
      // while the globe's country takes the code stored in the place's record.
      selectedCountry = static_cast<CountryID>(place);
      lastAnchoredFeature = 0;
      BinaryAngle latitude = 0, longitude = 0;
      const int code = GetRecordLocation(instance, place, &latitude, &longitude, submode);
      if (theMainGlobe) {
        theMainGlobe->country = static_cast<int16_t>(code);
        turnToCountry(latitude, longitude);
      }
      FocusAndSelectSearchEdit(window);
      ShowPiconOfPlace(window, place);
      return 0;
    }
    // Kinds that are not handled above end here, for instance a statistics kind 13 to 16 while the
    // mode is not the statistics mode.
    default:
      ReportError(kErrorOwnText, 0, "Unanticipated submode %d in mainlistbox handler", submode);
      return 0;
  }
  FocusAndSelectSearchEdit(window);
  return 0;
}
