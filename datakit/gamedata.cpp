// The game mix file laid out by the quiz's own writer on the main globe's geometry, and the empty
// pin's text.
#include "datakit/gamedata.h"

#include <filesystem>
#include <fstream>

#include "datakit/dibfile.h"
#include "game/gamemix.h"
#include "globe/tiling.h"

namespace datakit {

namespace fs = std::filesystem;

const char* const kEmptyPinText = "No text has been written for this pin yet.";

bool WriteGameMix(const Kit& kit, const TileTableSpec& mainTable, std::string* error) {
  const std::vector<uint8_t> image = EncodeTable(mainTable);
  GlobeRecord record{};
  record.tilingTable = ConvertTileTable(image.data(), image.size());
  if (!record.tilingTable) {
    *error = "gamemix.sts: the main tiling table does not convert";
    return false;
  }
  // The main globe as the main window places it: 312 x 312 at (60, 87), zoom level 0.
  record.frameMultiplier = 1;
  record.framesPerView = 1;
  record.zoomEnabled = 1;
  record.left = 60;
  record.top = 87;
  record.right = 60 + 312;
  record.bottom = 87 + 312;
  record.zoomLevel = 0;
  SetGlobeRect(&record, 0);
  SetGlobeLatLong(&record, 0, 0);
  const fs::path folder = kit.Folder("stats"), temporary = folder / "gamemix.part", path = folder / kGameMixFile;
  fs::create_directories(folder);
  CreateAndWriteGameMixFile(&record, temporary.c_str());
  FreeTilingTable(record.tilingTable);
  // The writer reports a file it cannot open to the user; the kit checks what it wrote.
  std::ifstream in(temporary);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  if (lines != kGameMixRows + 1) {
    std::error_code ec;
    fs::remove(temporary, ec);
    *error = path.string() + ": the writer left " + std::to_string(lines) + " lines, not " +
             std::to_string(kGameMixRows + 1);
    return false;
  }
  return CommitFile(temporary, path, error);
}

bool WriteEmptyPinText(const Kit& kit, std::string* error) {
  const fs::path folder = kit.Folder("stats");
  fs::create_directories(folder);
  return WriteText(folder / "emptypin.sts", std::string(kEmptyPinText) + "\r\n", error);
}

}  // namespace datakit
