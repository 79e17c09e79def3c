// MciMovie: a movie in an MCI window played modally or left running, redrawn with the main window,
// and played full screen over a black shield with its Super Play button.
#include "media/mcimovie.h"

#include <cstdio>

#include "app/buttons.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"

// Steers one MCI movie window in two ways: a running play goes through the MCIWnd macros on
// mciWindow, while the blocking plays send MCI commands to deviceId and pump the thread's messages
// themselves until an end notice or the user stops them. CreateW fills mciWindow, deviceId and
// created, and the play, seek and palette calls return without effect while the handle they need
// is empty. The playing flag is shared: Seek refuses while it is set, and Stop acts only when it
// is set. Close empties the state again.
int MciPlayErrorShown = 0;
int MciSuperPlayErrorShown = 0;

namespace {

HWND MainHandle() { return MainWindowObject ? MainWindowObject->GetHandle() : nullptr; }

bool IsKeyOrButtonPress(UINT m) { return m == WM_KEYDOWN || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN; }
bool IsKeyOrButtonRelease(UINT m) { return m == WM_KEYUP || m == WM_LBUTTONUP || m == WM_RBUTTONUP; }
bool IsCloseOrCommand(UINT m) {
  return m == WM_COMMAND || m == WM_DESTROY || m == WM_CLOSE || m == WM_QUIT || m == WM_SYSCOMMAND;
}

void Dispatch(const MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

void ReportPlayFailure(MCIERROR error) {
  char text[257] = "";
  mciGetErrorString(error, text, sizeof(text));
  ReportError(kErrorOwnText, 1, "Cannot play movie: %s", text);
}

}  // namespace

MciMovie::MciMovie(HWND parent, POINT position, const char* filePath, int withControls, int width_, int height_) {
  x = position.x;
  y = position.y;
  width = width_;
  height = height_;
  // Position and size must be stored first, because CreateW places the window from these fields
  // and may enlarge height.
  CreateW(parent, filePath, withControls);
  if (withControls) makeSuperPlayButton(parent);
  theSoundManager.SetSoundKind(kSoundMovie);
}

namespace {
constexpr int32_t kSuperPlayId = 29;

// One face of the button from its bitmap file, as a device bitmap in the program palette.
HBITMAP LoadButtonFace(const char* name, bool* readable) {
  char path[260];
  FileName(name, path);
  // Two failures stay apart for the caller: a file that cannot be loaded clears readable, while a
  // failed conversion returns null with readable still true. The DIB is freed either way, and the
  // returned bitmap belongs to the caller.
  HGLOBAL dib = LoadDibFile(path);
  *readable = dib != NULL;
  if (!dib) {
    ReportError(kErrorOwnText, 1, "Cannot find super play button, (%s)", path);
    return nullptr;
  }
  HBITMAP bitmap = BitmapHandleFromDibHandle(dib, TheProgramPalette.handle, DIB_RGB_COLORS, 0);
  FreeGlobalHandle(dib);
  if (!bitmap) ReportError(kErrorMemory, 1);
  return bitmap;
}
}  // namespace

void MciMovie::makeSuperPlayButton(HWND parent) {
  bool readable = false;
  HBITMAP up = LoadButtonFace("splayup.bmp", &readable);
  HBITMAP down = nullptr;
  // The second file is tried only if the first could be read, so missing artwork gives one report
  // instead of two. If the second is missing, the first face is deleted as well.
  if (readable) {
    down = LoadButtonFace("splaydo.bmp", &readable);
    if (!readable && up) {
      DeleteObject(up);
      up = nullptr;
    }
  }
  // Zeroed so that without an up face the button is created 0 by 0 rather than with random
  // dimensions.
  BITMAP size{};
  if (up) GetObject(up, sizeof size, &size);
  auto* button = new BitmapButton(kSuperPlayId, up, down, down, up, 0);
  superPlayButton = button;
  HWND main = MainHandle();
  const Rect place(x + 320, y, size.bmWidth, size.bmHeight);
  button->CreateW(main ? main : parent, WS_CHILD | WS_VISIBLE, &place);
  if (MainWindowObject) {
    MainWindowObject->addControl(button, kSuperPlayId);
    // A main window that has a control 29 already keeps its own; this one stays the movie's.
    superPlayButtonOwned = MainWindowObject->findControl(kSuperPlayId) != button;
  } else {
    superPlayButtonOwned = 1;
  }
  if (button->GetHandle()) ShowWindow(button->GetHandle(), SW_SHOW);
}

// The button goes first, by the route that matches its owner; only one this movie owns, or one
// left without a main window, is destroyed and deleted here.
MciMovie::~MciMovie() {
  if (superPlayButton) {
    auto* button = static_cast<BitmapButton*>(superPlayButton);
    if (superPlayButtonOwned || !MainWindowObject) {
      button->Destroy();
      delete button;
    } else {
      MainWindowObject->removeControl(kSuperPlayId);
    }
    superPlayButton = nullptr;
  }
  Stop();
  Close();
}

int MciMovie::CreateW(HWND parent, const char* filePath, int withControls) {
  // A repeated call while the window exists skips creation, ignores parent and filePath, and only
  // places and shows the window again.
  if (!created) {
    DWORD style = WS_CHILD | MCIWNDF_NOAUTOSIZEWINDOW;
    // Holding Alt while the movie is created keeps the MCI window's menu.
    if (!(GetKeyState(VK_MENU) & 0x8000)) style |= MCIWNDF_NOMENU;
    // Room for the play bar is added below the picture: a height of 240 becomes 256.
    if (withControls)
      height += 16;
    else
      style |= MCIWNDF_NOPLAYBAR;
    mciWindow = MCIWndCreate(parent, GetAppInstance(), style, filePath);
    if (!mciWindow) {
      ReportError(kErrorOwnText, 1, "Cannot create MCI window for movie playback");
      return 0;
    }
    // Stays 0 when no device is open, which makes the modal Play and SuperPlay return at once.
    deviceId = static_cast<uint16_t>(MCIWndGetDeviceID(mciWindow));
    if (GetDisplayBitsPerPixel() == 8 && MainHandle()) {
      MCIWndSetPalette(mciWindow, TheProgramPalette.handle);
      MCIWndRealize(mciWindow, TRUE);
    }
    created = 1;
  }
  if (!mciWindow) return 0;
  SetWindowPos(mciWindow, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  ShowWindow(mciWindow, SW_SHOW);
  return 1;
}

// Non-modal play continues from the current position and returns immediately, leaving playing set
// even after the movie runs out, until Stop or a later blocking play clears it. Modal play starts
// at 0 and returns when the movie ends or is interrupted.
void MciMovie::Play(int modal) {
  if (!modal) {
    if (!mciWindow) return;
    playing = 1;
    MCIWndPlay(mciWindow);
    return;
  }
  if (!deviceId) return;
  playing = 1;
  MCI_PLAY_PARMS play{};
  // The main window's notification handler sees the end; before the main window exists (the
  // start-up movie) the movie's own window takes it, so the loop still learns of the end.
  HWND notify = MainHandle() ? MainHandle() : mciWindow;
  play.dwCallback = reinterpret_cast<DWORD_PTR>(notify);
  play.dwFrom = 0;
  const MCIERROR error = mciSendCommand(deviceId, MCI_PLAY, MCI_FROM | MCI_NOTIFY | MCI_MCIAVI_PLAY_WINDOW,
                                        reinterpret_cast<DWORD_PTR>(&play));
  if (error) {
    // Nothing plays, so no notice will end a loop: report the first failure and go back.
    if (!MciPlayErrorShown) {
      MciPlayErrorShown = 1;
      ReportPlayFailure(error);
    }
    playing = 0;
    return;
  }
  bool interrupted = false;
  for (;;) {
    MSG msg;
    // Polling with a short sleep keeps the wait from using a whole processor.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    if (IsKeyOrButtonPress(msg.message)) {
      Dispatch(msg);
      interrupted = true;
      break;
    }
    // Commands 2000 to 3000 repaint the movie window first, then still end the play through the
    // test below; command 1999 ends it without the repaint.
    if (msg.message == WM_COMMAND && LOWORD(msg.wParam) >= 2000 && LOWORD(msg.wParam) <= 3000 && mciWindow) {
      RedrawWindow(mciWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (IsCloseOrCommand(msg.message)) {
      // Handed on rather than dispatched here, so the command is not carried out inside this
      // nested loop.
      RepostForMainLoop(msg);
      interrupted = true;
      break;
    }
    if (msg.message == MM_MCINOTIFY) {
      Dispatch(msg);
      // Only a successful finish of this device ends the loop; aborted or superseded notices, or
      // those of another device, are dispatched and the wait goes on.
      if (msg.wParam == MCI_NOTIFY_SUCCESSFUL && static_cast<UINT>(msg.lParam) == deviceId) break;
      continue;
    }
    Dispatch(msg);
  }
  // A movie that reached its end needs no stop. MCI_WAIT holds the return until the device has
  // really stopped.
  if (interrupted) mciSendCommand(deviceId, MCI_STOP, MCI_WAIT, 0);
  playing = 0;
}

void MciMovie::SuperPlay() {
  if (!deviceId) return;
  Stop();
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = GetAppInstance();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "SuperPlayShield";
  RegisterClass(&wc);  // a second registration fails harmlessly
  HWND shield = CreateWindowEx(0, "SuperPlayShield", "Super Play", WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 3000,
                               3000, nullptr, nullptr, GetAppInstance(), nullptr);
  playing = 1;
  MCI_PLAY_PARMS play{};
  // The notice goes to the movie's own window here, whether or not a main window exists.
  play.dwCallback = reinterpret_cast<DWORD_PTR>(mciWindow);
  play.dwFrom = 0;
  const MCIERROR error = mciSendCommand(deviceId, MCI_PLAY, MCI_FROM | MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN,
                                        reinterpret_cast<DWORD_PTR>(&play));
  if (error) {
    if (!MciSuperPlayErrorShown) {
      MciSuperPlayErrorShown = 1;
      ReportPlayFailure(error);
    }
    playing = 0;
    if (shield) DestroyWindow(shield);
    return;
  }
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    if (IsCloseOrCommand(msg.message)) {
      RepostForMainLoop(msg);
      break;
    }
    // Presses are swallowed and the release ends the play, so a click's button-up is consumed here
    // instead of reaching the window beneath.
    if (IsKeyOrButtonPress(msg.message)) continue;
    if (IsKeyOrButtonRelease(msg.message)) break;
    if (msg.message == MM_MCINOTIFY) {
      Dispatch(msg);
      break;
    }
    Dispatch(msg);
  }
  mciSendCommand(deviceId, MCI_STOP, MCI_WAIT, 0);
  // The main window is repainted while the shield still exists, and the shield is removed last.
  if (HWND main = MainHandle()) RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  playing = 0;
  if (shield) DestroyWindow(shield);
}

void MciMovie::Stop() {
  if (!playing || !mciWindow) return;
  playing = 0;
  MCIWndStop(mciWindow);
}

void MciMovie::Close() {
  if (!created) return;
  Stop();
  // The parent may already have destroyed its child window, hence the IsWindow test.
  if (mciWindow && IsWindow(mciWindow)) SendMessage(mciWindow, WM_CLOSE, 0, 0);
  mciWindow = nullptr;
  deviceId = 0;
  created = 0;
}

LONG MciMovie::GetPosition() { return mciWindow ? MCIWndGetPosition(mciWindow) : 0; }

LONG MciMovie::GetLength() { return mciWindow ? MCIWndGetLength(mciWindow) : 0; }

// Ignored during a play; after a non-modal Play, call Stop first even if the movie has run out.
void MciMovie::Seek(LONG position) {
  if (playing || !mciWindow) return;
  MCIWndSeek(mciWindow, position);
}

// The box is ignored: the frame appears wherever the MCI window stands.
void MciMovie::SeekAndShowBox(LONG position, int, int, int, int) { Seek(position); }

void MciMovie::SeekAndShowRect(LONG position, RECT) { Seek(position); }

void MciMovie::SetPalette() {
  // Only an 8-bit display needs the program palette.
  if (!mciWindow || !MainHandle() || GetDisplayBitsPerPixel() != 8) return;
  MCIWndSetPalette(mciWindow, TheProgramPalette.handle);
  MCIWndRealize(mciWindow, TRUE);
}

void MciMovie::RealizePalette() {
  if (mciWindow) MCIWndRealize(mciWindow, TRUE);
}
