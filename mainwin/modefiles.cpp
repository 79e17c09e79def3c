// The files of each mode (background, scale picture, pin file, movie, sound), the loading and
// touching up of the background, the transition sound, the mode's music and the end of a
// narration.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "features/infodlg.h"
#include "features/pininfo.h"
#include "features/prefs.h"
#include "globe/colouring.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/shading.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/soundmgr.h"
#include "platform/win.h"
#include "stats/chart.h"

namespace {

constexpr int kNoEntry = -1;

// Background pictures by mode index (index 47 has none).
const char* const kBackgrounds[60] = {
    "bgenv.bmp",    "bgphy.bmp",    "bgpol.bmp",    "bgatmos.bmp",  "bgbiosph.bmp", "bgcontdr.bmp", "bgcrust.bmp",
    "bgnight.bmp",  "bggeosph.bmp", "bghydros.bmp", "bgtecton.bmp", "bgclock.bmp",  "alps.bmp",     "himalaya.bmp",
    "rockies.bmp",  "sheepmou.bmp", "bdesert.bmp",  "bmed.bmp",     "bmountai.bmp", "brainfor.bmp", "bsavanna.bmp",
    "btaiga.bmp",   "btempfor.bmp", "btempgra.bmp", "btundra.bmp",  "bgbombay.bmp", "bglondon.bmp", "bgmoscow.bmp",
    "bgnewyor.bmp", "bgsanfra.bmp", "bgtokyo.bmp",  "stacidra.bmp", "stextinc.bmp", "stglobal.bmp", "sthabita.bmp",
    "stnuclea.bmp", "stoilpol.bmp", "stoverfi.bmp", "stozone.bmp",  "stpopula.bmp", "sttoxicw.bmp", "stwateru.bmp",
    "glextinc.bmp", "glhabita.bmp", "glnuclea.bmp", "gloilpol.bmp", "gloverfi.bmp", nullptr,        "glpopula.bmp",
    "gltoxicw.bmp", "tlapacid.bmp", "aralsea.bmp",  "pinatubo.bmp", "glozone.bmp",  "plankton.bmp", "sealevel.bmp",
    "urbcairo.bmp", "bgstat.bmp",   "game.bmp",     "bgpcard.bmp",
};

// Rows may stand in any order, since Lookup walks a table from the top and takes the first match.
// A second row with the same id would never be reached.
struct NamedId {
  int32_t id;
  const char* name;
};

// These three ids are the ones ModeHasScaleBitmap answers 1 for, and LoadBackground asks that
// before it draws a scale. A new scale needs a row here and a change there.
constexpr NamedId kScales[] = {{2001, "scalephy.bmp"}, {2106, "scalegeo.bmp"}, {2107, "scalehyd.bmp"}};

// The keys are of two kinds: 209 to 215 lie outside the mode ids, while 2108 and the 26xx entries
// are mode ids. One lookup serves both because the ranges do not meet.
constexpr NamedId kPinFiles[] = {
    {209, "cities.pin"},    {210, "mountain.pin"}, {211, "oceandep.pin"},  {212, "rivers.pin"},
    {213, "lakes.pin"},     {214, "volcanoe.pin"}, {215, "us_state.pin"},  {2108, "plates.pin"},
    {2612, "extinct.pin"},  {2613, "habitlos.pin"}, {2614, "nuclear.pin"}, {2615, "oilpol.pin"},
    {2616, "overfish.pin"}, {2618, "populati.pin"}, {2619, "toxic.pin"},
};

// Separate from the globeFile column of the mode table, and the two can differ: 2109 gives
// gnight.avi here and GDAY.AVI there. Several modes may share a movie, as 2001, 2004 and 2613 do
// with gphys.avi. Modes without a row, 2002 for one, are reported by the getter.
constexpr NamedId kMovies[] = {
    {2000, "genv.avi"},     {2001, "gphys.avi"},    {2003, "gshaded.avi"},  {2004, "gphys.avi"},
    {2101, "gatmos.avi"},   {2102, "gbios.avi"},    {2103, "gcont.avi"},    {2104, "gcrust.avi"},
    {2105, "gnight.avi"},   {2106, "ggeo.avi"},     {2107, "ghydros.avi"},  {2108, "gtplates.avi"},
    {2109, "gnight.avi"},   {2201, "falps.avi"},    {2202, "fhimalay.avi"}, {2203, "frockies.avi"},
    {2204, "fsheepmo.avi"}, {2301, "bdesert.avi"},  {2302, "bmed.avi"},     {2303, "bmountai.avi"},
    {2304, "brainfor.avi"}, {2305, "bsavanna.avi"}, {2306, "btaiga.avi"},   {2307, "btempfor.avi"},
    {2308, "btempgra.avi"}, {2309, "btundra.avi"},  {2401, "tlpacidr.avi"}, {2402, "tlparals.avi"},
    {2403, "tlppinat.avi"}, {2404, "tlpozone.avi"}, {2405, "tlpplank.avi"}, {2406, "tlpseale.avi"},
    {2407, "tlpcairo.avi"}, {2501, "cbombay.avi"},  {2502, "clondon.avi"},  {2503, "cmoscow.avi"},
    {2504, "cnewyork.avi"}, {2505, "csanfran.avi"}, {2506, "ctokyo.avi"},   {2601, "stacidra.avi"},
    {2602, "stextinc.avi"}, {2603, "stglobal.avi"}, {2604, "sthabita.avi"}, {2605, "stnuclea.avi"},
    {2606, "stoilpol.avi"}, {2607, "stoverfi.avi"}, {2608, "stozone.avi"},  {2609, "stpopula.avi"},
    {2610, "sttoxicw.avi"}, {2611, "stwateru.avi"}, {2612, "gextinct.avi"}, {2613, "gphys.avi"},
    {2616, "ggeo.avi"},     {2618, "gnight.avi"},
};

// Modes 2201 to 2204, 2301 to 2309 and 2601 to 2611 have no row, so asking for their sound brings
// the getter's report and a null.
constexpr NamedId kSounds[] = {
    {2000, "musicenv.wav"}, {2001, "musicphy.wav"}, {2002, "musicpol.wav"}, {2003, "musicphy.wav"},
    {2101, "atmos.wav"},    {2102, "bios.wav"},     {2103, "cntdrift.wav"}, {2104, "crust.wav"},
    {2105, "night.wav"},    {2106, "geos.wav"},     {2107, "hydro.wav"},    {2108, "plates.wav"},
    {2109, "clock.wav"},    {2401, "acid.wav"},     {2402, "aral.wav"},     {2403, "pinatubo.wav"},
    {2404, "ozone.wav"},    {2405, "plankton.wav"}, {2406, "sealevel.wav"}, {2407, "cairo.wav"},
    {2501, "bombay.wav"},   {2502, "london.wav"},   {2503, "moscow.wav"},   {2504, "newyork.wav"},
    {2505, "sanfran3.wav"}, {2506, "tokyo.wav"},    {2612, "extinctg.wav"}, {2613, "habitatg.wav"},
    {2614, "nuclearg.wav"}, {2615, "oilpolg.wav"},  {2616, "ovrfishg.wav"}, {2618, "populatg.wav"},
    {2619, "toxicg.wav"},
};

// The array is taken by reference so that its length N is deduced and the loop covers the whole
// table without an end marker. The answer points to a string literal, so the caller must not free
// it; null means the id has no row.
template <size_t N>
const char* Lookup(const NamedId (&table)[N], int32_t id) {
  for (const NamedId& entry : table)
    if (entry.id == id) return entry.name;
  return nullptr;
}

char* Resolved(const char* name, char* path) {
  if (!name || !path) return nullptr;
  return FileName(name, path);
}

// The installed path of a mode's file; a mode without one is reported (`continuable` as the
// caller's file kind asks) and answers null.
char* ResolvedOrReported(const char* name, char* path, int continuable, const char* missing) {
  // The missing name is tested first and is the one case reported here. A null `path` with a valid
  // name answers null silently through Resolved.
  if (!name) {
    ReportError(kErrorOwnText, continuable, missing);
    return nullptr;
  }
  return Resolved(name, path);
}

// Every bitmap made in this file uses this same shift, and SavePiconBackground subtracts it again
// when it reads from one. The places must agree, or the saved area would be taken from the wrong
// rows.
int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// The sunken ring around each (x, y, width, height) of a list.
struct Ring {
  // Coordinates are those of the picture before the small-screen shift, because the rings are
  // drawn into the DIB and the shift is applied on conversion.
  int x, y, width, height;
};
void SunkenRings(BITMAPINFOHEADER* picture, std::initializer_list<Ring> rings) {
  for (const Ring& r : rings) SunkenBorderOnDib(picture, r.x, r.y, r.width, r.height);
}

// A picture of a resolved path as a device bitmap, moved up by the small-screen shift.
HBITMAP PictureBitmap(const char* path, const char* convertFailure) {
  // The memory handle belongs to this function and is freed once converted, whether or not the
  // conversion worked. The bitmap returned belongs to the caller, who must delete it.
  HGLOBAL picture = LoadPictureJpgThenBmp(path);
  if (!picture) {
    ReportError(kErrorReadFile, 0, path);
    return nullptr;
  }
  HBITMAP bitmap = BitmapHandleFromDibHandle(picture, OrbelWin::GetPalette(), DIB_RGB_COLORS, SmallScreenShift());
  FreeGlobalHandle(picture);
  if (!bitmap) ReportError(kErrorOwnText, 0, convertFailure);
  return bitmap;
}

}  // namespace

// Takes the mode index, not the mode id: statistics, id 2003, has index 57 and so gets bgstat.bmp.
// An index outside 0 to 59 and the empty slot 47 end alike, in a report and null.
char* GetBackgoundFileName(int32_t modeIndex, char* path) {
  const char* name = modeIndex >= 0 && modeIndex < 60 ? kBackgrounds[modeIndex] : nullptr;
  return ResolvedOrReported(name, path, 0, "GetBackgoundFileName has no background for current mode.");
}

char* GetBackgroundScaleFileName(int32_t mode, char* path) {
  return ResolvedOrReported(Lookup(kScales, mode), path, 0,
                            "GetBackgroundScaleFileName has no background scale for current mode.");
}

char* GetModeSpecificMappinFileName(int32_t id, char* path) {
  // The fixed table wins over the user's pins. Mode 2108 therefore gets plates.pin, which is why
  // the range below stops at 2107 and resumes at 2109.
  if (const char* name = Lookup(kPinFiles, id)) return Resolved(name, path);
  const bool userPins = (id >= 2000 && id <= 2002) || (id >= 2101 && id <= 2107) || id == 2109;
  // Having no pin file is a normal answer, so unlike the other getters this one returns null
  // without a report. Mode 2003, for instance, ends here.
  if (!userPins || !path) return nullptr;
  const char* current = GetCurrentPinFileName();
  if (!current) return nullptr;
  // The buffer behind `path` must hold 260 bytes. A longer name is cut to 259 characters and its
  // terminator.
  std::snprintf(path, 260, "%s", current);
  return path;
}

char* GetModeSpecificAVIFileName(int32_t mode, char* path) {
  return ResolvedOrReported(Lookup(kMovies, mode), path, 0,
                            "GetModeSpecificAVIFileName has no AVI file for current mode.");
}

char* GetModeSpecificSoundFileName(int32_t mode, char* path) {
  return ResolvedOrReported(Lookup(kSounds, mode), path, 1,
                            "GetModeSpecificSoundFileName has no sound for current mode.");
}

HGLOBAL LoadPictureJpgThenBmp(const char* path) {
  if (!path) return nullptr;
  // The extension is changed in a copy, so the caller's path stays as it was and can still be
  // named in an error report.
  char name[260];
  std::snprintf(name, sizeof name, "%s", path);
  SetExtensionJpg(name);
  // Finding the JPEG file is not enough: if decoding it gives null, control falls through to the
  // bitmap of the same stem. A null result therefore means that neither form could be loaded. The
  // handle returned is the caller's to free.
  if (GetFileAttributes(name) != INVALID_FILE_ATTRIBUTES)
    if (HGLOBAL jpeg = LoadJpegFile(name)) return jpeg;
  SetExtensionBmp(name);
  return LoadDibFile(name);
}

// Chooses decorations by mode index, and draws straight into the DIB's pixels, so it must run
// before the picture becomes a device bitmap. An index outside the listed ranges leaves the
// picture untouched; 11 (mode 2109) and 12 to 41 are such cases.
void RetouchBackground(BITMAPINFOHEADER* picture, int32_t modeIndex) {
  if (!picture) return;
  const int i = modeIndex;
  // The first ring is the same for this group and the next; indexes 3 to 5, modes 2101 to 2103,
  // add a long thin one at the bottom.
  if ((i >= 0 && i <= 2) || (i >= 6 && i <= 10) || (i >= 42 && i <= 46) || i == 48 || i == 49) {
    SunkenRings(picture, {{412, 87, 194, 144}});
  } else if (i >= 3 && i <= 5) {
    SunkenRings(picture, {{412, 87, 194, 144}, {128, 409, 245, 17}});
  } else if ((i >= 50 && i <= 52) || (i >= 54 && i <= 56)) {
    SunkenRings(picture, {{129, 410, 347, 17}});
  } else if (i == 53) {
    SunkenRings(picture, {{129, 410, 244, 17}});
  } else if (i == 57) {
    // Called before any ring or key is drawn, so it receives the plain picture. Moved lower, it
    // would take in the decorations as well.
    SaveChartBackground(picture, 32, 77, 54, 449);
    SunkenRings(picture, {{42, 87, 12, 312}});
    DrawStatisticsKey(picture);
    SunkenRings(picture, {{42, 421, 12, 15}});
    // Uses the rectangle of the ring drawn just before, 42, 421, 12, 15. Move or resize both
    // together, or the colour will no longer fit its frame.
    FillDibRectNoDataColour(picture, 42, 421, 12, 15);
    SunkenRings(picture, {{60, 421, 312, 14}});
  }
}

// Copies the scale picture onto the top left corner of `background`, at the scale's own size. The
// background must not be selected into another device context at the time, since GDI allows a
// bitmap in one at once. A 0 means nothing was drawn and the background is unchanged.
int DrawScaleBitmap(HBITMAP background, int32_t mode) {
  char path[260];
  if (!GetBackgroundScaleFileName(mode, path)) return 0;
  HBITMAP scale = PictureBitmap(path, "Cannot create hScaleBitmap from DIB");
  if (!scale) return 0;
  BITMAP size{};
  GetObject(scale, sizeof size, &size);
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = SelectObject(from, scale), oldTo = SelectObject(to, background);
  BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
  // The old bitmaps go back before the contexts are deleted, because GDI will not delete a bitmap
  // that is still selected, and `scale` is deleted a few lines below.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
  DeleteObject(scale);
  return 1;
}

// Null has two meanings: with a zero flag the mode has no picons and nothing is reported,
// otherwise creation failed and a report was made. A bitmap returned is owned by the caller.
HBITMAP SavePiconBackground(HDC dc, HBITMAP background, int piconFlag) {
  if (!piconFlag) return nullptr;
  HDC from = CreateCompatibleDC(dc), to = CreateCompatibleDC(dc);
  // Made compatible with `dc` rather than with `to`: a new memory context holds a monochrome
  // bitmap, and a copy made to match it would lose the colours.
  HBITMAP copy = CreateCompatibleBitmap(dc, kPiconAreaWidth, kPiconAreaHeight);
  if (!from || !to || !copy) {
    // Any of the three may have failed alone, so each is released on its own test.
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    if (copy) DeleteObject(copy);
    ReportError(kErrorOwnText, 0, "Unable to create picon background bitmap & HDC.");
    return nullptr;
  }
  HGDIOBJ oldFrom = SelectObject(from, background), oldTo = SelectObject(to, copy);
  // The background was moved up by the shift when it was converted, so the area is found that many
  // rows higher. Off the small screen the shift is 0 and the constant applies as it is.
  BitBlt(to, 0, 0, kPiconAreaWidth, kPiconAreaHeight, from, kPiconAreaX, kPiconAreaY - SmallScreenShift(), SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

// Builds the new bitmap completely before it deletes the old one, so a failure up to that point
// returns 0 with the previous background and picon copy still in place. Besides the index it reads
// `mode` and `piconFlag` from modeParameters, so SetModeParameters has to run first when the mode
// changes.
int OrbelWin::LoadBackground(int32_t modeIndex) {
  char path[260];
  if (!GetBackgoundFileName(modeIndex, path)) return 0;
  BeginBusyCursor();
  HGLOBAL picture = LoadPictureJpgThenBmp(path);
  if (!picture) {
    // The busy cursor is ended before the error is reported, and each exit after BeginBusyCursor
    // ends it exactly once. A new early return must do the same.
    EndBusyCursor();
    ReportError(kErrorReadFile, 0, path);
    return 0;
  }
  auto* dib = static_cast<BITMAPINFOHEADER*>(GlobalLock(picture));
  if (!dib) {
    FreeGlobalHandle(picture);
    EndBusyCursor();
    ReportError(kErrorOwnText, 0, "Cannot lock background in memory");
    return 0;
  }
  // Needs the locked pointer, while the conversion below takes the handle, hence the unlock
  // between the two.
  RetouchBackground(dib, modeIndex);
  GlobalUnlock(picture);
  HBITMAP bitmap = BitmapHandleFromDibHandle(picture, GetPalette(), DIB_RGB_COLORS, SmallScreenShift());
  FreeGlobalHandle(picture);
  if (!bitmap) {
    EndBusyCursor();
    ReportError(kErrorOwnText, 0, "Cannot create HBITMAP from DIB");
    return 0;
  }
  // The scale goes onto the background before the picon area is copied, so the copy includes any
  // part of it lying there. The result is ignored: without its scale the background is still used.
  if (MetricMeasurementUnits && ModeHasScaleBitmap(modeParameters.mode)) DrawScaleBitmap(bitmap, modeParameters.mode);
  if (backgroundBitmap) DeleteObject(backgroundBitmap);
  backgroundBitmap = bitmap;
  // The member is assigned anew just below, possibly with null when the mode has no picons, so the
  // deleted handle does not linger.
  if (piconBackground) DeleteObject(piconBackground);
  HDC screen = GetDC(nullptr);
  piconBackground = SavePiconBackground(screen, bitmap, modeParameters.piconFlag);
  ReleaseDC(nullptr, screen);
  EndBusyCursor();
  return 1;
}

// The result tells whether the background was loaded. Once it was, a missing window or device
// context still gives 1. Nothing is painted or invalidated here.
int OrbelWin::ChangeBackground(int32_t modeIndex) {
  if (!LoadBackground(modeIndex)) return 0;
  HWND window = GetHandle();
  if (!window) return 1;
  HDC dc = GetDC(window);
  if (!dc) {
    ReportError(kErrorOwnText, 1, "Cannot get HDC for orbel main window 0x%8X",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)));
    return 1;
  }
  // A null region removes clipping from the context altogether.
  SelectClipRgn(dc, nullptr);
  ReleaseDC(window, dc);
  return 1;
}

// Loads index 57 whatever the current index is, though the scale and the picon copy still follow
// modeParameters. The result is dropped; on failure the old background stays.
void OrbelWin::ReloadStatisticsBackground() { LoadBackground(57); }

// Stops the mode's movie even at volume 0, but in that case returns 0 without touching the sound
// manager. Music switched off gives 1 with nothing played; otherwise the answer is 1 exactly when
// Play returns 2.
int OrbelWin::PlayTransitionSound() {
  if (modeMovie) modeMovie->Stop();
  if (volume == 0) return 0;
  theSoundManager.Stop();
  theSoundManager.ClearQueue();
  // Must come before the musicOff test, which would otherwise read the flag as it stood before the
  // refresh.
  theSoundManager.RefreshSettings();
  if (theSoundManager.musicOff) return 1;
  char path[260];
  FileName("trans.wav", path);
  return theSoundManager.Play(path, 1, 0, kSoundMusic) == 2 ? 1 : 0;
}

// Silences the manager first, so a mode with no sound of its own ends up quiet instead of keeping
// the previous mode's music.
void OrbelWin::PlayModeMusic(int notify) {
  theSoundManager.Stop();
  theSoundManager.ClearQueue();
  char path[260];
  if (!GetModeSpecificSoundFileName(modeParameters.mode, path)) return;
  // The third argument is 0 for index 0 alone, which is mode 2000, and 1 for every other mode.
  theSoundManager.Play(path, notify, modeParameters.modeIndex != 0 ? 1 : 0, kSoundMusic);
}

// Puts the narration controls back to rest, by a different route for each kind of player. Mode
// 2404 goes with the frame player group although its neighbours use the bar, in line with its row
// in the mode table, which has the single-view layout where theirs have time lapse. Modes in none
// of the groups need nothing.
void OrbelWin::NarrationDone() {
  const int32_t m = modeParameters.mode;
  HWND window = GetHandle();
  if (m >= 2101 && m <= 2103) {
    if (timeBarPlayer) timeBarPlayer->toggleSound();
  } else if ((m >= 2104 && m <= 2109) || m == 2404 || (m >= 2501 && m <= 2506)) {
    // Each button is looked up and tested separately, so a missing one does not prevent the other
    // from being switched.
    if (HWND play = GetDlgItem(window, kFramePlayerNarrationOff)) ShowWindow(play, SW_SHOW);
    if (HWND stop = GetDlgItem(window, kFramePlayerNarrationOn)) ShowWindow(stop, SW_HIDE);
  } else if ((m >= 2401 && m <= 2403) || (m >= 2405 && m <= 2407)) {
    HWND bar = GetDlgItem(window, 20);
    HWND button = bar ? GetDlgItem(bar, 104) : nullptr;
    // Imitates a click on control 104: the high word of the first parameter is 0, which is
    // BN_CLICKED, and the second carries the button's handle. The bar thus runs its ordinary
    // command handling.
    if (bar) SendMessage(bar, WM_COMMAND, 104, reinterpret_cast<LPARAM>(button));
  }
}

void OrbelWin::RemoveNarrationButtons() {
  RemoveModeControl(kFramePlayerNarrationOff);
  RemoveModeControl(kFramePlayerNarrationOn);
}

void OrbelWin::ShowModeInfo() {
  InfoDlg dialog(this, GetAppInstance(), modeParameters.mode, modeParameters.submode);
  // Whether there is text is asked of the constructed dialog, so a mode and submode without any
  // simply show nothing.
  if (dialog.hasText()) dialog.DoModal();
}
