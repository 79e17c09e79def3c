/*
 * Builds a tile table in memory and a globe record around it, so a test can turn and zoom a view
 * without a table file. The View constructor encodes header and grids, converts the result into
 * the record's tiling table and shows (0, 0) at level 0. Show moves to another place or level, and
 * the destructor frees the table.
 */
#include "support/globe_view_fixture.h"

#include "globe/tilewriter.h"

namespace globe_view_fixture {

ViewRectangle ShippedGrid(int level, int levels) {
  ViewRectangle r{};
  r.rows = 9;
  r.cols = 16;
  r.topLatitude = 0x3FFFFAD4;
  r.leftLongitude = static_cast<BinaryAngle>(0x9000090D);
  r.latitudeSpan = 0x7FFFF5A8;
  r.longitudeSpan = 0xEFFFEC9B;
  r.zoomInLink = level + 1 < levels ? level + 1 : -1;
  r.zoomOutLink = level > 0 ? level - 1 : -1;
  for (int& n : r.neighbour) n = -1;
  // A level takes 9 x 16 = 144 frames, so level 2 starts at frame 288.
  r.firstFrame = level * 144;
  r.level = level;
  return r;
}

TileHeader GlobeHeader(int levels) {
  TileHeader h{};
  h.version = 2;
  h.levelCount = levels;
  h.cameraDistance = 51022000;
  h.baseScale = 500101;
  // Each scale is about 1.414 times the one before, so two levels double it.
  const int32_t scales[] = {500101, 707249, 1000201, 1414498, 2000402, 2828996, 4000805, 5657992, 8001610, 11315985};
  for (int i = 0; i < 10; ++i) h.levelScale[i] = scales[i];
  return h;
}

View::View(int levels, int left, int top, int size) {
  std::vector<ViewRectangle> rects;
  for (int i = 0; i < levels; ++i) rects.push_back(ShippedGrid(i, levels));
  std::vector<uint8_t> image = EncodeTileTable(GlobeHeader(levels), rects);
  record.tilingTable = ConvertTileTable(image.data(), image.size());
  record.frameMultiplier = 1;
  record.framesPerView = 1;
  record.zoomEnabled = 1;
  record.left = left;
  record.top = top;
  record.right = left + size;
  record.bottom = top + size;
  SetGlobeRect(&record, 0);
  Show(0, 0, 0);
}

View::~View() { FreeTilingTable(record.tilingTable); }

void View::Show(double latitude, double longitude, int level) {
  record.zoomLevel = level;
  SetGlobeRect(&record, level);
  SetGlobeLatLong(&record, DegreesToBinaryAngle(latitude), DegreesToBinaryAngle(longitude));
}

}  // namespace globe_view_fixture
