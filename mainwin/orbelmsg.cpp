// The main window's messages: the commands in their decision order (the Flags menu of the
// postcards mode, the mode commands, the main window's own table: its lists, zoom, go-back,
// postcard and ozone buttons, Exit and the game menu; the mode's controls; the frame's routing),
// and the mouse handlers that send a click to the globe, the small globe, the chart, the postcard
// page, the city view or the quiz, open a map pin's information or a country's picon on a double
// click, and keep the window's cursor.
#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "features/mappindialog.h"
#include "features/postcard.h"
#include "features/prefs.h"
#include "game/game.h"
#include "globe/cityview.h"
#include "globe/grouplist.h"
#include "globe/labels.h"
#include "globe/storyplaces.h"
#include "globe/tiling.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "stats/chart.h"

namespace {

// ModeCommand and PiconBrowserCommand load the same picon table through this id. Each successful
// load is paired with a FreePiconResources.
constexpr int kPiconTableId = 27000;
// The "&Game" menu's items.
constexpr int kGamePauseCommand = 3300, kGameClearHiscoreCommand = 3301, kGameResetHiscoreCommand = 3302;

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// The words are read as signed, because a captured mouse can be left of or above the client area:
// 0xFFFB is -5, not 65531.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

// In these modes the mouse handlers do nothing and the cursor is left as it is.
bool IsMovieOnlyMode(int32_t m) {
  return (m >= 2201 && m <= 2204) || (m >= 2301 && m <= 2309) || (m >= 2401 && m <= 2407) || (m >= 2601 && m <= 2611);
}

// 2505 is left out, so that mode gets neither the dragging nor the zooming of cityZoomView.
bool IsCityMode(int32_t m) { return (m >= 2501 && m <= 2504) || m == 2506; }

bool InGlobeArea(const OrbelWin* w, POINT p) {
  return p.x >= w->globeX && p.x < kGlobeAreaX + kGlobeAreaSize && p.y >= w->globeY && p.y < w->globeY + kGlobeAreaSize;
}

// This tests the disc itself and not its box, so a click in a corner does not count. If the region
// cannot be made, the answer is no.
bool OnSmallGlobe(POINT p) {
  HRGN region = getSlaveGlobeRgn();
  const bool inside = region && PtInRegion(region, p.x, p.y);
  if (region) DeleteObject(region);
  return inside;
}

// The command ids of the main window's own table that other parts of the main window answer.
bool IsOwnTableCommand(int id) {
  static const int kIds[] = {3,   6,   8,   9,   10,  11,  12,  103, 104, 105, 106, 107, 111, 112, 113,
                             114, 115, 116, 117, 120, 121, 122, 123, 137, 140, 141, 142, 143, 144, 145,
                             146, 153, 154, 156, 157, 206, 209, 210, 211, 212, 213, 214, 215, 217, 218,
                             219, 220, 221, 222, 229, 230, 254, 256, 2005, 3202, 3203, 3204, 3205, 3206,
                             3300, 3301, 3302};
  // ProcessCommand asks this after MenuCommand has declined. A listed id then ends there and does
  // not reach DynamicControlFunctions or Appw, so a mode's control that needs its command handled
  // must not use one of these ids.
  for (int known : kIds)
    if (known == id) return true;
  return false;
}

}  // namespace

// The caller owns the region and must delete it. Null comes back, after a report, when it cannot
// be made.
HRGN getSlaveGlobeRgn() {
  const int shift = SmallScreenShift();
  HRGN region = CreateEllipticRgn(kSlaveGlobeX, kSlaveGlobeY - shift, kSlaveGlobeX + kSlaveGlobeSize,
                                  kSlaveGlobeY + kSlaveGlobeSize - shift);
  if (!region) ReportError(kErrorOwnText, 0, "CreateEllipticRgn failed in getSlaveGlobeRgn");
  return region;
}

// ---- commands -----------------------------------------------------------------------------------------

void OrbelWin::ModeCommand(int32_t id) {
  if (id == modeParameters.mode) return;  // not even a redraw
  BeginBusyCursor();
  // Modes in this range change directly. The others first look up their picon, and the mode stays
  // as it was if the table cannot be loaded.
  if (id >= kModeEnvironmental && id <= kModeStatistics) {
    CloseMapPinDialog();
    CloseGroupListDialog();
    ChangeMode(this, id);
  } else {
    HRSRC resource = nullptr;
    HGLOBAL memory = nullptr;
    const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, kPiconTableId);
    if (!table) {
      EndBusyCursor();
      return;
    }
    // The mode's picon; a mode without one takes the table's first.
    const PiconRecord* entry = table;
    // The table has no count; a terminator record ends it.
    for (const PiconRecord* r = table; !IsPiconListTerminator(r); ++r) {
      if (r->targetMode == id) {
        entry = r;
        break;
      }
    }
    // The dialogs close only once the table is loaded, so a failed load leaves them open along
    // with the old mode.
    CloseMapPinDialog();
    CloseGroupListDialog();
    if (modeParameters.piconFlag && id != kModeQuizGame) {
      ChangePicon(entry, &exhibitPiconFrames, 1, 1);
      GoToStoryPlace(entry->targetMode, this, placeQueue, distanceMeasure, GetAppInstance());
    }
    ChangeMode(this, id);
    // `entry` points into the table, so the table can be freed only after the last use of `entry`.
    FreePiconResources(memory);
  }
  RedrawWholeWindow(GetHandle());
  EndBusyCursor();
  // The movie starts after the redraw, which has shown its resting frame: Paint draws a mode movie
  // only while it is not playing.
  if (modeMovie && !modeMovie->IsPlaying()) modeMovie->Play(0);
}

void OrbelWin::PiconBrowserCommand() {
  // A browser object can outlive its window. If the window still exists the command does nothing;
  // otherwise the leftover object is deleted before a new one is made.
  if (piconBrowser) {
    if (IsWindow(piconBrowser->GetHandle())) return;  // the browser is open already
    delete piconBrowser;
    piconBrowser = nullptr;
  }
  // The picons stop cycling while the browser is open; the timer is started again on the way out
  // if PiconDelay is not 0.
  if (PiconTimerRunning) StopPiconTimer();
  piconBrowser = new PiconBrowser(&exhibitPiconFrames, this);
  const int chosen = piconBrowser->Run("Picons", GetHandle());
  // Whatever ends the browser without a change of mode leaves the picons cycling as before.
  auto endBrowser = [this](bool restartTimer) {
    if (restartTimer && !PiconTimerRunning && PiconDelay != 0) StartPiconTimer();
    delete piconBrowser;
    piconBrowser = nullptr;
  };
  // A negative result means that nothing was chosen.
  if (chosen < 0) {
    endBrowser(true);
    return;
  }
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, kPiconTableId);
  if (!table) {
    endBrowser(false);
    return;
  }
  // The browser shows the frames of the picon movie; a number past the table's end has no entry.
  const PiconRecord* entry = table;
  // The walk stops early at the terminator: with three records, choice 2 gives the third record,
  // while choice 5 ends on the terminator and is dropped below.
  for (int i = 0; i < chosen && !IsPiconListTerminator(entry); ++i) ++entry;
  // The terminator test must come first, so that a terminator's targetMode is not read as a real
  // mode.
  if (IsPiconListTerminator(entry) || entry->targetMode == modeParameters.mode) {
    FreePiconResources(memory);
    endBrowser(true);
    return;
  }
  const int32_t target = entry->targetMode;
  CloseMapPinDialog();
  CloseGroupListDialog();
  if (modeParameters.piconFlag) {
    ChangePicon(entry, &exhibitPiconFrames, 1, 1);
    GoToStoryPlace(target, this, placeQueue, distanceMeasure, GetAppInstance());
  }
  if (!PiconTimerRunning && PiconDelay != 0 && !IsStoryMode(modeParameters.mode)) StartPiconTimer();
  ChangeMode(this, target);
  FreePiconResources(memory);
  RedrawWholeWindow(GetHandle());
  // The timer has been dealt with above, so this call just deletes the browser and clears the
  // pointer that the next command checks.
  endBrowser(false);
  if (modeMovie && !modeMovie->IsPlaying()) modeMovie->Play(0);
}

void OrbelWin::GoBackCommand() {
  // The mode number itself is posted as a command id, so it returns through ProcessCommand, where
  // ids from 2000 to 3000 go to ModeCommand.
  if (modeMovie) modeMovie->Stop();
  // The change runs from the message loop, once this command has returned.
  PostMessage(GetHandle(), WM_COMMAND, static_cast<WPARAM>(modeParameters.lastGlobeMode), 0);
}

void OrbelWin::OzoneSequenceCommand(int id) {
  // ProcessCommand passes in one of three button ids, so the last branch stands for kOzochButton.
  if (id == kOzoneButton)
    PlayOzoneTimeLineFromFrame150();
  else if (id == kChlorButton)
    PlayOzoneTimeLineFromFrame0();
  else
    PlayOzoneTimeLineFromFrame299();
  // The globe area shows the sequence's frame again; the picture covers it, so nothing is erased.
  const int shift = SmallScreenShift();
  const RECT area{kGlobeAreaX, kGlobeAreaY - shift, kGlobeAreaX + kGlobeAreaSize, kGlobeAreaY + kGlobeAreaSize - shift};
  InvalidateRect(GetHandle(), &area, FALSE);
}

void OrbelWin::ZoomCommand(int in) {
  const int32_t m = modeParameters.mode;
  // `in` is nonzero to zoom in and 0 to zoom out. A mode that matches none of the branches does
  // not zoom, but the search box still gets the focus at the end.
  if ((m >= 2000 && m <= 2003) || (m >= 2613 && m <= 2615) || m == 2619) {
    BeginBusyCursor();
    ZoomStep(in, 7, 1, 1);
    EndBusyCursor();
  } else if (m == kModeCityView3D) {
    BeginBusyCursor();
    ZoomStep(in, 0, 0, 0);
    EndBusyCursor();
  } else if (IsCityMode(m) && cityZoomView) {
    BeginBusyCursor();
    if (in)
      cityZoomView->ZoomIn();
    else
      cityZoomView->ZoomOut();
    EndBusyCursor();
    UpdateZoomButtons();
  }
  FocusMainSearchEdit(GetHandle());
}

LRESULT OrbelWin::ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  // The high word of wParam can carry a control's notification code, so the id is taken from the
  // low word alone. The full wParam is still passed on to the handlers that need it.
  const int id = LOWORD(wParam);
  // This range belongs to the Flags menu in the postcards mode only; in other modes the same ids
  // go on to the tests below.
  if (modeParameters.mode == kModePostcards && id >= 3100 && id <= 3200) {
    SelectFlagFromMenu(this, wParam);
    return 0;
  }
  // For these commands the id is the mode number. IDM_PICONBROWSER is excepted so that it reaches
  // its own case in the switch.
  if (id >= 2000 && id <= 3000 && id != IDM_PICONBROWSER) {
    ModeCommand(id);
    return 0;
  }
  switch (id) {
    case kListTypePopup:
      ProcessSubjectCombo(id, wParam, reinterpret_cast<HWND>(lParam));
      return 0;
    case kPlacesList:
      MainListBoxHandler(id, wParam, reinterpret_cast<HWND>(lParam));
      return 0;
    case kZoomInButton:
    case IDM_ZOOMIN:
      ZoomCommand(1);
      return 0;
    case kZoomOutButton:
    case IDM_ZOOMOUT:
      ZoomCommand(0);
      return 0;
    case IDM_PICONBROWSER:
      PiconBrowserCommand();
      return 0;
    case kGoBackButton:
      GoBackCommand();
      return 0;
    case kPostcardForwardButton:
      NextPostcardPage(this);
      return 0;
    case kPostcardBackButton:
      PreviousPostcardPage(this);
      return 0;
    case kOzoneButton:
    case kChlorButton:
    case kOzochButton:
      OzoneSequenceCommand(id);
      return 0;
    case IDM_EXIT:
      // Posting lets this command return before the window begins to close.
      PostMessage(GetHandle(), WM_CLOSE, 0, 0);
      return 0;
    case kGamePauseCommand:
    case kGameClearHiscoreCommand:
    case kGameResetHiscoreCommand:
      if (game)
        game->ProcessGameMenuCommands(wParam, lParam);
      else
        ReportError(kErrorOwnText, 0, "OrbelWin::ProcessCommand - game menu events found game object set to NULL.");
      return 0;
    default:
      break;
  }
  // The order decides who sees a command: the menu first, then the main window's own ids, then the
  // mode's controls, and last the frame. A nonzero answer ends the search.
  if (MenuCommand(message, wParam, lParam)) return 0;
  if (IsOwnTableCommand(id)) return 0;
  if (DynamicControlFunctions(message, wParam, lParam)) return 0;
  return Appw::ProcessCommand(message, wParam, lParam);
}

// ---- the mouse ----------------------------------------------------------------------------------------

LRESULT OrbelWin::ProcessLeftBD(UINT, WPARAM wParam, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  // The picon comes before the mode: a click that ClickPicon takes does not reach the globe or the
  // other views.
  if (modeParameters.piconFlag && ClickPicon(0, point)) return 0;
  const int32_t m = modeParameters.mode;
  if (m >= kModeEnvironmental && m <= kModePolitical) {
    if (OnSmallGlobe(point)) {
      // Out to the whole Earth in one step.
      const int flying = FlyingGlobeZooms;
      // The setting is cleared for this one zoom and then put back, so the user's choice is kept.
      // ZoomTo has to run between the two assignments.
      FlyingGlobeZooms = 0;
      ZoomTo(0, 11);
      FlyingGlobeZooms = flying;
    } else {
      GlobeLBDown(this, point);
    }
  } else if (m == kModeStatistics) {
    const int32_t view = modeParameters.submode;
    if (view == kGlobeChartId) {
      // Until the chart is drawn, the globe takes no clicks here; ProcessLeftUp makes the same
      // test for the release.
      if (IsChartDrawn()) GlobeLBDown(this, point);
    } else if ((view == kLineChartId || view == kScatterChartId) && chart) {
      chart->click(&point);
    }
  } else if (m == kModeQuizGame) {
    if (game)
      game->game_lbdown(wParam, lParam);
    else
      ReportError(kErrorOwnText, 1, "::ProcessLeftBD in game mode found game set to NULL.");
  } else if (m == kModePostcards) {
    // The shift is taken from the bounds and added back to the y handed on, so the page gets the
    // same coordinates on either screen: y 100 without a shift and y 60 with a shift of 40 both
    // give 14.
    const int shift = SmallScreenShift();
    if (point.x >= 59 && point.x <= 474 && point.y >= 88 - shift && point.y <= 399 - shift)
      PostcardPageClick(this, point.x - 61, point.y - 86 + shift);
  } else if (IsMovieOnlyMode(m)) {
    // The movie's own window takes its clicks.
  } else if (IsCityMode(m)) {
    // The drag begun here is carried on by Process_MOUSEMOVE and finished by ProcessLeftUp.
    if (cityZoomView) cityZoomView->BeginDrag();
  } else if (m == kModeCityView3D) {
    if (sanFran)
      sanFran->LeftButtonDown(point);
    else
      ReportError(kErrorOwnText, 0, "::ProcessLeftBD in san fran mode found sanfran set to NULL.");
  } else {
    GlobeLBDown(this, point);
  }
  return 0;
}

LRESULT OrbelWin::ProcessLeftUp(UINT, WPARAM wParam, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  const int32_t m = modeParameters.mode;
  if (m == kModeStatistics) {
    if (modeParameters.submode == kGlobeChartId && IsChartDrawn()) GlobeLBUp(point);
  } else if (m == kModeQuizGame) {
    if (game)
      game->game_lbup(wParam, lParam);
    else
      ReportError(kErrorOwnText, 1, "::ProcessLeftBD in game mode found game set to NULL.");
  } else if (m == kModePostcards || IsMovieOnlyMode(m)) {
    // Nothing on button-up.
  } else if (IsCityMode(m)) {
    if (cityZoomView) cityZoomView->EndDrag();
  } else if (m == kModeCityView3D) {
    if (sanFran)
      sanFran->LeftButtonUp(point);
    else
      ReportError(kErrorOwnText, 0, "::processleftup in san fran mode found san fran set to NULL.");
  } else {
    // The release is not checked against the small globe or the picon, so GlobeLBUp can come
    // without a GlobeLBDown before it.
    GlobeLBUp(point);
  }
  return 0;
}

LRESULT OrbelWin::Process_LBUTTONDBLCLK(UINT, WPARAM, LPARAM lParam) {
  // The Map Pins dialog takes the globe's clicks while it is open.
  if (GetMapPinDialog() || !modeParameters.overlayFlag) return 0;
  // Windows sends a double click after an ordinary press and release, so ProcessLeftBD has already
  // handled the first click by now.
  const POINT point = PointOf(lParam);
  mouseX = point.x;
  mouseY = point.y;
  HDC dc = GetDC(GetHandle());
  const QueuedPlace* place = dc ? FindQueuedPlaceAt(placeQueue, dc, point.x, point.y, 3) : nullptr;
  // The DC is needed only for the search and is released before a dialog can open.
  if (dc) ReleaseDC(GetHandle(), dc);
  const int32_t m = modeParameters.mode;
  // A queued place takes precedence over the country beneath it. If it is not a map pin, the
  // double click does nothing.
  if (place) {
    if (GetQueuedPlaceType(place) == MAPPINS) showMappinInfoDialog(GetHandle(), place);
  } else if (m >= kModeEnvironmental && m <= kModePolitical && selectedCountry && theMainGlobe &&
             IsPointOnGlobe(theMainGlobe, point.x, point.y)) {
    // The country's picon, then on to its subject as a click on the picon would go.
    ShowPiconOfPlace(GetHandle(), selectedCountry);
    // The click is simulated 5 pixels inside the corner of the picon area, moved up by the
    // small-screen shift like the area itself.
    ClickPicon(0, POINT{kPiconAreaX + 5, kPiconAreaY + 5 - SmallScreenShift()});
  }
  return 0;
}

LRESULT OrbelWin::Process_RBUTTONDOWN(UINT, WPARAM, LPARAM lParam) {
  const int32_t m = modeParameters.mode;
  if (m < kModeEnvironmental || m > kModePolitical || !OnSmallGlobe(PointOf(lParam))) return 0;
  // In to level 8 in one step.
  const int flying = FlyingGlobeZooms;
  // As with the left button, flying is switched off for this zoom alone and then restored.
  FlyingGlobeZooms = 0;
  ZoomTo(8, 11);
  FlyingGlobeZooms = flying;
  return 0;
}

LRESULT OrbelWin::Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) {
  // In most branches the handler only chooses currentCursor; Process_SETCURSOR puts it on the
  // screen. Windows sends WM_SETCURSOR ahead of the matching move, so a new choice shows at the
  // next one.
  const POINT point = PointOf(lParam);
  const int32_t m = modeParameters.mode;
  if (m == kModeStatistics) {
    if (modeParameters.submode == kGlobeChartId)
      currentCursor = IsChartDrawn() ? CursorForGlobeMode(this, currentCursor, point.x, point.y) : arrowCursor;
  } else if (m == kModeQuizGame) {
    if (game)
      game->gameMouseMove(wParam, lParam);
    else
      ReportError(kErrorOwnText, 1, "OrbelWin::Process_MOUSEMOVE - in game mode found game object undefined.");
  } else if (m == kModePostcards) {
    currentCursor = GetPostcardCursor(this, point.x, point.y);
  } else if (IsMovieOnlyMode(m)) {
    // The cursor stays.
  } else if (IsCityMode(m)) {
    if (cityZoomView) {
      currentCursor = InGlobeArea(this, point) ? cityZoomView->GetCursor() : arrowCursor;
      // Drag is called outside the globe area as well, so a drag is still followed when the mouse
      // leaves it.
      cityZoomView->Drag();
    }
  } else {
    currentCursor = CursorForGlobeMode(this, currentCursor, point.x, point.y);
  }
  return DefProc(message, wParam, lParam);
}

LRESULT OrbelWin::Process_NCHITTEST(UINT message, WPARAM wParam, LPARAM lParam) {
  // The default handler finds the part of the window first. In the quiz mode the game may replace
  // that answer, and the cursor reset below is skipped.
  const LRESULT hit = DefProc(message, wParam, lParam);
  if (modeParameters.mode == kModeQuizGame) {
    if (game) return game->gameNCHITTEST(hit);
    ReportError(kErrorOwnText, 1, "OrbelWin::Process_NCHITTEST - in game mode found game object tp be NULL.");
    return hit;
  }
  if (hit != HTCLIENT) {
    // Off the client area (the caption, the menu bar, a border) the button no longer spins.
    buttonHeld = 0;
    // The stored cursor is reset too; otherwise the mode's last cursor would come back over the
    // menu, where Process_SETCURSOR shows currentCursor.
    currentCursor = arrowCursor;
    SetCursorUnlessBusy(currentCursor);
  }
  return hit;
}

LRESULT OrbelWin::Process_SETCURSOR(UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam is the window under the mouse. Over a child control it differs from this window, and
  // the held button is let go.
  if (reinterpret_cast<HWND>(wParam) != GetHandle()) buttonHeld = 0;
  // Hit codes can be negative, such as HTERROR (-2), so the word is read as signed.
  const int hit = static_cast<int16_t>(LOWORD(lParam));
  if (hit == HTCLIENT || hit == HTMENU) {
    SetCursorUnlessBusy(currentCursor);
    // A nonzero result ends the handling of the message, so the default handler cannot replace the
    // cursor. Other places, such as the borders, go to the default handler.
    return 1;
  }
  return DefProc(message, wParam, lParam);
}
