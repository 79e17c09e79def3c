// The main window's operations still to come: the map pin information command. The places list's
// and the mouse's tests count its calls.
#include "mainwin/orbelwin.h"
#include "support/globe_placenav_double.h"

void showMappinInfoDialog(HWND, const QueuedPlace*) { ++globe_placenav_double::Recorded().pinInfoDialogs; }
