// The change of mode over a real main window on the test installation.
#include <gtest/gtest.h>

#include "app/program.h"
#include "app/registry.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

class ChangeModeTest : public orbel::test::MainWindowTest {};

TEST_F(ChangeModeTest, TheModesControlsGoWithTheMainWindow) {
  OrbelWin* w = Make();
  const int before = LiveWindowCount();
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  EXPECT_EQ(LiveWindowCount(), before) << "the map-pin and zoom buttons of 2000 give way to those of 2001";
  DestroyWindow(w->GetHandle());
  EXPECT_EQ(LiveWindowCount(), 0);
}

}  // namespace
