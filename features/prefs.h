// The user's preferences (section "Preferences" of ".\orbel.ini"; 1 means on, every other value
// off), and the video card test that decides which stretch routine draws.
#pragma once

extern int FlyingGlobeMovements;       // "Flying globe movements": fly along the great circle
extern int FlyingGlobeZooms;           // "Flying globe zooms"
extern int ContinuousSlaveUpdate;      // "Continuous slave update": redraw the small globe at every step
extern int ContinuousGridlinesUpdate;  // "Continuous gridlines update": redraw the grid at every step
extern int MetricMeasurementUnits;     // "Metric measurement units": kilometres and decimal degrees
extern int PiconDelay;                 // "Picon delay": seconds between context picons, 0 never

// Reads the six keys and switches the program's own stretch routine on until the test decides.
void ReadPreferences();
void WritePreferences();
void RunVideoCardTest();
int TestGdiStretchBlt();
