// The main window's extra-bold label font as the globe panels' tests see it: the stock variable
// font. Deliverables link the main window's own font instead.
#include "mainwin/orbelwin.h"
#include "platform/win.h"

HFONT GetOrbelXB11Font() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }
