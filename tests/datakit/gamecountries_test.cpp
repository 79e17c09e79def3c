// The quiz's countries and mini flags: the choice of the 190, the widths, and the test
// installation's RCDATA 27105 and 27106 and "game\miniflag.avi" as the game reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "datakit/gamecountries.h"
#include "features/postcard.h"
#include "game/gameres.h"
#include "globe/places.h"
#include "kitmovie.h"
#include "media/filename.h"
#include "platform/kernel/hostpath.h"
#include "platform/win.h"
#include "support/installed_places_fixture.h"

namespace {

namespace fs = std::filesystem;
using datakit::CountryPlace;
using datakit::PostcardFolder;

TEST(GameCountries, AMiniFlagIs80HighAndAsWideAsItsShapeAllowsWithin66To160) {
  struct Case {
    int w, h, expected;
  } cases[] = {{300, 200, 120}, {300, 150, 160}, {300, 100, 160}, {300, 300, 80}, {100, 200, 66}, {300, 0, 160}};
  for (const Case& c : cases) EXPECT_EQ(datakit::MiniFlagWidthFor(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST(GameCountries, TheMostPopulousMembersWithAPostcardAndAFlagAreChosenTiesByName) {
  std::vector<CountryPlace> places;
  std::set<std::string> members;
  std::set<int> flags;
  std::map<std::string, long> population;
  for (int i = 0; i < 200; ++i) {
    const std::string iso2 = {char('a' + i / 26), char('a' + i % 26)};
    places.push_back({100 + i, "Land " + std::to_string(1000 - i), iso2, 0, 0});
    population[{char('A' + i / 26), char('A' + i % 26)}] = 1000000 - (i / 2) * 10;  // pairs tie
    if (i != 3) members.insert(iso2);   // not a member
    if (i != 4) flags.insert(100 + i);  // no flag
  }
  population.erase("AF");  // entry 5: no population
  std::vector<PostcardFolder> folders;
  for (const CountryPlace& p : places) folders.push_back({p.id, "F" + std::to_string(p.id), &p});
  std::vector<const PostcardFolder*> chosen;
  std::string error;
  ASSERT_TRUE(datakit::ChooseGameCountries(folders, members, population, flags, &chosen, &error)) << error;
  ASSERT_EQ(chosen.size(), 190u);
  // Entries 0 and 1 tie on population: by name, "Land 1000" comes before "Land 999". Entry 3 is
  // out, so entry 2 stands alone; 4 and 5 are both out. From there on each pair's odd entry has
  // the smaller name ("Land 993" before "Land 994") and comes first.
  EXPECT_EQ(chosen[0]->place->id, 100);
  EXPECT_EQ(chosen[1]->place->id, 101);
  EXPECT_EQ(chosen[2]->place->id, 102);
  EXPECT_EQ(chosen[3]->place->id, 107);
  EXPECT_EQ(chosen[4]->place->id, 106);
  for (const PostcardFolder* f : chosen) EXPECT_TRUE(f->place->id != 103 && f->place->id != 104 && f->place->id != 105);
  // 3 chosen before the pairs, then 93 whole pairs (entries 6 to 191) make 189: the 190th is the
  // first of the pair 192/193, entry 193 ("Land 807" before "Land 808").
  EXPECT_EQ(chosen[188]->place->id, 290);
  EXPECT_EQ(chosen.back()->place->id, 293);

  folders.resize(192);
  EXPECT_FALSE(datakit::ChooseGameCountries(folders, members, population, flags, &chosen, &error));
  EXPECT_NE(error.find("only 189 UN members"), std::string::npos) << error;
}

class InstalledGameCountries : public orbel::test::InstalledPlaceTables {
 protected:
  static void SetUpTestSuite() {
    InstalledPlaceTables::SetUpTestSuite();
    old_ = fs::current_path();
    fs::current_path(orbel::test::kTestInstallation);
    ResetInstallPaths();
    AVIFileInit();
    AppInstance = module_;
  }
  static void TearDownTestSuite() {
    AppInstance = nullptr;
    AVIFileExit();
    ResetInstallPaths();
    fs::current_path(old_);
    InstalledPlaceTables::TearDownTestSuite();
  }
  static inline fs::path old_;
};

TEST_F(InstalledGameCountries, EachOfThe190HasANamePostcardFlagAndAMiniFlagOfItsWidth) {
  // The postcard folder of each country as the quiz finds it: the folder table and the path the
  // postcards' own readers make, resolved as the game resolves its flag and postcard files.
  auto installed = [](const std::string& folderPath, const char* file) {
    char path[260] = "";
    const std::string name = folderPath + file;
    return FileName(name.c_str(), path) ? plat::kernel::HostPath(path) : std::string();
  };
  kit_test::KitMovie movie("game\\miniflag.avi");
  ASSERT_TRUE(movie.open()) << movie.path();
  ASSERT_EQ(movie.length(), kGameCountries);
  std::set<int> seen;
  for (int i = 0; i < kGameCountries; ++i) {
    const int id = GameCountryID(module_, i);
    SCOPED_TRACE(id);
    EXPECT_TRUE(seen.insert(id).second) << "listed twice";
    const char* name = GetPlaceName(module_, id, COUNTRIES);
    ASSERT_NE(name, nullptr);
    char folder[16] = "", folderPath[64] = "";
    GetPostcardDirFromNameID(GetPlaceNameIndex(module_, id, COUNTRIES), folder);
    ASSERT_NE(folder[0], 0) << name;
    MakePostcardFolderPath(folderPath, folder);
    EXPECT_TRUE(fs::is_regular_file(installed(folderPath, "flag.bmp"))) << name << " in " << folderPath;
    EXPECT_TRUE(fs::is_regular_file(installed(folderPath, "postcard.avi"))) << name << " in " << folderPath;
    const int w = MiniFlagWidth(module_, i);
    ASSERT_GE(w, 66);
    ASSERT_LE(w, 160);
    kit_test::Frame f;
    ASSERT_TRUE(movie.Read(i, &f));
    ASSERT_EQ(f.width, 160);
    ASSERT_EQ(f.height, 80);
    // The flag fills its width and nothing lies beyond it.
    bool drawnAtEdge = false, clearBeyond = true;
    for (int y = 0; y < 80; ++y) {
      drawnAtEdge = drawnAtEdge || f.At(w - 1, y) != 0;
      for (int x = w; x < 160; ++x) clearBeyond = clearBeyond && f.At(x, y) == 0;
    }
    EXPECT_TRUE(drawnAtEdge) << name;
    EXPECT_TRUE(clearBeyond) << name;
  }
}

}  // namespace
