// The program's entry function: the display checks, the program-wide resources in their order,
// the start-up window while the main window is made, the main loop, and the clean-up at exit.
#include "app/winmain.h"

#include <cstdlib>
#include <memory>

#include "app/buttons.h"
#include "app/controls.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/registry.h"
#include "app/startup.h"
#include "features/miniicons.h"
#include "imaging/dibcache.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/aviplay.h"
#include "media/soundmgr.h"
#include "platform/win.h"
#ifdef ORBEL_WIN16
#include "win16/win16.h"
#endif
#include "stats/chart.h"

DibCacheWithTemporary* ProgramDibCache = nullptr;

namespace {

constexpr const char* kFontFile = "orbelft.fon";
constexpr int kProgramDibCacheEntries = 3;

// What start-up makes and the end of the run takes down; MainWindowObject and ProgramDibCache
// point at them while they live.
std::unique_ptr<OrbelWin> mainWindow;
std::unique_ptr<DibCacheWithTemporary> programDibCache;

}  // namespace

void ExitCleanup() {
  // Run once: by WinMain at the end of a normal run, then by the exit handler (alone after a
  // fatal report).
  static bool done = false;
  if (done) return;
  done = true;
  if (mainWindow) {
    // The window goes before its object, so that no message reaches a deleted object.
    if (HWND handle = mainWindow->GetHandle(); handle && IsWindow(handle)) DestroyWindow(handle);
    MainWindowObject = nullptr;
    mainWindow.reset();
  }
  if (RemoveFontResource(kFontFile)) SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  if (WhiteBrush) DeleteObject(WhiteBrush);
  WhiteBrush = nullptr;
  UnloadMiniIcons();
  if (AppIcon) DestroyIcon(AppIcon);
  AppIcon = nullptr;
  DeleteChartBackground();
  theSoundManager.Shutdown();
  ProgramDibCache = nullptr;
  programDibCache.reset();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
#ifdef ORBEL_WIN16
  WindowsNinetyFiveWarning();  // before anything else, so No leaves no trace of the program
#endif
  FindSettingsFolderAndOpenPicons();
  theSoundManager.Init();
  InstallAviSoundHandler();
  programDibCache = std::make_unique<DibCacheWithTemporary>(kProgramDibCacheEntries);
  ProgramDibCache = programDibCache.get();

  if (!HasEnoughColours()) {
    MessageBox(nullptr, "Try changing your screen depth to 256 colors.",
               "3D Orbel does not run in less than 256 colors.", MB_TASKMODAL | MB_ICONHAND);
    return 0;  // the program did not start
  }
  LayoutMainWindow();
  SetMessageQueue(20);
  if (SmallScreen && UsesLargeFonts() &&
      MessageBox(nullptr,
                 "3D Orbel will not run at its best using Large Fonts at this resolution.\n"
                 "Do you want to continue loading 3D Orbel ?",
                 "3D Orbel", MB_YESNO) == IDNO)
    std::exit(1);
  if (DisplayBitsPerPixel == 8) {
    HDC desktop = GetDC(GetDesktopWindow());
    SetSystemPaletteUse(desktop, SYSPAL_NOSTATIC);
    ReleaseDC(GetDesktopWindow(), desktop);
  }
  if (AddFontResource(kFontFile))
    SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  else
    ReportError(kErrorOwnText, 1, "Cannot load font resource %s", kFontFile);
  AppIcon = LoadIcon(instance, MAKEINTRESOURCE(1));
  if (!AppIcon) ReportError(kErrorOwnText, 1, "Error opening application icon");
  // The misuse and diagnostic lines of the containers and frames go nowhere.
  BindStandardStreamsToDiagnosticSink();
  if (previous) return 0;
  LoadProgramPalette();
  AppInstance = instance;
  if (!startupWindow(instance)) return 0;

  checkOnFirstImage();
  std::atexit(ExitCleanup);
  checkOnFirstImage();
  WhiteBrush = CreateSolidBrush(0xFFFFFF);
  checkOnFirstImage();
  // A start that cannot go on ends with a failure status.
  if (!RegisterObjectWindowClass() || !RegisterChildWindowClass() || !RegisterBitmapButtonClass()) std::exit(1);
  checkOnFirstImage();
  if (!PumpStartupMouseMessages()) std::exit(1);
  AppAccelerators = LoadAccelerators(instance, MAKEINTRESOURCE(136));

  checkOnFirstImage();
  mainWindow = std::make_unique<OrbelWin>();
  MainWindowObject = mainWindow.get();
  checkOnFirstImage();
  LoadMiniIcons();
  OrbelWin* window = MainWindowObject;
  // A main window that cannot be made would leave the program running with no window and no
  // way to end it.
  if (!window->openDlg(MainWindowRect, WhiteBrush, GetOrbel10Font(), 0, 0xFFFFFF)) {
    ReportError(kErrorWindowsResource, 0);
    return 0;
  }
  checkOnFirstImage();
  MainWindowHandle = window->GetHandle();
  SetWindowText(MainWindowHandle, "3D Orbel");
  endStartupWindow(GetStartupWindow());
  resetMenusForMode(window, window->modeParameters.mode);
  if (window->volume != 0) {
    char path[260];
    if (GetModeSpecificSoundFileName(window->modeParameters.mode, path)) theSoundManager.QueueSound(path, 0, 1);
  }

  RunMainLoop(window);

  FreePaltable();
  MainWindowObject = nullptr;
  mainWindow.reset();
  if (DisplayBitsPerPixel == 8) {
    HDC desktop = GetDC(GetDesktopWindow());
    SetSystemPaletteUse(desktop, SYSPAL_STATIC);
    ReleaseDC(GetDesktopWindow(), desktop);
  }
  // The program-wide resources go while the system layer is whole (the entry takes it down after
  // WinMain); the exit handler then finds its work done.
  ExitCleanup();
  return 1;
}
