// The user's preferences (section "Preferences" of ".\orbel.ini"; 1 means on, every other value
// off), the Preferences dialog that changes them, and the video card test that decides which
// stretch routine draws.
#pragma once

#include "app/framewin.h"

extern int FlyingGlobeMovements;       // "Flying globe movements": fly along the great circle
extern int FlyingGlobeZooms;           // "Flying globe zooms"
extern int ContinuousSlaveUpdate;      // "Continuous slave update": redraw the small globe at every step
extern int ContinuousGridlinesUpdate;  // "Continuous gridlines update": redraw the grid at every step
extern int MetricMeasurementUnits;     // "Metric measurement units": kilometres and decimal degrees
extern int PiconDelay;                 // "Picon delay": seconds between context picons, 0 never

// Reads the six keys and switches the program's own stretch routine on until the test decides.
void ReadPreferences();
void WritePreferences();
// Writes one key of the section as a decimal number.
void WritePreference(int value, const char* key);
void RunVideoCardTest();
int TestGdiStretchBlt();

// The Preferences dialog ("IDD_PREFS_DIALOG"): working copies of the choices, taken by the main
// window on OK. A choice of the picon delay is written to the settings file at once.
class PreferencesDlg : public DlgBox {
 public:
  PreferencesDlg(WindowHandle parent, HINSTANCE instance, int piconDelay);

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT ProcessInitDialog(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessOtherCommand(UINT message, WPARAM wParam, LPARAM lParam) override;

  int globeMovements;
  int smallGlobeUpdates;
  int gridUpdates;
  int metricUnits;
  int piconDelay;

 private:
  // Checks one button of each pair and selects the delay's row of the list.
  void ShowChoices();
};

// Control ids of the dialog.
enum : int {
  kPrefsJump = 1009,
  kPrefsFly = 1010,
  kPrefsSmallGlobeRestricted = 1012,
  kPrefsSmallGlobeContinual = 1026,
  kPrefsGridRestricted = 1020,
  kPrefsGridContinual = 1021,
  kPrefsMetric = 1016,
  kPrefsImperial = 1017,
  kPrefsDelayList = 1002,
  kPrefsUseDefaults = 3,
};
