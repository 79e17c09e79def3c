// The controls and objects of each mode, built when the mode starts and taken down when it ends:
// the buttons, the time bars with their frame player, the mode's movie, the city zoom view, the
// three-dimensional city, the quiz game, the World Clock panel; and the mode's narration.
#include <cstdio>
#include <initializer_list>

#include "app/errors.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "app/timebars.h"
#include "app/timelinebar.h"
#include "features/mappins.h"
#include "features/postcard.h"
#include "game/game.h"
#include "globe/cityview.h"
#include "globe/colouring.h"
#include "globe/measure.h"
#include "globe/tiling.h"
#include "globe/worldclock.h"
#include "globe/worldclockpanel.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "media/soundmgr.h"
#include "media/tmlnmovi.h"
#include "platform/win.h"

namespace {


// The file names of a stem ("env" + "mpn_u.bmp").
struct StemNames {
  // Six names are what the zoom buttons need. Each has room for 15 characters and the null;
  // "envmpn_u.bmp" takes 12.
  char names[6][16];
};
StemNames Names(const char* stem, std::initializer_list<const char*> endings) {
  StemNames out{};
  int i = 0;
  // The index is not tested against the array, so a caller may pass at most six endings.
  for (const char* ending : endings) std::snprintf(out.names[i++], sizeof out.names[0], "%s%s", stem, ending);
  return out;
}

}  // namespace

// The zoom data of a city: its TILE resource and its movie; any other mode gets London's.
int CityZoomTileId(int32_t mode) {
  if (const int tile = CityZoomResourceForMode(mode)) return tile;
  ReportError(kErrorOwnText, 1, "Unrecognised city mode (%d), using london...", static_cast<int>(mode));
  // London here and in CityMovieFileName, so that an unknown mode gets a tile resource and a movie
  // of the same city.
  return CityZoomResourceForMode(2502);
}

const char* CityMovieFileName(int32_t mode) {
  switch (mode) {
    // 2505 is not in the list, and SetupVisualModeChanges asks for a movie only in 2501 to 2504
    // and 2506.
    case 2501: return "cbombay.avi";
    case 2502: return "clondon.avi";
    case 2503: return "cmoscow.avi";
    case 2504: return "cnewyork.avi";
    case 2506: return "ctokyo.avi";
    default:
      ReportError(kErrorOwnText, 1, "Unrecognised city mode (%d), using london...", static_cast<int>(mode));
      return "clondon.avi";
  }
}

namespace {

bool InRange(int32_t m, int32_t first, int32_t last) { return m >= first && m <= last; }

// Takes a ShowWindow command and applies it to the popup, the place list and its search edit;
// those without a window are passed over.
void ShowLists(OrbelWin* w, int how) {
  for (HWND list : {w->popupList.GetHandle(), w->placeList.GetHandle(), w->placeList.GetSearchEdit().GetHandle()})
    if (list) ShowWindow(list, how);
}

// The row of the list-type popup when a mode's own pin list took the place of the user's.
int32_t ListTypeRowBeforeOwnPins = 2;

constexpr int kCaptionSize = 256;

void CopyCaption(char* out) {
  const char* caption = GetComboMenuText();
  // The text is copied because the caption shown changes when the pin lists are swapped. No
  // caption gives an empty text, and one over 255 characters is cut.
  std::snprintf(out, kCaptionSize, "%s", caption ? caption : "");
}

int NarrationOn() {
  theSoundManager.RefreshSettings();
  return theSoundManager.narrationOff ? 0 : 1;
}

}  // namespace

// The date or year bar of an Earth-science topic with its frame player, play pair and narration.
void OrbelWin::SetupTimeStepBar(int32_t positions, int yearBar) {
  LoadStripBitmap();
  AddGoBackButton();
  ShowLists(this, SW_SHOW);
  TimeBar* bar = nullptr;
  if (yearBar) {
    bar = AddYearBar(positions, 129, 410, 243, 38);
  } else {
    bar = AddDateBar(positions, 129, 410, 243, 38);
  }
  // The previous player goes before a new one is made; deleting a null pointer does nothing.
  delete timeBarPlayer;
  char sound[260] = "";
  const char* soundFile = GetModeSpecificSoundFileName(modeParameters.mode, sound);
  // The player takes its number of frames from the bar itself, which may have clamped the count,
  // and gets 0 without a bar.
  timeBarPlayer = new TimeBarPlayer(soundFile, bar, bar ? bar->getCount() : 0);
  framePlayerPaused = 0;
  // The year bar starts at its right end: with 41 positions that is position 40, whose label is 0
  // million years ago. The date bars are not moved.
  if (yearBar && bar) bar->setPosition(positions - 1);
  AddPlayButtons(1);
  AddSoundButtons(NarrationOn(), 0);
  if (bar && bar->GetHandle()) ShowWindow(bar->GetHandle(), SW_SHOW);
}

void OrbelWin::OpenModeMovie(int x, int y) {
  delete modeMovie;
  // Cleared at once, so the member does not point to the deleted movie while the next one is being
  // opened.
  modeMovie = nullptr;
  char path[260] = "";
  GetModeSpecificAVIFileName(modeParameters.mode, path);
  modeMovie = new MciMovie(GetHandle(), POINT{x, y - (SmallScreen ? CaptionMenuHeight : 0)}, path, 1, 320, 240);
}

void OrbelWin::SetupOwnPinList() {
  HWND handle = GetHandle();
  HDC dc = GetDC(handle);
  // The queue, the pins and the display flags are put aside here and taken back by
  // RestoreOwnPinList in the same order. The flags must be stashed before the next step changes
  // them.
  StashPlaceQueue(&placeQueue);
  char userCaption[kCaptionSize];
  // Read before the user's pins are put aside, as the caption belongs to the list in use and
  // resetDisplayMenuComboListbox needs the old one to replace.
  CopyCaption(userCaption);
  StashUserMapPins();
  StashDisplayFlags(&DisplayFlags);
  SetDisplayFlag(handle, &DisplayFlags, 5);
  // Kept so that leaving the mode can bring back the list the user had selected.
  ListTypeRowBeforeOwnPins = popupList.getCurSel();
  // The measure's places are the user's labels, which are put aside.
  delete distanceMeasure;
  // The pointer is cleared with the deletion, since the measure is not rebuilt in this mode.
  distanceMeasure = nullptr;
  char modeCaption[kCaptionSize];
  PinListCaptionForMode(modeParameters.mode, modeCaption, sizeof modeCaption);
  char pinFile[260] = "";
  const char* file = GetModeSpecificMappinFileName(modeParameters.mode, pinFile);
  resetDisplayMenuComboListbox(this, modeCaption, userCaption);
  if (HWND places = placeList.GetHandle()) ListPinFile(places, file);
  // Follows the change of the display flags, so that the check marks show the mode's flags and not
  // the user's.
  resetDisplayMenuChecks(handle, DisplayFlags);
  updateGlobeFeatureList(this, dc, theMainGlobe, 4);
  ReleaseDC(handle, dc);
}

void OrbelWin::RestoreOwnPinList(int32_t newMode) {
  HWND handle = GetHandle();
  char modeCaption[kCaptionSize];
  // The same call is made twice in this method: before the restore it gives the mode's caption,
  // after it the user's. Reading either at the other time would lose the name of the item to
  // replace.
  CopyCaption(modeCaption);
  RestorePlaceQueue(&placeQueue);
  RestoreUserMapPins();
  RestoreDisplayFlags(&DisplayFlags);
  delete distanceMeasure;
  distanceMeasure = nullptr;
  DisplayFlags &= ~kShowDistanceMeasure;  // no measure is left to show
  char userCaption[kCaptionSize];
  CopyCaption(userCaption);
  // The mode's row is taken out and the user's put in before the selection is set, so that the
  // remembered row number counts in the user's list again.
  RemoveListTypeItem(popupList.GetHandle(), modeCaption);
  InsertPinListItemText(&popupList, userCaption);
  popupList.setCurSel(ListTypeRowBeforeOwnPins);
  ChangePlaceList(ListTypeRowBeforeOwnPins, newMode);
  char modeItem[300], userItem[300];
  MapPinsItemText(modeCaption, modeItem, sizeof modeItem);
  MapPinsItemText(userCaption, userItem, sizeof userItem);
  // The menu item is found by its old text, the one built from the mode's caption, and renamed to
  // the user's.
  changeSubMenuItems(modeItem, userItem, 143, "&Display", this);
  resetDisplayMenuChecks(handle, DisplayFlags);
}

// Reads the mode from modeParameters, so that must already hold the new mode, and the controls of
// the old one must be gone. What a branch builds here is taken down by the branch for the same
// mode in RemoveModeControls.
int OrbelWin::SetupVisualModeChanges() {
  const int32_t m = modeParameters.mode;
  if (m >= kModeEnvironmental && m <= kModePolitical) {
    static const char* const kStems[3] = {"env", "phy", "pol"};
    // The three modes have consecutive numbers, so the difference is 0, 1 or 2 and picks the stem
    // of the mode's pictures.
    const char* stem = kStems[m - kModeEnvironmental];
    LoadStripBitmap();
    if (m == kModePolitical) OpenCountryMovie();
    const StemNames pin = Names(stem, {"mpn_u.bmp", "mpn_d.bmp"});
    AddMapPinButton(pin.names[0], pin.names[1]);
    // The order is that of AddZoomButtons: up, down and disabled for zooming in, then the same for
    // zooming out.
    const StemNames zoom = Names(stem, {"zin_u.bmp", "zin_d.bmp", "zin_x.bmp", "zot_u.bmp", "zot_d.bmp", "zot_x.bmp"});
    AddZoomButtons(zoom.names[0], zoom.names[1], zoom.names[2], zoom.names[3], zoom.names[4], zoom.names[5]);
    ShowPlaceListForSubmode();
  } else if (m == kModeStatistics) {
    SetupStatisticsControls();
  } else if (m == kModeQuizGame) {
    if (game) {
      // A game left over is reported and deleted, so that two games never exist at the same time
      // through this member.
      ReportError(kErrorOwnText, 1, "OrbelWin::SetupVisualModeChanges found game object already constructed.");
      delete game;
      game = nullptr;
    }
    game = new GameObject(this);
  } else if (m == kModePostcards) {
    AddGoBackButton();
    OpenPostcards(GetAppInstance(), this, modeParameters.submode);
  } else if (m == 2101 || m == 2102) {
    // The counts must match the dates FillDates writes for the two modes, 182 and 26.
    SetupTimeStepBar(m == 2101 ? 182 : 26, 0);
  } else if (m == 2103) {
    // 41 positions in steps of 15 cover 600 million years ago to the present.
    SetupTimeStepBar(41, 1);
  } else if (InRange(m, 2104, 2108) || m == kModeWorldClock) {
    LoadStripBitmap();
    // Only 2108 in this group has its own pins. Its list is put in place before the lists are
    // shown.
    if (m == 2108) SetupOwnPinList();
    AddGoBackButton();
    ShowLists(this, SW_SHOW);
    AddSoundButtons(NarrationOn(), 0);
    if (m == kModeWorldClock) {
      SetupWorldClock();
      CreateWorldClockPanel();
    }
  } else if (InRange(m, 2201, 2204) || InRange(m, 2301, 2309)) {
    AddGoBackButton();
    OpenModeMovie(152, 150);
  } else if (InRange(m, 2401, 2403) || InRange(m, 2405, 2407)) {
    AddGoBackButton();
    setUpTimeLineBar(m);
  } else if (m == 2404) {
    AddGoBackButton();
    AddOzoneButtons();
    AddPlayButtons(1);
    AddSoundButtons(NarrationOn(), 0);
    OpenOzoneTimeLine();
  } else if (InRange(m, 2501, 2504) || m == 2506) {
    delete cityZoomView;
    cityZoomView = nullptr;
    char movie[260];
    FileName(CityMovieFileName(m), movie);
    // The view must exist before AddCityZoomButtons, because UpdateZoomButtons reads the current
    // city record from it; without the view the buttons would follow the globe.
    cityZoomView = new CityZoomView(CityZoomTileId(m), movie);
    AddGoBackButton();
    AddCityZoomButtons();
    AddSoundButtons(NarrationOn(), 1);
  } else if (m == kModeCityView3D) {
    if (sanFran) {
      delete sanFran;
      sanFran = nullptr;
      ReportError(kErrorOwnText, 0, "SetupVisualModeChanges found sanFran already defined.");
    }
    sanFran = new SanFran3D(this);
    AddCityZoomButtons();
    AddGoBackButton();
    AddSoundButtons(NarrationOn(), 1);
  } else if (InRange(m, 2601, 2611)) {
    AddGoBackButton();
    OpenModeMovie(60, 120);
  } else if (m == 2612 || m == 2616 || m == 2618) {
    LoadStripBitmap();
    SetupOwnPinList();
    AddGoBackButton();
    ShowLists(this, SW_SHOW);
    ClearMainSearchEdit(GetHandle());
  } else if (InRange(m, 2613, 2615) || m == 2619) {
    // These modes differ from the group above by a country movie and the zoom buttons, which
    // RemoveModeControls has to take away again.
    LoadStripBitmap();
    OpenCountryMovie();
    AddGoBackButton();
    AddCityZoomButtons();
    SetupOwnPinList();
    ShowLists(this, SW_SHOW);
    ClearMainSearchEdit(GetHandle());
  } else {
    ShowPlaceListForSubmode();
  }
  ValidateWholeWindow(GetHandle(), 0);
  return 1;
}

void OrbelWin::AddCityZoomButtons() {
  const StemNames zoom = Names("cit", {"zin_u.bmp", "zin_d.bmp", "zin_x.bmp", "zot_u.bmp", "zot_d.bmp", "zot_x.bmp"});
  AddZoomButtons(zoom.names[0], zoom.names[1], zoom.names[2], zoom.names[3], zoom.names[4], zoom.names[5]);
}

// Silent in two cases: narration is turned off, or the mode has no sound file. The path is used
// only after the lookup has succeeded.
void OrbelWin::PlayModeSound() {
  theSoundManager.RefreshSettings();
  if (theSoundManager.narrationOff) return;
  char path[260];
  if (!GetModeSpecificSoundFileName(modeParameters.mode, path)) return;
  theSoundManager.Play(path, 0, 0, kSoundNarration);
}

// The old mode comes as an argument and is not read from modeParameters. The new mode matters in
// three cases: the quiz game and the three-dimensional city are kept when it is the same mode, and
// the restored place list is built for it.
void OrbelWin::RemoveModeControls(int32_t oldMode, int32_t oldSubmode, int32_t newMode) {
  const int32_t m = oldMode;
  if (m >= kModeEnvironmental && m <= kModePolitical) {
    RemoveZoomAndPinButtons();
    ShowLists(this, SW_HIDE);
  } else if (m == kModeStatistics) {
    ShowLists(this, SW_HIDE);
    RemoveStatisticsControls(oldSubmode);
  } else if (m == kModeQuizGame) {
    if (game) {
      if (newMode == kModeQuizGame) {
        // The game object outlives a change from quiz to quiz and only its state is set back to 0.
        game->setGameState(0);
      } else {
        delete game;
        game = nullptr;
      }
    }
  } else if (m == kModePostcards) {
    if (HasFlagsMenu()) deleteLastTopLevelMenu(this);
    ClosePostcardMovie();
    InfoLineTextChanged("");
    // Puts back the submode of the last globe, as the postcards used the field for their own
    // choice.
    modeParameters.submode = modeParameters.lastGlobeSubmode;
    RemoveGoBackButton();
    RemovePostcardButtons(this);
    FreePostcardPictures();
  } else if (InRange(m, 2101, 2103)) {
    // The conversions to int give the braced list one element type, which the loop needs to deduce
    // it.
    for (int id : {int(kTimeBar), int(kFramePlayerPlay), int(kFramePlayerNarrationOff), int(kFramePlayerStop),
                   int(kFramePlayerNarrationOn)})
      RemoveModeControl(id);
    RemoveGoBackButton();
    delete timeBarPlayer;
    timeBarPlayer = nullptr;
    // A pause made during this mode must not carry over and start the player of a later one.
    framePlayerPaused = 0;
    ShowLists(this, SW_HIDE);
  } else if (InRange(m, 2104, 2108)) {
    RemoveNarrationButtons();
    RemoveGoBackButton();
    if (m == 2108) RestoreOwnPinList(newMode);
    ShowLists(this, SW_HIDE);
    if (m == 2108) ClearMainSearchEdit(GetHandle());
  } else if (m == kModeWorldClock) {
    TeardownWorldClock();
    RemoveNarrationButtons();
    RemoveGoBackButton();
    DestroyWorldClockPanel();
    ShowLists(this, SW_HIDE);
    ValidateWholeWindow(GetHandle(), 0);
  } else if (InRange(m, 2201, 2204) || InRange(m, 2301, 2309) || InRange(m, 2601, 2611)) {
    delete modeMovie;
    modeMovie = nullptr;
    RemoveGoBackButton();
  } else if (InRange(m, 2401, 2403) || InRange(m, 2405, 2407)) {
    // Gives null when no control is registered under the id or when it is another kind of bar, so
    // a mode whose time line was not set up is passed over.
    if (auto* bar = dynamic_cast<TimeLineBar*>(findControl(kTimeBar))) {
      TimeLineMovie* movie = bar->movie;
      // The movie is saved and the bar's pointer cleared before the bar is removed, so the bar no
      // longer refers to it when the movie is deleted.
      bar->movie = nullptr;
      RemoveModeControl(kTimeBar);
      delete movie;
      RemoveGoBackButton();
    }
  } else if (m == 2404) {
    CloseOzoneTimeLine();
    for (int id : {int(kFramePlayerPlay), int(kFramePlayerNarrationOff), int(kFramePlayerStop),
                   int(kFramePlayerNarrationOn)})
      RemoveModeControl(id);
    RemoveOzoneButtons();
    RemoveGoBackButton();
  } else if (InRange(m, 2501, 2504) || m == 2506) {
    delete cityZoomView;
    cityZoomView = nullptr;
    RemoveGoBackButton();
    RemoveZoomAndPinButtons();
    RemoveNarrationButtons();
  } else if (m == 2612 || m == 2616 || m == 2618 || InRange(m, 2613, 2615) || m == 2619) {
    RemoveGoBackButton();
    ShowLists(this, SW_HIDE);
    ClearMainSearchEdit(GetHandle());
    // Only 2613 to 2615 and 2619 added zoom buttons; the other three modes of this branch have
    // none to remove.
    if (m != 2612 && m != 2616 && m != 2618) RemoveZoomAndPinButtons();
    // Gives back the queue, pins and flags that SetupOwnPinList put aside for each of these modes.
    RestoreOwnPinList(newMode);
  } else if (m == kModeCityView3D) {
    if (sanFran) {
      for (int id : {int(kMapPinButton), int(kZoomInButton), int(kZoomOutButton), int(kGoBackButton),
                     int(kFramePlayerNarrationOff), int(kFramePlayerNarrationOn)})
        RemoveModeControl(id);
      // The buttons above go in either case, but the city itself is deleted only when the next
      // mode is a different one.
      if (newMode != kModeCityView3D) {
        delete sanFran;
        sanFran = nullptr;
      }
    }
  }
}
