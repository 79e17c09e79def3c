// The TILE table encoder and the grid rectangles of a test table.
#include "globe/tilewriter.h"

#include <cstring>

namespace {

// Builds TILE tables in memory: the encoder emits the header and rectangles as big-endian words,
// and the grid maker supplies rectangles to feed it.
void PutWord(std::vector<uint8_t>& out, uint32_t w) {
  out.push_back(uint8_t(w >> 24));
  out.push_back(uint8_t(w >> 16));
  out.push_back(uint8_t(w >> 8));
  out.push_back(uint8_t(w));
}

}  // namespace

std::vector<uint8_t> EncodeTileTable(const TileHeader& header, const std::vector<ViewRectangle>& rectangles) {
  TileHeader h = header;
  // The count comes from the vector, whatever the caller's header says, so it always matches the
  // rectangles that follow.
  h.rectangleCount = static_cast<int32_t>(rectangles.size());
  std::vector<uint8_t> out;
  out.reserve(sizeof(TileHeader) + rectangles.size() * sizeof(ViewRectangle));
  uint32_t words[32];
  std::memcpy(words, &h, sizeof words);
  for (int w = 0; w < 32; ++w) {
    // The magic and the model name are bytes as they stand, not words.
    if (w == 0 || (w >= 8 && w <= 15)) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(&words[w]);
      out.insert(out.end(), b, b + 4);
      continue;
    }
    PutWord(out, words[w]);
  }
  for (const ViewRectangle& r : rectangles) {
    uint32_t rw[14];
    std::memcpy(rw, &r, sizeof rw);
    for (uint32_t w : rw) PutWord(out, w);
  }
  return out;
}

ViewRectangle MakeGridRectangle(int rows, int cols, double topDegrees, double leftDegrees, double stepDegrees,
                                int level, int firstFrame) {
  ViewRectangle r{};
  r.rows = rows;
  r.cols = cols;
  r.topLatitude = DegreesToBinaryAngle(topDegrees);
  r.leftLongitude = DegreesToBinaryAngle(leftDegrees);
  // 2^31 units make 180 degrees, so a 30-degree step becomes 357913941, its fraction cut off.
  uint32_t step = static_cast<uint32_t>(static_cast<int64_t>(stepDegrees * 2147483648.0 / 180.0));
  // A span reaches from first to last cell centre: 5 rows cover 4 steps. A single row stores the
  // whole step, which SetGlobeRect then uses undivided.
  r.latitudeSpan = rows > 1 ? step * uint32_t(rows - 1) : step;
  r.longitudeSpan = cols > 1 ? step * uint32_t(cols - 1) : step;
  r.zoomInLink = r.zoomOutLink = -1;
  for (int& n : r.neighbour) n = -1;
  r.firstFrame = firstFrame;
  r.level = level;
  return r;
}
