// The TILE resources converted into tiling tables, the globe records of each mode, and the lookups
// of a view by cell and zoom.
#include "globe/tiling.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

// Turns big-endian TILE resources into native tables and keeps globe records that point at one
// cell of one rectangle in such a table. Setting up a record loads the table for its mode, then
// picks the cell nearest the wanted position and the movie frame that shows it. Choosing a view
// only marks the camera stale; the conversions between screen points and latitude/longitude
// rebuild it when next needed. The lookups rely on the steps, sizes and frame offset that
// SetGlobeRect copies from the current rectangle, so these must always belong to viewRectangle.
GlobeRecord* theMainGlobe = nullptr;

namespace {

uint32_t BigEndianWord(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

constexpr size_t kHeaderBytes = sizeof(TileHeader);
constexpr size_t kRectangleBytes = sizeof(ViewRectangle);
// Screen coordinates beyond this many pixels are nowhere near a screen.
constexpr double kFarOffScreen = 1 << 20;

// Both ends of a range are included. Mode 2505 has a table of its own between 2504 and 2506, which
// share 16100.
struct ModeTable {
  int first, last, table;
};

// Which tiling table each mode's globe uses.
constexpr ModeTable kModeTables[] = {
    {2000, 2004, 16100}, {2501, 2504, 16100}, {2506, 2506, 16100}, {2613, 2615, 16100}, {2619, 2619, 16100},
    {2101, 2101, 16103}, {2102, 2102, 16106}, {2103, 2103, 16105}, {2104, 2109, 16101}, {2612, 2612, 16101},
    {2616, 2616, 16101}, {2618, 2618, 16101}, {2505, 2505, 16104}, {1001, 1001, 16102},
};

// The mode sits in the upper 16 bits, the submode in the lower; -1 passes through unchanged.
int CurrentMode() {
  int modeAndSubmode = GetModeAndSubmode();
  return modeAndSubmode == -1 ? -1 : (modeAndSubmode >> 16);
}

// Needs a loaded table and a viewRectangle within its count; neither is checked here.
const ViewRectangle& Current(const GlobeRecord* record) { return record->tilingTable->rect[record->viewRectangle]; }

}  // namespace

// The answer points into the resource itself, still big-endian, and must not be freed or written.
const uint8_t* LoadTileResource(HINSTANCE instance, int id) {
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), "TILE");
  if (!found) {
    ReportError(6, 0, "FindResource TILE failed");
    return nullptr;
  }
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    ReportError(6, 0, "LoadResource TILE failed");
    return nullptr;
  }
  const uint8_t* data = static_cast<const uint8_t*>(LockResource(loaded));
  if (!data) {
    ReportError(6, 0, "LockResource TILE failed");
    return nullptr;
  }
  return data;
}

// Answers a calloc'd copy to be released with FreeTilingTable, or null when the data is too short,
// the count is below 1 or memory runs out.
TilingTable* ConvertTileTable(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return nullptr;
  int32_t count = static_cast<int32_t>(BigEndianWord(data + 20));
  // Dividing the remaining size, rather than multiplying the count, cannot overflow. With a
  // 128-byte header and 56-byte rectangles, 296 bytes admit a count of at most 3. A count word of
  // 0x80000000 or more turns negative and fails the first test.
  if (count < 1 || static_cast<size_t>(count) > (size - kHeaderBytes) / kRectangleBytes) return nullptr;

  size_t bytes = kHeaderBytes + kRectangleBytes * static_cast<size_t>(count);
  auto* table = static_cast<TilingTable*>(std::calloc(1, bytes));
  if (!table) return nullptr;
  auto* words = reinterpret_cast<uint32_t*>(table);
  // Words 0 and 8 to 15 are passed over: they are the magic and the model name, bytes rather than
  // numbers, and stay zero in the converted table.
  for (int w = 1; w <= 7; ++w) words[w] = BigEndianWord(data + 4 * w);
  words[16] = BigEndianWord(data + 64);
  for (int w = 17; w <= 31; ++w) words[w] = BigEndianWord(data + 4 * w);
  // The limit comes from the rectangle count, so bytes in the resource after the last rectangle
  // are ignored.
  for (size_t w = 32; w < bytes / 4; ++w) words[w] = BigEndianWord(data + 4 * w);
  return table;
}

void FreeTilingTable(TilingTable* table) { std::free(table); }

TilingTable* LoadTilingTable(HINSTANCE instance, int id) {
  const uint8_t* data = LoadTileResource(instance, id);
  if (!data) return nullptr;
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), "TILE");
  // A size of 0 makes the conversion fail, which ends in the report below.
  size_t size = found ? SizeofResource(instance, found) : 0;
  TilingTable* table = ConvertTileTable(data, size);
  if (!table) {
    // Either memory ran out or the resource is shorter than its rectangle count says.
    if (size >= kHeaderBytes && BigEndianWord(data + 20) >= 1 &&
        BigEndianWord(data + 20) <= (size - kHeaderBytes) / kRectangleBytes)
      ReportError(2, 0);
    else
      ReportError(6, 0, "LockResource TILE failed");
  }
  return table;
}

// Answers 0 for a mode in no range, which GetModeTilingData reports.
int TilingTableIdForMode(int mode) {
  for (const ModeTable& m : kModeTables)
    if (mode >= m.first && mode <= m.last) return m.table;
  return 0;
}

// The answer is 0 on success and failure alike. Callers must look at record->tilingTable: null
// after a failed load, but unchanged for an unknown mode.
int GetModeTilingData(HINSTANCE instance, GlobeRecord** slot, GlobeRecord* record, int mode) {
  int id = TilingTableIdForMode(mode);
  if (id == 0) {
    ReportError(6, 0, "Incorrect IDM handle passed to GetModeTilingData");
    return 0;
  }
  record->tilingTable = LoadTilingTable(instance, id);
  return 0;
}

void AllocateGlobeRecordMemory(GlobeRecord** slot) {
  if (*slot) {
    FreeTilingTable((*slot)->tilingTable);
    std::free(*slot);
  }
  *slot = static_cast<GlobeRecord*>(std::calloc(1, sizeof(GlobeRecord)));
  if (!*slot) ReportError(6, 0, "AllocateGlobeRecordMemory failed");
}

// The small globe is freed first because it is reached only through the main record. Clearing the
// slot makes a second call harmless.
void FreeGlobeRecords(GlobeRecord** slot) {
  GlobeRecord* record = *slot;
  if (!record) return;
  if (record->smallGlobe) {
    FreeTilingTable(record->smallGlobe->tilingTable);
    std::free(record->smallGlobe);
  }
  FreeTilingTable(record->tilingTable);
  std::free(record);
  *slot = nullptr;
}

int SetupGlobeRecords(HINSTANCE instance, GlobeRecord** slot, RECT* rectangle, int mode, BinaryAngle latitude,
                      BinaryAngle longitude, int zoomLevel) {
  bool created = false;
  if (!*slot) {
    AllocateGlobeRecordMemory(slot);
    created = true;
  }
  GlobeRecord* record = *slot;
  InitGlobeRecord(instance, slot, record, rectangle, mode, latitude, longitude, zoomLevel);
  if (created) {
    // The small globe is attached only after the main record's InitGlobeRecord, which sets
    // smallGlobe to null and would lose it. It uses the table of mode 1001 at level 0.
    record->smallGlobe = static_cast<GlobeRecord*>(std::calloc(1, sizeof(GlobeRecord)));
    if (!record->smallGlobe) {
      ReportError(6, 0, "AllocateGlobeRecordMemory failed");
      return 0;
    }
    InitGlobeRecord(instance, slot, record->smallGlobe, rectangle, 1001, latitude, longitude, 0);
  }
  return 0;
}

int InitGlobeRecord(HINSTANCE instance, GlobeRecord** slot, GlobeRecord* record, RECT* rectangle, int mode,
                    BinaryAngle latitude, BinaryAngle longitude, int zoomLevel) {
  GetModeTilingData(instance, slot, record, mode);
  if (!record->tilingTable) return 0;
  record->cameraStale = 1;
  record->smallGlobe = nullptr;
  // Provisional size: SetGlobeRect replaces it as soon as SelectNearestView tries a rectangle of
  // the zoom level.
  record->cols = 16;
  record->rows = 9;
  record->outlineValid = 0;
  record->country = 0;
  record->canZoomIn = record->canZoomOut = 1;
  record->firstFrameOffset = 0;
  record->frameMultiplier = 1;
  record->zoomEnabled = 1;

  // The level count is that of the main globe's table; the main record is the one being set up
  // when the slot was empty.
  const GlobeRecord* main = (slot && *slot) ? *slot : record;
  int levels = main->tilingTable ? main->tilingTable->header.levelCount : record->tilingTable->header.levelCount;
  // With 3 levels, a request for level 5 becomes 2.
  record->zoomLevel = zoomLevel < levels ? zoomLevel : levels > 0 ? levels - 1 : 0;  // a table of no levels has level 0

  // Frames per view, time step, frame multiplier and zoom level must all be set before
  // SetGlobeLatLong below, since choosing the view computes its frame number from them.
  record->framesPerView = static_cast<int16_t>(GetFramesPerView());
  // Mode 2103 starts at its last time step, 40 of 0 to 40; others start at 0.
  record->timeStep = static_cast<int16_t>(CurrentMode() == 2103 ? record->framesPerView - 1 : 0);

  record->left = rectangle->left;
  record->top = rectangle->top;
  record->right = rectangle->right;
  record->bottom = rectangle->bottom;
  record->cells = static_cast<int16_t>(record->cols * record->rows);

  record->currentLatitude = latitude;
  record->currentLongitude = longitude;
  SetGlobeLatLong(record, latitude, longitude);

  rectangle->left = record->left;
  rectangle->top = record->top;
  rectangle->right = record->right;
  rectangle->bottom = record->bottom;
  return 0;
}

// Makes a rectangle current by copying its size, links and frame offset into the record and
// deriving the steps. A bad index leaves the record as it was. The chosen column, row and frame
// are not touched, so the caller has to set them to fit.
void SetGlobeRect(GlobeRecord* record, int index) {
  if (index < 0 || index >= record->tilingTable->header.rectangleCount) {
    MessageBox(NULL, "Tried to access a non-existent rectangle", "SetGlobeRect", MB_OK);
    return;
  }
  const ViewRectangle& r = record->tilingTable->rect[index];
  record->cols = static_cast<int16_t>(r.cols);
  record->rows = static_cast<int16_t>(r.rows);
  record->cells = static_cast<int16_t>(record->cols * record->rows);
  record->viewRectangle = index;
  // Spans run between the outer cell centres, so 5 columns divide theirs by 4. With one column the
  // span itself is the step, and the test also avoids dividing by zero.
  record->longitudeStep = r.longitudeSpan;
  if (record->cols > 1) record->longitudeStep /= static_cast<uint32_t>(record->cols - 1);
  record->latitudeStep = r.latitudeSpan;
  if (record->rows > 1) record->latitudeStep /= static_cast<uint32_t>(record->rows - 1);
  record->canZoomIn = r.zoomInLink != -1;
  record->canZoomOut = r.zoomOutLink != -1;
  // Multiplied in 64 bits, so a product beyond int32 is caught and stored as -1 instead of
  // wrapping to a plausible offset.
  const int64_t offset = int64_t(r.firstFrame) * record->frameMultiplier;
  record->firstFrameOffset = offset < INT32_MIN || offset > INT32_MAX ? -1 : static_cast<int32_t>(offset);
}

// Rows count southward from the top, columns eastward from the left. Unsigned arithmetic lets
// longitude wrap at 180 degrees: from 157.5, one 45-degree step east gives -157.5.
void GetCellCenter(const GlobeRecord* record, int column, int row, BinaryAngle* latitude, BinaryAngle* longitude) {
  const ViewRectangle& r = Current(record);
  *latitude = static_cast<BinaryAngle>(static_cast<uint32_t>(r.topLatitude) - record->latitudeStep * static_cast<uint32_t>(row));
  *longitude =
      static_cast<BinaryAngle>(static_cast<uint32_t>(r.leftLongitude) + record->longitudeStep * static_cast<uint32_t>(column));
}

void GetCurrentCellCenter(const GlobeRecord* record, BinaryAngle pair[2]) {
  GetCellCenter(record, record->column, record->row, &pair[0], &pair[1]);
}

// Frames run through the time steps of a view, then the columns, then the rows. With 16 columns,
// 41 frames per view, time step 40, multiplier 1 and offset 0, column 15 of row 2 is (15 + 32) *
// 41 + 40 = 1967.
int GlobeFrameIndex(const GlobeRecord* record, int column, int row) {
  if (record->cols > 0) {
    // Columns wrap round the globe while rows stop at the edges: with 16 columns, 16 becomes 0 and
    // -1 becomes 15. Only one turn is added on the negative side, so a column must not lie below
    // -cols.
    if (column >= record->cols) column %= record->cols;
    if (column < 0) column += record->cols;
  }
  if (row >= record->rows) row = record->rows - 1;
  if (row < 0) row = 0;
  // In 64 bits: a damaged table's counts can pass any frame number; such a frame is -1, which no
  // movie has.
  const int64_t frame =
      ((int64_t(column) + int64_t(row) * record->cols) * record->framesPerView + record->timeStep) *
          int64_t(record->frameMultiplier) +
      record->firstFrameOffset;
  return frame < 0 || frame > INT32_MAX ? -1 : static_cast<int>(frame);
}

// Depends on the mode the program is in at the call. InitGlobeRecord stores the answer in the
// record, so the mode must be current before a record is set up.
int GetFramesPerView() {
  switch (CurrentMode()) {
    case 2101:
      return 182;
    case 2102:
      return 26;
    case 2103:
      return 41;
    default:
      return 1;
  }
}

// 0x40000000 is 90 degrees, so the limits are the poles.
void ClampLatitude(BinaryAngle* latitude) {
  if (*latitude > 0x40000000) *latitude = 0x40000000;
  if (*latitude < -0x40000000) *latitude = -0x40000000;
}

// Clears the low 23 bits, leaving multiples of 0.703125 degrees rounded downward: 10 becomes
// 9.84375, and -10 becomes -10.546875.
void SetCurrentLatLong(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  record->currentLatitude = static_cast<BinaryAngle>(static_cast<uint32_t>(latitude) & 0xFF800000u);
  record->currentLongitude = static_cast<BinaryAngle>(static_cast<uint32_t>(longitude) & 0xFF800000u);
}

// Tries each rectangle of the record's zoom level, finds its cell closest to the point and keeps
// the one at the least distance. SetGlobeRect runs inside the loop because GlobeFrameIndex and
// GetCellCenter read the steps and sizes from the record.
void SelectNearestView(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  ClampLatitude(&latitude);
  record->currentLatitude = latitude;
  record->currentLongitude = longitude;

  double best = 3.4028234663852886e38;
  // Starting from the present view means that it stays in place when no rectangle of this level
  // can be used.
  int bestFrame = record->frame, bestColumn = record->column, bestRow = record->row;
  int bestRect = record->viewRectangle;
  const TilingTable* table = record->tilingTable;
  for (int i = 0; i < table->header.rectangleCount; ++i) {
    const ViewRectangle& r = table->rect[i];
    if (r.level != record->zoomLevel) continue;
    SetGlobeRect(record, i);
    if (record->latitudeStep == 0 || record->longitudeStep == 0) {
      ReportError(6, 1, "silly values");
      continue;  // a zero step cannot place the point; the next rectangle may
    }
    // Position in cells, with whole numbers at cell centres. Top 60, latitude 25 and step 30
    // degrees give 1.17, which rounds to row 1.
    double rowF = (static_cast<double>(r.topLatitude) - latitude) / static_cast<double>(record->latitudeStep);
    double colF = (static_cast<double>(longitude) - r.leftLongitude) / static_cast<double>(record->longitudeStep);
    // Outside the grid the edge cell (or, where the columns wrap, the other edge's) is nearest;
    // only positions inside it are rounded, so that no far position is turned into an int.
    int row, col;
    if (rowF < 0)
      row = 0;
    else if (rowF > record->rows - 1)
      row = record->rows - 1;
    else
      row = static_cast<int>(rowF + 0.5);
    // A missing neighbour (-1) means the columns wrap, but only beyond half a cell. With 12
    // columns, -0.3 stays in column 0 and -0.7 goes to column 11; at the other edge, 11.7 goes to
    // column 0.
    if (colF < 0)
      col = (r.neighbour[2] == -1 && colF < -0.5) ? record->cols - 1 : 0;
    else if (colF > record->cols - 1)
      col = (r.neighbour[3] == -1 && colF > record->cols - 0.5) ? 0 : record->cols - 1;
    else
      col = static_cast<int>(colF + 0.5);

    int frame = GlobeFrameIndex(record, col, row);
    BinaryAngle clat, clong;
    GetCellCenter(record, col, row, &clat, &clong);
    // Takes the shorter way round: the unsigned difference is replaced by its opposite when it
    // reaches half a turn, so 179 and -179 degrees are 2 apart, not 358.
    uint32_t dl = static_cast<uint32_t>(longitude) - static_cast<uint32_t>(clong);
    if (dl >= 0x80000000u) dl = static_cast<uint32_t>(clong) - static_cast<uint32_t>(longitude);
    // Meridians draw together towards the poles, so the east-west difference shrinks by the cosine
    // of the cell's latitude: at 60 degrees it counts half.
    double x = std::cos(BinaryAngleToRadians(clat)) * dl;
    double y = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(latitude) - static_cast<uint32_t>(clat)));
    // The squared distance is enough for comparing, so no root is taken.
    double d = y * y + x * x;
    // On equal distances the earlier rectangle in the table wins.
    if (d < best) {
      best = d;
      bestFrame = frame;
      bestColumn = col;
      bestRow = row;
      bestRect = i;
    }
  }
  // The loop leaves the last rectangle it tried in the record. Without going back to the best one,
  // the steps and frame offset would not fit the cell stored below.
  if (record->viewRectangle != bestRect) SetGlobeRect(record, bestRect);
  record->frame = bestFrame;
  record->column = bestColumn;
  record->row = bestRow;
  record->cameraStale = 1;
}

// The target keeps the exact clamped position. SelectNearestView also writes the exact position as
// the current one, so the rounding by SetCurrentLatLong has to come last.
void SetGlobeLatLong(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  ClampLatitude(&latitude);
  record->targetLatitude = latitude;
  record->targetLongitude = longitude;
  SelectNearestView(record, latitude, longitude);
  SetCurrentLatLong(record, latitude, longitude);
}

// Reverses GlobeFrameIndex for one frame per view and time step 0: with 16 columns, offset 100 and
// multiplier 1, frame 147 gives column 15, row 2. Zero multipliers and column counts are caught
// before dividing.
void FrameToCell(const GlobeRecord* record, int frame, int* column, int* row) {
  int n = (frame - record->firstFrameOffset) / (record->frameMultiplier ? record->frameMultiplier : 1);
  *column = record->cols ? n % record->cols : 0;
  *row = record->cols ? n / record->cols : 0;
}

// Places the eye above the centre of the current cell, looking at the Earth's centre. It reads the
// cell, zoom level and window rectangle, so a change to any of these must set cameraStale again.
void SetupGlobeCamera(GlobeRecord* record) {
  BinaryAngle centre[2];
  GetCurrentCellCenter(record, centre);
  const TileHeader& h = record->tilingTable->header;
  Spherical s = {h.cameraDistance / 1000.0, BinaryAngleToRadians(centre[1]), BinaryAngleToRadians(centre[0])};
  Point4 eye, target = {0.0, 0.0, 0.0, 1.0};
  SphericalToCartesian(&eye, &s);
  // Levels outside 0-14 fall back to the scale of level 0, keeping the index inside levelScale.
  int level = record->zoomLevel >= 0 && record->zoomLevel < 15 ? record->zoomLevel : 0;
  // Scales are 16.16 fixed point: 0x18000 is 1.5.
  double scale = h.levelScale[level] / 65536.0;
  CameraLookAt(&record->camera, &eye, &target, 0.0, scale, RectWidth(record->left, record->top, record->right, record->bottom),
               RectHeight(record->left, record->top, record->right, record->bottom));
  CameraBuildInverse(&record->camera);
  CameraSetHorizon(&record->camera);
  record->cameraStale = 0;
}

// Answers 8000, 8000 for a point that cannot be projected; callers must treat that as no position.
// Otherwise the window's left and top are added to the camera's coordinates.
ScreenPoint LatLongToGlobePoint(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  if (record->cameraStale) SetupGlobeCamera(record);
  Spherical s = {kEarthRadius, BinaryAngleToRadians(longitude), BinaryAngleToRadians(latitude)};
  CameraPoint p;
  if (CameraProjectSpherical(&record->camera, &p, &s) != 0) return {8000, 8000};
  // A camera from a damaged table can throw a point far beyond any screen: it is not visible.
  if (!(std::fabs(p.x) < kFarOffScreen && std::fabs(p.y) < kFarOffScreen)) return {8000, 8000};
  ScreenPoint point = {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
  OffsetPoint(&point, record->left, record->top);
  return point;
}

// Answers 0 on a hit and 2001 when the ray through the point misses the Earth, leaving both
// outputs unset. The point is a copy, so shifting it to camera coordinates does not alter the
// caller's.
int GlobePointToLatLong(GlobeRecord* record, ScreenPoint point, BinaryAngle* latitude, BinaryAngle* longitude) {
  OffsetPoint(&point, -record->left, -record->top);
  if (record->cameraStale) SetupGlobeCamera(record);
  Spherical hit;
  if (CameraRayHitEarth(&record->camera, &hit, point.x, point.y) != 0) return 2001;
  *latitude = RadiansToBinaryAngle(hit.latitude);
  *longitude = RadiansToBinaryAngle(hit.longitude);
  return 0;
}

int IsOffGlobe(GlobeRecord* record, ScreenPoint point) {
  BinaryAngle lat, lon;
  return GlobePointToLatLong(record, point, &lat, &lon);
}

int IsLatLongVisible(GlobeRecord* record, BinaryAngle latitude, BinaryAngle longitude) {
  ScreenPoint p = LatLongToGlobePoint(record, latitude, longitude);
  // Right and bottom are exclusive. The 8000, 8000 answer is dropped here as long as the window
  // does not reach that far.
  if (p.x < record->left || p.x >= record->right || p.y < record->top || p.y >= record->bottom) return 0;
  return IsOffGlobe(record, p) == 0 ? 1 : 0;
}
