// The quiz's mix file and the empty pin's text of the test installation, opened as the program
// opens them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "datakit/gamedata.h"
#include "game/gamemix.h"
#include "installed.h"
#include "media/filename.h"
#include "platform/kernel/hostpath.h"
#include "support/globe_view_fixture.h"

namespace {

namespace fs = std::filesystem;

using kit_test::Contents;

class InstalledQuizFiles : public kit_test::InstalledFolderTest {
 protected:
  static std::string Resolved(const char* name) {
    char path[260];
    FileName(name, path);
    return plat::kernel::HostPath(path);
  }
};

// The file is the quiz writer's own output for the main globe at zoom level 0, whose disc the
// shipped grids' camera gives as well; the quiz's reader takes it.
TEST_F(InstalledQuizFiles, GameMixIsTheQuizWritersTableOfTheMainGlobe) {
  const std::string installed = Resolved(kGameMixFile);
  ASSERT_NE(installed.find("stats"), std::string::npos) << installed;
  const fs::path expected = fs::temp_directory_path() / ("orbel-gamemix-" + std::to_string(::getpid()) + ".sts");
  {
    globe_view_fixture::View view(1);
    CreateAndWriteGameMixFile(&view.record, expected.c_str());
  }
  EXPECT_EQ(Contents(installed), Contents(expected));
  fs::remove(expected);
  int32_t* table = LoadGameMixFile(kGameMixFile);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], kGameMixRows);
  EXPECT_GT(table[2 + 2 * 156 + 1], 250);  // the middle row crosses nearly the whole frame
  FreeGameMixTable(table);
}

TEST_F(InstalledQuizFiles, EmptyPinTextIsOneLineThePinDialogTakes) {
  const std::string text = Contents(Resolved("emptypin.sts"));
  EXPECT_EQ(text, std::string(datakit::kEmptyPinText) + "\r\n");
  EXPECT_LT(text.size(), 30000u);
}

}  // namespace
