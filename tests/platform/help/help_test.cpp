// The help engine: the help file's HTML rendition opened once as a file:// URL, a missing one
// explained in a box, HELP_QUIT forgetting the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/headless/headless.h"
#include "platform/help.h"
#include "support/dialog_layer_fixture.h"
#include "support/scratch_folder.h"

using namespace orbel::test;
namespace pt = plat::testing;
namespace fs = std::filesystem;

// Each test gets a scratch folder of its own, which relative help file names resolve against. The
// expected URLs are compared as whole strings, so dir_ keeps that folder's path with symbolic
// links already resolved.
class HelpTest : public DialogLayerTest {
 protected:
  void SetUp() override {
    DialogLayerTest::SetUp();
    ASSERT_TRUE(scratch_.Enter("/tmp/orbel_help_"));
    dir_ = fs::canonical(scratch_.path()).string();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the scratch folder is left before the base fixture is torn down.
    scratch_.Leave();
    DialogLayerTest::TearDown();
  }
  ScratchFolder scratch_;
  std::string dir_;
};

TEST_F(HelpTest, AnInstalledRenditionOpensOnceAndQuitForgetsIt) {
  fs::create_directories(dir_ + "/Help/3dorbel One");
  std::ofstream(dir_ + "/Help/3dorbel One/Index.html") << "<html></html>";
  const char* file = ".\\help\\3DORBEL ONE.HLP";  // found without regard to case
  EXPECT_TRUE(WinHelp(nullptr, file, HELP_FORCEFILE, 0));
  // The URL carries the spelling found on disk, not the caller's capitals, and the space in the
  // folder name becomes %20.
  std::string want = "file://" + dir_ + "/Help/3dorbel%20One/Index.html";
  ASSERT_EQ(pt::OpenedUrls(), std::vector<std::string>{want});
  EXPECT_TRUE(WinHelp(nullptr, file, HELP_FORCEFILE, 0));  // again at once: nothing more opens
  EXPECT_EQ(pt::OpenedUrls().size(), 1u);
  EXPECT_TRUE(WinHelp(nullptr, file, HELP_QUIT, 0));
  EXPECT_EQ(pt::OpenedUrls().size(), 1u);
  // The clock has not moved since the first call, so this opens only because HELP_QUIT dropped
  // what was remembered. The context number becomes the fragment, 42 giving #42.
  EXPECT_TRUE(WinHelp(nullptr, file, HELP_CONTEXT, 42));
  EXPECT_EQ(pt::OpenedUrls().back(), want + "#42");
  // For HELP_KEY the last argument is a pointer to the keyword, escaped like the path. Another
  // fragment opens even without a clock step.
  EXPECT_TRUE(WinHelp(nullptr, file, HELP_KEY, reinterpret_cast<ULONG_PTR>("Map Pins")));
  EXPECT_EQ(pt::OpenedUrls().back(), want + "#Map%20Pins");
  pt::AdvanceClock(2500);
  EXPECT_TRUE(WinHelp(nullptr, file, HELP_CONTENTS, 0));  // later: opened again
  // Four in all: the plain page, #42, #Map%20Pins and this one. The HELP_QUIT call added none.
  EXPECT_EQ(pt::OpenedUrls().size(), 4u);

  SetLastError(0);
  EXPECT_FALSE(WinHelp(nullptr, file, 0x7777, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The single-file rendition is found too.
  std::ofstream(dir_ + "/other.html") << "<html></html>";
  EXPECT_TRUE(WinHelp(nullptr, "other.hlp", HELP_FORCEFILE, 0));
  EXPECT_EQ(pt::OpenedUrls().back(), "file://" + dir_ + "/other.html");
}

TEST_F(HelpTest, AMissingRenditionOrBrowserIsExplainedInABox) {
  HWND owner = Frame();
  std::string text;
  HWND box_owner = nullptr;
  // The step is queued before the call because WinHelp does not return until its box is closed;
  // without the key press in it the test would hang.
  pt::RunStepsWhenIdle({[&] {
    HWND box = pt::OpenDialog();
    text = pt::BoxText(box);
    box_owner = GetWindow(box, GW_OWNER);
    pt::PressKey(VK_RETURN);
  }});
  EXPECT_FALSE(WinHelp(owner, "C:\\nowhere\\3dorbel.hlp", HELP_FORCEFILE, 0));
  EXPECT_NE(text.find("C:\\nowhere\\3dorbel\\index.html"), std::string::npos) << text;
  EXPECT_EQ(box_owner, owner);
  EXPECT_TRUE(pt::OpenedUrls().empty());

  std::ofstream(dir_ + "/3dorbel.html") << "<html></html>";
  plat::backend::headless::SetOpenUrlWorks(false);
  // Emptied so that the first box's text cannot satisfy the search below.
  text.clear();
  pt::RunStepsWhenIdle({[&] {
    text = pt::BoxText(pt::OpenDialog());
    pt::PressKey(VK_RETURN);
  }});
  EXPECT_FALSE(WinHelp(owner, "3dorbel.hlp", HELP_FORCEFILE, 0));
  EXPECT_NE(text.find("3dorbel.html"), std::string::npos) << text;
  // The switch lies outside the fixture, so it is put back by hand. Only EXPECT checks stand in
  // between, so a failed one does not skip this line.
  plat::backend::headless::SetOpenUrlWorks(true);
}
