// The Display, Sound, Help and Statistics commands of the main window: the overlays drawn over
// the globe and their redraw, music, narration and the volume, the help file and the About box,
// and the statistics commands the window answers itself; and the one entry by which the command
// handler reaches these and the File and Edit commands.
#include <cstdio>

#include "app/frameplayer.h"
#include "app/program.h"
#include "features/about.h"
#include "features/mappindialog.h"
#include "features/prefs.h"
#include "globe/grid.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/help.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "stats/chart.h"
#include "stats/linechart.h"
#include "stats/rankingchart.h"
#include "stats/scatter.h"
#include "stats/shadedchart.h"

namespace {

constexpr char kHelpFile[] = "3dorbel.hlp";
constexpr int kNarrationPlayButton = 22;
constexpr int kNarrationStopButton = 24;
constexpr int kTimeLineSoundOn = 103;
constexpr int kTimeLineSoundOff = 104;
// The chart items of the "S&tatistics" menu, in the order of the chart ids 13-16.
constexpr int kGlobeChartItem = 3203, kLineChartItem = 3204, kRankingChartItem = 3205, kScatterChartItem = 3206;

// The overlay items and their display flags.
struct Overlay {
  int command;
  uint32_t flag;
};
// This table is the single link between a Display command and its flag bit: JustGlobe and
// ToggleOverlay both walk it, so an overlay added here is covered by both. DisplaySoundCommand
// needs a case for its command as well.
constexpr Overlay kOverlays[] = {
    {IDM_GRID, kShowGrid},           {IDM_CITIES, kShowCities},           {IDM_MAPPINS, kShowMapPins},
    {IDM_MOUNTAINS, kShowMountains}, {IDM_OCEANDEPTHS, kShowOceanDepths}, {IDM_VOLCANOES, kShowVolcanoes},
    {IDM_RIVERS, kShowRivers},       {IDM_SEASANDLAKES, kShowSeasAndLakes},
};
constexpr int kVolumeItems[] = {IDM_VOLUME1, IDM_VOLUME2, IDM_VOLUME3, IDM_VOLUME4,
                                IDM_VOLUME5, IDM_VOLUME6, IDM_VOLUME7};

bool InRange(int32_t v, int32_t from, int32_t to) { return v >= from && v <= to; }

bool IsChecked(HWND window, int command) {
  HMENU bar = window ? GetMenu(window) : nullptr;
  return bar && (GetMenuState(bar, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// UpdateWindow paints the control at once instead of waiting for the message loop. A control that
// the current mode does not have is skipped.
void ShowNow(HWND window, int id, int show) {
  if (HWND control = GetDlgItem(window, id)) {
    ShowWindow(control, show);
    UpdateWindow(control);
  }
}

void JustGlobe(OrbelWin* w) {
  HWND window = w->GetHandle();
  setHomeAndDistanceItems(0);
  checkMenuItemById(IDM_JUSTGLOBE, w);
  // Read before the next line clears the check mark, because that mark is what tells here whether
  // the grid was on.
  const bool gridWasOn = IsChecked(window, IDM_GRID);
  uncheckMenuItemById(IDM_GRID, w);
  if (gridWasOn && w->selectedCountry == 0 && w->globePAVI) getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
  for (const Overlay& o : kOverlays)
    if (o.command != IDM_GRID) uncheckMenuItemById(o.command, w);
  w->SelectPlace(w->placeQueue, 0, 0, 0);
  if (w->globePAVI) {
    PAVIMarkStale(w->globePAVI);
    getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);
  }
  w->selectedCountry = 0;
  // Cleared before RedrawPlaces, which reads the flags. With no country selected and a command
  // other than IDM_GRID, that function then draws neither the grid nor the distance measure again.
  w->DisplayFlags = 0;
  if (w->distanceMeasure) w->deleteDistanceMeasure();
  RedrawPlaces(w, IDM_JUSTGLOBE);
}

void Grid(OrbelWin* w) {
  // While the map pin dialog is open and continuous updating is off, the command does nothing at
  // all: flag, check mark and picture stay as they are.
  if (GetMapPinDialog() && !ContinuousGridlinesUpdate) return;
  w->DisplayFlags ^= kShowGrid;
  resetDisplayMenuChecks(w->GetHandle(), w->DisplayFlags);
  // The grid is drawn into the frame itself, so switching it off means fetching the frame again.
  // Switching it on needs no fetch, since RedrawPlaces draws the lines over the present frame.
  if (w->selectedCountry == 0 && !(w->DisplayFlags & kShowGrid) && w->globePAVI)
    getModeSpecificAVIFrame(w->globePAVI, w->globeFrame);  // the frame without the lines
  RedrawPlaces(w, IDM_GRID);
}

void ToggleOverlay(OrbelWin* w, int command) {
  for (const Overlay& o : kOverlays)
    if (o.command == command) w->DisplayFlags ^= o.flag;
  resetDisplayMenuChecks(w->GetHandle(), w->DisplayFlags);
  RedrawPlaces(w, command);
}

// The menu's check mark serves as the current state. Music is switched on in the sound manager
// before the mode's piece is started, and only modes with `musicFlag` start one.
void Music(OrbelWin* w) {
  if (IsChecked(w->GetHandle(), IDM_MUSIC)) {
    uncheckMenuItemById(IDM_MUSIC, w);
    theSoundManager.SetMusic(0);
    return;
  }
  checkMenuItemById(IDM_MUSIC, w);
  theSoundManager.SetMusic(1);
  if (w->modeParameters.musicFlag) w->PlayModeMusic(0);
}

void Narration(OrbelWin* w) {
  HWND window = w->GetHandle();
  const bool on = !IsChecked(window, IDM_NARRATION);
  if (on)
    checkMenuItemById(IDM_NARRATION, w);
  else
    uncheckMenuItemById(IDM_NARRATION, w);
  theSoundManager.SetNarration(on ? 1 : 0);
  theSoundManager.SetMovieSound(on ? 1 : 0);
  const int32_t kind = w->modeParameters.soundKind;
  // The check mark and the sound manager's switches are already set by now, so the choice is kept
  // even in modes of these two sound kinds, which have nothing to start or stop.
  if (kind == 0 || kind == 4) return;
  const int32_t m = w->modeParameters.mode;
  if (InRange(m, 2101, 2103)) {
    TimeBarPlayer* player = w->timeBarPlayer;
    // toggleSound only flips, so it is called just when the player differs from the wanted state:
    // with `on` true, a silent player is toggled and one that already sounds is left alone.
    if (player && (player->IsSoundPlaying() != 0) != on) player->toggleSound();
  } else if (InRange(m, 2104, 2109) || m == 2404 || InRange(m, 2501, 2506)) {
    // The play and stop buttons change places so that one of them shows: stop while narration is
    // on, play while it is off. The old one is hidden before the new one appears.
    if (on) {
      w->PlayModeSound();
      ShowNow(window, kNarrationPlayButton, SW_HIDE);
      ShowNow(window, kNarrationStopButton, SW_SHOW);
    } else {
      theSoundManager.Stop();
      ShowNow(window, kNarrationStopButton, SW_HIDE);
      ShowNow(window, kNarrationPlayButton, SW_SHOW);
    }
  } else if (InRange(m, 2401, 2403) || InRange(m, 2405, 2407)) {
    if (HWND bar = GetDlgItem(window, kTimeBar)) {
      const int button = on ? kTimeLineSoundOff : kTimeLineSoundOn;
      // Sends the time bar what a click on its button would send, with the button's handle in
      // lParam. Switching narration on sends 104, switching it off sends 103.
      SendMessage(bar, WM_COMMAND, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(GetDlgItem(bar, button)));
    }
  }
}

void Volume(OrbelWin* w, int command) {
  // The old item has to be unchecked before volumeMenuItem is overwritten, or two levels would
  // stay checked. Choosing the same level again unchecks it and then checks it, so it ends up
  // checked.
  uncheckMenuItemById(w->volumeMenuItem, w);
  w->volumeMenuItem = command;
  checkMenuItemById(command, w);
  w->volume = VolumeMenuIDToVol(command);  // the transition sounds follow the level too
  theSoundManager.SetVolume(w->volume);
}

void Help(OrbelWin* w) {
  char path[260] = "";
  FileName(kHelpFile, path);
  WinHelp(w->GetHandle(), path, HELP_FORCEFILE, 0);
}

void About(OrbelWin* w) {
  // The picon timer is stopped while the About box is handled and started again after ShowAboutDlg
  // returns.
  w->StopPiconTimer();
  ShowAboutDlg();
  w->StartPiconTimer();
}

void LogScale(OrbelWin* w) {
  if (Chart* chart = w->chart) {
    // The casts are unchecked, so each number must match the chart's real class. These kinds
    // follow a different order from the menu items: here the line chart is 0 and the globe chart
    // 1.
    switch (chart->kind()) {
      case 0: {
        auto* c = static_cast<LineChart*>(chart);
        c->setLogScale(!c->getLogScale(), 1);
        break;
      }
      case 1: {
        auto* c = static_cast<GlobeChart*>(chart);
        c->setLogScale(!c->getLogScale());
        break;
      }
      case 2: {
        auto* c = static_cast<RankingChart*>(chart);
        c->setLogScale(!c->getLogScale(), 1);
        break;
      }
      case 3: {
        auto* c = static_cast<ScatterChart*>(chart);
        c->setLogScale(!c->getLogScale(), 1);
        break;
      }
      default:
        break;
    }
  }
  const RECT area{w->globeX, w->globeY, w->globeX + kGlobeAreaSize, w->globeY + kGlobeAreaSize};
  // Only the square of the globe area is marked for painting, without erasing its background
  // first. This happens even when there is no chart.
  InvalidateRect(w->GetHandle(), &area, FALSE);
}

void ChartKind(OrbelWin* w, int command) {
  // The offset from the first chart item selects both the chart id and the button: item 3205 gives
  // 2, hence kGlobeChartId + 2 and kGlobeChartButton + 2. The order of items, ids and buttons must
  // therefore agree.
  const int offset = command - kGlobeChartItem;
  if (w->modeParameters.submode == kGlobeChartId + offset) return;
  // The chart is changed by pressing its button. The message is posted, not sent, so the button
  // receives it only after this command has returned to the message loop.
  if (HWND button = GetDlgItem(w->GetHandle(), kGlobeChartButton + offset))
    PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
}

}  // namespace

void RedrawPlaces(OrbelWin* w, int command) {
  if (!w) return;
  HWND window = w->GetHandle();
  HDC dc = GetDC(window);
  updateGlobeFeatureList(w, dc, theMainGlobe, 7);
  const bool grid = command == IDM_GRID;
  // True when a country is selected or the grid itself was toggled. Only then are the grid lines
  // and the distance measure drawn again, and both come before DrawGlobe, which puts the result on
  // the window.
  const bool redrawnOver = w->selectedCountry != 0 || grid;
  if (w->modeParameters.overlayFlag && (w->DisplayFlags & kShowGrid) && redrawnOver && w->globePAVI)
    GlobeGridOverlay(w->globePAVI, w->DisplayFlags, w->modeParameters.overlayFlag);
  if (redrawnOver) w->RefreshDistanceMeasure(1);
  if (ContinuousGridlinesUpdate && GetMapPinDialog() && grid) RedrawPinCrossHairs(0);
  w->DrawGlobe(dc);
  ReleaseDC(window, dc);
}

bool OrbelWin::DisplaySoundCommand(int32_t id) {
  // In a mode without overlays the Display commands do nothing but still return true, so they
  // count as handled and are not passed on.
  const bool overlays = modeParameters.overlayFlag != 0;
  switch (id) {
    case IDM_JUSTGLOBE:
      if (overlays) JustGlobe(this);
      return true;
    case IDM_GRID:
      if (overlays) Grid(this);
      return true;
    case IDM_CITIES:
    case IDM_MAPPINS:
    case IDM_MOUNTAINS:
    case IDM_OCEANDEPTHS:
    case IDM_VOLCANOES:
    case IDM_RIVERS:
    case IDM_SEASANDLAKES:
      if (overlays) ToggleOverlay(this, id);
      return true;
    case IDM_MUSIC:
      Music(this);
      return true;
    case IDM_NARRATION:
      Narration(this);
      return true;
    case IDM_HELP:
      Help(this);
      return true;
    case IDM_ABOUT:
      About(this);
      return true;
    case IDM_LOGSCALE:
      LogScale(this);
      return true;
    case kGlobeChartItem:
    case kLineChartItem:
    case kRankingChartItem:
    case kScatterChartItem:
      ChartKind(this, id);
      return true;
    default:
      break;
  }
  for (int item : kVolumeItems) {
    if (item == id) {
      Volume(this, id);
      return true;
    }
  }
  return false;
}

bool OrbelWin::MenuCommand(UINT, WPARAM wParam, LPARAM) {
  // The low word is the command id; the high word, which tells a menu from an accelerator or a
  // control, is dropped. File and Edit commands are tried first, and false means that neither
  // group knew the id.
  const int32_t id = LOWORD(wParam);
  return FileEditCommand(id) || DisplaySoundCommand(id);
}
