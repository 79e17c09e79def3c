// The File menu's "Print &Chart...": the current statistics chart on the kept printer.
#include "features/printing.h"
#include "mainwin/orbelwin.h"
#include "stats/chart.h"
#if ORBEL_WIN16
#include "features/dibprint.h"
#endif

int PrintStatisticsChart(OrbelWin* mainWindow) {
#if ORBEL_WIN16
  // The main window stays enabled while a job prints: one job at a time.
  if (BandPrintBusy()) return 0;
#endif
  // The scatter chart has no printed form; a chart showing a message in place of its statistic
  // has nothing to print.
  if (!mainWindow || !mainWindow->chart || mainWindow->mode != kModeStatistics ||
      mainWindow->submode == kScatterChartId || !IsChartDrawn())
    return 0;
  PrinterSetup& kept = KeptPrinterSetup();
  if (!kept.printerDC) kept.printerDC = GetPrinterDC(mainWindow->GetHandle(), &kept.devMode, &kept.devNames);
  if (!kept.printerDC) return 0;
  const int printed = mainWindow->chart->print(kept.printerDC);
#if ORBEL_WIN16
  // The 16-bit build asks for the printer at every chart print, unless Print Setup made a DC since.
  ReleasePrinterDC();
#endif
  return printed;
}

