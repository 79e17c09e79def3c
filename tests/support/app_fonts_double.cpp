// The main window's bold scale font as the framework's tests see it: the stock variable font the
// main window falls back to when it has no font of its own. Deliverables link the real main
// window instead.
#include "mainwin/orbelwin.h"
#include "platform/win.h"

HFONT GetOrbelB11Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }
