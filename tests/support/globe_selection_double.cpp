// A stand-in for the main window's selection and small-globe set-up in tests of the globe code:
// the label queue's marks as the main window sets them, without its menus and picons.
#include "globe/labels.h"
#include "globe/navigate.h"
#include "mainwin/orbelwin.h"

void OrbelWin::SelectPlace(PlaceQueue* queue, int32_t number, int32_t type, int noPicon) {
  SelectQueuedPlace(queue, number, type);
  selectedCountry = 0;
}

void OrbelWin::SetupSlaveGlobe(GlobeRecord* mainRecord) { ::SetupSlaveGlobe(mainRecord, layout, mode, 0); }
