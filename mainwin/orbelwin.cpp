// The main window object: its construction (the settings, fonts, palette, background, the three
// globe movies, cursors and the globe record of the start mode), its destruction, the home
// location in the settings file, and the small services every subsystem reads of it.
#include "mainwin/orbelwin.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/cdrom.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/frameplayer.h"
#include "app/pumps.h"
#include "app/timelinebar.h"
#include "features/pininfo.h"
#include "features/prefs.h"
#include "features/printing.h"
#include "game/game.h"
#include "globe/cityview.h"
#include "globe/colouring.h"
#include "globe/infoline.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "globe/navigate.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "imaging/piconbrowser.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/tmlnmovi.h"
#include "media/soundmgr.h"
#include "platform/win.h"
#include "resources/orbelids.h"

// Builds and tears down the main window object and serves small helpers to the rest of the
// program. The folder search has to run before the constructor, because the settings file is named
// relative to the working folder. The constructor reads the settings, fixes the start mode's
// parameters, loads the palette, and then loads the bitmaps and movies that need both; the
// destructor saves the settings and releases what was made. Fonts, the AVI library count and the
// stashes of display flags and place queue live in one module record outside the window. The home
// and font getters go through MainWindowObject and give a fallback value when there is no window.
PiconFrames exhibitPiconFrames;
PiconFrames flagPiconFrames;
int PiconTimerRunning = 0;

namespace {

// The leading ".\\" ties the file to the working folder; the profile functions would look for a
// bare name in the Windows folder.
constexpr const char* kSettingsFile = ".\\orbel.ini";
constexpr const char* kHomeSection = "Home Location";
constexpr int kAppIconId = 223;

struct ModuleState {
  HFONT orbel11 = nullptr;    // "Orbel 11"
  HFONT orbelXB11 = nullptr;  // "OrbelXB 11"
  // Holds taken by AviFileInitCounted and not yet given back; the library is open while this is
  // above zero.
  int aviFileHolds = 0;
  uint32_t stashedDisplayFlags = 0;
  // Owned here while not null. There is one slot, so stashes do not nest.
  PlaceQueue* stashedPlaceQueue = nullptr;
};
// The record is built at the first call, so a caller does not depend on the order in which global
// objects are constructed.
ModuleState& Module() {
  static ModuleState state;
  return state;
}

// A negative height asks for the character height without internal leading, so -11 means 11 units.
// A face name too long for the LOGFONT field is cut, still terminated. The caller owns the font.
HFONT MakeFont(const char* face, int height, int weight) {
  LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
  return CreateFontIndirect(&font);
}

int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// One key of [Home Location] as a number within its field's range; a value that is not a number,
// or does not fit, gives the key's default (and says so on the error stream).
long ReadHomeNumber(const char* key, const char* fallback, long lowest, long highest) {
  char text[41] = "";
  GetPrivateProfileString(kHomeSection, key, fallback, text, sizeof text, kSettingsFile);
  // strtol sets errno on overflow but does not clear it on success, so a stale error would make a
  // good number look bad.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Three tests for three kinds of bad text: "abc" or an empty value leaves end at the start,
  // "12x" leaves a character over, and a number too big for a long sets errno.
  const bool number = end != text && *end == '\0' && errno == 0;
  // A well-formed number can still be refused: a latitude of 2000000000 lies above 0x40000000
  // (1073741824), so the default is taken.
  if (number && value >= lowest && value <= highest) return value;
  std::cerr << "[Home Location] \"" << key << "\" = \"" << text << "\" is not a usable value; taking " << fallback
            << "\n";
  // The fallback is not checked against the range, so a caller must pass one that lies inside it.
  return std::strtol(fallback, nullptr, 10);
}

void WriteHomeNumber(const char* key, long value) {
  // The longest 32-bit value, "-2147483648", takes 12 characters with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%ld", value);
  WritePrivateProfileString(kHomeSection, key, text, kSettingsFile);
}

// A packed DIB file as a device bitmap in the program palette; null when it cannot be read.
HBITMAP LoadBitmapFile(const char* name, int shift = 0) {
  char path[260];
  if (!FileName(name, path)) return nullptr;
  HGLOBAL dib = LoadDibFile(path);
  if (!dib) return nullptr;
  HBITMAP bitmap = BitmapHandleFromDibHandle(dib, OrbelWin::GetPalette(), DIB_RGB_COLORS, shift);
  // The DIB is only the source of the conversion, so it is freed whether or not a bitmap came out
  // of it. The caller owns the bitmap alone.
  FreeGlobalHandle(dib);
  return bitmap;
}

// Opens one of the main window's movies: the file, its first video stream and a frame reader.
// The failures end the program with the given texts.
void OpenMovie(const char* path, PAVIFILE* file, PAVISTREAM* stream, PAVI* reader, int bitCount, bool ownFormat,
               const char* noStream) {
  if (AVIFileOpen(file, path, OF_READ, nullptr) != 0) {
    *file = nullptr;
    // The handle was set to null first, so a later test such as the destructor's on globeFile sees
    // a movie that is not open.
    ReportError(kErrorReadFile, 0, path);
    return;
  }
  if (AVIFileGetStream(*file, stream, streamtypeVIDEO, 0) != 0) {
    *stream = nullptr;
    ReportError(kErrorOwnText, 0, noStream);
    return;
  }
  ResetFrameReader(reader);
  // With ownFormat the null format leaves the choice to the AVI library and bitCount plays no
  // part. The country movie is opened this way because its pixels are ids to look up, not colours
  // to convert.
  PGETFRAME getter = ownFormat ? AVIStreamGetFrameOpen(*stream, nullptr) : ZRW_AVIStreamOpenFrame(*stream, bitCount);
  PAVIInit(reader, getter, *stream);
}

}  // namespace

// ---- the frame readers of the three movies --------------------------------------------------------

PAVI* NewFrameReader() {
  // The memory must be zeroed: the reset frees the row table the reader holds, and so has to find
  // a null pointer there on a new reader.
  auto* reader = static_cast<PAVI*>(std::calloc(1, sizeof(PAVI)));
  ResetFrameReader(reader);
  return reader;
}

void ResetFrameReader(PAVI* reader) { PAVIReset(reader); }

// ---- before the entry function -------------------------------------------------------------------

void FindSettingsFolder() {
  char root[4] = "C:\\";
  // _getdrive counts from 1 for A, so drive 3 gives 'A' + 3 - 1 = 'C'.
  root[0] = static_cast<char>('A' + _getdrive() - 1);
  // A settings file on a CD-ROM does not end the search, since the preferences and home location
  // are written back to that file.
  if (GetFileAttributes(kSettingsFile) != INVALID_FILE_ATTRIBUTES && !IsCdRomDrive(root)) return;
  char folder[261] = "";
  // One byte is kept back so that the terminator can be set below even if the registry text fills
  // the buffer or lacks one.
  LONG size = sizeof folder - 1;
  if (RegQueryValue(HKEY_CLASSES_ROOT, "3DORBEL", folder, &size) != ERROR_SUCCESS || folder[0] == '\0') return;
  folder[sizeof folder - 1] = '\0';
  // Either case of the letter gives an index from 0, and _chdrive counts from 1: "d:\\orbel" gives
  // 3, then drive 4.
  const int letter = folder[0] >= 'a' && folder[0] <= 'z' ? folder[0] - 'a' : folder[0] - 'A';
  if (_chdrive(letter + 1) != 0) MessageBox(nullptr, "Cannot change drive to find .ini file", "3D Orbel", MB_OK);
  // The folder is tried even when the drive could not be changed to.
  if (_chdir(folder) != 0) MessageBox(nullptr, "Cannot change directory to find .ini file", "3D Orbel", MB_OK);
}

void ClosePiconFrameSets() {
  exhibitPiconFrames.Close();
  flagPiconFrames.Close();
}

void FindSettingsFolderAndOpenPicons() {
  // This comes first because it may change the working folder, which should be settled before
  // files are opened by bare name.
  FindSettingsFolder();
  exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
  flagPiconFrames.Open("flag.avi", "flagmask.avi");
  // The window's destructor does not close these sets, so the exit handler does.
  std::atexit(ClosePiconFrameSets);
}

// ---- construction and destruction ----------------------------------------------------------------

OrbelWin::OrbelWin() {
  // The readers are made before any early return, because OpenMovie fills them and the destructor
  // hands all three to PAVIFree.
  globePAVI = NewFrameReader();
  slavePAVI = NewFrameReader();
  countryPAVI = NewFrameReader();

  boldFont = MakeFont("OrbelB 11", -11, FW_BOLD);
  textFont = MakeFont("Orbel 10", -10, FW_NORMAL);
  CreateInfoLineFont();
  CreateProgramFonts();

  ReadPreferences();
  ReadHomeLocation();
  savedZoomLevel = 0;
  // The saved view starts at the home location, so it must follow ReadHomeLocation.
  savedLatitude = homeLatitude;
  savedLongitude = homeLongitude;

  if (HBITMAP pattern = LoadBitmap(GetAppInstance(), "editBack")) {
    editBrush = CreatePatternBrush(pattern);
    // A pattern brush keeps its own copy of the bitmap, so the source can go at once.
    DeleteObject(pattern);
  }

  globeX = kGlobeAreaX;
  // On a small screen the layout moves up by the caption and menu height; x positions stay as they
  // are.
  globeY = kGlobeAreaY - SmallScreenShift();
  slaveX = kSlaveGlobeX;
  slaveY = kSlaveGlobeY - SmallScreenShift();

  selectedCountry = 0;
  modeParameters.submode = 3;
  modeParameters.lastGlobeSubmode = 3;
  SetModeParameters(this, kModeStart);

  // Every bitmap and DrawDib below is made with GetPalette(), so the palette has to exist by now.
  LoadProgramPalette();
  if (!GetPalette()) ReportError(kErrorWindowsResource, 0);
  // The background, its touches and the picon area's copy: as at every change of mode, without
  // the scale picture, which the start mode does not have.
  LoadBackground(modeParameters.modeIndex);
  placeQueue = CreatePlaceQueue();
  if (!backgroundBitmap) {
    ReportError(kErrorOwnText, 0, "Cannot load initial background bitmap.");
    return;
  }

  contentsBitmap = LoadBitmapFile("contents.bmp");
  contentsHighlightBitmap = LoadBitmapFile("cont_hil.bmp");
  LoadStripBitmap();

  // The library must be initialised before the first AVIFileOpen. The destructor gives this hold
  // back after the movies are closed.
  AviFileInitCounted();
  OpenMovie(modeParameters.globeAviPath, &globeFile, &globeStream, globePAVI, -1, false, "Stream constructor failed.");
  globeDrawDib = DrawDibOpenAndSetPalette(GetPalette());
  getAVIFrame(globePAVI, 0);
  OpenMovie(modeParameters.slaveAviPath, &slaveFile, &slaveStream, slavePAVI, -1, false,
            "Stream constructor failed - slaveGlobeFile");
  slaveDrawDib = DrawDibOpenAndSetPalette(GetPalette());
  getAVIFrame(slavePAVI, 0);
  char countryPath[260];
  FileName("gcountry.avi", countryPath);
  OpenMovie(countryPath, &countryFile, &countryStream, countryPAVI, 8, true, "Stream constructor failed - countryFile");

  // The cursors of the spin directions in pairs, normal and city view, then the globe's.
  static const int kSpinCursorIds[16] = {IDCUR_SPIN_UP,         IDCUR_SPIN_UPRIGHT,     IDCUR_SPIN_RIGHT,
                                         IDCUR_SPIN_DOWNRIGHT,  IDCUR_SPIN_DOWN,        IDCUR_SPIN_DOWNLEFT,
                                         IDCUR_SPIN_LEFT,       IDCUR_SPIN_UPLEFT,      IDCUR_CITYSPIN_UP,
                                         IDCUR_CITYSPIN_UPRIGHT, IDCUR_CITYSPIN_RIGHT,  IDCUR_CITYSPIN_DOWNRIGHT,
                                         IDCUR_CITYSPIN_DOWN,   IDCUR_CITYSPIN_DOWNLEFT, IDCUR_CITYSPIN_LEFT,
                                         IDCUR_CITYSPIN_UPLEFT};
  HINSTANCE instance = GetAppInstance();
  // The first eight ids fill spinCursors and the next eight citySpinCursors, both clockwise from
  // up: i = 9 goes to citySpinCursors[1], up-right.
  for (int i = 0; i < 16; ++i) {
    HCURSOR cursor = LoadCursor(instance, MAKEINTRESOURCE(kSpinCursorIds[i]));
    (i < 8 ? spinCursors[i] : citySpinCursors[i - 8]) = cursor;
  }
  standardCursor = LoadCursor(instance, MAKEINTRESOURCE(IDCUR_POINTER));
  pointerCursor = LoadCursor(instance, MAKEINTRESOURCE(IDCUR_POINTER));
  insideCursor = LoadCursor(instance, MAKEINTRESOURCE(IDCUR_INSIDE));
  handCursor = LoadCursor(instance, MAKEINTRESOURCE(IDCUR_HAND));
  crossCursor = LoadCursor(instance, MAKEINTRESOURCE(IDCUR_CROSSHAIR));
  // A null instance asks for the system's own arrow, not a resource of the program.
  arrowCursor = LoadCursor(nullptr, IDC_ARROW);
  currentCursor = arrowCursor;
  appIcon = LoadIcon(instance, MAKEINTRESOURCE(kAppIconId));

  if (!modeParameters.globeFlag) {
    ReportError(kErrorOwnText, 0, "Starting app not in one of the globe modes - arghhh!");
    return;
  }
  RebuildGlobeRecord();
  if (theMainGlobe) {
    globeFrame = theMainGlobe->frame;
    SetupGlobeCamera(theMainGlobe);
    getAVIFrame(globePAVI, globeFrame);
    SetupSlaveGlobe(theMainGlobe);
    // Read after SetupSlaveGlobe, which prepares the small globe. Without a small globe record
    // slaveFrame keeps its initial 0.
    if (theMainGlobe->smallGlobe) slaveFrame = theMainGlobe->smallGlobe->frame;
    getAVIFrame(slavePAVI, slaveFrame);
  }

  contextPiconList = new PiconList();
}

OrbelWin::~OrbelWin() {
  for (HMENU& menu : runTimeMenus) {
    // Destroying a popup also destroys its submenus, so later entries may already be gone; IsMenu
    // filters out those handles.
    if (menu && IsMenu(menu)) DestroyMenu(menu);
    menu = nullptr;
  }
  if (boldFont) DeleteObject(boldFont);
  if (textFont) DeleteObject(textFont);
  boldFont = textFont = nullptr;

  WritePreferences();
  WriteHomeLocation();
  DeleteInfoLineFont();
  if (volume != 0) theSoundManager.Stop();

  if (contentsBitmap) DeleteObject(contentsBitmap);
  if (contentsHighlightBitmap) DeleteObject(contentsHighlightBitmap);
  FreeGlobeRecords(&theMainGlobe);
  if (editBrush) DeleteObject(editBrush);

  delete currentPicon;
  currentPicon = nullptr;
  if (piconBrowser) {
    // The window is destroyed while its object still exists, so the messages of its destruction
    // have an object to reach.
    if (piconBrowser->GetHandle()) DestroyWindow(piconBrowser->GetHandle());
    delete piconBrowser;
    piconBrowser = nullptr;
  }
  delete sanFran;
  sanFran = nullptr;
  delete game;
  game = nullptr;

  if (backgroundBitmap) DeleteObject(backgroundBitmap);
  backgroundBitmap = nullptr;
  ResetProgramPalette();  // the palette handle and its memory
  if (placeQueue) DeletePlaceQueue(placeQueue);
  placeQueue = nullptr;
  // While a mode's own pin list is in place the user's queue waits in the stash, so there can be
  // two queues to free. The null afterwards turns any later RestorePlaceQueue into a no-op.
  if (Module().stashedPlaceQueue) DeletePlaceQueue(Module().stashedPlaceQueue);
  Module().stashedPlaceQueue = nullptr;
  if (stripBitmap) DeleteObject(stripBitmap);
  if (piconBackground) DeleteObject(piconBackground);
  stripBitmap = piconBackground = nullptr;
  if (contextPiconList) {
    contextPiconList->FreeRecords();
    delete contextPiconList;
    contextPiconList = nullptr;
  }

  deleteDistanceMeasure();
  ReleasePrinterDC();
  FreePrinterSetup();
  CloseCountryMovie();
  FreeMapPinLists();
  // Cursors from LoadCursor are shared resources, so the handles are dropped without being
  // destroyed.
  for (HCURSOR& c : spinCursors) c = nullptr;
  for (HCURSOR& c : citySpinCursors) c = nullptr;
  if (appIcon) DestroyIcon(appIcon);
  appIcon = nullptr;

  FreePlaceNameCache();
  EndMode();
  // The mode's own controls and objects are the object's to free; their windows went with the
  // main window's.
  DeleteChart();
  delete timeBarPlayer;
  timeBarPlayer = nullptr;
  delete modeMovie;
  modeMovie = nullptr;
  delete cityZoomView;
  cityZoomView = nullptr;
  // Control 20 may be a date, year or time-line bar; the cast picks out the last, whose movie is
  // deleted here. This must precede the loop below, which takes the control down.
  auto* bar = (modeControlIds & (1u << kTimeBar)) ? dynamic_cast<TimeLineBar*>(findControl(kTimeBar)) : nullptr;
  if (bar) {
    delete bar->movie;
    bar->movie = nullptr;
  }
  // A control is removed when its bit says the mode made it and it is still registered. Ids 3 to
  // 29 fit the 32-bit mask.
  for (int id = kMapPinButton; id <= kModeControlLast; ++id)
    if ((modeControlIds & (1u << id)) && findControl(id)) RemoveModeControl(id);
  if (slaveDrawDib) DrawDibClose(slaveDrawDib);
  slaveDrawDib = nullptr;
  PAVICloseMovie(&slaveFile, &slaveStream, slavePAVI);
  PAVICloseMovie(&countryFile, &countryStream, countryPAVI);
  if (globeFile) CloseGlobeAvi();
  // Given back after the streams and files above are closed, as those calls still need the
  // library.
  AviFileExitCounted();
  DeleteProgramFonts();
  // The readers go last because the closing calls above are handed them.
  PAVIFree(globePAVI);
  PAVIFree(slavePAVI);
  PAVIFree(countryPAVI);
  globePAVI = slavePAVI = countryPAVI = nullptr;
}

LRESULT OrbelWin::Process_DESTROY() {
  // The child controls' windows go with this one: each control lets go of its window in its own
  // WM_DESTROY, which follows this one (asking them here would take their handles before it).
  if (PiconTimerRunning && IsWindow(GetHandle())) {
    KillTimer(GetHandle(), 1);
    PiconTimerRunning = 0;
  }
  return Appw::Process_DESTROY();
}

// Non-zero tells Windows the erasing is done, which avoids a flash of background before Paint
// draws the picture.
LRESULT OrbelWin::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

int OrbelWin::AfterCreate() {
  addControl(&popupList, kListTypePopup);
  addControl(&placeList, kPlacesList);
  UpdateControls();
  return 1;
}

int OrbelWin::AfterMenu() { return SetupMenus(); }

HPALETTE OrbelWin::GetPalette() { return TheProgramPalette.handle; }

// ---- the home location ---------------------------------------------------------------------------

void OrbelWin::ReadHomeLocation() {
  // The bounds treat 0x40000000 as a quarter turn: latitude may go 90 degrees either way,
  // longitude round the whole 32-bit circle. The defaults come to about 51.5 degrees north and
  // 0.17 west.
  homeLatitude = static_cast<BinaryAngle>(ReadHomeNumber("Home Location Latitude", "614418932", -0x40000000L, 0x40000000L));
  homeLongitude = static_cast<BinaryAngle>(ReadHomeNumber("Home Location Longitude", "-1988809", INT32_MIN, INT32_MAX));
  GetPrivateProfileString(kHomeSection, "Home Location Name", "London", homeName, sizeof homeName, kSettingsFile);
  homeIconId = static_cast<int32_t>(ReadHomeNumber("Home Location Icon ID", "301", 0, 0xFFFF));
  homePlaceType = static_cast<int32_t>(ReadHomeNumber("Home Location Place Type", "1", 1, 11));
  homePlaceNumber = static_cast<int32_t>(ReadHomeNumber("Home Location Place Number", "1666", 0, 0xFFFF));
}

void OrbelWin::WriteHomeLocation() {
  WriteHomeNumber("Home Location Latitude", homeLatitude);
  WriteHomeNumber("Home Location Longitude", homeLongitude);
  WritePrivateProfileString(kHomeSection, "Home Location Name", homeName, kSettingsFile);
  WriteHomeNumber("Home Location Icon ID", homeIconId);
  WriteHomeNumber("Home Location Place Type", homePlaceType);
  WriteHomeNumber("Home Location Place Number", homePlaceNumber);
}

// A null name is stored as empty, while a null latitude or longitude keeps the old one; the three
// ids are replaced in every case. A name is cut at 39 characters. The result goes to the settings
// file at once.
void OrbelWin::SetHomeLocation(const char* name, const BinaryAngle* latitude, const BinaryAngle* longitude,
                               int32_t iconId, int32_t placeType, int32_t placeNumber) {
  std::snprintf(homeName, sizeof homeName, "%s", name ? name : "");
  if (latitude) homeLatitude = *latitude;
  if (longitude) homeLongitude = *longitude;
  homeIconId = iconId;
  homePlaceType = placeType;
  homePlaceNumber = placeNumber;
  WriteHomeLocation();
}

uint64_t GetHomeLatLong() {
  const OrbelWin* w = MainWindowObject;
  if (!w) return ~uint64_t{0};
  // Each half passes through uint32_t first, or a negative latitude would spread its sign over the
  // longitude: latitude -1 and longitude 2 must give 0x00000002FFFFFFFF.
  return static_cast<uint32_t>(w->homeLatitude) | (static_cast<uint64_t>(static_cast<uint32_t>(w->homeLongitude)) << 32);
}
// The pointer leads into the window object, so its text changes with SetHomeLocation and it must
// not outlive the window.
const char* GetHomeLocationName() { return MainWindowObject ? MainWindowObject->homeName : ""; }
int32_t GetHomeIconId() { return MainWindowObject ? MainWindowObject->homeIconId : -1; }

uint64_t GetSlaveGlobePosition() {
  const OrbelWin* w = MainWindowObject;
  if (!w) return ~uint64_t{0};
  // Packed like GetHomeLatLong; all ones stands for no main window.
  return static_cast<uint32_t>(w->slaveX) | (static_cast<uint64_t>(static_cast<uint32_t>(w->slaveY)) << 32);
}

// ---- fonts ----------------------------------------------------------------------------------------

void CreateProgramFonts() {
  ModuleState& m = Module();
  // Existing fonts are kept, so a repeated call does not leak a handle.
  if (!m.orbel11) m.orbel11 = MakeFont("Orbel 11", -11, FW_NORMAL);
  if (!m.orbelXB11) m.orbelXB11 = MakeFont("OrbelXB 11", -11, FW_BOLD);
}

void DeleteProgramFonts() {
  ModuleState& m = Module();
  if (m.orbel11) DeleteObject(m.orbel11);
  if (m.orbelXB11) DeleteObject(m.orbelXB11);
  m.orbel11 = m.orbelXB11 = nullptr;
}

// The font belongs to the window or is a stock object, so the caller must not delete it. The same
// holds for the two getters below.
HFONT GetOrbel10Font() {
  if (MainWindowObject && MainWindowObject->textFont) return MainWindowObject->textFont;
  return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

HFONT GetOrbelB11Font() {
  if (MainWindowObject && MainWindowObject->boldFont) return MainWindowObject->boldFont;
  return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

HFONT GetOrbelXB11Font() {
  if (Module().orbelXB11) return Module().orbelXB11;
  return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

// ---- files and windows ----------------------------------------------------------------------------

void AviFileInitCounted() {
  // Just the step from 0 to 1 opens the library; later callers are counted.
  if (Module().aviFileHolds++ == 0) AVIFileInit();
}

int AviFileHoldCount() { return Module().aviFileHolds; }

void AviFileExitCounted() {
  ModuleState& m = Module();
  // The test on zero ignores a release without a hold, as when the constructor returned before
  // taking its own.
  if (m.aviFileHolds > 0 && --m.aviFileHolds == 0) AVIFileExit();
}

namespace {
// The last three characters become the extension; a name too short to have one is left alone.
void SetExtension(char* fileName, const char* extension) {
  if (!fileName) return;
  const size_t length = std::strlen(fileName);
  if (length < 4) return;
  // Three characters are overwritten and the terminator stays: "city.bmp" has length 8, so the
  // copy starts at 5 and gives "city.jpg". The name must end in a three-letter extension.
  std::memcpy(fileName + length - 3, extension, 3);
}
}  // namespace

void SetExtensionJpg(char* fileName) { SetExtension(fileName, "jpg"); }
void SetExtensionBmp(char* fileName) { SetExtension(fileName, "bmp"); }

void AlignWindowToFourPixels(HWND window, int x, int y, int flush) {
  if (!IsWindow(window)) return;
  POINT p{x, y};
  ClientToScreen(window, &p);
  // Rounds the screen x of the client point up to a multiple of four: 10 gives 12, a shift of 2,
  // and 12 gives 0. The window therefore moves right by at most 3 pixels.
  const int shift = ((p.x + 3) & ~3) - p.x;
  if (shift) {
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, r.left + shift, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (flush) FlushUserInput();
}

int IsPointPlaceType(int32_t placeType) {
  return placeType == CITIES || placeType == MAPPINS || placeType == MOUNTAINS || placeType == OCEAN_DEPTHS ||
                 placeType == VOLCANOES
             ? 1
             : 0;
}

// The old strip stays in use until the new one has loaded. The window owns the bitmap and both
// lists are given the handle, so every change must update both.
void OrbelWin::LoadStripBitmap() {
  char path[260];
  FileName(modeParameters.stripName.str(), path);
  HGLOBAL dib = LoadDibFile(path);
  HBITMAP bitmap = dib ? BitmapHandleFromDibHandle(dib, GetPalette(), DIB_RGB_COLORS, 0) : nullptr;
  if (dib) FreeGlobalHandle(dib);
  if (!bitmap) {
    ReportError(kErrorOwnText, 0, "Cannot load \"%s\".", path);
    return;
  }
  if (stripBitmap) DeleteObject(stripBitmap);
  stripBitmap = bitmap;
  popupList.background = stripBitmap;
  placeList.setBackgroundBitmap(stripBitmap);
  // The list needs the palette just on 256-colour displays.
  if (DisplayBitsPerPixel == 8) placeList.setPalette(GetPalette());
}

// ---- the modes with a pin list of their own --------------------------------------------------------

void StashDisplayFlags(uint32_t* flags) {
  // Flags of 0x1020 (grid and map pins) are put aside and the caller's become 0. A second stash
  // before a restore overwrites the first.
  Module().stashedDisplayFlags = *flags;
  *flags = 0;
}

void RestoreDisplayFlags(uint32_t* flags) { *flags = Module().stashedDisplayFlags; }

void StashPlaceQueue(PlaceQueue** queue) {
  ModuleState& m = Module();
  // A queue still in the slot is freed before being overwritten. The caller's queue then becomes
  // the module's, and the caller gets a new one.
  if (m.stashedPlaceQueue) DeletePlaceQueue(m.stashedPlaceQueue);
  m.stashedPlaceQueue = *queue;
  *queue = CreatePlaceQueue();
}

void RestorePlaceQueue(PlaceQueue** queue) {
  ModuleState& m = Module();
  // With nothing stashed the caller keeps its queue, so a second restore does no harm.
  if (!m.stashedPlaceQueue) return;
  if (*queue) DeletePlaceQueue(*queue);
  *queue = m.stashedPlaceQueue;
  // Ownership is back with the caller; a pointer left here would be deleted again by the next
  // stash or the destructor.
  m.stashedPlaceQueue = nullptr;
}

void SetDisplayFlag(HWND window, uint32_t* flags, int bit) {
  // The argument is a bit position, not a mask: 5 gives 0x20, the map pins.
  const uint32_t mask = uint32_t{1} << bit;
  if (*flags & mask) return;
  *flags |= mask;
  resetDisplayMenuChecks(window, *flags);
}

// ---- the selected place and the small globe ---------------------------------------------------------

void OrbelWin::SelectPlace(PlaceQueue* queue, int32_t number, int32_t placeType, int noPicon) {
  if (!queue) return;
  SelectQueuedPlace(queue, number, placeType);
  // Choosing a place drops the selected country, so the two are not selected together.
  selectedCountry = 0;
  HWND window = GetHandle();
  resetMappinMenuItems(placeType, number, window);
  resetHomeLocAndDistMenuItems(placeType, modeParameters.mode, number, window);
  if (modeParameters.piconFlag && !noPicon && placeType == CITIES && IsStoryCity(number)) ShowStoryCityPicon(number);
}

void ShowStoryCityPicon(int32_t place) {
  const int32_t mode = CityToStoryMode(place);
  if (mode == 0 || !MainWindowObject) return;
  HRSRC resource = nullptr;
  HGLOBAL memory = nullptr;
  const PiconRecord* table = LoadPiconResources(GetAppInstance(), &resource, &memory, 27000);
  if (!table) return;
  // The first record stands in when no record has the story's mode, so the loop can end without a
  // match.
  const PiconRecord* chosen = table;
  for (const PiconRecord* r = table; !IsPiconListTerminator(r); ++r) {
    if (r->targetMode == mode) {
      chosen = r;
      break;
    }
  }
  // The chosen record lies inside the loaded resource, so the picon must be changed before the
  // resource is freed.
  MainWindowObject->ChangePicon(chosen, &exhibitPiconFrames, 0, 0);
  FreePiconResources(memory);
}

// The leading :: reaches the free function, which this member of the same name hides.
void OrbelWin::SetupSlaveGlobe(GlobeRecord* mainRecord) {
  ::SetupSlaveGlobe(mainRecord, modeParameters.layout, modeParameters.mode, SmallScreenShift());
}

// ---- the places list's search edit -------------------------------------------------------------------

HWND GetMainSearchEdit(HWND window) {
  if (!window || !MainWindowObject || MainWindowObject->GetHandle() != window) return nullptr;
  HWND edit = MainWindowObject->placeList.GetSearchEdit().GetHandle();
  return edit && IsWindowVisible(edit) ? edit : nullptr;
}

void FocusMainSearchEdit(HWND window) {
  if (HWND edit = GetMainSearchEdit(window)) SetFocus(edit);
}

void SelectAllMainSearchEdit(HWND window) {
  if (HWND edit = GetMainSearchEdit(window)) SendMessage(edit, EM_SETSEL, 0, -1);
}

void ClearMainSearchEdit(HWND window) {
  if (HWND edit = GetMainSearchEdit(window)) SetWindowText(edit, "");
}
