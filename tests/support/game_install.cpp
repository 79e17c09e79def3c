/*
 * Builds a small made-up installation for the quiz game: Write puts the movies, sounds, questions,
 * pictures and palette on disk, and ResourceLines gives the resource script whose tables go with
 * them. The two are tied by the country number k, counted from 0: frame k of the flag movie, entry
 * k of the id table and entry k of the width table belong to the same country. The contents come
 * from simple formulas, so an expected pixel can be worked out instead of stored.
 */
#include "support/game_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/gamemix.h"
#include "globe/placewriter.h"
#include "imaging/bbits.h"
#include "support/app_frame_fixture.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/imaging_fixtures.h"
#include "support/media_fixtures.h"

namespace fs = std::filesystem;

namespace game_test {

namespace {

// Used both for the folders on disk and for the names in the resource table, so the two agree. A
// name longer than 8 characters would be cut in the table and no longer match its folder.
const char* const kFolders[3] = {"Alpha", "Beta", "Gamma"};
const char* const kTurnMovies[20] = {"train.avi",    "wingcoll.avi", "wingjump.avi", "roketbik.avi", "bench.avi",
                                     "wingfall.avi", "pedalply.avi", "rowboat.avi",  "pogogirl.avi", "helocar.avi",
                                     "rowboat2.avi", "sledge.avi",   "trikemen.avi", "walkhand.avi", "magntman.avi",
                                     "canoes.avi",   "wingrun.avi",  "plane.avi",    "waterski.avi", "roketman.avi"};

// Writes an 8-bit BMP of a grey palette through the program's own writer.
bool WriteGreyBmp(const std::string& path, int width, int height, int (*grey)(int x, int y)) {
  HGLOBAL handle = NewDib(8, width, height);
  if (!handle) return false;
  auto* dib = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
  auto* colours = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(dib) + dib->biSize);
  // Entry i is grey i, so a pixel's index is also its grey level.
  for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  dib->biClrUsed = 256;
  // The rows are stored bottom first: in a picture 480 high, y = 0 goes to stored row 479.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      DibBits(dib)[static_cast<size_t>(height - 1 - y) * DibStride(dib) + x] = static_cast<uint8_t>(grey(x, y));
  GlobalUnlock(handle);
  const bool saved = SaveDibFile(path.c_str(), handle) != 0;
  GlobalFree(handle);
  return saved;
}

// Two bytes for each value, low byte first: 258 becomes 2, 1. Higher bits are dropped.
std::vector<uint8_t> Words(const std::vector<int>& values) {
  std::vector<uint8_t> bytes;
  for (int v : values) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

}  // namespace

// Countries 51 to 250 with the ones the place tables leave out skipped: 100 is a small island,
// 125 has no position.
int TestCountryId(int k) {
  // The order of the two steps matters. k = 49 gives 100, moved to 101; k = 73 gives 124, which
  // the first step makes 125 and the second 126. Tested the other way round, it would stop at 125.
  int id = 51 + k;
  if (id >= 100) ++id;
  if (id >= 125) ++id;
  return id;
}
std::string TestCountryName(int k) { return "Country " + std::to_string(TestCountryId(k)); }
// Runs from 66 to 160, the full width of a flag movie frame: k = 0, 1, 2 give 66, 113, 160. As 47
// and 95 share no factor, widths repeat only after 95 countries.
int TestFlagWidth(int k) { return 66 + (k * 47) % 95; }
int TestFlagGrey(int k) { return 20 + k; }
// Squares of 40 pixels in eight greys from 30 to 100, changing along both axes: (100, 50) lies in
// column 2, row 1 and gives 60.
int TestBackgroundGrey(int x, int y) { return 30 + (x / 40 + y / 40) % 8 * 10; }

bool GameInstall::Write(const std::string& dir) {
  // The &= still carries out its right-hand side after a failure, so one bad file does not keep
  // the later ones from being written.
  bool ok = true;
  for (const char* sub : {"game/movies", "sounds", "stats", "dibs", "avi"}) fs::create_directories(fs::path(dir) / sub);
  // One plain frame for each country, so a flag can be told by its grey: 25 means k = 5.
  ok &= imaging_fixtures::WriteMovie(dir + "/game/miniflag.avi", 160, 80, 8, kTestGameCountries,
                                     [](int f, int, int) { return static_cast<uint32_t>(TestFlagGrey(f)); });
  {
    std::ofstream q(dir + "/game/customqu.txt", std::ios::binary);
    // The right answer comes first, then two wrong ones, split by bars. The file is opened as
    // binary and the line ends are written out.
    for (int i = 0; i < 10; ++i)
      q << "\t\"Test question " << i << "?|Right " << i << "|Wrong " << i << "a|Wrong " << i << "b\"\r\n";
    ok &= static_cast<bool>(q);
  }
  media_fixtures::MovieSpec intro;
  intro.width = 320;
  intro.height = 240;
  intro.frames = 3;
  ok &= media_fixtures::WriteMovie(dir + "/game/movies/intro.avi", intro);
  media_fixtures::MovieSpec turn;
  turn.width = 240;
  turn.height = 180;
  turn.frames = 3;
  ok &= media_fixtures::WriteMovie(dir + "/game/movies/victory.avi", turn);
  for (const char* name : kTurnMovies) ok &= media_fixtures::WriteMovie(dir + "/game/movies/" + name, turn);
  for (int n = 0; n < 10; ++n)
    ok &= media_fixtures::WriteWave(dir + "/sounds/quizsnd" + std::to_string(n) + ".wav", 11025, 1102);
  {
    globe_view_fixture::View view(1);
    CreateAndWriteGameMixFile(&view.record, (dir + "/stats/gamemix.sts").c_str());
  }
  ok &= WriteGreyBmp(dir + "/dibs/game.bmp", 640, 480, TestBackgroundGrey);
  {
    // The program palette and its lookup table, all greys.
    std::ofstream palette(dir + "/stats/orbelpal.sts", std::ios::binary);
    palette << "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) palette << i << ' ' << i << ' ' << i << "\r\n";
    // One byte for each possible 16-bit pixel value, with the value itself as the index.
    std::vector<uint8_t> table(65536);
    for (size_t k = 0; k < table.size(); ++k) table[k] = imaging_fixtures::GreyOf565(static_cast<uint16_t>(k));
    std::ofstream(dir + "/stats/paltable.sts", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  }
  // The physical globe: 144 views of one level, each a disc of grey 200 on 10.
  ok &= imaging_fixtures::WriteMovie(dir + "/avi/gphys.avi", 312, 312, 8, 144, [](int, int x, int y) {
    // The centre is (156, 156) and the edge is left out: at (156, 6) the distance is exactly 150,
    // so that pixel is 10, while (156, 7) is 200.
    const int dx = x - 156, dy = y - 156;
    return static_cast<uint32_t>(dx * dx + dy * dy < 150 * 150 ? 200 : 10);
  });
  for (const char* folder : kFolders) {
    const std::string p = dir + "/postcard/" + folder;
    fs::create_directories(p);
    ok &= imaging_fixtures::WriteMovie(p + "/postcard.avi", 200, 150, 8, 2,
                                       [](int f, int, int) { return static_cast<uint32_t>(90 + f); });
    ok &= app_test::WriteSolidBmp(p + "/flag.bmp", 120, 80, RGB(200, 30, 30));
  }
  return ok;
}

std::string GameInstall::ResourceLines(const std::string& dir) {
  globe_places_fixture::PlaceSet set = globe_places_fixture::StandardPlaces();
  // Filled in the same order of k, since only the position links an id to its width.
  std::vector<int> ids, widths, folders;
  for (int k = 0; k < kTestGameCountries; ++k) {
    ids.push_back(TestCountryId(k));
    widths.push_back(TestFlagWidth(k));
  }
  set.extra.push_back({27105, Words(ids)});
  set.extra.push_back({27106, Words(widths)});
  // The postcard folders by name id: the countries take the three folders in turn.
  std::vector<uint8_t> table;
  for (int k = 0; k < kTestGameCountries; ++k) {
    // Ids start at 1 and the vector at 0, so id 51 is found at index 50.
    const int nameIndex = set.countries[static_cast<size_t>(TestCountryId(k) - 1)].nameIndex;
    table.push_back(static_cast<uint8_t>(nameIndex));
    table.push_back(static_cast<uint8_t>(nameIndex >> 8));
    char field[9];
    // Padded with spaces to 8 characters, which makes each entry 11 bytes: the name index in two,
    // the folder in eight, and a closing zero. k = 4 takes "Beta" and four spaces.
    std::snprintf(field, sizeof field, "%-8s", kFolders[k % 3]);
    for (int i = 0; i < 8; ++i) table.push_back(static_cast<uint8_t>(field[i]));
    table.push_back(0);
  }
  set.extra.push_back({27200, table});
  return globe_places_fixture::PlaceTablesScript(set, dir);
}

}  // namespace game_test
