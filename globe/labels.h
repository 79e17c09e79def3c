// Place labels: the names (with a small icon each) written over the globe frame — the selected
// place, the end of a distance measure, the home location, map pins and the kinds switched on in
// the Display menu, and the title of a highlighted country. At most 40 labels; more important
// places first; no label covers another label or icon.
#pragma once

#include <cstdint>

#include "globe/places.h"
#include "platform/types.h"

class OrbelWin;

constexpr int kMaxQueuedPlaces = 40;
constexpr int kMaxTakenPairs = 41;
constexpr int kPlaceNameSize = 36;  // 35 characters and the NUL

struct QueuedPlace {
  char name[kPlaceNameSize];  // Windows character set
  int32_t number;
  PlaceType type;
  POINT label;   // screen position of the text's top-left corner
  int32_t iconId;
  POINT icon;    // screen position of the 16 x 16 icon box
  int32_t highlighted;
};

struct TakenRectList {
  int32_t count;
  RECT pairs[kMaxTakenPairs][2];  // label rectangle, icon rectangle
};

struct PlaceQueue {
  TakenRectList* taken;
  char title[kPlaceNameSize];
  POINT titlePoint;
  int32_t selectedNumber;
  PlaceType selectedType;
  int32_t measureEndNumber;
  PlaceType measureEndType;
  int32_t count;
  QueuedPlace places[kMaxQueuedPlaces];
};

// The top of the globe area in the main window's client area (87, less the caption and menu
// height on a small screen).
int GlobeAreaTop();

PlaceQueue* CreatePlaceQueue();
PlaceQueue* ClearPlaceQueue(PlaceQueue* queue);
void DeletePlaceQueue(PlaceQueue* queue);
// Cuts the caller's text in place (a copy when it is not writable is the caller's affair).
void SetPlaceQueueTitle(PlaceQueue* queue, HDC dc, char* name, int x, int y);
QueuedPlace* AddPlaceToQueue(PlaceQueue* queue, const char* name, int number, PlaceType type, int labelX, int labelY,
                             int iconId, int iconX, int iconY, HDC dc);
QueuedPlace* FindQueuedPlace(PlaceQueue* queue, int number, PlaceType type);
QueuedPlace* FindSelectedQueuedPlace(PlaceQueue* queue);
QueuedPlace* FindMeasureEndQueuedPlace(PlaceQueue* queue);
int GetQueuedPlaceID(const QueuedPlace* place);
PlaceType GetQueuedPlaceType(const QueuedPlace* place);
int GetQueuedIconID(const QueuedPlace* place);
POINT GetQueuedIconPos(const QueuedPlace* place);
// Copies a name up to its first " (" or ", "; destination holds at least the source's length + 1.
char* CutPlaceName(const char* source, char* destination);
int GetPlaceIconID(HINSTANCE instance, int number, PlaceType type);

// The whole layout of one redraw; answers the labels placed.
int PlotPlaceTypes(OrbelWin* window, PlaceQueue* queue, HDC dc, uint32_t flags);
int PlotMultiplePlaces(OrbelWin* window, PlaceQueue* queue, HDC dc, int place, PlaceType type, int limit,
                       TakenRectList* taken);
int LayoutPlaceLabel(TakenRectList* taken, const char* text, HDC dc, POINT* point, int iconId, POINT* iconPoint);
int LabelRectsFree(const TakenRectList* taken, const RECT* label, const RECT* icon);
void AddTakenRects(TakenRectList* taken, const RECT pair[2]);
int FindSortedPosition(const PlaceRecord* records, const int16_t* list, int low, int high, BinaryAngle key, int takeLow,
                       int byLatitude);

void DisplayPlaceQueue(HDC dc, PlaceQueue* queue);
QueuedPlace* FindQueuedPlaceAt(PlaceQueue* queue, HDC dc, int x, int y, int maximumDistance);

// The selection marks; the main window's OrbelWin::SelectPlace and SetMeasureEndPlace do this and
// then update their menus.
void SelectQueuedPlace(PlaceQueue* queue, int number, PlaceType type);
void SetMeasureEndPlace(PlaceQueue* queue, int number, PlaceType type);

int IsStoryCity(int place);
int CityToStoryMode(int place);
