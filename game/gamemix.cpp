// Reads the game mix file into a table of row starts and lengths, refusing a file whose rows do
// not fit the globe frame.
#include "game/gamemix.h"

#include <cstdlib>

#include "app/errors.h"
#include "media/filename.h"
#include "platform/crt.h"

int32_t* LoadGameMixFile(const char* name) {
  char path[260];
  if (!FileName(name, path)) {
    ReportError(kErrorOwnText, 0, "LoadGameMixFile - failed to open : %s", name);
    return nullptr;
  }
  return LoadGameMixFileAt(path);
}

int32_t* LoadGameMixFileAt(const char* path) {
  FILE* file = fopen(path, "rt");
  if (!file) {
    ReportError(kErrorOwnText, 0, "LoadGameMixFile - failed to open : %s", path);
    return nullptr;
  }
  int rows = 0, zero = 0;
  if (fscanf(file, "%i %i", &rows, &zero) != 2) {
    fclose(file);
    ReportError(kErrorOwnText, 0, "LoadGameMixFile - fscanf on first line found EOF.");
    return nullptr;
  }
  // The table must fit the globe frame row for row; the count is not trusted for the allocation.
  if (rows != kGameMixRows) {
    fclose(file);
    ReportError(kErrorOwnText, 0, "GameObject::addBkgrdToGameGlobeFrame - globeMixLookupTable unequal in height to globe.");
    return nullptr;
  }
  auto* table = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * 2 * (kGameMixRows + 1)));
  if (!table) {
    fclose(file);
    ReportError(kErrorOwnText, 0, "LoadGameMixFile - failed to create globeMixLookupTable.");
    return nullptr;
  }
  table[0] = rows;
  table[1] = zero;
  for (int i = 0; i < kGameMixRows; ++i) {
    int start = 0, length = 0;
    const int got = fscanf(file, "%i %i", &start, &length);
    if (got == EOF) {
      fclose(file);
      std::free(table);
      ReportError(kErrorOwnText, 0, "LoadGameMixFile - fscanf on line : %d found EOF.", i);
      return nullptr;
    }
    // A row starts on the frame or is off the disc (-1), and its run ends inside the frame.
    const bool good = got == 2 && start >= -1 && start < kGameMixRows &&
                      static_cast<int64_t>(start) + length <= kGameMixRows && (start == -1 || length >= 0);
    if (!good) {
      fclose(file);
      std::free(table);
      ReportError(kErrorOwnText, 0, "LoadGameMixFile - row %d of %s does not fit the globe frame.", i, path);
      return nullptr;
    }
    table[2 * (i + 1)] = start;
    table[2 * (i + 1) + 1] = length;
  }
  fclose(file);
  return table;
}

void FreeGameMixTable(int32_t* table) { std::free(table); }
