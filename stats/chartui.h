// What the charts do alike on the main window: its layout on a small screen, the places list they
// refill, the menu items they enable, gray and check, and the message a chart shows instead of a
// statistic it cannot show.
#pragma once

#include "platform/gdi.h"

class OrbelWin;

// The caption and menu height on a 480-line screen, else 0; and the globe area's top less it.
int ChartShift();
int ChartTop();
// The main window's child control of that id, or null.
HWND MainWindowChild(int id);
// Empties the main places list and refills it for the statistics mode, with only the countries the
// window's chart has (the chart is asked through Chart::hasCountry).
void RefillStatisticsPlaces(OrbelWin* mainWindow);
// The check mark of "Logarithmic Scale" (command 3202).
void CheckLogScaleItem(int on);
int LogScaleItemChecked();
// Print Chart enabled or grayed with the chart-drawn flag; the shaded globe also takes the Display
// menu with it.
void ShowChartDrawn(OrbelWin* mainWindow, int drawn, int withDisplayMenu);
// Arial 16 bold, white on black, word-wrapped and centred both ways in the box (filled black).
void DrawChartMessage(HDC dc, const RECT& box, const char* text);
// One line of text whose right edge is at x, with its top (or bottom) at y.
void DrawTextRightAt(HDC dc, const char* text, int right, int y, bool yIsBottom);
// The chart id (submode) the main window shows, from the mode word.
int CurrentChartId();

constexpr int kStatisticListId = 20;
constexpr int kPlacesListId = 2;
constexpr int kLogScaleCommand = 3202;
constexpr const char* kPrintChartItem = "&File\nPrint &Chart...";
constexpr const char* kDisplayMenuItem = "&Display";
constexpr const char* kDeleteItem = "&Edit\n&Delete";
