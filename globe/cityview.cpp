// The city zoom view: its ZmCy table, the tiles under the 312 x 312 window composed level by level,
// and the moves and zooms inside it.
#include "globe/cityview.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "globe/labels.h"
#include "imaging/kernels.h"
#include "imaging/palette.h"
#include "platform/win.h"

// Shows a window onto a large tiled picture, one zoom record at a time. The constructor loads the
// record table, opens the tile movie and composes the first frame; if a step fails, all is
// released and a null reader makes painting, panning and zooming return at once. Positions are
// fractions of the whole picture, so they name the same place at different zoom levels. Pans and
// drags move viewLeft and viewTop, UpdateComposition fetches four new tiles when the view leaves
// the composed area, and Paint shows the result. A zoom switches the record first, because the
// sizes depend on it.
int CityMarkerSwitch = 0;

namespace {

constexpr int kAreaLeft = 60;
constexpr int kAreaSide = 312;
constexpr int kCityCursor = 179;
constexpr uint8_t kWhite = 255;

// The marker: a small standing figure, 19 pixels wide and 30 high, one string per row.
constexpr const char* kFigure[30] = {
    "       #####       ", "      #######      ", "     #########     ", "     #########     ", "     #########     ",
    "      #######      ", "       #####       ", "        ###        ", "   #############   ", "  ###############  ",
    " ################# ", "###  #########  ###", "###  #########  ###", "###  #########  ###", "###  #########  ###",
    "##   #########   ##", "##   #########   ##", "     #########     ", "     #########     ", "     ####  ###     ",
    "     ###    ###    ", "     ###    ###    ", "     ###    ###    ", "     ###    ###    ", "     ###    ###    ",
    "     ###    ###    ", "     ###    ###    ", "     ###    ###    ", "    ####    ####   ", "   #####    #####  ",
};

// Widening each byte before the shift matters: a first byte of 128 or more, shifted by 24 as a
// plain int, would not fit in the sign range.
uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A record set the view can walk without leaving its tables or the movie: every record has
// tiles, and every zoom link names a record or none.
bool RecordsHold(const CityZoomData* data) {
  // The count must already be in native order and checked against the resource size, since it
  // bounds the walk over the records.
  const int n = data->head.recordCount;
  for (int i = 0; i < n; ++i) {
    const CityZoomRecord& r = data->record[i];
    // The frames of a record's tiles are numbered from its first one on: all of them must be
    // frame numbers.
    if (r.rows < 1 || r.cols < 1 || r.rows > 64 || r.cols > 64 || r.firstFrame < 0 ||
        r.firstFrame > INT32_MAX - r.rows * r.cols)
      return false;
    // -1 passes as "no link"; ZoomTo refuses a negative index, so such a button press simply
    // answers 0.
    if (r.zoomIn < -1 || r.zoomIn >= n || r.zoomOut < -1 || r.zoomOut >= n) return false;
  }
  return true;
}

enum class LoadFailure { None, Resource, Lock, Memory };

// The converted copy of the resource, or null with what failed; the caller reports it.
CityZoomData* LoadCityZoomData(int id, LoadFailure* failure) {
  // Works on a malloc copy because the words are swapped in place, while the locked resource stays
  // as it was. The caller owns the result and frees it with std::free.
  HINSTANCE instance = GetAppInstance();
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), "TILE");
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  *failure = LoadFailure::Resource;
  if (!loaded) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  if (!bytes) {
    *failure = LoadFailure::Lock;
    return nullptr;
  }
  const size_t size = SizeofResource(instance, found);
  // The record count is the fifth word, at byte 16, and is read only if a whole head is present. A
  // shorter resource gives -1, which the count check below rejects.
  const int32_t count = size >= sizeof(CityZoomHead) ? static_cast<int32_t>(BigEndian(bytes + 16)) : -1;
  if (std::memcmp(bytes, "ZmCy", 4) != 0 || count < 1 || count > 64 ||
      size < sizeof(CityZoomHead) + sizeof(CityZoomRecord) * static_cast<size_t>(count))
    return nullptr;
  // Three records, for example, need 80 + 3 * 40 = 200 bytes. Bytes after the last record are not
  // copied.
  const size_t total = sizeof(CityZoomHead) + sizeof(CityZoomRecord) * static_cast<size_t>(count);
  auto* data = static_cast<CityZoomData*>(std::malloc(total));
  if (!data) {
    *failure = LoadFailure::Memory;
    return nullptr;
  }
  std::memcpy(data, bytes, total);
  // Every 32-bit word to native order; the authoring block 16 bits at a time.
  auto* words = reinterpret_cast<uint32_t*>(data);
  // Starts at word 1: word 0 is the magic, which is text and must keep its byte order.
  for (int i = 1; i < 5; ++i) words[i] = SwapBytes32(words[i]);
  for (uint16_t& half : data->head.authoring) half = SwapBytes16(half);
  auto* recordWords = reinterpret_cast<uint32_t*>(data->record);
  for (size_t i = 0; i < static_cast<size_t>(count) * 10; ++i) recordWords[i] = SwapBytes32(recordWords[i]);
  data->head.recordCount = count;
  // Runs after the swaps, as it compares native values. A rejected table is reported as a resource
  // failure, the value set before the first return.
  if (!RecordsHold(data)) {
    std::free(data);
    return nullptr;
  }
  *failure = LoadFailure::None;
  return data;
}

// Remainder that is never negative, unlike the plain % operator: Mod(-3, 256) is 253. A divisor of
// zero or less gives 0.
int Mod(int v, int m) { return m > 0 ? ((v % m) + m) % m : 0; }

}  // namespace

// Mode 2505 has no city table and gets 0 like any unlisted mode.
int CityZoomResourceForMode(int32_t mode) {
  switch (mode) {
    case 2501: return 28104;
    case 2502: return 28100;
    case 2503: return 28103;
    case 2504: return 28101;
    case 2506: return 28102;
    default: return 0;
  }
}

CityZoomView::CityZoomView(int resourceId, const char* moviePath) {
  cursor = LoadCursor(GetAppInstance(), MAKEINTRESOURCE(kCityCursor));
  drawDib = DrawDibOpen();
  // The high bit of GetKeyState means the key is down. The switch is global and is set again by
  // each view made.
  CityMarkerSwitch = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0;
  if (drawDib && GetDisplayBitsPerPixel() == 8 && TheProgramPalette.handle)
    DrawDibSetPalette(drawDib, TheProgramPalette.handle);

  // Each failure frees what was made before it is reported, so that nothing outlives a fatal box.
  LoadFailure failure = LoadFailure::None;
  data = LoadCityZoomData(resourceId, &failure);
  if (!data) {
    Release();
    if (failure == LoadFailure::Memory)
      ReportError(kErrorMemory, 0);
    else if (failure == LoadFailure::Lock)
      ReportError(kErrorOwnText, 0, "Error locking resource in memory");
    else
      ReportError(kErrorResourceNotFound, 0, "City resource");
    return;
  }
  if (AVIStreamOpenFromFile(&stream, moviePath ? moviePath : "", streamtypeVIDEO, 0, OF_READ, nullptr) != 0 ||
      !stream) {
    stream = nullptr;
    Release();
    ReportError(kErrorOwnText, 0, "Cannot open file - %s", moviePath ? moviePath : "");
    return;
  }
  AVISTREAMINFO info{};
  AVIStreamInfo(stream, &info, sizeof info);
  // Tiles are taken as square, so the frame width alone gives the tile size. It is checked to be
  // positive before the getter is opened, as SetSizes divides by it.
  tileSize = info.rcFrame.right - info.rcFrame.left;
  halfTile = tileSize / 2;
  getter = tileSize > 0 ? ZRW_AVIStreamOpenFrame(stream, 8) : nullptr;
  if (!getter) {
    Release();
    ReportError(kErrorOwnText, 0, "Cannot retrieve frames from city's movie file");
    return;
  }
  reader = PAVICreate(getter, stream);
  if (!reader) {
    Release();
    ReportError(kErrorOwnText, 0, "Cannot create PAVIFrame for city");
    return;
  }

  split = POINT{tileSize, tileSize};
  // Must come before the first composition, which needs viewWidth and viewHeight to centre the
  // composed area.
  SetSizes();
  viewLeft = viewTop = 0;
  areaLeft = areaTop = 0;
  areaRight = areaBottom = 1;
  UpdateComposition(1);
  // Only the first four records get a marker place. The others stay at 0, 0, which the strict
  // comparison with viewLeft in DrawMarker does not let through.
  for (int i = 0; i < 4; ++i) {
    marker[i][0] = 0.28;
    marker[i][1] = 0.66;
  }
}

CityZoomView::~CityZoomView() { Release(); }

// Each handle is nulled after it is freed, so the destructor can run this again after a failed
// constructor. The order goes from user to used: reader, then getter, then the stream both were
// made from.
void CityZoomView::Release() {
  std::free(data);
  data = nullptr;
  if (cursor) DestroyCursor(cursor);
  cursor = nullptr;
  if (drawDib) DrawDibClose(drawDib);
  drawDib = nullptr;
  // The reader's getter is closed here, not by the reader.
  if (reader) PAVIFree(reader);
  reader = nullptr;
  if (getter) AVIStreamGetFrameClose(getter);
  getter = nullptr;
  if (stream) AVIStreamRelease(stream);
  stream = nullptr;
}

void CityZoomView::SetSizes() {
  const CityZoomRecord& r = Record();
  // The share of the whole picture that 312 pixels cover. With 312-pixel tiles and 4 columns it is
  // 312 / 312 / 4 = 0.25, and stepX is 0.25 / 156, which is 2 pixels of the 1248-pixel picture.
  viewWidth = static_cast<double>(kAreaSide) / tileSize / r.cols;
  viewHeight = static_cast<double>(kAreaSide) / tileSize / r.rows;
  stepX = viewWidth / halfTile;
  stepY = viewHeight / halfTile;
}

// Keeps the view and the composed area inside the picture, one step short of its right and bottom
// edges. It uses the sizes of the current record, so SetSizes has to run first after a zoom.
void CityZoomView::Clamp() {
  const CityZoomRecord& r = Record();
  viewLeft = std::fmin(std::fmax(viewLeft, 0.0), 1 - viewWidth - stepX);
  viewTop = std::fmin(std::fmax(viewTop, 0.0), 1 - viewHeight - stepY);
  if (viewLeft < 0) viewLeft = 0;  // a view wider than the picture stays at its left edge
  if (viewTop < 0) viewTop = 0;
  if (areaLeft < 0) areaLeft = 0;
  // The limit is set slightly under 1 so that the corner fractions used to pick tiles stay below
  // the end of the picture. The negated comparisons also catch a NaN.
  if (!(areaLeft < 1 - viewWidth - stepX)) areaLeft = 0.9999999 - viewWidth - stepX;
  if (areaTop < 0) areaTop = 0;
  if (!(areaTop < 1 - viewHeight - stepY)) areaTop = 0.9999999 - viewHeight - stepY;
  // The right edge is at least one tile in, so near the left border the right-hand tile is column
  // 1 and not column 0 again, if there is more than one column.
  if (areaRight < 1.0 / r.cols) areaRight = 1.0 / r.cols;
  if (!(areaRight < 1 - stepX)) areaRight = 0.9999999 - stepX;
  if (areaBottom < 1.0 / r.rows) areaBottom = 1.0 / r.rows;
  if (!(areaBottom < 1 - stepY)) areaBottom = 0.9999999 - stepY;
}

// Makes the area exactly one tile wide and high around the centre of the view, so its four corners
// fall in the neighbouring tiles to be joined. With 4 columns and the centre at 0.5 it runs from
// 0.375 to 0.625, in columns 1 and 2.
void CityZoomView::PlaceComposedArea() {
  const CityZoomRecord& r = Record();
  const double cx = viewLeft + viewWidth / 2, cy = viewTop + viewHeight / 2;
  areaLeft = cx - 0.5 / r.cols;
  areaRight = cx + 0.5 / r.cols;
  areaTop = cy - 0.5 / r.rows;
  areaBottom = cy + 0.5 / r.rows;
  Clamp();
}

// Tiles are numbered row by row. With firstFrame 10, 3 rows and 4 columns, the point 0.6, 0.4 is
// in column 2 of row 1: 10 + 1 * 4 + 2 = 16.
int CityZoomView::TileFrameAt(double x, double y) const {
  const CityZoomRecord& r = Record();
  // Inside the record's grid, whatever the fractions: the movie holds no tile past it.
  int column = std::min(std::max(static_cast<int>(r.cols * x), 0), r.cols - 1);
  int row = std::min(std::max(static_cast<int>(r.rows * y), 0), r.rows - 1);
  return r.firstFrame + row * r.cols + column;
}

// Scales the fraction to picture pixels, then keeps the part within one tile. Draw also passes it
// a difference of two positions, which may be negative; Mod brings that into the tile range.
POINT CityZoomView::PixelInTileAt(double x, double y) const {
  const CityZoomRecord& r = Record();
  return POINT{Mod(static_cast<int>(r.cols * tileSize * x), tileSize), Mod(static_cast<int>(r.rows * tileSize * y), tileSize)};
}

void CityZoomView::ComposedPixelToFraction(int x, int y, double* fx, double* fy) const {
  const CityZoomRecord& r = Record();
  *fx = static_cast<double>(x) / (r.cols * tileSize) + areaLeft;
  *fy = static_cast<double>(y) / (r.rows * tileSize) + areaTop;
}

// Rebuilds the four-tile frame if forced, or if the view has moved past the area it covers;
// otherwise the present frame is kept and only its place on screen changes.
void CityZoomView::UpdateComposition(int forced) {
  if (!reader) return;
  Clamp();
  if (!forced) {
    const double right = viewLeft + viewWidth, bottom = viewTop + viewHeight;
    // A side within 0.01 of the picture's border is not tested, since the area cannot usefully
    // move further that way and each step along the border would compose again.
    const bool inside = !(viewLeft > 0.01 && viewLeft < areaLeft) && !(viewTop > 0.01 && viewTop < areaTop) &&
                        !(right < 0.99 && right > areaRight) && !(bottom < 0.99 && bottom > areaBottom);
    if (inside) return;
  }
  PlaceComposedArea();
  tileFrame[0] = TileFrameAt(areaLeft, areaTop);
  tileFrame[1] = TileFrameAt(areaRight, areaTop);
  tileFrame[2] = TileFrameAt(areaLeft, areaBottom);
  tileFrame[3] = TileFrameAt(areaRight, areaBottom);
  POINT inTile = PixelInTileAt(areaLeft, areaTop);
  // How many pixels of the top-left tile remain right of and below the area's corner. If the
  // corner is 100 pixels into a 256-pixel tile, the split is at 156, where the next tile begins.
  split = POINT{tileSize - inTile.x % tileSize, tileSize - inTile.y % tileSize};

  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // Fetching new tiles ends a drag: Drag then returns at once until BeginDrag is called again.
  if (dragging) ReleaseCapture();
  dragging = 0;
  // The reader's frame holds a composition, perhaps with a marker drawn in it, and not a plain
  // tile; it is marked stale before the first tile is asked for.
  PAVIMarkStale(reader);
  getAVIFrame(reader, tileFrame[0]);
  PAVIComposeFromFourFrames(reader, tileFrame[1], tileFrame[2], tileFrame[3], split.x, split.y, 0, 0);
  SetCursor(old);
  // Drawn last, because the composition would otherwise cover it.
  if (CityMarkerSwitch) DrawMarker();
}

// Puts the figure into the composed frame itself, so it moves with the picture until the next
// composition.
void CityZoomView::DrawMarker() {
  if (!reader || !reader->currentFrame || current < 0 || current >= 10) return;
  const double mx = marker[current][0], my = marker[current][1];
  if (!(mx > viewLeft && mx < viewLeft + viewWidth && my > viewTop && my < viewTop + viewHeight)) return;
  const CityZoomRecord& r = Record();
  // Pixels are counted from the area's corner, which is pixel 0 of the composed frame. The 9
  // centres the 19-pixel figure on the point; its top row lies on the point.
  const int left = static_cast<int>(r.cols * tileSize * (mx - areaLeft)) - 9;
  const int top = static_cast<int>(r.rows * tileSize * (my - areaTop));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 19; ++x)
      if (kFigure[y][x] == '#') PAVIPutPixel(reader, left + x, top + y, kWhite);
}

void CityZoomView::Draw(HDC dc) {
  if (!reader || !reader->currentFrame || !drawDib) return;
  const int top = GlobeAreaTop();
  // Distance from the composed frame's corner to the view's corner, in pixels: the frame is
  // shifted left and up by this much.
  POINT offset = PixelInTileAt(viewLeft - areaLeft, viewTop - areaTop);
  const int width = reader->currentFrame->biWidth;
  const int height = std::abs(reader->currentFrame->biHeight);
  int x = kAreaLeft - offset.x;
  // Keeps the frame covering the window. A 320-pixel frame with offset 10 would start at 50 and
  // end at 370, short of 372, so it starts at 52. The next test wins for a frame narrower than the
  // window, which then starts at 60.
  if (x + width < kAreaLeft + kAreaSide) x = kAreaLeft + kAreaSide - width;
  if (x > kAreaLeft) x = kAreaLeft;
  int y = top - offset.y;
  if (y + height < top + kAreaSide) y = top + kAreaSide - height;
  if (y > top) y = top;
  // The null bits pointer tells DrawDibDraw that the pixels follow the header and its colour
  // table.
  DrawDibDraw(drawDib, dc, x, y, width, height, reader->currentFrame, nullptr, 0, 0, width, height, 0);
}

int CityZoomView::Paint(HDC dc, const RECT* update) {
  if (!reader || !dc) return 1;
  const int top = GlobeAreaTop();
  RECT area = {kAreaLeft, top, kAreaLeft + kAreaSide, top + kAreaSide}, meet;
  if (update && !IntersectRect(&meet, &area, update)) return 1;
  // The clip region keeps the overhanging frame out of the surrounding window; restoring the saved
  // state gives the caller its own clip back.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  Draw(dc);
  RestoreDC(dc, saved);
  return 1;
}

void CityZoomView::Redraw() {
  // Comes before painting: it clamps the moved view and changes the tiles if needed.
  UpdateComposition(0);
  HWND window = GetMainWindowHandle();
  HDC dc = GetDC(window);
  if (!dc) return;
  Paint(dc, nullptr);
  ReleaseDC(window, dc);
}

void CityZoomView::Pan(double dx, double dy, int direction) {
  if (!reader) return;
  viewLeft += dx;
  viewTop += dy;
  panDirection = direction;
  Redraw();
}

void CityZoomView::PanLeft() { Pan(-stepX, 0, 0); }
void CityZoomView::PanRight() { Pan(stepX, 0, 1); }
void CityZoomView::PanUp() { Pan(0, -stepY, 2); }
void CityZoomView::PanDown() { Pan(0, stepY, 3); }

int CityZoomView::ZoomTo(int32_t index) {
  // Also turns away -1, the "no link" value of zoomIn and zoomOut.
  if (!reader || index < 0 || index >= data->head.recordCount) return 0;
  // The centre of the view stays where it was, whatever the levels' tile counts.
  const double cx = viewLeft + viewWidth / 2, cy = viewTop + viewHeight / 2;
  current = index;
  SetSizes();
  // From 2 to 4 columns with 312-pixel tiles, the view width goes from 0.5 to 0.25; a centre at
  // 0.5 moves viewLeft from 0.25 to 0.375. The clamp that follows may shift the centre near a
  // border.
  viewLeft = cx - viewWidth / 2;
  viewTop = cy - viewHeight / 2;
  Clamp();
  PlaceComposedArea();
  // Forced, because the frame still holds tiles of the previous record even if the view lies
  // inside the area.
  UpdateComposition(1);
  HWND window = GetMainWindowHandle();
  if (HDC dc = GetDC(window)) {
    Paint(dc, nullptr);
    ReleaseDC(window, dc);
  }
  return 1;
}

// Tests data because Record reads through it, and it is null after a failed load.
int CityZoomView::ZoomIn() { return data ? ZoomTo(Record().zoomIn) : 0; }
int CityZoomView::ZoomOut() { return data ? ZoomTo(Record().zoomOut) : 0; }

POINT CityZoomView::CursorInClient() const {
  POINT p{};
  GetCursorPos(&p);
  if (HWND window = GetMainWindowHandle()) ScreenToClient(window, &p);
  return p;
}

int CityZoomView::BeginDrag() {
  if (!reader) return 0;
  POINT p = CursorInClient();
  const int top = GlobeAreaTop();
  if (p.x < kAreaLeft || p.x >= kAreaLeft + kAreaSide || p.y < top || p.y >= top + kAreaSide) return 0;
  // With the capture, mouse messages keep coming to the window when the cursor leaves the area
  // during the drag.
  if (HWND window = GetMainWindowHandle()) SetCapture(window);
  lastCursor = p;
  dragging = 1;
  return 1;
}

void CityZoomView::EndDrag() {
  if (dragging) ReleaseCapture();
  dragging = 0;
}

void CityZoomView::Drag() {
  if (!dragging) return;
  POINT p = CursorInClient();
  const int dx = p.x - lastCursor.x, dy = p.y - lastCursor.y;
  if (dx == 0 && dy == 0) return;
  // Subtracted, so that the picture follows the cursor: a move to the right uncovers what lies to
  // the left.
  viewLeft -= stepX * dx;
  viewTop -= stepY * dy;
  // Stored before the redraw, so the next call measures only the new movement.
  lastCursor = p;
  // Sideways movement decides whenever there is some; up or down counts only if dx is 0.
  panDirection = dx < 0 ? 0 : (dx > 0 ? 1 : (dy < 0 ? 2 : 3));
  Redraw();
}

HCURSOR CityZoomView::GetCursor() { return cursor ? cursor : LoadCursor(nullptr, IDC_ARROW); }
