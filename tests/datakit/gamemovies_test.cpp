// The quiz game's movies of the test installation, opened as the game opens them: the intro, the
// victory and every turn movie the program's resources name, each with its size, its length, a
// tune as long as its pictures, frames in the program palette, and the same bytes on one thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datakit/earth.h"
#include "datakit/gamemovies.h"
#include "datakit/palette.h"
#include "imaging/palette.h"
#include "kitmovie.h"
#include "media/filename.h"
#include "platform/win.h"

namespace {

namespace fs = std::filesystem;
using kit_test::Frame;
using kit_test::KitMovie;

const fs::path kInstall = fs::path(ORBEL_BINARY_DIR) / "install";

class GameMovies : public kit_test::InstalledMovieSuite {};

// The twenty zero-terminated names of RCDATA 27101 in the program's own resources.
std::vector<std::string> TurnMovieNames() {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC found = FindResource(module, MAKEINTRESOURCE(27101), RT_RCDATA);
  if (!found) return {};
  const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  std::vector<std::string> names;
  for (DWORD at = 0; at < size && names.size() < 20; at += DWORD(names.back().size()) + 1)
    names.emplace_back(text + at, strnlen(text + at, size - at));
  return names;
}

TEST_F(GameMovies, EveryMovieTheGamePlaysOpensWithItsSizeLengthAndTune) {
  struct Expect {
    std::string name;
    int width, height, seconds;
  };
  std::vector<Expect> movies = {{"intro.avi", 320, 240, 6}, {"victory.avi", 240, 180, 4}};
  const std::vector<std::string> turns = TurnMovieNames();
  ASSERT_EQ(turns.size(), 20u);
  for (const std::string& name : turns) movies.push_back({name, 240, 180, 3});

  LoadProgramPalette();
  ASSERT_NE(TheProgramPalette.logical, nullptr);
  for (const Expect& e : movies) {
    SCOPED_TRACE(e.name);
    KitMovie m("game\\movies\\" + e.name);
    ASSERT_TRUE(m.open()) << m.path();
    EXPECT_EQ(m.length(), e.seconds * datakit::kGameMovieFps);
    EXPECT_EQ(m.SoundLength(), e.seconds * 22050L);
    Frame first, last;
    ASSERT_TRUE(m.Read(0, &first));
    ASSERT_TRUE(m.Read(m.length() - 1, &last));
    EXPECT_EQ(first.width, e.width);
    EXPECT_EQ(first.height, e.height);
    EXPECT_NE(first.pixels, last.pixels) << "nothing moves";
    // Drawn in the program palette, so the game shows the frames without a colour of its own.
    int differing = 0;
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY& p = TheProgramPalette.logical->palPalEntry[i];
      const RGBQUAD& q = first.colours[size_t(i)];
      differing += p.peRed != q.rgbRed || p.peGreen != q.rgbGreen || p.peBlue != q.rgbBlue;
    }
    EXPECT_EQ(differing, 0);
  }
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(GameMovies, OneThreadWritesTheSameBytesAsTheInstallationsMany) {
  std::ifstream stamp(kInstall / "datakit.stamp");
  std::string profile;
  std::getline(stamp, profile);
  if (profile != "profile=test") GTEST_SKIP() << "the installation is not the test profile";
  const fs::path out = fs::temp_directory_path() / ("orbel-gamemovies-" + std::to_string(getpid()));
  datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, out);
  kit.threads = 1;
  datakit::Earth earth;
  std::string error;
  ASSERT_TRUE(datakit::LoadEarth(kit, &earth, &error)) << error;
  const datakit::Palette palette = datakit::BuildProgramPalette(datakit::PaletteSamples(earth));
  const bool written = datakit::WriteGameMovies(kit, earth, datakit::ColourIndexer(palette),
                                                datakit::PaletteWords(palette), &error);
  EXPECT_TRUE(written) << error;
  for (const datakit::GameMovie& movie : datakit::GameMovies()) {
    SCOPED_TRACE(movie.file);
    const std::vector<uint8_t> ours = Bytes(out / "game" / "movies" / movie.file);
    EXPECT_FALSE(ours.empty());
    EXPECT_TRUE(ours == Bytes(kInstall / "game" / "movies" / movie.file));
  }
  // Nothing but the movies is left in the folder: the tunes' scratch files and the partly
  // written movies are gone.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out / "game" / "movies")) files += entry.is_regular_file();
  EXPECT_EQ(files, datakit::GameMovies().size());
  fs::remove_all(out);
}

}  // namespace
