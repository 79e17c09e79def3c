// Tiling tables and the globe view record.
//
// A globe of a mode is a movie of pre-rendered views; its tiling table (a TILE resource) says how
// the frames are laid out: zoom levels, each covered by view rectangles — grids of camera
// positions, rows of latitude and columns of longitude — with the movie frame of their first cell.
// A GlobeRecord holds the current view of one globe on screen.
#pragma once

#include <cstdint>

#include "globe/camera.h"
#include "platform/types.h"

// TILE resources are 32-bit big-endian words; these are the converted, native forms.
struct TileHeader {
  uint32_t magic;  // not carried into converted copies
  uint32_t size;
  uint32_t version;
  uint32_t reserved;
  int32_t levelCount;
  int32_t rectangleCount;
  int32_t cameraDistance;  // metres from the Earth's centre
  int32_t baseScale;       // 16.16
  char modelName[32];      // not carried into converted copies
  int32_t reserved2;
  int32_t levelScale[15];  // 16.16 scale of zoom level k
};
static_assert(sizeof(TileHeader) == 128, "TileHeader is 32 words");

struct ViewRectangle {
  int32_t rows;
  int32_t cols;
  BinaryAngle topLatitude;
  BinaryAngle leftLongitude;
  uint32_t latitudeSpan;
  uint32_t longitudeSpan;
  int32_t zoomInLink;
  int32_t zoomOutLink;
  int32_t neighbour[4];  // [2] and [3]: -1 lets the columns wrap round the date line
  int32_t firstFrame;
  int32_t level;
};
static_assert(sizeof(ViewRectangle) == 56, "ViewRectangle is 14 words");

// A converted table: the header followed by its rectangles.
struct TilingTable {
  TileHeader header;
  ViewRectangle rect[1];  // rectangleCount of them
};

struct GlobeRecord {
  GlobeRecord* smallGlobe;  // null in the small globe's own record
  int32_t frame;
  int32_t left, top, right, bottom;  // screen rectangle, window client coordinates
  int32_t column, row;
  int16_t country;
  int16_t cols, rows, cells;
  int32_t zoomLevel;
  int32_t frameMultiplier;
  int32_t outlineValid;
  int32_t canZoomIn, canZoomOut;
  int32_t cameraStale;
  int32_t zoomEnabled;
  int32_t corners[10];
  int32_t viewRectangle;
  BinaryAngle currentLatitude, currentLongitude;
  BinaryAngle targetLatitude, targetLongitude;
  uint32_t longitudeStep, latitudeStep;
  TilingTable* tilingTable;  // owned
  int32_t firstFrameOffset;
  GlobeCamera camera;
  int16_t framesPerView;
  int16_t timeStep;
};

// The program-wide slot of the main globe's record.
extern GlobeRecord* theMainGlobe;

const uint8_t* LoadTileResource(HINSTANCE instance, int id);
TilingTable* LoadTilingTable(HINSTANCE instance, int id);
// Converts a big-endian TILE image of `size` bytes into a new native table (caller frees with
// FreeTilingTable); null when the image is shorter than its own rectangle count says.
TilingTable* ConvertTileTable(const uint8_t* data, size_t size);
void FreeTilingTable(TilingTable* table);
int TilingTableIdForMode(int mode);  // 0 for a mode without a globe table

int GetModeTilingData(HINSTANCE instance, GlobeRecord** slot, GlobeRecord* record, int mode);
void AllocateGlobeRecordMemory(GlobeRecord** slot);
// Frees a record, its small-globe record and both tables, and empties the slot.
void FreeGlobeRecords(GlobeRecord** slot);
int SetupGlobeRecords(HINSTANCE instance, GlobeRecord** slot, RECT* rectangle, int mode, BinaryAngle latitude,
                      BinaryAngle longitude, int zoomLevel);
int InitGlobeRecord(HINSTANCE instance, GlobeRecord** slot, GlobeRecord* record, RECT* rectangle, int mode,
                    BinaryAngle latitude, BinaryAngle longitude, int zoomLevel);
void SetGlobeRect(GlobeRecord* record, int index);
void SelectNearestView(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
void SetGlobeLatLong(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
void GetCellCenter(const GlobeRecord* record, int column, int row, BinaryAngle* latitude, BinaryAngle* longitude);
void GetCurrentCellCenter(const GlobeRecord* record, BinaryAngle pair[2]);
int GlobeFrameIndex(const GlobeRecord* record, int column, int row);
int GetFramesPerView();
void ClampLatitude(BinaryAngle* latitude);
void SetCurrentLatLong(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
void FrameToCell(const GlobeRecord* record, int frame, int* column, int* row);

// The camera of a view record.
void SetupGlobeCamera(GlobeRecord* record);
// The screen point of a place; (8000, 8000) when it is not visible.
ScreenPoint LatLongToGlobePoint(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
// 0 and the position under a screen point, or 2001 when the point misses the Earth.
int GlobePointToLatLong(GlobeRecord* record, ScreenPoint point, BinaryAngle* latitude, BinaryAngle* longitude);
int IsOffGlobe(GlobeRecord* record, ScreenPoint point);
int IsLatLongVisible(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude);
