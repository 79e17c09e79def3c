// The yes/no question box answered as a person would: by its buttons, Enter, Escape and the close
// box, showing the caller's caption and question.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/yesno.h"
#include "platform/testing/dialog_driver.h"
#include "support/app_frame_fixture.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;

class YesNoTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    ASSERT_TRUE(owner.Open());
  }
  void TearDown() override {
    owner.Destroy();
    rc.reset();
    FrameworkTest::TearDown();
  }
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  app_test::RecordingFrame owner;
};

TEST_F(YesNoTest, TheDialogEndsWithTheAnswerGiven) {
  struct Case {
    const char* how;
    std::function<void()> act;
    INT_PTR result;
  } cases[] = {
      {"Yes", [] { EXPECT_TRUE(pt::PressButtonByCaption(pt::OpenDialog(), "Yes")); }, IDYES},
      {"No", [] { EXPECT_TRUE(pt::PressButtonByCaption(pt::OpenDialog(), "No")); }, IDNO},
      {"Enter", [] { pt::PressKey(VK_RETURN); }, IDYES},
      {"Escape", [] { pt::PressKey(VK_ESCAPE); }, IDCANCEL},
      {"close box", [] { SendMessage(pt::OpenDialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    YesNoDlg box(String("Question"), String("Shall we go on?"), WindowHandle(owner.GetHandle()), rc->module());
    std::string caption, text;
    HWND focus = nullptr, yes = nullptr;
    pt::RunStepsWhenIdle({[&] {
      HWND dlg = pt::OpenDialog();
      caption = pt::Caption(dlg);
      text = pt::ControlText(dlg, 1001);
      focus = GetFocus();
      yes = GetDlgItem(dlg, IDYES);
      c.act();
    }});
    EXPECT_EQ(box.DoModal(), c.result) << c.how;
    EXPECT_EQ(caption, "Question") << c.how;
    EXPECT_EQ(text, "Shall we go on?") << c.how;
    EXPECT_EQ(focus, yes) << c.how;
    EXPECT_STREQ(box.isA().name(), "YesNoDlg");
  }
}

}  // namespace
