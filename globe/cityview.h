// The city zoom view: in the city modes an aerial picture of the city takes the globe's place. The
// picture is a movie of square tiles, level by level, described by a TILE "ZmCy" resource; the
// view shows a 312 x 312 window of the current level, composed from the four tiles under it, and
// is zoomed with two buttons, panned with the cursor keys and dragged with the mouse.
#pragma once

#include <cstdint>

#include "imaging/avireader.h"
#include "platform/types.h"

// The TILE "ZmCy" resource, big-endian 32-bit words, turned to native order when loaded.
struct CityZoomHead {
  char magic[4];  // "ZmCy"
  int32_t version;  // 1
  int32_t reserved;
  int32_t levelCount;
  int32_t recordCount;
  uint16_t authoring[30];  // level scales and the authoring tool's data; not used
};
static_assert(sizeof(CityZoomHead) == 80, "the head is 80 bytes");

struct CityZoomRecord {
  int32_t rows, cols;
  int32_t scale[4];  // 16.16; not used
  int32_t zoomIn, zoomOut;  // record index, -1 for none
  int32_t firstFrame;
  int32_t level;
};
static_assert(sizeof(CityZoomRecord) == 40, "a record is ten words");

struct CityZoomData {
  CityZoomHead head;
  CityZoomRecord record[1];  // head.recordCount of them
};

// The city's TILE resource id for a city mode; 0 for any other mode.
int CityZoomResourceForMode(int32_t mode);

class CityZoomView {
 public:
  CityZoomView(int resourceId, const char* moviePath);
  virtual ~CityZoomView();
  CityZoomView(const CityZoomView&) = delete;
  CityZoomView& operator=(const CityZoomView&) = delete;

  // update null: the whole client area. Answers 1.
  int Paint(HDC dc, const RECT* update);
  int ZoomIn();
  int ZoomOut();
  void PanLeft();
  void PanRight();
  void PanUp();
  void PanDown();
  // Non-zero when the cursor is in the globe area: the mouse is captured and dragging starts.
  int BeginDrag();
  void EndDrag();
  void Drag();
  HCURSOR GetCursor();

  // A pixel of the composed frame back as fractions of the whole picture.
  void ComposedPixelToFraction(int x, int y, double* fx, double* fy) const;

  // ---- state, in the order the view keeps it ----
  double areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;  // what the composed tiles cover
  int32_t panDirection = 4;  // 0 left, 1 right, 2 up, 3 down; 4 none yet
  CityZoomData* data = nullptr;
  int32_t tileFrame[4] = {-1, -1, -1, -1};  // top-left, top-right, bottom-left, bottom-right
  int32_t current = 0;                      // record index
  POINT split = {0, 0};                     // split of the composition within the top-left tile
  POINT lastCursor = {0, 0};
  int dragging = 0;
  double viewLeft = 0, viewTop = 0;
  double stepX = 0, stepY = 0;
  double viewWidth = 0, viewHeight = 0;
  HCURSOR cursor = nullptr;
  HDRAWDIB drawDib = nullptr;
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  PAVI* reader = nullptr;
  int tileSize = 0, halfTile = 0;
  double marker[10][2] = {};

 private:
  const CityZoomRecord& Record() const { return data->record[current]; }
  void Release();
  void SetSizes();
  void Clamp();
  void PlaceComposedArea();
  void UpdateComposition(int forced);
  int TileFrameAt(double x, double y) const;
  POINT PixelInTileAt(double x, double y) const;
  void Draw(HDC dc);
  void Redraw();
  void DrawMarker();
  void Pan(double dx, double dy, int direction);
  int ZoomTo(int32_t index);
  POINT CursorInClient() const;
};

// Whether Ctrl was held when the last view was made: the view then marks its place.
extern int CityMarkerSwitch;
