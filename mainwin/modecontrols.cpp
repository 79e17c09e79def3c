// The controls of the main globe modes: the map-pin and zoom buttons built at the start of the
// mode and taken down at its end, the zoom buttons kept in step with the globe, and the mode's
// narration.
#include <cstdio>
#include <initializer_list>

#include "app/buttons.h"
#include "app/errors.h"
#include "app/program.h"
#include "globe/cityview.h"
#include "globe/colouring.h"
#include "globe/tiling.h"
#include "imaging/bbits.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/win.h"

namespace {

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// A button picture from its file, in the program palette; a picture that cannot be had ends the
// program.
HBITMAP ButtonBitmap(const char* name) {
  char path[260];
  FileName(name, path);
  HGLOBAL dib = LoadDibFile(path);
  HBITMAP bitmap = dib ? BitmapHandleFromDibHandle(dib, OrbelWin::GetPalette(), DIB_RGB_COLORS, 0) : nullptr;
  if (dib) FreeGlobalHandle(dib);
  if (!bitmap) ReportError(kErrorOwnText, 0, "Could not load required bitmap %s.", path);
  return bitmap;
}

void AddButton(OrbelWin* window, int id, HBITMAP up, HBITMAP down, HBITMAP disabled, int x, int y) {
  auto* button = new BitmapButton(id, up, down, disabled, up, 0);
  window->addControl(button, id);
  const Rect rect(x, y - SmallScreenShift(), 27, 27);
  button->CreateW(window->GetHandle(), WS_CHILD | BS_OWNERDRAW, &rect);
}

// The file names of a stem ("env" + "mpn_u.bmp").
struct StemNames {
  char names[6][16];
};
StemNames Names(const char* stem, std::initializer_list<const char*> endings) {
  StemNames out{};
  int i = 0;
  for (const char* ending : endings) std::snprintf(out.names[i++], sizeof out.names[0], "%s%s", stem, ending);
  return out;
}

}  // namespace

int OrbelWin::SetupVisualModeChanges() {
  const int32_t m = modeParameters.mode;
  if (m >= kModeEnvironmental && m <= kModePolitical) {
    static const char* const kStems[3] = {"env", "phy", "pol"};
    const char* stem = kStems[m - kModeEnvironmental];
    LoadStripBitmap();
    if (m == kModePolitical) OpenCountryMovie();
    const StemNames pin = Names(stem, {"mpn_u.bmp", "mpn_d.bmp"});
    AddMapPinButton(pin.names[0], pin.names[1]);
    const StemNames zoom = Names(stem, {"zin_u.bmp", "zin_d.bmp", "zin_x.bmp", "zot_u.bmp", "zot_d.bmp", "zot_x.bmp"});
    AddZoomButtons(zoom.names[0], zoom.names[1], zoom.names[2], zoom.names[3], zoom.names[4], zoom.names[5]);
  }
  ShowPlaceListForSubmode();
  ValidateWholeWindow(GetHandle(), 0);
  return 1;
}

void OrbelWin::PlayModeSound() {
  theSoundManager.RefreshSettings();
  if (theSoundManager.narrationOff) return;
  char path[260];
  if (!GetModeSpecificSoundFileName(modeParameters.mode, path)) return;
  theSoundManager.Play(path, 0, 0, kSoundNarration);
}

int OrbelWin::AddMapPinButton(const char* upName, const char* downName) {
  HBITMAP up = ButtonBitmap(upName), down = ButtonBitmap(downName);
  AddButton(this, kMapPinButton, up, down, down, 56, 411);
  return 1;
}

int OrbelWin::AddZoomButtons(const char* inUp, const char* inDown, const char* inDisabled, const char* outUp,
                             const char* outDown, const char* outDisabled) {
  AddButton(this, kZoomInButton, ButtonBitmap(inUp), ButtonBitmap(inDown), ButtonBitmap(inDisabled), 120, 411);
  AddButton(this, kZoomOutButton, ButtonBitmap(outUp), ButtonBitmap(outDown), ButtonBitmap(outDisabled), 88, 411);
  UpdateZoomButtons();
  return 1;
}

void OrbelWin::UpdateZoomButtons() {
  bool canIn = false, canOut = false;
  if (cityZoomView && cityZoomView->data) {
    const CityZoomRecord& record = cityZoomView->data->record[cityZoomView->current];
    canIn = record.zoomIn != -1;
    canOut = record.zoomOut != -1;
  } else if (theMainGlobe) {
    canIn = theMainGlobe->canZoomIn != 0;
    canOut = theMainGlobe->canZoomOut != 0;
  }
  const struct {
    int id;
    bool enabled;
  } buttons[2] = {{kZoomInButton, canIn}, {kZoomOutButton, canOut}};
  for (const auto& b : buttons) {
    Control* control = findControl(b.id);
    HWND handle = control ? control->GetHandle() : nullptr;
    if (!handle) continue;
    ShowWindow(handle, SW_HIDE);
    EnableWindow(handle, b.enabled ? TRUE : FALSE);
    ShowWindow(handle, SW_SHOW);
  }
  resetZoomMenuItems(this);
}

void OrbelWin::RemoveZoomAndPinButtons() {
  removeControl(kMapPinButton);
  removeControl(kZoomInButton);
  removeControl(kZoomOutButton);
}

void OrbelWin::RemoveModeControls(int32_t oldMode, int32_t oldSubmode, int32_t newMode) {
  if (oldMode >= kModeEnvironmental && oldMode <= kModePolitical) {
    RemoveZoomAndPinButtons();
    for (HWND list : {popupList.GetHandle(), placeList.GetHandle(), placeList.GetSearchEdit().GetHandle()})
      if (list) ShowWindow(list, SW_HIDE);
  }
}
