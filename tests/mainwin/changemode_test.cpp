// The change of mode over a real main window on the test installation: its controls, and the
// transition sound that every change waits for on the clock, played between the old mode's end
// and the new mode's music.
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "app/registry.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;

class ChangeModeTest : public orbel::test::MainWindowTest {
 protected:
  // A transition sound of one second.
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(orbel::test::WriteTone("sounds/trans.wav", 11025, 11025));
  }
  static void SetMusic(bool on) { WritePrivateProfileString("Sounds", "Music", on ? "1" : "0", ".\\orbel.ini"); }
  static std::string Playing() {
    const char* name = theSoundManager.CurrentFileName();
    if (!name) return "";
    const std::string path = name;
    return path.substr(path.find_last_of("\\/") + 1);
  }
};

TEST_F(ChangeModeTest, TheModesControlsGoWithTheMainWindow) {
  OrbelWin* w = Make();
  const int before = LiveWindowCount();
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  EXPECT_EQ(LiveWindowCount(), before) << "the map-pin and zoom buttons of 2000 give way to those of 2001";
  DestroyWindow(w->GetHandle());
  EXPECT_EQ(LiveWindowCount(), 0);
}

// The change waits for the transition sound on the virtual clock.
TEST_F(ChangeModeTest, TheTransitionSoundPlaysToItsEndUnlessTheVolumeOrTheMusicIsOff) {
  struct Case {
    const char* what;
    int volume;
    bool music;
    int result;
    bool waits;              // the clock moves by the sound's length
    const char* playsAfter;  // what sounds afterwards ("" for nothing)
  } cases[] = {
      {"volume and music on", 4, true, 1, true, ""},
      {"volume 0: nothing plays and the music goes on", 0, true, 0, false, "musicenv.wav"},
      {"music switched off: the music stops, no transition sound", 4, false, 1, false, ""},
  };
  OrbelWin* w = Make();
  char music[260];
  FileName("musicenv.wav", music);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetMusic(true);
    theSoundManager.Play(music, 0, 1, kSoundMusic);
    ASSERT_EQ(Playing(), "musicenv.wav");
    SetMusic(c.music);
    w->volume = c.volume;
    const uint64_t before = pt::Now();
    EXPECT_EQ(w->PlayTransitionSound(), c.result);
    const uint64_t waited = pt::Now() - before;
    if (c.waits) {
      EXPECT_GE(waited, 1000u);
      EXPECT_LT(waited, 1500u);
    } else {
      EXPECT_LT(waited, 50u);
    }
    EXPECT_EQ(Playing(), c.playsAfter);
  }
  theSoundManager.Stop();
}

TEST_F(ChangeModeTest, TheChangeWaitsForTheTransitionSoundBeforeTheNewModesMusic) {
  OrbelWin* w = Make();
  SetMusic(true);
  w->volume = 4;
  const uint64_t before = pt::Now();
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  EXPECT_GE(pt::Now() - before, 1000u) << "the transition sound was waited for";
  // The music comes after the transition sound, which would have stopped it.
  EXPECT_EQ(Playing(), "musicphy.wav");
  theSoundManager.Stop();
  SetMusic(false);
}

}  // namespace
