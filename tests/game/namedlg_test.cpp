// The player name dialog answered as a person would: the proposed name, a typed one cut to 17
// characters, an empty field refused with a message, and Cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/namedlg.h"
#include "platform/testing/dialog_driver.h"
#include "support/game_fixtures.h"

namespace {

namespace pt = plat::testing;

// Runs the modal name dialog against scripted key presses and button clicks, then checks its
// result and the name left in the player record. Each test hands its steps to Run, which shows the
// dialog over a real owner window and returns once it has closed. The steps store what they see in
// the test's locals, which are compared afterwards.
class NameDialogTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(owner.Open(0, 0, 640, 480));
    font = CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    // Starts the name empty, so a test can tell whether the dialog wrote one.
    std::memset(&player, 0, sizeof player);
  }
  void TearDown() override {
    owner.Destroy();
    DeleteObject(font);
    GameTest::TearDown();
  }
  INT_PTR Run(int number, std::vector<std::function<void()>> steps) {
    PlayerNameDialog dialog(WindowHandle(owner.GetHandle()), &player, number, program(), font);
    // Queued before DoModal because that call blocks until the dialog ends; steps queued after it
    // would come too late to answer it.
    pt::RunStepsWhenIdle(std::move(steps));
    return dialog.DoModal();
  }
  app_test::RecordingFrame owner;
  HFONT font = nullptr;
  PlayerRecord player;
};

TEST_F(NameDialogTest, AcceptingTheProposedTextNamesThePlayerByNumber) {
  std::string prompt, field;
  const INT_PTR result = Run(1, {[&] {
    HWND dialog = pt::OpenDialog();
    prompt = pt::ControlText(dialog, kPlayerNamePrompt);
    field = pt::ControlText(dialog, kPlayerNameEdit);
    pt::PressKey(VK_RETURN);
  }});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(prompt, "Player 1: please type in your name.");
  EXPECT_EQ(field, "Player 1");
  EXPECT_STREQ(player.name, "Player 1");
}

TEST_F(NameDialogTest, ATypedNameReplacesTheProposalAndIsCutTo17Characters) {
  struct Case {
    const char* typed;
    const char* name;
  } cases[] = {{"Ann", "Ann"}, {"Abcdefghijklmnopqrst", "Abcdefghijklmnopq"}};
  for (const Case& c : cases) {
    // Clears the previous case's name, which could otherwise pass for this one's.
    std::memset(&player, 0, sizeof player);
    const INT_PTR result = Run(2, {[&] {
      pt::TypeText(c.typed);  // the proposal is selected, so typing replaces it
      EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), IDOK));
    }});
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(player.name, c.name);
  }
}

TEST_F(NameDialogTest, AnEmptyNameIsRefusedAndCancelThenEndsTheDialog) {
  std::string caption, text, stillOpen;
  const INT_PTR result = Run(3, {
      [] {
        // The proposed text starts selected, so one Delete empties the whole field.
        pt::PressKey(VK_DELETE);
        EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), IDOK));
      },
      [&] {
        // The open dialog is now the message box, not the name dialog; Return dismisses it.
        HWND box = pt::OpenDialog();
        caption = pt::Caption(box);
        text = pt::BoxText(box);
        pt::PressKey(VK_RETURN);
      },
      [&] {
        // Reading the prompt again proves that the refusal left the name dialog open.
        stillOpen = pt::ControlText(pt::OpenDialog(), kPlayerNamePrompt);
        EXPECT_TRUE(pt::PressButton(pt::OpenDialog(), IDCANCEL));
      },
  });
  // DoModal gives 2 (IDCANCEL) here and 1 (IDOK) for an accepted name.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(caption, "No name entered");
  EXPECT_EQ(text, "Please enter a name");
  EXPECT_EQ(stillOpen, "Player 3: please type in your name.");
  EXPECT_STREQ(player.name, "");
}

}  // namespace
