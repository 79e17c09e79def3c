// The change of mode: the old mode ended and its controls taken down, the new mode's record,
// transition sound and background, the globe records rebuilt, the new controls, the globe or
// movie started, then its sound, menus and cursor.
#include "app/cursors.h"
#include "app/errors.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "game/game.h"
#include "globe/cityview.h"
#include "globe/colouring.h"
#include "globe/grid.h"
#include "globe/measure.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "platform/win.h"

namespace {

// Takes the main window from one mode to the next in a fixed order. ChangeMode lets the steps that
// need the old mode read it from modeParameters, then has SetModeParameters replace that record,
// so later steps see the new mode. The globe's view outlives the rebuilt theMainGlobe in the
// window's saved fields. startMode then chooses by mode id between the quiz, the 3D city, modes
// that open nothing here and the globe, whose file, stream, frame reader and drawing handle
// OpenGlobeAvi sets up and CloseGlobeAvi takes down together.
int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// The three-dimensional city view's start (37.748 N, 122.413).
constexpr BinaryAngle kSanFranciscoLatitude = 450354752;
// A full turn is 2^32 units: 1460444032 / 4294967296 * 360 = 122.413. San Francisco lies west of
// Greenwich, so west counts as positive here.
constexpr BinaryAngle kSanFranciscoLongitude = 1460444032;

// The modes whose movie EndMode stops and deletes through modeMovie. The ids 2501 to 2506 are not
// among them; EndMode treats those apart.
bool IsMovieMode(int32_t m) {
  return m == kModePostcards || (m >= 2201 && m <= 2204) || (m >= 2301 && m <= 2309) || (m >= 2401 && m <= 2407) ||
         (m >= 2601 && m <= 2611);
}

}  // namespace

// Returns 1 when the whole change ran, and 0 for a null window, an unknown id, or parameters or a
// background that fail. A failure after EndMode does not bring the old mode back. Once
// BeginBusyCursor has run, each way out calls EndBusyCursor, and a new early return must do so
// too.
int ChangeMode(OrbelWin* window, int32_t newMode) {
  if (!window) return 0;
  BeginBusyCursor();
  // An id the mode table does not know is refused before anything of the old mode is ended, so
  // that the old mode keeps running (its globe movie stays open).
  if (!IsKnownMode(newMode)) {
    SetModeParameters(window, newMode);  // shows the "Changing Mode" box
    EndBusyCursor();
    return 0;
  }
  ModeParameters& p = window->modeParameters;
  window->EndMode();
  // p refers to the window's own record, which SetModeParameters fills anew, so the old ids are
  // copied while they are still there; the menu marks and the saved view below depend on them.
  const int32_t oldMode = p.mode, oldSubmode = p.submode;
  window->RememberGlobeMode();
  window->RemoveModeControls(oldMode, oldSubmode, newMode);
  if (!SetModeParameters(window, newMode)) {
    EndBusyCursor();
    return 0;
  }
  window->PlayTransitionSound();

  delete window->currentPicon;
  window->currentPicon = nullptr;
  if (window->contextPiconList) window->contextPiconList->FreeRecords();
  if (PiconTimerRunning) window->StopPiconTimer();

  if (!window->ChangeBackground(p.modeIndex)) {
    EndBusyCursor();
    return 0;
  }
  HWND handle = window->GetHandle();
  if (newMode >= 2000 && newMode <= 3000) {
    uncheckMenuItemById(oldMode, window);
    if (!IsStoryGlobeMode(newMode)) checkMenuItemById(newMode, window);
    window->DisplayFlags =
        SetMeasureDisplayFlag(p.distanceFlag, window->DisplayFlags, handle, window->distanceMeasure != nullptr);
  }
  if (IsGlobeMode(oldMode) && theMainGlobe) {
    // The view of the mode that ends, from the record the next step rebuilds.
    window->savedZoomLevel = theMainGlobe->zoomLevel;
    window->savedLatitude = theMainGlobe->currentLatitude;
    window->savedLongitude = theMainGlobe->currentLongitude;
  }
  // Frees theMainGlobe, hence only after its view was saved. When the old mode had no globe,
  // nothing was saved just now and the view kept from an earlier globe mode is used again.
  if (p.globeFlag) window->RebuildGlobeRecord();
  if (p.layout == kLayoutMainWithSmallGlobe && theMainGlobe) {
    window->SetupSlaveGlobe(theMainGlobe);
    if (theMainGlobe->smallGlobe) window->slaveFrame = theMainGlobe->smallGlobe->frame;
    getAVIFrame(window->slavePAVI, window->slaveFrame);
  }
  if (p.piconFlag && IsStoryMode(newMode)) setupStorySpecificPicon(handle, p.submode);
  window->SetupVisualModeChanges();
  startMode(window, p.globeAviPath);
  // Must follow startMode, which reads a fresh frame into globePAVI; a grid laid on earlier would
  // not be in that frame.
  GlobeGridOverlay(window->globePAVI, window->DisplayFlags, p.overlayFlag);
  window->RefreshDistanceMeasure(0);
  switch (p.soundKind) {
    case 1: window->PlayModeMusic(0); break;
    case 2: window->PlayModeSound(); break;
    case 3:
      if (window->timeBarPlayer) window->timeBarPlayer->toggleSound();
      break;
    default: break;
  }
  // The mode set, not the id asked for: a country's id opens the postcards.
  resetMenusForMode(window, p.mode);
  window->UpdateModeCursor();
  if (IsMainGlobeMode(newMode)) window->StartPiconTimer();
  FocusMainSearchEdit(handle);
  EndBusyCursor();
  return 1;
}

// Has to run before SetModeParameters, since it reads the mode that is ending. Only the first case
// changes lastGlobeMode; the other two store a submode and leave the remembered mode as it was.
void OrbelWin::RememberGlobeMode() {
  ModeParameters& p = modeParameters;
  if (p.mode >= kModeEnvironmental && p.mode <= kModePolitical) {
    p.lastGlobeMode = p.mode;
    p.lastGlobeSubmode = p.submode;
  } else if ((p.mode >= 2101 && p.mode <= 2107) || p.mode == kModeWorldClock) {
    p.lastGlobeSubmode = p.submode;
  } else if (p.mode == kModeStatistics) {
    p.lastGlobeSubmode = 3;
  }
}

// Picks the starting view by the new mode: the saved view for globe modes, San Francisco for the
// 3D city, otherwise the home location. The saved zoom is used only by main globe modes; the
// others start at 0.
void OrbelWin::RebuildGlobeRecord() {
  FreeGlobeRecords(&theMainGlobe);
  const int shift = SmallScreenShift();
  // The shift is taken from top and bottom alike, so on a small screen the area moves up and keeps
  // its size.
  RECT area{kGlobeAreaX, kGlobeAreaY - shift, kGlobeAreaX + kGlobeAreaSize, kGlobeAreaY + kGlobeAreaSize - shift};
  const int32_t m = modeParameters.mode;
  BinaryAngle latitude = homeLatitude, longitude = homeLongitude;
  int zoom = 0;
  if (IsGlobeMode(m)) {
    latitude = savedLatitude;
    longitude = savedLongitude;
    if (IsMainGlobeMode(m)) zoom = savedZoomLevel;
  } else if (m == kModeCityView3D) {
    latitude = kSanFranciscoLatitude;
    longitude = kSanFranciscoLongitude;
  }
  SetupGlobeRecords(GetAppInstance(), &theMainGlobe, &area, m, latitude, longitude, zoom);
}

// Chooses what to close from modeParameters.mode, so it must be called while the record still
// describes the old mode.
void OrbelWin::EndMode() {
  CloseCountryMovie();
  const int32_t m = modeParameters.mode;
  if (m == kModeQuizGame) {
    if (IsGameGlobeLoaded) CloseGlobeAvi();
  } else if (IsMovieMode(m)) {
    if (modeMovie) {
      modeMovie->Stop();
      delete modeMovie;
      modeMovie = nullptr;
    }
  } else if ((m >= 2501 && m <= 2504) || m == 2506) {
    // The city zoom view keeps its own movie.
  } else {
    // Also reached by modes that opened no globe movie; CloseGlobeAvi then returns at once. Mode
    // 2505 comes here too, as it is left out of the city range above.
    CloseGlobeAvi();
  }
}

// Returns 0 only when the quiz or the 3D city lacks its object. Needs the globe records already
// rebuilt, because the first frame shown is taken from theMainGlobe.
int startMode(OrbelWin* window, const char* path) {
  const int32_t m = window->modeParameters.mode;
  if (m == kModeQuizGame) {
    if (!window->game) {
      ReportError(kErrorOwnText, 0, ":startMode for IDM_GAME found game ptr to be NULL.");
      return 0;
    }
    window->game->setGameState(INTRO_STATE);
    return 1;
  }
  if (m == kModePostcards || (m >= 2401 && m <= 2407)) return 1;
  if ((m >= 2201 && m <= 2204) || (m >= 2301 && m <= 2309) || (m >= 2501 && m <= 2504) || m == 2506 ||
      (m >= 2601 && m <= 2611)) {
    ValidateWholeWindow(window->GetHandle(), 0);
    return 1;
  }
  if (m == kModeCityView3D) {
    if (!window->sanFran) {
      ReportError(kErrorOwnText, 0, "::startMode for IDM_SANFRAN3D found sanFran to be NULL.");
      return 0;
    }
    window->OpenGlobeAvi(path, 0, -1);
    window->globeFrame = 0;
    getModeSpecificAVIFrame(window->globePAVI, 0);
    return 1;
  }
  window->OpenGlobeAvi(path, 1, -1);
  if (theMainGlobe) window->globeFrame = theMainGlobe->frame;
  getModeSpecificAVIFrame(window->globePAVI, window->globeFrame);
  // The highlight goes into the frame just read, so it has to come after that read.
  if (window->selectedCountry) window->HighlightFeature(window->selectedCountry);
  // Continental drift starts at the last of its 41 steps (today).
  if (m == 2103 && theMainGlobe) theMainGlobe->timeStep = 40;
  return 1;
}

int OrbelWin::OpenGlobeAvi(const char* path, int withLabels, int depth) {
  CloseGlobeAvi();  // a movie open before is closed, not dropped
  globeFile = nullptr;
  if (AVIFileOpen(&globeFile, path, OF_READ, nullptr) != 0) {
    globeFile = nullptr;
    ReportError(kErrorOwnText, 0, "OrbelWin constructor failed - globeFile (%s)", path);
    return 0;
  }
  if (AVIFileGetStream(globeFile, &globeStream, streamtypeVIDEO, 0) != 0) {
    // The file stays open on this path. The next CloseGlobeAvi releases it, and the null stream
    // tells it that there is no stream to release.
    globeStream = nullptr;
    ReportError(kErrorOwnText, 0, "OrbelWin constructor failed - globeStream (%s)", path);
    return 0;
  }
  ResetFrameReader(globePAVI);
  PAVIInit(globePAVI, ZRW_AVIStreamOpenFrame(globeStream, depth), globeStream);
  globeDrawDib = DrawDibOpenAndSetPalette(GetPalette());
  if (withLabels && modeParameters.mode != kModeQuizGame && theMainGlobe) {
    globeFrame = theMainGlobe->frame;
    HDC dc = GetDC(GetHandle());
    updateGlobeFeatureList(this, dc, theMainGlobe, 7);
    ReleaseDC(GetHandle(), dc);
  }
  return 1;
}

// globeFile is the mark of an open movie, so a second call does nothing. What was opened last goes
// first: the frame getter reads from the stream and the stream belongs to the file. The reader is
// reset at the end because its getter is still needed above.
void OrbelWin::CloseGlobeAvi() {
  if (!globeFile) return;
  if (globeDrawDib) DrawDibClose(globeDrawDib);
  if (globePAVI && globePAVI->getter) AVIStreamGetFrameClose(globePAVI->getter);
  if (globeStream) AVIStreamRelease(globeStream);
  AVIFileRelease(globeFile);
  globeDrawDib = nullptr;
  globeStream = nullptr;
  globeFile = nullptr;
  ResetFrameReader(globePAVI);  // no current frame
}

void OrbelWin::UpdateModeCursor() {
  const int32_t m = modeParameters.mode;
  if ((m >= 2000 && m <= 2003) || (m >= 2101 && m <= 2109) || m == kModeCityView3D)
    currentCursor = CursorForGlobeMode(this, currentCursor, mouseX, mouseY);
  else if ((m >= 2501 && m <= 2504) || m == 2506)
    currentCursor = CursorForCityMode(this, currentCursor, mouseX, mouseY);
  else
    currentCursor = DefaultModeCursor(this, currentCursor);
}
