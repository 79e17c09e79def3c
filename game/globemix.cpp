// The game's globe picture: the background laid round the disc of a globe frame from the mix
// table, and miles turned into arcs of the globe. Apart from the rest of the travel, so that they
// can be measured alone.
#include <cstdlib>

#include "app/errors.h"
#include "game/game.h"
#include "game/gameint.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "platform/win.h"

namespace {
// A full turn is 2^32 units; 1.609344 km a mile over a circumference of 40075 km.
constexpr double kArcUnitsPerMile = 6912079848.013824 / 40075.0;
}  // namespace

uint32_t MilesToArc(uint32_t miles) { return static_cast<uint32_t>(static_cast<uint64_t>(miles * kArcUnitsPerMile)); }

void GameObject::addBkgrdToGameGlobeFrame(PAVI* globe, BITMAPINFOHEADER* background, const int32_t* table) {
  BITMAPINFOHEADER* frame = globe->currentFrame;
  const int height = frame->biHeight < 0 ? -frame->biHeight : frame->biHeight;
  if (!table || table[0] != height) {
    ReportError(kErrorOwnText, 0, "GameObject::addBkgrdToGameGlobeFrame - globeMixLookupTable unequal in height to globe.");
    return;
  }
  const int backgroundHeight = background->biHeight < 0 ? -background->biHeight : background->biHeight;
  if (frame->biBitCount != 8 || background->biBitCount != 8 || background->biWidth < kGameGlobeX + frame->biWidth ||
      backgroundHeight < kGameGlobeY + height)
    return;
  auto** frameRows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(height)));
  auto** backRows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(backgroundHeight)));
  if (!frameRows || !backRows) {
    std::free(frameRows);
    std::free(backRows);
    ReportError(kErrorMemory, 0);
    return;
  }
  BuildDibRowTable(frame, frameRows);
  BuildDibRowTable(background, backRows);
  for (int i = 0; i < height; ++i) {
    const int start = table[2 * (i + 1)], length = table[2 * (i + 1) + 1];
    const uint8_t* from = backRows[kGameGlobeY + i] + kGameGlobeX;
    uint8_t* row = frameRows[i];
    for (int x = 0; x < frame->biWidth; ++x)
      if (start == -1 || x < start || x > start + length) row[x] = from[x];
  }
  std::free(frameRows);
  std::free(backRows);
}
