// The mode buttons of the main window: the map-pin and zoom buttons of the globes, the go-back
// button, the ozone sequence buttons, the play and stop pair and the narration pair. Each is a
// bitmap button registered under its control id; a picture that cannot be had ends the program.
#include <cstdio>

#include "app/buttons.h"
#include "app/errors.h"
#include "app/program.h"
#include "globe/cityview.h"
#include "globe/tiling.h"
#include "imaging/bbits.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/win.h"

namespace {

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// A button picture from its file, in the program palette; `message` names the failure.
HBITMAP FileBitmap(const char* name, const char* message = "Could not load required bitmap %s.") {
  char path[260];
  FileName(name, path);
  // The DIB is only an intermediate: the bitmap is made from it and the handle is freed whether or
  // not that worked. A failed load and a failed conversion both end in the same report.
  HGLOBAL dib = LoadDibFile(path);
  HBITMAP bitmap = dib ? BitmapHandleFromDibHandle(dib, OrbelWin::GetPalette(), DIB_RGB_COLORS, 0) : nullptr;
  if (dib) FreeGlobalHandle(dib);
  if (!bitmap) ReportError(kErrorOwnText, 0, message, path);
  return bitmap;
}

// A packed-DIB resource of type "DIB" of the program, in the program palette.
HBITMAP DibResourceBitmap(const char* name) {
  HINSTANCE instance = GetAppInstance();
  HRSRC found = FindResource(instance, name, "DIB");
  // The loaded resource is not freed here, as Windows keeps resource data for as long as the
  // module is loaded.
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  HBITMAP bitmap = loaded ? BitmapHandleFromDibResource(loaded, OrbelWin::GetPalette(), DIB_RGB_COLORS, 0) : nullptr;
  if (!bitmap) ReportError(kErrorOwnText, 0, "Could not load required bitmap %s.", name);
  return bitmap;
}

// Takes y in the full-size layout and applies the small-screen shift itself, so callers pass
// unshifted numbers.
void Place(OrbelWin* window, BitmapButton* button, int id, int x, int y, int width, int height, bool visible) {
  window->AddModeControl(button, id);
  const Rect rect(x, y - SmallScreenShift(), width, height);
  button->CreateW(window->GetHandle(), WS_CHILD | (visible ? WS_VISIBLE : 0) | BS_OWNERDRAW, &rect);
  // The framework makes its bitmap buttons visible whatever the style asks.
  if (!visible && button->GetHandle()) ShowWindow(button->GetHandle(), SW_HIDE);
}

// Looks the button up by id among the window's children and does nothing if it is not there.
void Show(OrbelWin* window, int id, bool shown) {
  if (HWND button = GetDlgItem(window->GetHandle(), id)) ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
}

}  // namespace

HBITMAP LoadButtonBitmapFile(const char* name) { return FileBitmap(name); }

void OrbelWin::AddModeControl(Control* control, int32_t id) {
  addControl(control, id);
  // The bit is set only when the control is really the one found under the id. Ids of 32 and above
  // are registered but not marked, as the mask has 32 bits; id 5 sets the bit of value 32.
  if (id >= 0 && id < 32 && findControl(id) == control) modeControlIds |= 1u << id;
}

int OrbelWin::RemoveModeControl(int32_t id) {
  // The mark goes before the control, and the answer is that of removeControl. The range test
  // keeps the shift within the mask's width.
  if (id >= 0 && id < 32) modeControlIds &= ~(1u << id);
  return removeControl(id);
}

// Most positions are centres from which half the size is taken. In mode 2401 with the time-lapse
// layout the size is 45 and the half 22, so the corner is at 534 - 22 = 512 and 378 - 22 = 356.
RECT GoBackButtonRect(int32_t mode, int32_t layout) {
  const int size = layout == kLayoutTimeLapse ? 45 : 66;
  const int d = size / 2;
  int x = 509 - d, y = 388 - d;
  if (mode == kModePostcards) {
    // A corner given directly, without the half size; modes 2501 to 2506 do the same below.
    x = 512, y = 356;
  } else if (mode >= 2201 && mode <= 2204) {
    x = 576 - d, y = 374 - d;
  } else if (mode >= 2301 && mode <= 2309) {
    x = 576 - d, y = 375 - d;
  } else if ((mode >= 2401 && mode <= 2403) || (mode >= 2405 && mode <= 2407)) {
    x = 534 - d, y = 378 - d;
  } else if (mode == 2501) {
    x = 477, y = 355;
  } else if (mode >= 2502 && mode <= 2506) {
    x = 476, y = 355;
  }
  y -= SmallScreenShift();
  return RECT{x, y, x + size, y + size};
}

int OrbelWin::AddMapPinButton(const char* upName, const char* downName) {
  HBITMAP up = FileBitmap(upName), down = FileBitmap(downName);
  // Made hidden. The up picture and the down picture are each used for two of the button's four
  // picture slots.
  Place(this, new BitmapButton(kMapPinButton, up, down, down, up, 0), kMapPinButton, 56, 411, 27, 27, false);
  return 1;
}

int OrbelWin::AddZoomButtons(const char* inUp, const char* inDown, const char* inDisabled, const char* outUp,
                             const char* outDown, const char* outDisabled) {
  HBITMAP in[3] = {FileBitmap(inUp), FileBitmap(inDown), FileBitmap(inDisabled)};
  Place(this, new BitmapButton(kZoomInButton, in[0], in[1], in[2], in[0], 0), kZoomInButton, 120, 411, 27, 27, false);
  HBITMAP out[3] = {FileBitmap(outUp), FileBitmap(outDown), FileBitmap(outDisabled)};
  Place(this, new BitmapButton(kZoomOutButton, out[0], out[1], out[2], out[0], 0), kZoomOutButton, 88, 411, 27, 27,
        false);
  // The zoom buttons are created hidden, and this call both enables them as the zoom allows and
  // makes them visible.
  UpdateZoomButtons();
  return 1;
}

// A city zoom view with data goes before the globe, so in a city the buttons follow the current
// city record. With neither, both buttons are disabled.
void OrbelWin::UpdateZoomButtons() {
  bool canIn = false, canOut = false;
  if (cityZoomView && cityZoomView->data) {
    const CityZoomRecord& record = cityZoomView->data->record[cityZoomView->current];
    // A link of -1 means that there is no record to move to in that direction.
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
    // Hiding and showing around the change makes the button repaint in its new state. It also
    // means that a hidden zoom button is visible after this call.
    ShowWindow(handle, SW_HIDE);
    EnableWindow(handle, b.enabled ? TRUE : FALSE);
    ShowWindow(handle, SW_SHOW);
  }
  resetZoomMenuItems(this);
}

int OrbelWin::AddGoBackButton() {
  // The same layout test as in GoBackButtonRect, so the small picture goes with the 45 size and
  // the large one with 66.
  const bool small = modeParameters.layout == kLayoutTimeLapse;
  HBITMAP up = DibResourceBitmap(small ? "DIB_GOBACKSUP" : "DIB_GOBACKLUP");
  if (!up) return 0;
  HBITMAP down = DibResourceBitmap(small ? "DIB_GOBACKSDN" : "DIB_GOBACKLDN");
  if (!down) {
    // No button has taken the first bitmap yet, so it must be deleted here.
    DeleteObject(up);
    return 0;
  }
  const RECT r = GoBackButtonRect(modeParameters.mode, modeParameters.layout);
  // Shown: it is the mode's way back to the globe (the rectangle is already on the screen's
  // layout, so it is placed without a second shift).
  Place(this, new BitmapButton(kGoBackButton, up, down, down, up, 1), kGoBackButton, r.left,
        r.top + SmallScreenShift(), r.right - r.left, r.bottom - r.top, true);
  return 1;
}

int OrbelWin::AddOzoneButtons() {
  static const struct {
    int id;
    const char* up;
    const char* down;
    // In the full-size layout, 60 apart for a height of 50, which leaves a gap of 10 between the
    // buttons.
    int y;
  } kButtons[3] = {{kOzoneButton, "ozone_up.bmp", "ozone_dn.bmp", 87},
                   {kChlorButton, "chlor_up.bmp", "chlor_dn.bmp", 147},
                   {kOzochButton, "ozoch_up.bmp", "ozoch_dn.bmp", 207}};
  for (const auto& b : kButtons) {
    HBITMAP up = FileBitmap(b.up);
    HBITMAP down = FileBitmap(b.down);
    // A missing picture stops the set-up here; the buttons placed in earlier rounds stay
    // registered.
    if (!up || !down) return 0;
    Place(this, new BitmapButton(b.id, up, down, down, up, 0), b.id, 382, b.y, 153, 50, true);
  }
  return 1;
}

// Play and stop lie on the same rectangle and both exist for the whole mode; switching between
// them is a matter of showing one and hiding the other.
int OrbelWin::AddPlayButtons(int showPlay) {
  Place(this, new BitmapButton(kFramePlayerPlay, "BMP_PLAYUP", "BMP_PLAYUP", "BMP_PLAYDIS", "", 0), kFramePlayerPlay,
        94, 410, 20, 20, true);
  Place(this, new BitmapButton(kFramePlayerStop, "BMP_PLAYDOWN", "BMP_PLAYDOWN", "BMP_PLAYDIS", "", 0),
        kFramePlayerStop, 94, 410, 20, 20, true);
  // Both were created visible, so these two calls are what leaves a single one on the screen.
  Show(this, kFramePlayerPlay, showPlay != 0);
  Show(this, kFramePlayerStop, showPlay == 0);
  return 1;
}

// The pair shares one rectangle as well. The button under kFramePlayerNarrationOn shows while
// narration plays, the one under kFramePlayerNarrationOff while it is silent.
int OrbelWin::AddSoundButtons(int narrationPlaying, int earStyle) {
  BitmapButton* stop;
  BitmapButton* play;
  int x = 61, y = 410, size = 24;
  if (earStyle) {
    static const char kOpenFailed[] = "Error opening bitmap %s";
    // In this style one picture serves every state of a button, so pressing it shows no change
    // until the pair is switched.
    HBITMAP down = FileBitmap("alteardn.bmp", kOpenFailed);
    stop = new BitmapButton(kFramePlayerNarrationOn, down, down, down, down, 0);
    HBITMAP up = FileBitmap("altear.bmp", kOpenFailed);
    play = new BitmapButton(kFramePlayerNarrationOff, up, up, up, up, 0);
    x = 56, y = 411, size = 27;
  } else {
    stop = new BitmapButton(kFramePlayerNarrationOn, "BMP_SOUNDDOWN", "BMP_SOUNDDOWN", "BMP_SOUNDDIS", "", 0);
    play = new BitmapButton(kFramePlayerNarrationOff, "BMP_SOUNDUP", "BMP_SOUNDUP", "BMP_SOUNDDIS", "", 0);
  }
  Place(this, stop, kFramePlayerNarrationOn, x, y, size, size, true);
  Place(this, play, kFramePlayerNarrationOff, x, y, size, size, false);
  // The setting is read again first, since the line below depends on narrationOff being current.
  theSoundManager.RefreshSettings();
  // The user's setting wins over the caller: a request to show narration as playing still gives
  // the off button when narration is turned off.
  const bool playing = narrationPlaying != 0 && !theSoundManager.narrationOff;
  Show(this, kFramePlayerNarrationOn, playing);
  Show(this, kFramePlayerNarrationOff, !playing);
  return 1;
}

// Also used by the city modes, which add only the zoom pair through AddCityZoomButtons.
void OrbelWin::RemoveZoomAndPinButtons() {
  RemoveModeControl(kMapPinButton);
  RemoveModeControl(kZoomInButton);
  RemoveModeControl(kZoomOutButton);
}

void OrbelWin::RemoveOzoneButtons() {
  RemoveModeControl(kOzoneButton);
  RemoveModeControl(kChlorButton);
  RemoveModeControl(kOzochButton);
}

void OrbelWin::RemoveGoBackButton() { RemoveModeControl(kGoBackButton); }
