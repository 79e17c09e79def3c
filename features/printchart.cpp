// The File menu's "Print &Chart...": the current statistics chart on the kept printer.
#include "features/printing.h"
#include "mainwin/orbelwin.h"
#include "stats/chart.h"

int PrintStatisticsChart(OrbelWin* mainWindow) {
  // The scatter chart has no printed form; a chart showing a message in place of its statistic
  // has nothing to print.
  if (!mainWindow || !mainWindow->chart || mainWindow->mode != kModeStatistics ||
      mainWindow->submode == kScatterChartId || !IsChartDrawn())
    return 0;
  PrinterSetup& kept = KeptPrinterSetup();
  if (!kept.printerDC) kept.printerDC = GetPrinterDC(mainWindow->GetHandle(), &kept.devMode, &kept.devNames);
  if (!kept.printerDC) return 0;
  return mainWindow->chart->print(kept.printerDC);
}

