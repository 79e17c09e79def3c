// The kept printer set-up and the Print Setup command. One printer DC lives for the whole run so
// that chart prints after the first go straight to the printer; the DEVMODE and DEVNAMES the
// dialogs hand back are always the latest, so each dialog opens on the last choice.
#include "features/printing.h"

namespace {

// Both dialogs start from the same record; a page range means nothing to these prints.
PRINTDLG PrintDialogRecord(HWND owner, HGLOBAL devMode, HGLOBAL devNames, DWORD flags) {
  PRINTDLG pd{};
#if ORBEL_WIN16
  pd.lStructSize = PRINTDLG_SIZE_16;  // the 16-bit record, whose size alone tells it apart
#else
  pd.lStructSize = sizeof(PRINTDLG);
#endif
  pd.hwndOwner = owner;
  pd.hDevMode = devMode;
  pd.hDevNames = devNames;
  pd.Flags = flags;
  pd.nFromPage = 0xFFFF;
  pd.nToPage = 0xFFFF;
  return pd;
}

// The orientation of a DEVMODE block, or 0 when the block cannot be read.
int16_t OrientationOf(HGLOBAL devMode) {
  const auto* dm = static_cast<const DEVMODE*>(GlobalLock(devMode));
  if (!dm) return 0;
  const int16_t orientation = dm->dmOrientation;
  GlobalUnlock(devMode);
  return orientation;
}

}  // namespace

PrinterSetup& KeptPrinterSetup() {
  static PrinterSetup setup;
  return setup;
}

void RunPrintSetupDialog(HWND owner) {
  PrinterSetup& kept = KeptPrinterSetup();
  PRINTDLG pd = PrintDialogRecord(owner, kept.devMode, kept.devNames, PD_PRINTSETUP | PD_RETURNDC);
  if (!PrintDlg(&pd)) return;
  ReleasePrinterDC();
  kept.printerDC = pd.hDC;
  kept.devMode = pd.hDevMode;
  kept.devNames = pd.hDevNames;
  if (kept.devMode)
    if (const int16_t orientation = OrientationOf(kept.devMode)) kept.orientation = orientation;
}

HDC GetPrinterDC(HWND owner, HGLOBAL* devMode, HGLOBAL* devNames) {
  PRINTDLG pd = PrintDialogRecord(owner, *devMode, *devNames, PD_RETURNDC);
  const BOOL chosen = PrintDlg(&pd);
  *devMode = pd.hDevMode;
  *devNames = pd.hDevNames;
  return chosen ? pd.hDC : nullptr;
}

void ReleasePrinterDC() {
  PrinterSetup& kept = KeptPrinterSetup();
  if (kept.printerDC) DeleteDC(kept.printerDC);
  kept.printerDC = nullptr;
}

void FreePrinterSetup() {
  // Forgotten as well as freed: a handle kept after its block is gone could name a newer block.
  PrinterSetup& kept = KeptPrinterSetup();
  if (kept.devMode) GlobalFree(kept.devMode);
  if (kept.devNames) GlobalFree(kept.devNames);
  kept.devMode = nullptr;
  kept.devNames = nullptr;
}
