#include "support/globe_placenav_double.h"

#include <string>

#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {
globe_placenav_double::Calls calls;
int listedRows = 3;
}  // namespace

globe_placenav_double::Calls& globe_placenav_double::Recorded() { return calls; }
void globe_placenav_double::Reset() {
  calls = {};
  listedRows = 3;
}
void globe_placenav_double::SetListedRowCount(int count) { listedRows = count; }

void OrbelWin::ListPlacesOfType(HWND listBox, int, int32_t placeType) {
  calls.kindsListed.push_back(placeType);
  for (int n = 1; n <= listedRows; ++n) {
    const std::string name = std::to_string(placeType) + ":" + std::to_string(n);
    const LRESULT row = SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessage(listBox, LB_SETITEMDATA, static_cast<WPARAM>(row), n);
  }
}
void OrbelWin::ListPinFile(HWND, const char*) { ++calls.pinFilesListed; }
int32_t OrbelWin::ShowPiconOfPlace(HWND, int32_t place) {
  calls.piconPlaces.push_back(place);
  return -1;
}
int OrbelWin::ClickPicon(int, POINT) { return 0; }
void OrbelWin::GoToPiconPlace(int select) { calls.piconGoTos.push_back(select); }
void OrbelWin::PausePiconTimer(HWND) {}  // the resume is counted with the media doubles

void showMappinInfoDialog(HWND, const QueuedPlace*) { ++calls.pinInfoDialogs; }
