// Any bytes as a globe's tiling table (the TILE resources of the main and the small globe): the
// conversion refuses them or gives a table that the globe records are built on, and the views of
// a few places are chosen, their frames numbered and points projected both ways.
#include <cstdint>
#include <vector>

#include "globe/tiling.h"
#include "tests/fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::vector<uint8_t> bytes(data, data + size);
  if (TilingTable* t = ConvertTileTable(data, size)) FreeTilingTable(t);
  fuzz::Module module({{0, 16100, {}, bytes, "TILE"}, {0, 16102, {}, bytes, "TILE"}});
  GlobeRecord* record = nullptr;
  RECT area{60, 87, 372, 399};
  try {
    SetupGlobeRecords(module.handle(), &record, &area, 2000, DegreesToBinaryAngle(51.5), DegreesToBinaryAngle(-0.1), 0);
    if (record && record->tilingTable) {
      for (double lat : {0.0, 51.5, -89.9, 90.0}) {
        for (double lon : {-180.0, -0.1, 179.9}) {
          SelectNearestView(record, DegreesToBinaryAngle(lat), DegreesToBinaryAngle(lon));
          int frame = GlobeFrameIndex(record, record->column, record->row);
          int column = 0, row = 0;
          FrameToCell(record, frame, &column, &row);
          BinaryAngle centre[2];
          GetCurrentCellCenter(record, centre);
          ScreenPoint p = LatLongToGlobePoint(record, DegreesToBinaryAngle(lat), DegreesToBinaryAngle(lon));
          BinaryAngle back[2];
          GlobePointToLatLong(record, ScreenPoint{216, 243}, &back[0], &back[1]);
          (void)p;
        }
      }
    }
  } catch (const fuzz::ProgramEnded&) {
  }
  FreeGlobeRecords(&record);
  return 0;
}
