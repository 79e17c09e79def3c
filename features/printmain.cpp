// The File menu's "&Print...": the main window as a picture, on the kept printer settings.
#include "features/printing.h"
#include "mainwin/orbelwin.h"

void PrintMainWindow(OrbelWin* mainWindow) {
  if (!mainWindow) return;
  PrinterSetup& kept = KeptPrinterSetup();
  PrintWindowAsDib(mainWindow->GetHandle(), OrbelWin::GetPalette(), &kept.devMode, &kept.devNames);
}
