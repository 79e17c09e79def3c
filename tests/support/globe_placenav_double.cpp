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

void OrbelWin::DrawGlobe(HDC) { calls.globeFramesDrawn.push_back(globeFrame); }
void OrbelWin::DrawSlaveGlobe(HDC, GlobeRecord*) { ++calls.smallGlobeDraws; }
int updateGlobeFeatureList(OrbelWin*, HDC, GlobeRecord*, int flags) {
  calls.featureListFlags.push_back(flags);
  return 1;
}
int ValidateWholeWindow(HWND, int) {
  ++calls.validations;
  return 1;
}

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

HWND GetMainSearchEdit(HWND) { return nullptr; }
void FocusMainSearchEdit(HWND) { ++calls.searchEditFocuses; }
void SelectAllMainSearchEdit(HWND) {}
void ClearMainSearchEdit(HWND) { ++calls.searchEditClears; }
char* GetModeSpecificMappinFileName(int32_t, char* buffer) {
  buffer[0] = '\0';
  return buffer;
}
void showMappinInfoDialog(HWND, const QueuedPlace*) { ++calls.pinInfoDialogs; }

int IsGlobeMode(int32_t mode) {
  return (mode >= 2000 && mode <= 2003) || (mode >= 2101 && mode <= 2109) || (mode >= 2612 && mode <= 2616) ||
         mode == 2618 || mode == 2619;
}
