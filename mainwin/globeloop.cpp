// The per-pass loop of the main window and the globe's mouse actions: a button held beside the
// globe spins it view by view towards the cursor at a steady pace; held on the globe it follows
// the current action (the country under the cursor, a distance measure, a map pin's drag). Also
// the country pick, the zoom steps and the three-dimensional city view's spin.
#include <cstdint>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/textconv.h"
#include "features/mappindialog.h"
#include "features/prefs.h"
#include "game/game.h"
#include "globe/grid.h"
#include "globe/highlight.h"
#include "globe/infoline.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "globe/navigate.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "platform/win.h"
#include "stats/chart.h"

namespace {

constexpr DWORD kQuizPassWaitMs = 10;

// LoopWaitMs and LoopFunction both ask this test, so the wait and the work agree on which modes
// spin. The quiz and the city view are not in it; both functions treat them apart.
bool IsSpinMode(int32_t m) {
  return (m >= 2000 && m <= 2003) || (m >= 2101 && m <= 2109) || (m >= 2612 && m <= 2616) || m == 2618 || m == 2619;
}

// Rivers, seas and lakes never start a measure or a hover redraw; in the tectonic plates mode the
// plates' pins do not either.
bool IgnoredPlace(const QueuedPlace* place, int32_t mode) {
  const PlaceType type = GetQueuedPlaceType(place);
  return type == RIVERS || type == SEAS_LAKES || (mode == 2108 && type == MAPPINS);
}

// The square includes the margin around the globe's disc. A press there is accepted too, because
// the margin is where a held button spins the globe. The right and bottom edges themselves lie
// outside.
bool InGlobeArea(const OrbelWin* w, int x, int y) {
  return x >= w->globeX && x < kGlobeAreaX + kGlobeAreaSize && y >= w->globeY && y < w->globeY + kGlobeAreaSize;
}

// The tick count the spin's pace is kept on.
bool StepIsDue(DWORD now, DWORD due) { return static_cast<int32_t>(now - due) >= 0; }

}  // namespace

// The rectangle is tested before the two calls that look at the globe's shape. A point in the
// border band counts as off the globe, so a button held there spins. Without a record the answer
// is 0, which reads the same as "beside the globe"; callers for whom that matters must test the
// record themselves.
int IsPointOnGlobe(const GlobeRecord* record, int x, int y) {
  if (!record) return 0;
  if (x < record->left || x >= record->right || y < record->top || y >= record->bottom) return 0;
  auto* r = const_cast<GlobeRecord*>(record);
  if (IsOffGlobe(r, ScreenPoint{x, y})) return 0;
  return InGlobeBorderBand(record, x, y) ? 0 : 1;
}

void SelectListItemByData(HWND listBox, LPARAM value) {
  // -1 is refused because LB_GETITEMDATA answers LB_ERR, also -1, on failure, and a failed query
  // would then pass for a match. When nothing matches, the list keeps its selection.
  if (!listBox || value == -1) return;
  const LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessage(listBox, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
      SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

// Gives the longest wait for a message before the next pass of LoopFunction: INFINITE when only
// input can change anything, 0 when a spin step is due, otherwise the milliseconds left until it
// is.
DWORD OrbelWin::LoopWaitMs() const {
  const int32_t m = modeParameters.mode;
  // The quiz takes its steps in the loop function, but between passes it waits up to 10 ms for a
  // message, so that its start screen and its pauses leave the processor alone; its countdown's
  // steps move by at most one such wait.
  if (m == kModeQuizGame) return kQuizPassWaitMs;
  if (!buttonHeld) return INFINITE;
  // The city view asks for the globe first: without one IsPointOnGlobe answers 0, and
  // SanFran3D::Loop returns before taking a step, so the due time would never move on and the wait
  // would stay 0. In the other modes LoopFunction takes the step even without a globe.
  const bool spinning = m == kModeCityView3D ? theMainGlobe && !IsPointOnGlobe(theMainGlobe, mouseX, mouseY)
                                              : IsSpinMode(m) && !IsPointOnGlobe(theMainGlobe, mouseX, mouseY);
  if (!spinning) return INFINITE;  // the actions on the globe follow the cursor's moves
  const DWORD now = GetTickCount();
  // With the step due at 5000, a pass at 4970 waits 30 ms and one at 5000 or later does not wait.
  // The unsigned subtraction also holds when the tick count wraps: due at 0x10 and now at
  // 0xFFFFFFF0 give a signed difference of -32, not yet due, and a wait of 32 ms.
  return StepIsDue(now, nextSpinTick) ? 0 : nextSpinTick - now;
}

// Answers true at most once per step time, and a true answer uses the step up. Call it only when
// the globe will really be turned.
bool OrbelWin::TakeSpinStep() {
  const DWORD now = GetTickCount();
  if (!StepIsDue(now, nextSpinTick)) return false;
  // The next step counts from now, not from the missed due time, so a late pass is not followed by
  // a burst of steps. It is set before the drawing, whose time therefore falls within the
  // interval.
  nextSpinTick = now + kSpinStepMs;
  return true;
}

void OrbelWin::LoopFunction() {
  const int32_t m = modeParameters.mode;
  if (IsSpinMode(m)) {
    if (!buttonHeld) {
      // Ends the pause made below while the globe was spinning. Moving back onto the globe with
      // the button still down does not resume the music here; the release does.
      theSoundManager.ForceResume();
      return;
    }
    HDC dc = GetDC(GetHandle());
    if (IsPointOnGlobe(theMainGlobe, mouseX, mouseY)) {
      GlobeAction(dc, theMainGlobe);
    } else {
      theSoundManager.PauseMusic();
      // A mouse message can start a pass before the step is due, so the pace is checked here again
      // and not left to LoopWaitMs.
      if (TakeSpinStep()) loopF(dc, theMainGlobe);
    }
    ReleaseDC(GetHandle(), dc);
    return;
  }
  if (m == kModeQuizGame) {
    if (!game) {
      ReportError(kErrorOwnText, 0, "OrbelWin::LoopFunction() - found gameObject set to NULL.");
      return;
    }
    game->gameLoopFunction();
    return;
  }
  if (m == kModeCityView3D) {
    if (!sanFran) {
      ReportError(kErrorOwnText, 0, "::loopFunction found sanFran set to NULL in IDM_SANFRAN3D mode.");
      return;
    }
    sanFran->Loop(buttonHeld);
  }
}

// One pass with the button held on the globe. The view is turned by loopF, not here; spun tells
// this function that loopF has turned it since the last completed action.
void OrbelWin::GlobeAction(HDC dc, GlobeRecord* record) {
  const int32_t m = modeParameters.mode;
  // The order matters: the view's frame is fetched first, features and grid are laid on it, and
  // only then does DrawGlobe bring it to the window.
  auto redraw = [&](int flags) {
    getModeSpecificAVIFrame(globePAVI, globeFrame);
    updateGlobeFeatureList(this, dc, record, flags);
    if (ContinuousGridlinesUpdate) GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
    DrawGlobe(dc);
  };
  switch (appDrawAction) {
    case IDLE_DRAW_ACTION: {
      if (!IsPointOnGlobe(record, mouseX, mouseY)) break;
      QueuedPlace* place = FindQueuedPlaceAt(placeQueue, dc, mouseX, mouseY, 3);
      if (place) {
        if (!IgnoredPlace(place, m)) redraw(12);
      } else {
        setHomeAndDistanceItems(0);
        // PickCountryAt answers 1 only for a change, so moving within one country costs no redraw.
        if (PickCountryAt(record)) redraw(11);
      }
      break;
    }
    case SWEEP_DRAW_ACTION:
      if (PickCountryAt(record)) {
        getModeSpecificAVIFrame(globePAVI, globeFrame);
        updateGlobeFeatureList(this, dc, record, 3);
        if (ContinuousGridlinesUpdate) GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
        DrawGlobe(dc);
        // Tells GlobeLBUp that the country changed during the hold, which may call for a full
        // redraw at the release.
        sweepChanged = 1;
      }
      break;
    case MEASURE_DRAW_ACTION: {
      if (!distanceMeasure) {
        // Without a measure the hold goes on as a sweep, so the next pass picks countries.
        appDrawAction = SWEEP_DRAW_ACTION;
        return;  // spun keeps its value
      }
      // A pass without a cursor move has nothing new to measure. The position is stored at the end
      // of this case and by loopF, each time after the line has been refreshed for it.
      if (mouseX == distanceMeasure->cursorX && mouseY == distanceMeasure->cursorY) break;
      QueuedPlace* place = FindQueuedPlaceAt(placeQueue, dc, mouseX, mouseY, 3);
      distanceMeasure->setEOL_Feature(record, place, mouseX, mouseY);
      if (place) {
        // Over the origin, the present end or an ignored place the marked end stays as it was;
        // only a cursor over no place at all clears it.
        if (!distanceMeasure->isOrigin(place) && !distanceMeasure->isEnd(place) && !IgnoredPlace(place, m))
          SetMeasureEndPlace(placeQueue, GetQueuedPlaceID(place), GetQueuedPlaceType(place));
      } else {
        SetMeasureEndPlace(placeQueue, 0, 0);
      }
      getModeSpecificAVIFrame(globePAVI, globeFrame);
      // With ContinuousSlaveUpdate off, loopF leaves the small globe behind during a spin. It
      // catches up here once, when the cursor is back on the globe.
      if (spun && !ContinuousSlaveUpdate) UpdateSlaveGlobe(record, dc);
      if (distanceMeasure->firstUpdatePending) {
        // Cleared before use, so the selected country's features are redrawn only in the first
        // pass of a new measure.
        distanceMeasure->firstUpdatePending = 0;
        if (selectedCountry) updateGlobeFeatureList(this, dc, record, 12);
      }
      if (ContinuousGridlinesUpdate) GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
      RefreshDistanceMeasure(1);
      DrawGlobe(dc);
      distanceMeasure->cursorX = mouseX;
      distanceMeasure->cursorY = mouseY;
      break;
    }
    case MAPPIN_DRAW_ACTION: {
      BinaryAngle position[2] = {0, 0};
      // The dialog's position changes only when MovePinCrossHairs reports success; otherwise the
      // zeros in position are not shown.
      if (MovePinCrossHairs(POINT{mouseX, mouseY}, position)) ShowPinDialogPosition(position);
      if (spun && !ContinuousSlaveUpdate) UpdateSlaveGlobe(record, dc);
      break;
    }
    default:
      ReportError(kErrorOwnText, 0, ":loopF - no appDrawAction defined in spin section.");
      return;
  }
  // GlobeLBUp sees spun set again only if loopF runs once more before the release.
  spun = 0;
}

// One step of the spin: turn the globe, fetch the new view, lay on it what the current action
// needs, show it. Every early return leaves the window undrawn and spun unchanged.
void OrbelWin::loopF(HDC dc, GlobeRecord* record) {
  if (!record) return;
  SpinGlobe(record, mouseX, mouseY);
  // globeFrame must follow the record at once: PickCountryAt chooses its mask by it, and with an
  // old value a click would be looked up in the previous view.
  globeFrame = record->frame;
  getModeSpecificAVIFrame(globePAVI, globeFrame);
  const int grid = ContinuousGridlinesUpdate;
  auto gridOverlay = [&] {
    if (grid) GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
  };
  switch (appDrawAction) {
    case IDLE_DRAW_ACTION:
      updateGlobeFeatureList(this, dc, record, 8);
      gridOverlay();
      break;
    case SWEEP_DRAW_ACTION:
      updateGlobeFeatureList(this, dc, record, distanceMeasure ? 8 : 0);
      gridOverlay();
      RefreshDistanceMeasure(0);
      break;
    case MEASURE_DRAW_ACTION:
      if (!distanceMeasure) {
        ReportError(kErrorOwnText, 0, "OrbelWin::loopF - distanceMeasure == NULL.");
        return;
      }
      updateGlobeFeatureList(this, dc, record, 12);
      gridOverlay();
      RefreshDistanceMeasure(0);
      // Marks this position as already drawn, for the comparison in GlobeAction.
      distanceMeasure->cursorX = mouseX;
      distanceMeasure->cursorY = mouseY;
      break;
    case MAPPIN_DRAW_ACTION: {
      // The pin's drag redraws its cross hairs in the new view and leaves out the grid and the
      // distance measure.
      RedrawPinCrossHairs(1);
      HDC windowDc = GetDC(GetHandle());
      updateGlobeFeatureList(this, windowDc, record, 4);
      ReleaseDC(GetHandle(), windowDc);
      break;
    }
    default:
      ReportError(kErrorOwnText, 0, ":loopF - no appDrawAction defined in spin section.");
      return;
  }
  DrawGlobe(dc);
  if (ContinuousSlaveUpdate) UpdateSlaveGlobe(record, dc);
  spun = 1;
}

// Prepares the state that LoopFunction works on while the button is down. From idle, a press
// becomes a sweep, then a measure if it hits a suitable place; with another action under way only
// the position and buttonHeld are taken. The return value is 0 on every path.
int GlobeLBDown(OrbelWin* w, POINT point) {
  ModeParameters& p = w->modeParameters;
  if (!IsGlobeMode(p.mode)) return 0;
  if (!InGlobeArea(w, point.x, point.y)) {
    w->buttonHeld = 0;
    return 0;
  }
  // Stored before anything is picked, because PickCountryAt reads mouseX and mouseY instead of
  // taking a point.
  w->mouseX = point.x;
  w->mouseY = point.y;
  HWND window = w->GetHandle();
  HDC dc = GetDC(window);
  GlobeRecord* record = theMainGlobe;
  // Relies on MAPPIN_DRAW_ACTION being the highest action; one numbered above it would be refused
  // here.
  if (w->appDrawAction > MAPPIN_DRAW_ACTION) {
    ReleaseDC(window, dc);
    ReportError(kErrorOwnText, 0, ":GlobeLBDown - default reached.");
    return 0;
  }
  if (w->appDrawAction == IDLE_DRAW_ACTION) {
    w->sweepChanged = 0;
    // The sweep stays in force for a press on a country or beside the globe, so a spin started in
    // the margin runs through loopF's sweep case.
    w->appDrawAction = SWEEP_DRAW_ACTION;
    const bool onGlobe = IsPointOnGlobe(record, point.x, point.y) != 0;
    QueuedPlace* place = onGlobe ? FindQueuedPlaceAt(w->placeQueue, dc, point.x, point.y, 3) : nullptr;
    const bool measures = p.distanceFlag && p.infoLineFlag;
    if (place) {
      const int32_t number = GetQueuedPlaceID(place);
      const PlaceType type = GetQueuedPlaceType(place);
      setHomeAndDistanceItems(IsPointPlaceType(type));
      QueuedPlace* selected = FindSelectedQueuedPlace(w->placeQueue);
      // Number and type must both match for the place to count as already selected. A second press
      // on it skips the selection and the search field but still starts a new measure below.
      if (!selected || GetQueuedPlaceID(selected) != number || GetQueuedPlaceType(selected) != type) {
        BinaryAngle latitude = 0, longitude = 0;
        // GlobePointToLatLong answers 0 for success. If the point cannot be converted, the record
        // keeps its former target.
        if (record && GlobePointToLatLong(record, ScreenPoint{point.x, point.y}, &latitude, &longitude) == 0) {
          record->targetLatitude = latitude;
          record->targetLongitude = longitude;
        }
        w->SelectPlace(w->placeQueue, number, type, 0);
        w->SelectPlaceInList(number, type);
        if (type == p.submode) {
          FocusMainSearchEdit(window);
          SelectAllMainSearchEdit(window);
          if (HWND edit = GetMainSearchEdit(window)) InvalidateRect(edit, nullptr, TRUE);
        }
      }
      // Asked before the measure is deleted: the view is fetched afresh to take an old line off
      // it, and the country's highlight and the grid, lost with it, are put back.
      if (w->distanceMeasure && w->distanceMeasure->hasEnd()) {
        getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
        if (w->selectedCountry) w->HighlightFeature(w->selectedCountry);
        if (ContinuousGridlinesUpdate) GlobeGridOverlay(w->globePAVI, w->DisplayFlags, p.overlayFlag);
      }
      w->deleteDistanceMeasure();
      if (measures && !IgnoredPlace(place, p.mode)) {
        w->createDistanceMeasure(point.x, point.y, w->globeFrame, place);
        w->appDrawAction = MEASURE_DRAW_ACTION;
      } else {
        // Idle with the button held makes GlobeAction redraw for places and countries under the
        // cursor, and GlobeLBUp then always redraws in full.
        w->appDrawAction = IDLE_DRAW_ACTION;
      }
      if (measures) printDisplayDistanceInfo(w->placeQueue, w->distanceMeasure, window, GetAppInstance());
    } else if (onGlobe) {
      setHomeAndDistanceItems(0);
      const bool changed = w->PickCountryAt(record) != 0;
      if (changed) {
        updateGlobeFeatureList(w, dc, record, 7);
        if (w->selectedCountry) {
          if (ContinuousGridlinesUpdate) GlobeGridOverlay(w->globePAVI, w->DisplayFlags, p.overlayFlag);
          w->RefreshDistanceMeasure(1);
        }
      }
      if (!w->selectedCountry) {
        // The deletion stands in its own statement so that it happens whether or not the country
        // changed. If neither applies, the frame is still good and is not fetched again.
        const bool deleted = w->deleteDistanceMeasure() != 0;
        if (deleted || changed) getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
        if (changed && ContinuousGridlinesUpdate) GlobeGridOverlay(w->globePAVI, w->DisplayFlags, p.overlayFlag);
        w->ShowInfoLine(dc, "");
      }
    }
    if (onGlobe) w->DrawGlobe(dc);
  }
  ReleaseDC(window, dc);
  // Set last, so the error return above does not start a hold.
  w->buttonHeld = 1;
  return 0;
}

// Completes what the hold left undone for the sake of speed, then returns to rest. A release
// without a held button skips the redraws and only handles the picture and the cursor.
int OrbelWin::GlobeLBUp(POINT point) {
  GlobeRecord* record = theMainGlobe;
  if (buttonHeld) {
    HDC dc = GetDC(GetHandle());
    auto fullRedraw = [&](int flags) {
      updateGlobeFeatureList(this, dc, record, flags);
      // Called without asking ContinuousGridlinesUpdate, since this is where a grid left out
      // during the hold comes back.
      GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
      RefreshDistanceMeasure(1);
      DrawGlobe(dc);
    };
    auto smallGlobe = [&] {
      if (spun && !ContinuousSlaveUpdate) UpdateSlaveGlobe(record, dc);
    };
    // A grid that is switched on but not kept up during the hold calls for a redraw even after a
    // plain click.
    const bool gridStale = (DisplayFlags & kShowGrid) && !ContinuousGridlinesUpdate;
    switch (appDrawAction) {
      case IDLE_DRAW_ACTION:
        fullRedraw(15);
        smallGlobe();
        break;
      case SWEEP_DRAW_ACTION: {
        const QueuedPlace* selected = FindSelectedQueuedPlace(placeQueue);
        // A click that neither spun nor swept to another country, with no stale grid, needs
        // nothing more: GlobeLBDown has already drawn it. A sweep to another country with no
        // display flags and no selected place needs no redraw either.
        if (spun || (sweepChanged && (DisplayFlags != 0 || selected)) || gridStale) fullRedraw(7);
        smallGlobe();
        appDrawAction = IDLE_DRAW_ACTION;
        break;
      }
      case MEASURE_DRAW_ACTION: {
        const bool drawn = distanceMeasure && distanceMeasure->drawn;
        if (drawn || gridStale) {
          if (drawn) setHomeAndDistanceItems(0);
          fullRedraw(7);
          if (!ContinuousSlaveUpdate) UpdateSlaveGlobe(record, dc);
        }
        // Only the action ends. The measure and its line stay until a later press deletes or
        // replaces them.
        appDrawAction = IDLE_DRAW_ACTION;
        break;
      }
      // The action is not set back to idle, so the next press goes on dragging the pin.
      case MAPPIN_DRAW_ACTION:
        smallGlobe();
        CommitDraggedMapPin();
        break;
      default:
        ReleaseDC(GetHandle(), dc);
        ReportError(kErrorOwnText, 0, "OrbelWin::GlobeLBUp - found no case for appDrawAction.");
        return 0;
    }
    ReleaseDC(GetHandle(), dc);
  }
  spun = 0;
  buttonHeld = 0;
  if (modeParameters.piconFlag && IsPointOnGlobe(record, point.x, point.y)) {
    const QueuedPlace* selected = FindSelectedQueuedPlace(placeQueue);
    if (selected && GetQueuedPlaceType(selected) == CITIES && IsStoryCity(GetQueuedPlaceID(selected)))
      ShowStoryCityPicon(GetQueuedPlaceID(selected));
    else
      ShowPiconOfPlace(GetHandle(), selectedCountry);
  }
  currentCursor = CursorForGlobeMode(this, currentCursor, point.x, point.y);
  return 0;
}

// Sets selectedCountry from the mask pixel under the cursor and answers 1 when callers must
// redraw, 0 when the country is the same or nothing can be looked up. In modes that list countries
// it also moves the list's selection and the focus.
int OrbelWin::PickCountryAt(GlobeRecord* record) {
  if (!record || !countryPAVI) return 0;
  getAVIFrame(countryPAVI, MaskFrameIndex(globeFrame));
  // The mask has its own origin at the globe area's corner, so window coordinates must be shifted
  // before the pixel is read.
  const int x = mouseX - kGlobeAreaX, y = mouseY - globeY;
  const int pixel = countryPAVI->currentFrame ? static_cast<int>(PAVIGetPixel(countryPAVI, x, y)) : -1;
  CountryID country = 0;
  // These three pixel values count as no country and leave the ID at 0; -1 is also the value set
  // above when no mask frame is loaded.
  if (pixel != 0 && pixel != 125 && pixel != -1)
    country = ClickValueToFeatureID(GetAppInstance(), record, mouseX, mouseY, pixel, COUNTRIES);
  if (country == selectedCountry) return 0;
  selectedCountry = country;
  if (country == 0) return 1;
  // The statistics chart shows only the countries its statistic has.
  if (modeParameters.mode == kModeStatistics && chart && !chart->hasCountry(country)) {
    // Still reported as a change, so that the callers take the former country's highlight away.
    selectedCountry = 0;
    return 1;
  }
  SetCurrentCountry(GetAppInstance(), record, mouseX, mouseY, country);
  const bool listsCountries =
      modeParameters.submode == COUNTRIES || (modeParameters.mode == kModeStatistics && chart && modeParameters.submode == 13);
  HWND window = GetHandle();
  HWND list = placeList.GetHandle();
  if (listsCountries && list) {
    char name[80] = "";
    if (const char* stored = GetPlaceName(GetAppInstance(), country, COUNTRIES)) {
      char cut[80];
      CutPlaceName(stored, cut);
      CopyMacToAnsi(cut, name, sizeof name);
    }
    // LB_FINDSTRING matches beginnings and searches from the top: "Niger" finds its own row as
    // long as it stands above "Nigeria". With no name, or no match, the row is looked for by its
    // item data instead.
    const LRESULT row =
        name[0] ? SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)) : LB_ERR;
    if (row != LB_ERR)
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    else
      SelectListItemByData(list, country);
    FocusMainSearchEdit(window);
    SelectAllMainSearchEdit(window);
    if (HWND edit = GetMainSearchEdit(window)) InvalidateRect(edit, nullptr, TRUE);
  }
  return 1;
}

// Does nothing in layouts without the small globe. slaveFrame is brought up to date before the
// drawing.
void OrbelWin::UpdateSlaveGlobe(GlobeRecord* record, HDC dc) {
  if (modeParameters.layout != kLayoutMainWithSmallGlobe || !record) return;
  if (record->smallGlobe) slaveFrame = record->smallGlobe->frame;
  DrawSlaveGlobe(dc, record);
}

// Zooms by one level and redraws everything, or does nothing at the end of the zoom range. The
// measure and the pin's cross hairs are redrawn only if withExtras is set and flags contain 4.
void OrbelWin::ZoomStep(int in, int flags, int withExtras, int withGrid) {
  GlobeRecord* record = theMainGlobe;
  if (!record || !(in ? record->canZoomIn : record->canZoomOut)) return;
  ZoomGlobe(record, in);
  // Comes after the zoom, which can change whether a further step in or out is possible.
  UpdateZoomButtons();
  globeFrame = record->frame;
  getModeSpecificAVIFrame(globePAVI, globeFrame);
  HDC dc = GetDC(GetHandle());
  updateGlobeFeatureList(this, dc, record, flags);
  if (withExtras && (flags & 4)) {
    RefreshDistanceMeasure(0);
    if (GetMapPinDialog()) RedrawPinCrossHairs(0);
  }
  if (withGrid) GlobeGridOverlay(globePAVI, DisplayFlags, modeParameters.overlayFlag);
  DrawGlobe(dc);
  DrawSlaveGlobe(dc, record);
  ReleaseDC(GetHandle(), dc);
}

// Goes step by step until the level is reached or the range ends, and returns the level actually
// reached. With FlyingGlobeZooms off only the record changes; globeFrame and the window stay
// behind until the caller redraws, as ZoomTo does.
int OrbelWin::ZoomTowards(int level, int flags) {
  GlobeRecord* record = theMainGlobe;
  if (!record) return 0;
  const int in = level > record->zoomLevel ? 1 : 0;
  while ((in ? record->canZoomIn : record->canZoomOut) && record->zoomLevel != level) {
    const int before = record->zoomLevel;
    if (FlyingGlobeZooms)
      ZoomStep(in, flags, 0, ContinuousGridlinesUpdate);
    else
      ZoomGlobe(record, in);
    // A step can return without moving, and the loop would then never end.
    if (record->zoomLevel == before) break;
  }
  return record->zoomLevel;
}

int OrbelWin::ZoomTo(int level, int flags) {
  GlobeRecord* record = theMainGlobe;
  if (!record || level == record->zoomLevel) return record ? record->zoomLevel : 0;
  const int in = level > record->zoomLevel ? 1 : 0;
  // Stops one level short so that the last step can carry the full drawing: from 2 to 5 this goes
  // to 4, from 5 to 2 it goes to 3. For neighbouring levels it does nothing.
  ZoomTowards(in ? level - 1 : level + 1, flags);
  if (record->zoomLevel != level && (in ? record->canZoomIn : record->canZoomOut)) {
    // Flags of 3 become 7 here, which lets ZoomStep redraw the measure and the pin's cross hairs
    // that the steps on the way left out.
    ZoomStep(in, flags + 4, 1, ContinuousGridlinesUpdate || (DisplayFlags & kShowGrid));
    return record->zoomLevel;
  }
  // Reached when the last step was not possible. The steps before it may have changed only the
  // record, so the view is fetched and drawn here once.
  globeFrame = record->frame;
  getModeSpecificAVIFrame(globePAVI, globeFrame);
  HDC dc = GetDC(GetHandle());
  updateGlobeFeatureList(this, dc, record, flags);
  if (flags & 4) RefreshDistanceMeasure(0);
  if (GetMapPinDialog()) RedrawPinCrossHairs(0);
  DrawGlobe(dc);
  DrawSlaveGlobe(dc, record);
  ReleaseDC(GetHandle(), dc);
  UpdateZoomButtons();
  return record->zoomLevel;
}

// ---- the three-dimensional city view ----------------------------------------------------------------

SanFran3D::SanFran3D(OrbelWin* window) : mainWindow(window) {
  GlobeRecord* record = theMainGlobe;
  if (!record || !record->tilingTable) return;
  // Straight down on the city, at the first view rectangle's left longitude.
  record->zoomEnabled = 0;
  TurnGlobeTo(record, 0x40000000, record->tilingTable->rect[0].leftLongitude);
  // Zooming is off only during the turn; without this line it would remain off for the whole city
  // view.
  record->zoomEnabled = 1;
}

SanFran3D::~SanFran3D() = default;

void SanFran3D::Loop(int held) {
  OrbelWin* w = mainWindow;
  GlobeRecord* record = theMainGlobe;
  // TakeSpinStep stands last because it uses the step up: a pass with the button up or the cursor
  // on the globe must not delay the next real step.
  if (!held || !record || IsPointOnGlobe(record, w->mouseX, w->mouseY) || !w->TakeSpinStep()) return;
  SpinGlobe(record, w->mouseX, w->mouseY);
  w->globeFrame = record->frame;
  getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
  HDC dc = GetDC(w->GetHandle());
  w->DrawGlobe(dc);
  ReleaseDC(w->GetHandle(), dc);
  w->UpdateZoomButtons();
}

// Only records the position and the hold; Loop does the turning. Unlike GlobeLBDown it picks no
// place or country.
void SanFran3D::LeftButtonDown(POINT point) {
  OrbelWin* w = mainWindow;
  if (InGlobeArea(w, point.x, point.y)) {
    w->mouseX = point.x;
    w->mouseY = point.y;
    w->buttonHeld = 1;
  } else {
    w->buttonHeld = 0;
  }
}

void SanFran3D::LeftButtonUp(POINT point) {
  OrbelWin* w = mainWindow;
  w->spun = 0;
  w->buttonHeld = 0;
  // Inside the area the cursor stays as it is; outside, the arrow comes back.
  if (!InGlobeArea(w, point.x, point.y)) {
    w->currentCursor = w->arrowCursor;
    SetCursorUnlessBusy(w->currentCursor);
  }
}
