// The main window and its modes: the one OrbelWin of the program (a frame window that shows the
// mode's background, the globe or movie of the mode, the small globe, the lists and the mode's
// controls), its per-mode tables, the change of mode, the per-pass loop, the painting, the menu
// paths and the menus built at run time, and the module's helpers that every subsystem calls. This
// header is the one place that declares what the rest of the program may call of it.
#pragma once

#include <cstdint>

#include "app/appw.h"
#include "app/mainpopup.h"
#include "app/placelist.h"
#include "app/window.h"
#include "classlib/values.h"
#include "globe/places.h"
#include "platform/win.h"

// Types of the subsystems that the main window holds or passes (defined with their own code).
struct PAVI;
struct GlobeRecord;
struct PlaceQueue;
struct QueuedPlace;
class DistMeasure;
class PiconList;
class PiconFrames;
class Picon;
class PiconBrowser;
struct PiconRecord;
class TimeBarPlayer;
class DateBar;
class YearBar;
class MciMovie;
class CityZoomView;
class Chart;
class GameObject;

// Display flags of the main window: what the globe shows.
enum : uint32_t {
  kShowCities = 0x2,
  kShowMapPins = 0x20,
  kShowMountains = 0x40,
  kShowOceanDepths = 0x80,
  kShowRivers = 0x100,
  kShowSeasAndLakes = 0x200,
  kShowVolcanoes = 0x400,
  kShowHomeLocation = 0x800,  // set only while the Distance To Home command draws
  kShowGrid = 0x1000,
  kShowDistanceMeasure = 0x40000,
};

// Mode ids (each equal to the mode's menu command id) that other subsystems test by name.
enum : int32_t {
  kModeStart = 2000,
  kModeEnvironmental = 2000,
  kModePhysical = 2001,
  kModePolitical = 2002,
  kModeStatistics = 2003,
  kModeQuizGame = 2004,
  kCommandPiconBrowser = 2005,  // a command, not a mode
  kModePostcards = 2006,
  kModeWorldClock = 2109,
  kModeCityView3D = 2505,
};

// ModeLayout: how the mode's screen is laid out.
enum : int32_t {
  kLayoutMainWithSmallGlobe = 1001,
  kLayoutTimeLapse = 1002,  // a bar under the picture
  kLayoutSingleView = 1003,
  kLayoutFullWidth = 1004,  // statistics, the quiz
};

// The globe mouse actions (appDrawAction).
enum : int32_t {
  IDLE_DRAW_ACTION = 0,
  SWEEP_DRAW_ACTION = 1,
  MEASURE_DRAW_ACTION = 2,
  MAPPIN_DRAW_ACTION = 3,
};

// Panel colours of the lists (COLORREF 0x00BBGGRR).
constexpr COLORREF kPanelTan = 0x7BA0B0;
constexpr COLORREF kPanelBlueGrey = 0xB09E8D;
constexpr COLORREF kPanelBrown = 0x7189B7;

// Where things sit in the client area of a 640 x 480 layout; every y loses CaptionMenuHeight on a
// screen of 480 lines (positions read from full-size pictures excepted).
constexpr int kGlobeAreaX = 60, kGlobeAreaY = 87, kGlobeAreaSize = 312;
constexpr int kSlaveGlobeX = 480, kSlaveGlobeY = 368, kSlaveGlobeSize = 64;
constexpr int kPiconAreaX = 430, kPiconAreaY = 256, kPiconAreaWidth = 160, kPiconAreaHeight = 80;
constexpr int kVolumeMenuItemAtStart = 123;

// The per-mode record inside the main window.
struct ModeParameters {
  int32_t modeIndex = 0;  // 0-59: the background table and the background touches
  int32_t musicFlag = 0;  // non-zero: the Music command may start the mode's music
  int32_t soundKind = 0;  // at the start: 0 nothing, 1 music, 2 narration, 3 the frame player's, 4 nothing
  int32_t mode = 0;
  int32_t submode = 0;    // the places list's PlaceType in globe modes; the chart id in 2003
  int32_t lastGlobeMode = kModeStart;
  int32_t lastGlobeSubmode = 3;
  int32_t layout = kLayoutMainWithSmallGlobe;
  int32_t piconFlag = 0;
  char globeAviPath[260] = "";  // resolved
  char slaveAviPath[260] = "";  // resolved; set only for 2000-2002
  String stripName;
  COLORREF panelColour = kPanelTan;
  int32_t distanceFlag = 0;
  int32_t infoLineFlag = 0;
  int32_t overlayFlag = 0;
  int32_t globeFlag = 0;
};

// The object of the three-dimensional city view (2505): it spins the city's globe while the
// button is held beside it.
class SanFran3D {
 public:
  explicit SanFran3D(class OrbelWin* window);
  virtual ~SanFran3D();
  void Loop(int buttonHeld);
  void LeftButtonDown(POINT point);
  void LeftButtonUp(POINT point);

  class OrbelWin* mainWindow;
};

// The date label of the date bars: the month in the high byte, the day in the low byte.
struct MonthDay {
  uint16_t value = 0x0101;  // 1 January
};

class OrbelWin : public Appw {
 public:
  OrbelWin();
  ~OrbelWin() override;

  // ---- window messages ----
  LRESULT Process_DESTROY() override;
  LRESULT Paint(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_DRAWITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MEASUREITEM(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftBD(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessLeftUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_LBUTTONDBLCLK(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_RBUTTONDOWN(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_NCHITTEST(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_SETCURSOR(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The picon timer's tick, the activation and the system commands (the suspension), the sound
  // device's notifications, the close, the keys, the window's size, the palette, the menus' help
  // to the Display popup and the focus.
  LRESULT Process_TIMER(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_ACTIVATEAPP(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_SYSCOMMAND(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MCINOTIFY(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_CLOSE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_KEYDOWN(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ProcessKeyUp(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_GETMINMAXINFO(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_WINDOWPOSCHANGED(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_PALETTECHANGED(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_QUERYNEWPALETTE(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MENUSELECT(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_MENUCHAR(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Process_SETFOCUS(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The mode commands (2000-3000 but the picon browser) and the zoom of the Display menu.
  void ModeCommand(int32_t id);
  void ZoomCommand(int in);
  // The picon browser (2005): a picon chosen in it changes to its mode.
  void PiconBrowserCommand();
  // The go-back button (6): back to the last main globe through a posted mode command.
  void GoBackCommand();
  // The ozone sequence buttons (10-12): the time line from frame 150, 0 or 299.
  void OzoneSequenceCommand(int id);
  // The File, Edit, Display, Sound, Help and Statistics commands the window answers itself (all
  // but Exit and the zoom); true when the id was one of them.
  bool MenuCommand(UINT message, WPARAM wParam, LPARAM lParam);
  bool FileEditCommand(int32_t id);
  bool DisplaySoundCommand(int32_t id);
  // The pre-create hook: the subject list and the places list become controls 1 and 2, then the
  // child controls are made (UpdateControls).
  int AfterCreate() override;
  // The post-menu hook: SetupMenus.
  int AfterMenu() override;

  // ---- the object and its settings ----
  // The program palette; works before the main window has a window.
  static HPALETTE GetPalette();
  void SetHomeLocation(const char* name, const BinaryAngle* latitude, const BinaryAngle* longitude, int32_t iconId,
                       int32_t placeType, int32_t placeNumber);
  void ReadHomeLocation();
  void WriteHomeLocation();
  void LoadStripBitmap();

  // ---- backgrounds and sounds ----
  int LoadBackground(int32_t modeIndex);
  int ChangeBackground(int32_t modeIndex);
  void ReloadStatisticsBackground();
  int PlayTransitionSound();
  void PlayModeMusic(int notify);
  void PlayModeSound();
  void NarrationDone();
  void RemoveNarrationButtons();
  void ShowModeInfo();

  // ---- change of mode ----
  void RememberGlobeMode();
  void RebuildGlobeRecord();
  void EndMode();
  int OpenGlobeAvi(const char* path, int withLabels, int depth);
  void CloseGlobeAvi();
  // 1 when the click was on the picon (and handled), else 0.
  int ClickPicon(int ignored, POINT point);
  void UpdateModeCursor();
  int SetupVisualModeChanges();
  void RemoveModeControls(int32_t oldMode, int32_t oldSubmode, int32_t newMode);
  void RemoveZoomAndPinButtons();
  int AddMapPinButton(const char* upName, const char* downName);
  int AddZoomButtons(const char* inUp, const char* inDown, const char* inDisabled, const char* outUp,
                     const char* outDown, const char* outDisabled);
  void UpdateZoomButtons();
  // The mode buttons: go back (6), the ozone sequences (10-12), play and stop (21, 23) and the
  // narration pair (22, 24); each answers 1, 0 after a picture that could not be had.
  int AddGoBackButton();
  int AddOzoneButtons();
  int AddPlayButtons(int showPlay);
  int AddSoundButtons(int narrationPlaying, int earStyle);
  void RemoveOzoneButtons();
  void RemoveGoBackButton();
  void AddCityZoomButtons();
  // A control of the mode's own, registered (and so owned) under its id; taken down again.
  void AddModeControl(Control* control, int32_t id);
  int RemoveModeControl(int32_t id);
  // The date (or year) bar of an Earth-science topic with its frame player and buttons.
  void SetupTimeStepBar(int32_t positions, int yearBar);
  // The mode's movie at its top-left corner, 320 x 240 with its play bar.
  void OpenModeMovie(int x, int y);
  // A mode's own pin list put in place of the user's (labels, pins, display flags and the popup's
  // row put aside), and the user's brought back when the mode ends.
  void SetupOwnPinList();
  void RestoreOwnPinList(int32_t newMode);
  // ---- the statistics mode's controls and its charts ----
  void SetupStatisticsControls();
  void RemoveStatisticsControls(int32_t oldSubmode);
  // The chart of the submode (13 globe, 14 line, 15 ranking, 16 scatter) made and shown; 1.
  int SetStatisticsSubmode(int32_t submode);
  // The chart of the old submode taken down; the place selected in the places list, or -1.
  int32_t EndStatisticsSubmode(int32_t oldSubmode);
  void SwitchChart(int32_t newSubmode);
  int StatisticsControlCommand(UINT message, WPARAM wParam, LPARAM lParam);
  YearBar* StatisticsYearBar();
  void DeleteChart();
  // The places list's rows for the current submode.
  void ShowPlaceListForSubmode();
  // The mode's own controls' commands; 1 when handled.
  int DynamicControlFunctions(UINT message, WPARAM wParam, LPARAM lParam);
  void PauseFramePlayer(int pause);

  // ---- the per-pass loop and the globe's mouse actions ----
  // The per-pass work of the main window; the main loop calls it before every look at the queue.
  void LoopFunction();
  void GlobeAction(HDC dc, GlobeRecord* record);
  void loopF(HDC dc, GlobeRecord* record);
  int GlobeLBUp(POINT point);
  int PickCountryAt(GlobeRecord* record);
  void UpdateSlaveGlobe(GlobeRecord* record, HDC dc);
  void ZoomStep(int in, int flags, int withExtras, int withGrid);
  int ZoomTowards(int level, int flags);
  int ZoomTo(int level, int flags);
  // How long the main loop may wait for input: INFINITE when nothing is timed, 0 when the loop
  // must run again at once, else the milliseconds until the next spin step is due.
  DWORD LoopWaitMs() const;
  // True (and the next step timed) when a spin step is due: the globe turns at a steady pace
  // whatever the speed of the machine.
  bool TakeSpinStep();

  // ---- painting ----
  void PaintGlobeArea(HDC dc, const PAINTSTRUCT* paint);
  void PaintSlaveGlobeArea(HDC dc, const PAINTSTRUCT* paint);
  void DrawGlobe(HDC dc);
  void BlitAviFrame(HDC dc, HDRAWDIB drawDib, PAVI* reader, int x, int y, int withLabels);
  void DrawSlaveGlobe(HDC dc, GlobeRecord* mainRecord);

  // ---- menus ----
  HMENU AddContentsMenu();
  int SetupMenus();

  // ---- the globe's overlays: highlighting, the distance measure, the info line, selection ----
  // Outline the feature (a country, a territory or a group) in the current globe frame and answer
  // where its title label goes in the client area, (-1, -1) when nothing of it is in view.
  POINT HighlightFeature(CountryID feature);
  POINT HighlightCountry(CountryID country);
  // A zero-terminated list of CountryIDs outlined as one region.
  POINT HighlightFeatureList(const CountryID* features);
  int createDistanceMeasure(int cursorX, int cursorY, int frame, const QueuedPlace* place);
  int deleteDistanceMeasure();  // 1 when a measure existed
  void RefreshDistanceMeasure(int printInfo);
  int InfoLineTextChanged(const char* text);  // 1 (and stored) when it differs from the stored text
  void ShowInfoLine(HDC dc, const char* text);
  void RepaintInfoLine(HDC dc, const RECT* update);
  void SelectPlace(PlaceQueue* queue, int32_t number, int32_t placeType, int noPicon);
  void SetMeasureEndPlace(PlaceQueue* queue, int32_t number, int32_t placeType);
  void SetupSlaveGlobe(GlobeRecord* mainRecord);
  // The feature whose label anchor was computed last: redrawing the same highlight keeps the
  // selected place and the distance measure, a newly highlighted feature clears them. Set it to 0
  // when the user picks a feature anew.
  CountryID lastAnchoredFeature = 0;
  // ---- the places list (control 2) and the subject list above it (control 1) ----
  LRESULT ProcessSubjectCombo(int32_t id, WPARAM word, HWND handle);
  void ChangePlaceList(int32_t index, int32_t mode);
  void SetPlaceListType(int32_t index, int32_t mode);
  void FillPlaceList(int32_t index, int32_t mode);
  LRESULT MainListBoxHandler(int32_t id, WPARAM word, HWND handle);
  int32_t GoToSelectedPlace(HINSTANCE instance, GlobeRecord* record, int ignored);
  // 1 when the globe was redrawn on the way, else 0.
  int MoveGlobeTo(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
  void SelectPlaceInList(int32_t place, int32_t placeType);
  // Appends the places of a kind in the order of its place list; 1, or 0 after a failure.
  int ListPlacesOfType(HWND listBox, int ignored, int32_t placeType);
  void ListPinFile(HWND listBox, const char* fileName);
  // The two lists' windows with their rows, the start mode's controls, the focus on the search.
  int CreateChildControls();
  void UpdateControls() override;
  // Selects the row of selectedCountry (when there is one) and all of the search text.
  void SelectCurrentPlaceInList();
  // The places list becomes the pin list's live pins.
  int ListMapPins();
  // ---- the context picons and the picon timer ----
  void ChangePicon(const PiconRecord* record, PiconFrames* frames, int whichPair, int toScreen);
  int32_t ShowPiconOfPlace(HWND window, int32_t place);
  // Turns and zooms the main globe to the current picon's place; 0 when the picon timer failed.
  int GoToPiconPlace(int withLabels);
  // Timer 1 at the picon delay (none for a delay of 0), and its end; 0 when the timer call failed.
  int StartPiconTimer();
  int StopPiconTimer();
  // The timer's work in the main globes: the list rebuilt when the view moved, its next picon shown.
  void CycleContextPicon(int32_t mode);
  void PausePiconTimer(HWND window);
  void ResumePiconTimer(HWND window);

  // ---- fields, in the object's order ----
  int32_t menuCharFlag = 0;
  DistMeasure* distanceMeasure = nullptr;
  TimeBarPlayer* timeBarPlayer = nullptr;
  int32_t framePlayerPaused = 0;  // the frame player was stopped by PauseFramePlayer(1)
  uint32_t modeControlIds = 0;    // bit n: control n was made by the mode's set-up
  MciMovie* modeMovie = nullptr;
  Chart* chart = nullptr;  // mode 2003; null when none
  CityZoomView* cityZoomView = nullptr;
  PiconBrowser* piconBrowser = nullptr;
  Picon* currentPicon = nullptr;
  HMENU runTimeMenus[7] = {};  // the Contents popup and its six submenus
  PAVIFILE slaveFile = nullptr;
  PAVISTREAM slaveStream = nullptr;
  PAVI* slavePAVI = nullptr;  // owned; "gslave.avi"
  HDRAWDIB slaveDrawDib = nullptr;
  PAVIFILE countryFile = nullptr;
  PAVISTREAM countryStream = nullptr;
  PAVI* countryPAVI = nullptr;  // owned; "gcountry.avi", a CountryID per pixel
  int32_t slaveFrame = 0;
  PlaceList placeList{2};                 // control 2
  MainWindowPopupList popupList{1};       // control 1, the list type above the places list
  HBITMAP piconBackground = nullptr;      // 160 x 80, from the background at the picon area
  HBITMAP stripBitmap = nullptr;
  HBRUSH editBrush = nullptr;
  HBITMAP contentsBitmap = nullptr;
  HBITMAP contentsHighlightBitmap = nullptr;
  HFONT boldFont = nullptr;  // "OrbelB 11"
  HFONT textFont = nullptr;  // "Orbel 10"
  int32_t volumeMenuItem = kVolumeMenuItemAtStart;
  int32_t volume = 0;  // 0 to 10; 0 is silent
  PiconList* contextPiconList = nullptr;
  String infoLineText;
  CountryID selectedCountry = 0;
  HBITMAP backgroundBitmap = nullptr;  // the whole 640 x 480 client picture
  BinaryAngle savedLatitude = 0;
  BinaryAngle savedLongitude = 0;
  int32_t savedZoomLevel = 0;
  BinaryAngle homeLatitude = 0;
  BinaryAngle homeLongitude = 0;
  char homeName[40] = "";
  int32_t homeIconId = 0;
  int32_t homePlaceType = 0;
  int32_t homePlaceNumber = 0;
  int32_t globeX = kGlobeAreaX;
  int32_t globeY = kGlobeAreaY;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  int32_t slaveX = kSlaveGlobeX;
  int32_t slaveY = kSlaveGlobeY;
  int32_t globeFrame = 0;
  PAVIFILE globeFile = nullptr;
  PAVISTREAM globeStream = nullptr;
  PAVI* globePAVI = nullptr;  // owned; the mode's globe
  HDRAWDIB globeDrawDib = nullptr;
  GameObject* game = nullptr;
  SanFran3D* sanFran = nullptr;
  int32_t spinCursorIndex = 0;  // 0 none, 1 to 8 clockwise from up
  HCURSOR spinCursors[8] = {};
  HCURSOR citySpinCursors[8] = {};
  HCURSOR standardCursor = nullptr;  // 160, the pointer over the globe proper
  HCURSOR pointerCursor = nullptr;   // 160 again
  HCURSOR insideCursor = nullptr;    // 158
  HCURSOR handCursor = nullptr;      // 159
  HCURSOR crossCursor = nullptr;     // 224
  HCURSOR arrowCursor = nullptr;
  HCURSOR currentCursor = nullptr;
  HICON appIcon = nullptr;  // icon 223
  ModeParameters modeParameters;
  uint32_t DisplayFlags = 0;
  uint32_t drawnFeatures = 0;  // what the last updateGlobeFeatureList drew
  int32_t sweepChanged = 0;
  int32_t spun = 0;
  int32_t buttonHeld = 0;  // the left button went down in the globe area and is still held
  int32_t appDrawAction = IDLE_DRAW_ACTION;
  PlaceQueue* placeQueue = nullptr;

  // The mode's id, submode and layout under the names the framework and globe code use.
  int32_t& mode = modeParameters.mode;
  int32_t& submode = modeParameters.submode;
  int32_t& layout = modeParameters.layout;
  // Kept for the framework, imaging and globe code.
  int32_t placeListType = 3;  // the PlaceType of the places list's rows
  int storyPicon = 0;
  CountryID highlightedFeature = 0;
  int32_t mainFrameShown = -1;
  int32_t slaveFrameShown = -1;
  String backgroundFileName;

 private:
  DWORD nextSpinTick = 0;
};

// Control ids of the main window.
enum : int {
  kListTypePopup = 1,
  kPlacesList = 2,
  kMapPinButton = 3,
  kZoomInButton = 4,
  kZoomOutButton = 5,
  kGoBackButton = 6,
  kOzoneButton = 10,
  kChlorButton = 11,
  kOzochButton = 12,
  kTimeBar = 20,  // the date, year or time-line bar
  kMovieSuperPlayButton = 29,  // on the play bar of a mode's movie
  kGlobeChartButton = 22,  // the statistics chart buttons
  kLineChartButton = 23,
  kRankingChartButton = 24,
  kScatterChartButton = 25,
  kModeControlLast = 29,  // the mode controls' ids run from 3 to this
  kFramePlayerPlay = 21,
  kFramePlayerNarrationOff = 22,
  kFramePlayerStop = 23,
  kFramePlayerNarrationOn = 24,
};

// The two picon frame sets of the main window's module: the exhibits ("exhib.avi" over
// "exhbmask.avi", records RCDATA 27000) and the flags ("flag.avi" over "flagmask.avi", 27001).
extern PiconFrames exhibitPiconFrames;
extern PiconFrames flagPiconFrames;
// Before the entry function's first step: moves to the program's folder when the settings file is
// not in the working folder or that is on a CD-ROM drive, then opens the two picon frame sets and
// registers their closing for the exit.
void FindSettingsFolderAndOpenPicons();
// The same folder search alone, and the closing of the two sets.
void FindSettingsFolder();
void ClosePiconFrameSets();

// ---- mode table ----
int SetModeParameters(OrbelWin* window, int32_t mode);
// 1 for an id SetModeParameters takes (any id below 2000 and the ids of the table).
int IsKnownMode(int32_t mode);
int IsGlobeMode(int32_t mode);
int IsStoryMode(int32_t mode);
int IsStoryGlobeMode(int32_t mode);
int IsMainGlobeMode(int32_t mode);
int ModeHasScaleBitmap(int32_t mode);
int32_t GetModeAndSubmode();  // (mode << 16) | submode; -1 without a main window

// ---- per-mode files (each writes the resolved path into the caller's 260 characters) ----
char* GetBackgoundFileName(int32_t modeIndex, char* path);
char* GetBackgroundScaleFileName(int32_t mode, char* path);
char* GetModeSpecificMappinFileName(int32_t id, char* path);
char* GetModeSpecificAVIFileName(int32_t mode, char* path);
char* GetModeSpecificSoundFileName(int32_t mode, char* path);
// The mode index's touches, drawn into the loaded picture before it is converted.
void RetouchBackground(BITMAPINFOHEADER* picture, int32_t modeIndex);
int DrawScaleBitmap(HBITMAP background, int32_t mode);
HBITMAP SavePiconBackground(HDC dc, HBITMAP background, int piconFlag);
// The ".jpg" form through the JPEG loader, else the ".bmp" form through the bitmap loader; null
// when neither loads. The caller's path is left as given.
HGLOBAL LoadPictureJpgThenBmp(const char* path);

// ---- the mode buttons ----
// Where the go-back button of a mode and layout sits (the y already on the screen's layout).
RECT GoBackButtonRect(int32_t mode, int32_t layout);
// A button's picture from its file in the program palette; one that cannot be read ends the
// program naming its path.
HBITMAP LoadButtonBitmapFile(const char* name);

// The zoom data of a city mode (2501-2504, 2506): its TILE resource and its movie's file name.
int CityZoomTileId(int32_t mode);
const char* CityMovieFileName(int32_t mode);

// ---- change of mode ----
int ChangeMode(OrbelWin* window, int32_t mode);
int startMode(OrbelWin* window, const char* globeAviPath);

// ---- the globe's mouse actions ----
int GlobeLBDown(OrbelWin* window, POINT point);
int IsPointOnGlobe(const GlobeRecord* record, int x, int y);
int IsPointPlaceType(int32_t placeType);
// The small globe's disc as a region (the caller deletes it).
HRGN getSlaveGlobeRgn();
void SelectListItemByData(HWND listBox, LPARAM value);
// The pace of the spin: one view step each this many milliseconds while the button is held.
constexpr DWORD kSpinStepMs = 100;

// ---- painting and redrawing ----
int PaintBackground(OrbelWin* window, HDC dc, const PAINTSTRUCT* paint);
int updateGlobeFeatureList(OrbelWin* mainWindow, HDC dc, GlobeRecord* record, int flags);
PAVI* getModeSpecificAVIFrame(PAVI* reader, int32_t frame);
void InvalidateGlobeAreas(HWND window);
void RedrawWholeWindow(HWND mainWindow);
int ValidateWholeWindow(HWND window, int ignored);
void ClampLabelRectToGlobe(HDC dc, const char* text, RECT* rect);
// 1 when the small globe shows its hidden picture in place of the globe.
int SmallGlobeShowsHiddenPicture();
// Set while RedrawWholeWindow repaints; the postcard page reads it.
extern int WholeWindowRedrawing;

// ---- fonts, palette, files and windows ----
HFONT GetOrbel10Font();
HFONT GetOrbelB11Font();
HFONT GetOrbelXB11Font();
// The program-wide "Orbel 11" and "OrbelXB 11" fonts, made with the main window.
void CreateProgramFonts();
void DeleteProgramFonts();
void SetExtensionJpg(char* fileName);
void SetExtensionBmp(char* fileName);
void AviFileInitCounted();
void AviFileExitCounted();
// How many users hold the AVI library now.
int AviFileHoldCount();
void AlignWindowToFourPixels(HWND window, int x, int y, int flush);
uint64_t GetSlaveGlobePosition();  // x in the low half

// ---- the home location ----
uint64_t GetHomeLatLong();  // latitude in the low half
const char* GetHomeLocationName();
int32_t GetHomeIconId();

// ---- stashes of the modes with a pin list of their own ----
void StashDisplayFlags(uint32_t* flags);
void RestoreDisplayFlags(uint32_t* flags);
void StashPlaceQueue(PlaceQueue** queue);
void RestorePlaceQueue(PlaceQueue** queue);
void SetDisplayFlag(HWND window, uint32_t* flags, int bit);

// ---- menu paths: menu items by their visible texts ("&Edit\nCu&t") ----
int findMenuItemByPath(const char* path, OrbelWin* window, HMENU* popup, int* position);
int enableMenuItemByPath(const char* path, OrbelWin* window);
int grayMenuItemByPath(const char* path, OrbelWin* window);
int enableMenuByPath(const char* path, OrbelWin* window);
int grayMenuByPath(const char* path, OrbelWin* window);
int checkMenuItemByPath(const char* path, OrbelWin* window);
int uncheckMenuItemByPath(const char* path, OrbelWin* window);
int checkMenuItemById(int id, OrbelWin* window);
int uncheckMenuItemById(int id, OrbelWin* window);
int getMenuStateByPath(const char* path, OrbelWin* window);
int renameMenuItemByPath(const char* path, const char* text, OrbelWin* window);
int appendMenuItemByPath(const char* path, int id, UINT flags, OrbelWin* window);
int getMenuPathOfCommand(int id, char* buffer, int length, OrbelWin* window);
int appendToTopLevelMenu(const char* text, OrbelWin* window);
int addSubMenuItems(const char* text, int id, const char* popupText, int columnBreak, OrbelWin* window);
int addSubMenuSeparator(const char* popupText, OrbelWin* window);
int deleteLastTopLevelMenu(OrbelWin* window);
int changeSubMenuItems(const char* oldText, const char* newText, int id, const char* popupText, OrbelWin* window);
int grayTopLevelMenus(OrbelWin* window);
int restoreTopLevelMenus(OrbelWin* window);
int disableTopLevelMenusNested(OrbelWin* window);
int enableTopLevelMenusNested(OrbelWin* window);

// ---- menu states ----
void resetMenusForMode(OrbelWin* mainWindow, int32_t mode);
int resetZoomMenuItems(OrbelWin* mainWindow);
void resetDisplayMenuChecks(HWND window, uint32_t flags);
void resetEditMenuForClipboard(HWND window);
void resetMappinMenuItems(int32_t placeType, int32_t place, HWND window);
void resetHomeLocAndDistMenuItems(int32_t placeType, int32_t mode, int32_t place, HWND window);
void setHomeAndDistanceItems(int enable);
// The "S&tatistics" popup of the statistics mode.
void addStatisticsMenu(OrbelWin* mainWindow);
// The chart items' checks, the Display popup and Print Chart when the chart shown changes (13-16).
void resetMenusForChartKind(OrbelWin* mainWindow, int32_t oldKind, int32_t newKind);

// ---- the Contents menu ----
// 1 when the picture index's group of the Contents menu holds the mode.
int IsModeInGroup(int pictureIndex, int32_t mode);
void DrawMenuCheckMark(HDC dc, int x, int y);

// ---- the time bars of the timed modes ----
// Control 20 of the main window for its mode: a date bar, a year bar (the caller shows either),
// or the time-line bar of a time-lapse movie (shown; 0 for a mode without labels).
int setUpTimeLineBar(int32_t mode);
DateBar* AddDateBar(int32_t count, int x, int y, int width, int height);
YearBar* AddYearBar(int32_t count, int x, int y, int width, int height);

// ---- the places list's search edit and the picon timer ----
// The row the list box gave the text (LB_ERR when none).
int AddListBoxString(HWND window, HWND listBox, const char* text);
// Before the first row that sorts after the text with accents folded; the row used, 0 without a
// list or a text.
int InsertListBoxStringSorted(HWND listBox, const char* text);
// The mode's default pin-list caption into out; a caption that is not empty becomes the current one.
void PinListCaptionForMode(int32_t mode, char* out, size_t size);
// The pin list's row of the list-type popup (row 4); 0 when its caption is empty.
int InsertPinListTypeItem(PopupList* popup, int32_t mode);
int InsertPinListItemText(PopupList* popup, const char* text);
int RemoveListTypeItem(HWND popupWindow, const char* text);
// The Display menu's map-pin item for a caption: "Map &Pins", else "Map &Pins: " and the caption.
void MapPinsItemText(const char* caption, char* out, size_t size);
// The pin list's caption went from oldCaption to newCaption: the Display item renamed (checked
// while the pins show), the popup's pin row made anew and newCaption selected, and the places
// list emptied for the pins (submode 5).
void resetDisplayMenuComboListbox(OrbelWin* window, const char* newCaption, const char* oldCaption);
HWND GetMainSearchEdit(HWND window);
void FocusMainSearchEdit(HWND window);
void SelectAllMainSearchEdit(HWND window);
void ClearMainSearchEdit(HWND window);
// 1 while the window timer 1 of the main window (the picon timer) runs.
extern int PiconTimerRunning;
// 1 while the program is the active application (set by every activation message).
extern int ApplicationActive;
// Stops (1) or starts again (0) the sound, the mode's movie, the time-bar player and the quiz game,
// each only when the other call changed it.
void SuspendActivity(int suspend);
// The suspension's switches and the remembered menu item as at the start.
void ResetSuspension();
void setupStorySpecificPicon(HWND window, int32_t mode);
// The context list of the main window for the view of the record: the 8 heaviest picons of the
// mode's table, each frame pair at most once where it would displace itself.
void setContextPiconList(GlobeRecord* globe);
// A picon table entry's weight for a view in a mode.
int32_t ContextPiconWeight(const PiconRecord& entry, BinaryAngle latitude, BinaryAngle longitude, int32_t mode);
// The first group below 330 that holds the place, else the place itself.
CountryID FindGroupOfPlace(CountryID place);
void showMappinInfoDialog(HWND window, const QueuedPlace* place);

// ---- the File and Display commands' shared steps ----
// The globe after a change of what it shows: its features, the grid over a highlight or for the
// Grid command (141), the measure and the globe drawn.
void RedrawPlaces(OrbelWin* window, int command);
// As resetDisplayMenuComboListbox, with the new caption itself as the popup's pin row.
void ChangePinListCaption(OrbelWin* window, const char* newCaption, const char* oldCaption);
// The picon of a story city's mode (the first picon of the table when its mode has none).
void ShowStoryCityPicon(int32_t place);

// ---- the frame readers of the main window's movies ----
// A reader over no stream, with no current frame.
PAVI* NewFrameReader();
// Frees the reader's row table and leaves it over no stream, with no current frame.
void ResetFrameReader(PAVI* reader);
