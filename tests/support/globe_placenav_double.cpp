#include "support/globe_placenav_double.h"

#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {
globe_placenav_double::Calls calls;
}  // namespace

globe_placenav_double::Calls& globe_placenav_double::Recorded() { return calls; }
void globe_placenav_double::Reset() {
  calls = {};
}

int32_t OrbelWin::ShowPiconOfPlace(HWND, int32_t place) {
  calls.piconPlaces.push_back(place);
  return -1;
}
int OrbelWin::ClickPicon(int, POINT) { return 0; }
void OrbelWin::GoToPiconPlace(int select) { calls.piconGoTos.push_back(select); }
void OrbelWin::PausePiconTimer(HWND) {}  // the resume is counted with the media doubles

