// The main window and its modes as the framework, imaging, media and globe code see them: the
// OrbelWin fields and operations they use and the main window module's helpers. The main window
// itself is built with the main window's own code; this header is the one place that declares
// what the rest of the program may call.
#pragma once

#include <cstdint>

#include "app/appw.h"
#include "app/window.h"
#include "classlib/values.h"
#include "globe/places.h"
#include "platform/types.h"

// Types of the subsystems that the main window holds or passes (defined with their own code).
struct PAVI;
struct GlobeRecord;
struct PlaceQueue;
struct QueuedPlace;
class DistMeasure;
class PiconList;
class PiconFrames;
struct PiconRecord;
class PlaceList;
class MainWindowPopupList;
class TimeBarPlayer;
class Chart;

// Display flags of the main window.
enum : uint32_t {
  kShowCities = 0x2,
  kShowMapPins = 0x20,
  kShowMountains = 0x40,
  kShowOceanDepths = 0x80,
  kShowRivers = 0x100,
  kShowSeasAndLakes = 0x200,
  kShowVolcanoes = 0x400,
  kShowGrid = 0x1000,
  kShowDistanceMeasure = 0x40000,
};

// Mode ids the framework tests (each equal to the mode's menu command id).
enum : int32_t {
  kModeStart = 2000,
  kModeStatistics = 2003,
  kModeQuizGame = 2004,
  kModeCityView3D = 2505,
};
constexpr int32_t kLayoutMainWithSmallGlobe = 1001;

// The main window. It answers isA with the "Appw" descriptor of its frame-window base.
class OrbelWin : public Appw {
 public:
  OrbelWin();
  ~OrbelWin() override;

  // The per-pass work of the main window; the main loop calls it before every look at the queue.
  void LoopFunction();
  void DrawGlobe(HDC dc);
  void DrawSlaveGlobe(HDC dc, GlobeRecord* mainRecord);
  // The program palette; works before the main window has a window.
  static HPALETTE GetPalette();
  void SetupVisualModeChanges();
  void DynamicControlFunctions(WPARAM wParam, LPARAM lParam);
  void PauseFramePlayer(int pause);
  void PlayModeMusic(int notify);
  void PlayTransitionSound();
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
  void ListPlacesOfType(HWND listBox, int ignored, int32_t placeType);
  void ListPinFile(HWND listBox, const char* fileName);
  void ChangePicon(const PiconRecord* record, PiconFrames* frames, int whichPair, int toScreen);
  int32_t ShowPiconOfPlace(HWND window, int32_t place);
  void ClickPicon(int ignored, POINT point);
  void GoToPiconPlace(int select);
  void PausePiconTimer(HWND window);
  void ResumePiconTimer(HWND window);

  // ---- fields the framework, imaging, media and globe code read or write ----
  int32_t mode = kModeStart;
  int32_t submode = 0;
  int32_t placeListType = 3;
  int32_t layout = kLayoutMainWithSmallGlobe;
  int32_t volume = 0;          // 0 to 10; 0 is silent
  int leftButtonHeld = 0;      // the left mouse button is held on the main window
  HCURSOR currentCursor = nullptr;
  HCURSOR standardCursor = nullptr;
  HCURSOR insideCursor = nullptr;
  HCURSOR spinCursors[8] = {};
  HCURSOR citySpinCursors[8] = {};
  int32_t spinDirection = 0;   // 0 none, 1 to 8 clockwise from up
  POINT lastMousePoint = {0, 0};
  POINT cursorPoint = {0, 0};
  HBITMAP backBuffer = nullptr;       // the whole 640 x 480 client picture
  HBITMAP piconBackground = nullptr;  // 160 x 80, from backBuffer at the picon place
  PiconList* piconList = nullptr;
  int piconCycling = 0;
  int storyPicon = 0;
  CountryID selectedCountry = 0;
  CountryID highlightedFeature = 0;
  PAVI* globeReader = nullptr;
  int32_t globeFrame = 0;
  int32_t mainFrameShown = -1;
  int32_t slaveFrameShown = -1;
  PAVI* countryReader = nullptr;      // "gcountry.avi"
  PlaceQueue* labelQueue = nullptr;
  DistMeasure* distanceMeasure = nullptr;
  uint32_t DisplayFlags = 0;
  int measureAllowed = 0;
  int showsInfoLine = 0;
  String infoLineText;
  String backgroundFileName;
  HBITMAP backgroundBitmap = nullptr;
  BinaryAngle homeLatitude = 0;
  BinaryAngle homeLongitude = 0;
  char homeName[40] = "";
  int32_t homeIconId = 0;
  int32_t homeType = 0;
  int32_t homeNumber = 0;
  PlaceList* placeList = nullptr;             // control id 2
  MainWindowPopupList* subjectList = nullptr;
  Chart* chart = nullptr;                     // mode 2003; null when none
  TimeBarPlayer* framePlayer = nullptr;
};

// Control ids of the frame player's buttons, found with GetDlgItem.
enum : int { kFramePlayerPlay = 21, kFramePlayerNarrationOff = 22, kFramePlayerStop = 23, kFramePlayerNarrationOn = 24 };

// The main globe's record (one program-wide slot) is theMainGlobe, declared in globe/tiling.h.
// The two picon frame sets of the main window's module.
extern PiconFrames exhibitPiconFrames;
extern PiconFrames flagPiconFrames;

// ---- painting and redrawing ----
int updateGlobeFeatureList(OrbelWin* mainWindow, HDC dc, GlobeRecord* record, int flags);
PAVI* getModeSpecificAVIFrame(PAVI* reader, int32_t frame);
void RedrawWholeWindow(HWND mainWindow);
int ValidateWholeWindow(HWND window, int ignored);
void ClampLabelRectToGlobe(HDC dc, const char* text, RECT* rect);

// ---- fonts, palette and files ----
HFONT GetOrbel10Font();
HFONT GetOrbelB11Font();
HFONT GetOrbelXB11Font();
void SetExtensionJpg(char* fileName);
void SetExtensionBmp(char* fileName);
char* GetModeSpecificSoundFileName(int32_t mode, char* buffer);
char* GetModeSpecificMappinFileName(int32_t mode, char* buffer);
void AviFileInitCounted();
void AviFileExitCounted();
void AlignWindowToFourPixels(HWND window, int x, int y, int flush);

// ---- modes and their controls ----
int32_t GetModeAndSubmode();  // (mode << 16) | submode; -1 without a main window
int IsGlobeMode(int32_t mode);
int IsPointOnGlobe(const GlobeRecord* record, int x, int y);
void resetMenusForMode(OrbelWin* mainWindow, int32_t mode);
void grayMenuByPath(const char* path, OrbelWin* mainWindow);
void enableMenuByPath(const char* path, OrbelWin* mainWindow);
void resetZoomMenuItems(OrbelWin* mainWindow);
void resetDisplayMenuChecks(HWND window, uint32_t flags);
void resetMappinMenuItems(int32_t placeType, int32_t place, HWND window);
void resetHomeLocAndDistMenuItems(int32_t placeType, int32_t mode, int32_t place, HWND window);
int setUpTimeLineBar(int32_t mode);
int AddDateBar(int32_t count, int x, int y, int width, int height);
int AddYearBar(int32_t count, int x, int y, int width, int height);

// ---- globe actions and places ----
void appDrawAction(int action);
int AddListBoxString(HWND window, HWND listBox, const char* text);
HWND GetMainSearchEdit(HWND window);
void FocusMainSearchEdit(HWND window);
void SelectAllMainSearchEdit(HWND window);
void ClearMainSearchEdit(HWND window);
uint64_t GetHomeLatLong();  // latitude in the low half
const char* GetHomeLocationName();
int32_t GetHomeIconId();
void showMappinInfoDialog(HWND window, const QueuedPlace* place);
