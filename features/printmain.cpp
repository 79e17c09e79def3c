// The File menu's "&Print...": the main window as a picture, on the kept printer settings.
#include "features/printing.h"
#include "mainwin/orbelwin.h"
#if ORBEL_WIN16
#include "win16/win16.h"
#endif

int PrintMainWindow(OrbelWin* mainWindow) {
  if (!mainWindow) return 0;
#if ORBEL_WIN16
  return PrintMainWindowDib(mainWindow->GetHandle(), OrbelWin::GetPalette());
#endif
  PrinterSetup& kept = KeptPrinterSetup();
  return PrintWindowAsDib(mainWindow->GetHandle(), OrbelWin::GetPalette(), &kept.devMode, &kept.devNames);
}
