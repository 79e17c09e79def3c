// The context picons of the three main globes: the picon timer, the short list of the picons
// nearest to the globe's view, the picon shown in the picon place, and the story picon a story
// mode starts with.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "features/mappindialog.h"
#include "features/prefs.h"
#include "globe/camera.h"
#include "globe/grid.h"
#include "globe/grouplist.h"
#include "globe/storyplaces.h"
#include "globe/tiling.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "media/soundmgr.h"
#include "platform/win.h"

namespace {

constexpr UINT_PTR kPiconTimer = 1;
constexpr int kContextSlots = 8;

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

}  // namespace

// The weight an entry has for a view: five times its own in its home mode, and past its range
// falling off as range / distance. The longitude difference wraps as the angles do, so an entry
// just across the date line is near; the distance is taken in floating point.
int32_t ContextPiconWeight(const PiconRecord& entry, BinaryAngle latitude, BinaryAngle longitude, int32_t mode) {
  // The steps work on a double and truncate only at the end. A weight of 10 in its home mode
  // becomes 50, and with a range of 100 and a distance of 200 it drops to 25.
  double w = entry.weight;
  if (entry.homeMode == mode) w *= 5;
  // East-west distance shrinks with the cosine of the view's latitude, so at 60 degrees a
  // longitude difference counts for half as much as the same latitude difference.
  const double c = std::cos(BinaryAngleToRadians(latitude));
  // The subtraction is done unsigned so that it wraps without signed overflow: 0x7FFFFFF0 minus
  // 0x80000010 gives -32, a small step rather than almost a full turn.
  const int32_t dLongitude = static_cast<int32_t>(static_cast<uint32_t>(longitude) - static_cast<uint32_t>(entry.longitude));
  const double dLatitude = static_cast<double>(latitude) - static_cast<double>(entry.latitude);
  const double x = static_cast<double>(dLongitude) * c;
  const double d = std::sqrt(x * x + dLatitude * dLatitude);
  // With a range of zero or more, the division is reached only when the distance is above zero, so
  // an entry exactly at the view centre keeps its full weight.
  if (static_cast<double>(entry.range) < d) w = static_cast<double>(entry.range) / d * w;
  return static_cast<int32_t>(w);
}


// Returns 1 when the timer is stopped, including when it was not running. The flag is cleared only
// after KillTimer succeeds, so after a failure it still says the timer is running.
int OrbelWin::StopPiconTimer() {
  if (!PiconTimerRunning) return 1;
  if (!KillTimer(GetHandle(), kPiconTimer)) return 0;
  PiconTimerRunning = 0;
  return 1;
}

// A delay of 0 means the timer is switched off and counts as success. PiconDelay is in seconds,
// SetTimer takes milliseconds, and the null callback makes the ticks arrive as WM_TIMER messages.
int OrbelWin::StartPiconTimer() {
  if (PiconTimerRunning || PiconDelay == 0) return 1;
  if (!SetTimer(GetHandle(), kPiconTimer, static_cast<UINT>(PiconDelay) * 1000u, nullptr)) return 0;
  PiconTimerRunning = 1;
  return 1;
}

// Shows the next picon of the short list, rebuilding the list first only when the view or mode key
// has changed, so repeated calls at one view step through the same list.
void OrbelWin::CycleContextPicon(int32_t forMode) {
  if (forMode < kModeEnvironmental || forMode > kModePolitical || PiconDelay == 0) return;
  GlobeRecord* globe = theMainGlobe;
  if (!globe) return;
  if (!contextPiconList) contextPiconList = new PiconList();
  const int shift = forMode - kModeEnvironmental;
  // The key folds mode and view centre into one number. For kModeEnvironmental the shift is 0 and
  // the key is simply longitude XOR latitude.
  const int32_t key = static_cast<int32_t>(
      (static_cast<uint32_t>(globe->currentLongitude + shift) << shift) ^ static_cast<uint32_t>(globe->currentLatitude));
  if (key != contextPiconList->viewKey) {
    setContextPiconList(globe);
    contextPiconList->viewKey = key;
  }
  const int next = contextPiconList->Next();
  const PiconRecord* record = contextPiconList->Item(next);
  if (record && GetHandle()) ChangePicon(record, contextPiconList->frames, 0, 0);
}

// Rebuilds the window's list from a picon table, ranking entries by ContextPiconWeight. The mode
// comes from the window's modeParameters, and each early return leaves the records already in the
// list untouched.
void setContextPiconList(GlobeRecord* globe) {
  OrbelWin* w = MainWindowObject;
  if (!w || !globe) return;
  const int32_t mode = w->modeParameters.mode;
  int table = 0;
  PiconFrames* frames = nullptr;
  if (mode == kModeEnvironmental || mode == kModePhysical) {
    table = 27000;
    frames = &exhibitPiconFrames;
  } else if (mode == kModePolitical) {
    table = 27001;
    frames = &flagPiconFrames;
  } else {
    ReportError(kErrorOwnText, 1, "setContextPiconList called by mode for which no picon resource exists");
    return;
  }
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* entries = LoadPiconResources(GetAppInstance(), &resource, &memory, table);
  if (!entries) return;
  if (!w->contextPiconList) w->contextPiconList = new PiconList();
  PiconList* list = w->contextPiconList;
  list->frames = frames;

  // Zeroed slots have weight 0 and the comparison below is strict, so an entry whose weight
  // truncates to 0 never takes a slot.
  auto* slots = static_cast<PiconRecord*>(std::calloc(kContextSlots, sizeof(PiconRecord)));
  if (!slots) {
    ReportError(kErrorOwnText, 1, "::setContextPiconList() couldn't create temppiconList.");
    FreePiconResources(memory);
    return;
  }
  int count = 0;
  const BinaryAngle latitude = globe->currentLatitude, longitude = globe->currentLongitude;
  for (const PiconRecord* entry = entries; !IsPiconListTerminator(entry); ++entry) {
    const int32_t weight = ContextPiconWeight(*entry, latitude, longitude, mode);
    // The first lighter slot that does not already hold this frame pair takes the entry.
    int at = 0;
    while (at < kContextSlots && !(slots[at].weight < weight && slots[at].frame != entry->frame)) ++at;
    if (at == kContextSlots) continue;
    // Shifts the lighter slots down by one and drops the last. For at = 2, five records move from
    // slots 2-6 to 3-7; for at = 7 nothing moves. The ranges overlap, hence memmove.
    std::memmove(&slots[at + 1], &slots[at], sizeof(PiconRecord) * static_cast<size_t>(kContextSlots - 1 - at));
    assignPiconStructs(&slots[at], entry);
    // The slot keeps the weight for this view instead of the table's own, because later entries
    // are compared with it. It is capped to fit 16 bits: 100000 is stored as 32767.
    slots[at].weight = static_cast<int16_t>(weight > INT16_MAX ? INT16_MAX : weight);
    if (count < kContextSlots) ++count;
  }
  // The old records are released before the pointer is replaced. From here the list owns the
  // slots, so they are not freed in this function.
  list->FreeRecords();
  list->records = slots;
  list->count = count;
  FreePiconResources(memory);
}

// Replaces the current picon, unless the picon browser has a window open, in which case nothing
// changes. The new picon is constructed before the old one is deleted, so a record belonging to
// the old one can still be read.
void OrbelWin::ChangePicon(const PiconRecord* record, PiconFrames* frames, int frameKind, int drawNow) {
  if (piconBrowser && piconBrowser->GetHandle()) return;
  auto* picon = new Picon(record, frames, this, POINT{kPiconAreaX, kPiconAreaY - SmallScreenShift()},
                          kPiconAreaWidth, kPiconAreaHeight);
  delete currentPicon;
  currentPicon = picon;
  currentPicon->Build(drawNow, frameKind);
}

// Returns the first group from 320 to 329 that contains the place, or the place itself when none
// does. 0 and 100 are returned without a search.
CountryID FindGroupOfPlace(CountryID place) {
  if (place == 0 || place == 100) return place;
  CountryID members[400];
  for (CountryID group = 320; group < 330; ++group) {
    // Emptying the list first keeps the previous group's members from being searched if the
    // expansion writes nothing.
    members[0] = 0;
    ExpandFeatureID(GetAppInstance(), group, members);
    for (int i = 0; i < 400 && members[i] != 0; ++i)
      if (members[i] == place) return group;
  }
  return place;
}

void setupStorySpecificPicon(HWND, int32_t mode) {
  OrbelWin* w = MainWindowObject;
  if (!w) return;
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, 27000);
  if (!table) {
    ReportError(kErrorOwnText, 1, "LoadPiconResources failed in setupStorySpecificPicon");
    return;
  }
  for (const PiconRecord* r = table; !IsPiconListTerminator(r); ++r) {
    if (r->targetMode != mode) continue;
    // The record points into the loaded table, so the table is freed only after the picon has been
    // made from it.
    w->ChangePicon(r, &exhibitPiconFrames, 0, 0);
    FreePiconResources(memory);
    return;
  }
  FreePiconResources(memory);
  ReportError(kErrorOwnText, 1, "Failed to find PiconHandle in setupStorySpecificPicon");
}

// ---- the picon timer's pause, the picon of a place, the go-to of a picon's place, the click ----

void OrbelWin::PausePiconTimer(HWND) {
  if (!PiconTimerRunning) return;
  if (KillTimer(GetHandle(), kPiconTimer)) PiconTimerRunning = 0;
}

// Unlike StartPiconTimer, this also requires that the current mode has picons, and it returns no
// result.
void OrbelWin::ResumePiconTimer(HWND) {
  if (PiconTimerRunning || PiconDelay == 0 || !modeParameters.piconFlag) return;
  if (SetTimer(GetHandle(), kPiconTimer, static_cast<UINT>(PiconDelay) * 1000u, nullptr)) PiconTimerRunning = 1;
}

namespace {

// The record of table 27001 whose id is the place; 0 when there is none (or no table).
bool FindCountryPicon(CountryID place, PiconRecord* out) {
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, 27001);
  if (!table) return false;
  bool found = false;
  for (const PiconRecord* r = table; !IsPiconListTerminator(r); ++r) {
    if (r->placeId != place) continue;
    assignPiconStructs(out, r);
    found = true;
    break;
  }
  FreePiconResources(memory);
  return found;
}

}  // namespace

// Returns the id whose picon is current, which may be a group instead of the place asked for, 0
// when place 0 cleared the picon, or -1 when there is none to show.
int32_t OrbelWin::ShowPiconOfPlace(HWND, int32_t place) {
  if (place == 179) return -1;
  if (place == 0 && currentPicon) {
    if (currentPicon->shown) ErasePicon(currentPicon);
    return 0;
  }
  // The picon for this place already exists, so it is only shown or erased to match bit 2 of
  // drawnFeatures, and the timer is left alone.
  if (currentPicon && currentPicon->target == place) {
    const bool highlighted = (drawnFeatures & 2) != 0;
    if (highlighted && !currentPicon->shown) {
      currentPicon->shown = 1;
      currentPicon->Build(0, 0);
    } else if (!highlighted && currentPicon->shown) {
      ErasePicon(currentPicon);
    }
    return place;
  }
  // A mode without picons has none to show (nor a table to look in).
  if (!modeParameters.piconFlag) return -1;
  PiconRecord record{};
  int32_t found = place;
  if (!FindCountryPicon(place, &record)) {
    // A place without its own record falls back to its group: a member of group 323 gets the picon
    // of 323, and 323 is returned.
    found = FindGroupOfPlace(place);
    if (!FindCountryPicon(found, &record)) return -1;
  }
  // Stopping and restarting the timer gives the new picon a full delay before the next tick.
  if (PiconTimerRunning && PiconDelay != 0) StopPiconTimer();
  ChangePicon(&record, &flagPiconFrames, 0, 1);
  if (!PiconTimerRunning && PiconDelay != 0) StartPiconTimer();
  return found;
}

int OrbelWin::GoToPiconPlace(int withLabels) {
  theSoundManager.PauseMusic();
  BeginBusyCursor();
  // Whatever the way out, the music and the cursor come back as they were.
  auto done = [](int result) {
    theSoundManager.ResumeMusic();
    EndBusyCursor();
    return result;
  };
  GlobeRecord* globe = theMainGlobe;
  if (!currentPicon || !globe || currentPicon->target == mode || (mode >= 2601 && mode <= 2611)) return done(1);
  // The timer stays stopped during the move because r below refers into currentPicon, which
  // ChangePicon deletes.
  if (!StopPiconTimer()) return done(0);
  HDC dc = GetDC(GetHandle());
  const PiconRecord& r = currentPicon->record;
  const int32_t target = currentPicon->target;
  const int z = r.zoom;
  auto redraw = [&](int flags) {
    updateGlobeFeatureList(this, dc, globe, flags + 4);
    RefreshDistanceMeasure(1);
    if (ContinuousGridlinesUpdate) GlobeGridOverlay(globePAVI, DisplayFlags, 1);
    DrawGlobe(dc);
  };
  if (target < 2000) {
    constexpr int flags = 3;
    if (submode == 3 && target != selectedCountry) SelectPlaceInList(target, 3);
    if (target == selectedCountry) {
      if (z >= 0 && globe->zoomLevel != z) ZoomTo(z, 11);
      if (MoveGlobeTo(globe, r.latitude, r.longitude)) redraw(flags);
    } else {
      // A globe zoomed in closer than two levels short of z goes to z before turning. With z = 5,
      // level 4 zooms first, while level 2 turns first and zooms afterwards.
      if (z >= 0 && globe->zoomLevel > std::max(z - 2, 0)) ZoomTo(z, 11);
      MoveGlobeTo(globe, r.latitude, r.longitude);
      selectedCountry = static_cast<CountryID>(target);
      if (z < 0 || globe->zoomLevel == z)
        redraw(flags);
      else
        ZoomTo(z, 11);
    }
  } else {
    const int flags = withLabels ? 8 : 0;
    // A zoom of -2 leaves the view as it is, and -1 only zooms out to level 0. For other values
    // the globe zooms out, turns, then zooms in to z.
    if (z != -2) ZoomTo(0, flags);
    if (z != -1 && z != -2) {
      MoveGlobeTo(globe, r.latitude, r.longitude);
      if (globe->zoomLevel == z) {
        redraw(flags);
      } else {
        updateGlobeFeatureList(this, dc, globe, flags);
        DrawGlobe(dc);
        ZoomTo(z, flags);
      }
    }
  }
  ReleaseDC(GetHandle(), dc);
  return done(StartPiconTimer() ? 1 : 0);
}

// Returns 1 when the point lies in the picon's rectangle, otherwise 0. A hit first switches to the
// picon's target mode; a click outside erases the picon except in story modes.
int OrbelWin::ClickPicon(int, POINT point) {
  if (currentPicon && currentPicon->HighlightIfHit(point)) {
    BeginBusyCursor();
    HWND window = GetHandle();
    ValidateWholeWindow(window, 0);
    uncheckMenuItemById(mode, this);
    CloseMapPinDialog();
    CloseGroupListDialog();
    // The target is copied so that the calls below use the same value even if the current picon is
    // replaced on the way.
    const int32_t target = currentPicon->target;
    GoToStoryPlace(target, this, placeQueue, distanceMeasure, GetAppInstance());
    ChangeMode(this, target);
    RedrawWholeWindow(window);
    if (modeMovie && !modeMovie->IsPlaying()) modeMovie->Play(0);
    EndBusyCursor();
  }
  // Tested again because the mode change above may have left a different picon, or none.
  if (!currentPicon) return 0;
  if (PtInRect(&currentPicon->rect, point)) return 1;
  if (!IsStoryMode(mode)) {
    StopPiconTimer();
    ErasePicon(currentPicon);
    StartPiconTimer();
  }
  return 0;
}
