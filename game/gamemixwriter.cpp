// The mix file's writer, apart from the reader so that the reader alone needs no globe geometry.
#include "app/errors.h"
#include "game/gamemix.h"
#include "globe/tiling.h"
#include "platform/crt.h"

namespace {
// The main globe's place on the screen: column x of a frame row lies at 60 + x.
constexpr int kGlobeLeft = 60;
constexpr int kGlobeTop = 87;
}  // namespace

void CreateAndWriteGameMixFile(GlobeRecord* record, const char* path) {
  FILE* file = fopen(path, "wt");
  if (!file) {
    ReportError(kErrorOwnText, 0, "CreateAndWriteGameMixFile - failed to open : %s", path);
    return;
  }
  fprintf(file, "%i %i\n", kGameMixRows, 0);
  for (int i = 0; i < kGameMixRows; ++i) {
    int start = -1, length = -1;
    int runStart = -1;
    for (int x = 0; x <= kGameMixRows; ++x) {
      const bool on = x < kGameMixRows && IsOffGlobe(record, ScreenPoint{kGlobeLeft + x, kGlobeTop + i}) == 0;
      if (on && runStart < 0) runStart = x;
      if (!on && runStart >= 0) {
        start = runStart;  // the last run of the row is the one kept
        length = x - runStart;
        runStart = -1;
      }
    }
    fprintf(file, "%i %i\n", start, length);
  }
  fclose(file);
}
