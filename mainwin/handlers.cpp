// The main window's remaining message handlers: the picon timer's tick, the suspension of the
// music, narration, mode movie, time-bar player and quiz while the program is in the background or
// minimised, the sound device's notifications, the close with its question about the map pins, the
// keys of the city view and the quiz, the window's size, the palette, the Display popup's menu
// characters and the keyboard focus on the places list's search edit.
#include <cctype>
#include <cstdio>

#include "app/errors.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "features/pininfo.h"
#include "features/mappins.h"
#include "features/pinfile.h"
#include "features/prefs.h"
#include "game/game.h"
#include "globe/cityview.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/soundmgr.h"
#include "platform/win.h"

int ApplicationActive = 1;

namespace {

constexpr UINT_PTR kPiconTimer = 1;

// What the suspension stopped (each switch off until the resumption started it again).
struct Suspension {
  int soundRunning = 1;
  int movieRunning = 1;
  int timeBarRunning = 1;
  int gameRunning = 1;
  char soundFile[260] = "";
  int soundKind = kSoundMusic;
};
Suspension suspension;

// The last menu item highlighted that opens a window or changes the mode; 0 for none.
int32_t rememberedMenuItem = 0;

constexpr char kClosePinQuestion[] = "Do you want to save the map pin file?";
constexpr char kClosePinCaption[] = "You have made changes to the map pins.";

bool IsDroppedByAbortedSoundPump(UINT message) {
  switch (message) {
    case WM_MOUSEACTIVATE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_PARENTNOTIFY:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ResetSuspension() {
  suspension = Suspension{};
  rememberedMenuItem = 0;
}

void SuspendActivity(int suspend) {
  OrbelWin* w = MainWindowObject;
  if (!w) return;
  Suspension& s = suspension;
  // The sound, unless the user switched both music and narration off or the mode has none.
  if (!(theSoundManager.musicOff && theSoundManager.narrationOff) && w->modeParameters.soundKind != 4) {
    if (suspend) {
      const char* playing = theSoundManager.current ? theSoundManager.CurrentFileName() : nullptr;
      if (s.soundRunning && playing) {
        std::snprintf(s.soundFile, sizeof s.soundFile, "%s", playing);
        s.soundKind = theSoundManager.kind;
        theSoundManager.Stop();
        s.soundRunning = 0;
      }
    } else if (!s.soundRunning) {
      theSoundManager.Play(s.soundFile, 0, 0, s.soundKind);
      s.soundRunning = 1;
    }
  }
  if (suspend) {
    if (s.movieRunning && w->modeMovie && w->modeMovie->IsPlaying()) {
      w->modeMovie->Stop();
      s.movieRunning = 0;
    }
  } else if (!s.movieRunning && w->modeMovie) {
    w->modeMovie->Play(0);
    s.movieRunning = 1;
  }
  if (suspend) {
    if (s.timeBarRunning && w->timeBarPlayer && w->timeBarPlayer->IsPlaying()) {
      w->timeBarPlayer->stop();
      s.timeBarRunning = 0;
    }
  } else if (!s.timeBarRunning && w->timeBarPlayer) {
    w->timeBarPlayer->play();
    s.timeBarRunning = 1;
  }
  if (w->mode == kModeQuizGame && w->game) {
    // The Game menu's pause command keeps its item's text in step.
    if (suspend) {
      if (!w->game->paused) {
        w->game->ProcessGameMenuCommands(IDM_PAUSE_GAME, 0);
        s.gameRunning = 0;
      }
    } else if (!s.gameRunning) {
      if (w->game->paused) w->game->ProcessGameMenuCommands(IDM_PAUSE_GAME, 0);
      s.gameRunning = 1;
    }
  }
}

// The next context picon, unless the user is busy with the globe or the picon itself, or the
// program is in the background.
LRESULT OrbelWin::Process_TIMER(UINT, WPARAM wParam, LPARAM) {
  if (wParam != kPiconTimer || !IsMainGlobeMode(mode)) return 0;
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  const bool onPicon = mouseX >= kPiconAreaX && mouseX < kPiconAreaX + kPiconAreaWidth &&
                       mouseY >= kPiconAreaY - shift && mouseY < kPiconAreaY + kPiconAreaHeight - shift;
  // A report raised by the picon's building runs a message loop that delivers the next tick: that
  // tick waits for the answer instead of raising another report over it.
  static bool ticking = false;
  if (ticking) return 0;
  if (modeParameters.piconFlag && !buttonHeld && !onPicon && ApplicationActive && PiconDelay != 0) {
    ticking = true;
    CycleContextPicon(mode);
    ticking = false;
    if (!PiconTimerRunning) StartPiconTimer();
  }
  return 0;
}

LRESULT OrbelWin::Process_ACTIVATEAPP(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = GetHandle();
  ApplicationActive = wParam ? 1 : 0;
  if (wParam) {
    resetEditMenuForClipboard(window);
    DrawMenuBar(window);
    // The repaint draws the selected row again; it must not overwrite what the user typed.
    const bool edit = GetMainSearchEdit(window) != nullptr;
    if (edit) placeList.editFollowsSelection = 0;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (edit) placeList.editFollowsSelection = 1;
    FocusMainSearchEdit(window);
    if (!IsIconic(window)) {
      SuspendActivity(0);
      ResumePiconTimer(window);
    }
  } else {
    SuspendActivity(1);
    PausePiconTimer(window);
  }
  return DefProc(message, wParam, lParam);
}

LRESULT OrbelWin::Process_SYSCOMMAND(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = GetHandle();
  switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
    case SC_SCREENSAVE:
      SuspendActivity(1);
      PausePiconTimer(window);
      break;
    case SC_MAXIMIZE:
      if (!IsIconic(window)) break;
      [[fallthrough]];
    case SC_RESTORE:
      SuspendActivity(0);
      ResumePiconTimer(window);
      break;
    default:
      break;
  }
  return DefProc(message, wParam, lParam);
}

LRESULT OrbelWin::Process_MCINOTIFY(UINT, WPARAM wParam, LPARAM) {
  switch (wParam) {
    case MCI_NOTIFY_SUCCESSFUL:
      theSoundManager.OnPlayDone();
      NarrationDone();
      break;
    case MCI_NOTIFY_SUPERSEDED:
      ReportError(kErrorOwnText, 1, "MCI_NOTIFY_SUPERSEDED received by OrbelWin");
      break;
    case MCI_NOTIFY_ABORTED: {
      // What waits is handled now, but the mouse's clicks and moves made meanwhile are dropped,
      // the button-down with its button-up, so that no button is left held. A quit taken on the
      // way is posted again for the main loop.
      MSG msg;
      bool quit = false;
      WPARAM quitCode = 0;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          quit = true;
          quitCode = msg.wParam;
          break;
        }
        if (IsDroppedByAbortedSoundPump(msg.message)) {
          if (msg.message == WM_LBUTTONUP) buttonHeld = 0;
          continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (quit) PostQuitMessage(static_cast<int>(quitCode));
      break;
    }
    case MCI_NOTIFY_FAILURE:
      ReportError(kErrorOwnText, 1, "MCI_NOTIFY_FAILURE received by OrbelWin");
      break;
    default:
      ReportError(kErrorOwnText, 1, "Unknown MCI notification received by OrbelWin");
      break;
  }
  return 0;
}

// The window closes whatever the answers: the help file is let go, the mode's controls come down,
// and altered pins are offered for saving until they are saved or the user declines.
LRESULT OrbelWin::Process_CLOSE(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = GetHandle();
  char help[260];
  WinHelp(window, FileName("3dorbel.hlp", help), HELP_QUIT, 0);
  RemoveModeControls(mode, submode, mode);
  while ((GetMapPinCount() > 0 && GetMapPinListAltered()) || GetMapPinFileAltered()) {
    if (MessageBox(window, kClosePinQuestion, kClosePinCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
      break;
    if (SaveMapPinFileAs()) break;
  }
  return DefProc(message, wParam, lParam);
}

LRESULT OrbelWin::Process_KEYDOWN(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool cityZoom = (mode >= 2501 && mode <= 2504) || mode == 2506;
  if (cityZoom && cityZoomView) {
    switch (wParam) {
      case VK_LEFT: cityZoomView->PanLeft(); return 0;
      case VK_UP: cityZoomView->PanUp(); return 0;
      case VK_RIGHT: cityZoomView->PanRight(); return 0;
      case VK_DOWN: cityZoomView->PanDown(); return 0;
      default: break;
    }
  }
  return DefProc(message, wParam, lParam);
}

LRESULT OrbelWin::ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) {
  if (mode == kModeQuizGame) {
    if (!game) {
      ReportError(kErrorOwnText, 0, "::ProcessKeyUp in game mode found game set to NULL");
      return 0;
    }
    game->gameKeyUp(message, wParam, lParam);
  }
  return DefProc(message, wParam, lParam);
}

// The window keeps its 640 x 480 client area, centred; on a small screen the system decides.
LRESULT OrbelWin::Process_GETMINMAXINFO(UINT, WPARAM, LPARAM lParam) {
  if (SmallScreen) return 0;
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  if (!info) return 0;
  const int height = 480 + CaptionMenuHeight;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  info->ptMaxSize = POINT{640, height};
  info->ptMaxPosition = POINT{screenWidth / 2 - 320, screenHeight / 2 - height / 2};
  info->ptMinTrackSize = POINT{50, 50};
  info->ptMaxTrackSize = POINT{640, height};
  return 0;
}

LRESULT OrbelWin::Process_WINDOWPOSCHANGED(UINT, WPARAM, LPARAM) { return 0; }

LRESULT OrbelWin::Process_PALETTECHANGED(UINT message, WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(wParam) == GetHandle()) return 0;
  return Process_QUERYNEWPALETTE(message, wParam, lParam);
}

LRESULT OrbelWin::Process_QUERYNEWPALETTE(UINT, WPARAM, LPARAM) {
  if (DisplayBitsPerPixel != 8) return 0;
  HWND window = GetHandle();
  HDC dc = GetDC(window);
  if (!dc) return 0;
  const UINT changed = globeDrawDib ? DrawDibRealize(globeDrawDib, dc, FALSE) : 0;
  if (changed) InvalidateRect(window, nullptr, TRUE);
  RealizeProgramPalette(dc);
  ReleaseDC(window, dc);
  return static_cast<LRESULT>(changed);
}

LRESULT OrbelWin::Process_MENUSELECT(UINT, WPARAM wParam, LPARAM lParam) {
  const UINT item = LOWORD(wParam), flags = HIWORD(wParam);
  HMENU menu = reinterpret_cast<HMENU>(lParam);
  if (item == 0) {
    if (flags != 0xFFFF || menu) return 0;
    // The menu closed: what it covered is painted now.
    if (rememberedMenuItem) {
      RedrawWindow(GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
      if (modeMovie && modeMovie->mciWindow) RedrawWindow(modeMovie->mciWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    menuCharFlag = 0;
    return 0;
  }
  rememberedMenuItem = (item == 117 || item == 137 || (item >= 2000 && item <= 3000)) ? static_cast<int32_t>(item) : 0;
  if ((flags & MF_POPUP) && menu == GetMenu(GetHandle()) && item < 6) menuCharFlag = item == 3 ? 1 : 0;
  return 0;
}

LRESULT OrbelWin::Process_MENUCHAR(UINT, WPARAM wParam, LPARAM) {
  if (!menuCharFlag) return 0;
  int position = 0;
  switch (std::toupper(static_cast<unsigned char>(LOWORD(wParam)))) {
    case 'C': position = 4; break;
    case 'P': position = 5; break;
    case 'M': position = 6; break;
    case 'O': position = 7; break;
    case 'R': position = 8; break;
    case 'S': position = 9; break;
    case 'V': position = 10; break;
    default: return 0;
  }
  return MAKELRESULT(position, MNC_EXECUTE);
}

LRESULT OrbelWin::Process_SETFOCUS(UINT, WPARAM, LPARAM) {
  FocusMainSearchEdit(GetHandle());
  return 0;
}
