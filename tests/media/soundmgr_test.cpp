// The sound manager on the headless layer's MCI wave-audio device: the switches and the volume
// from the settings file, one sound at a time with a queue behind it, repeats, nested pauses and
// the one report per run of a sound or volume error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "support/mainwin_fixture.h"
#include "media/soundmgr.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/media_fixtures.h"

namespace {

// Reads the raw bytes, so two calls can be compared to tell whether the settings file changed. A
// file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The low word is the left channel and the high word the right. A failed call leaves v at 0, which
// reads as silence.
DWORD DeviceVolume() {
  DWORD v = 0;
  waveOutGetVolume(nullptr, &v);
  return v;
}

// The settings go to ".\\orbel.ini" but are read back through File("orbel.ini"), so the tests
// count on the temporary folder being the current directory. The manager is declared after the
// folder and is therefore destroyed before it.
class SoundManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    // This global is what keeps a second error of the run silent. Left set by an earlier test, it
    // would suppress the box that the error tests wait for, so it is cleared on both sides of each
    // test.
    soundErrorShown = 0;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
      ASSERT_TRUE(media_fixtures::WriteWave(folder.File(name), 11025, 2000));
  }
  void TearDown() override {
    // Shutdown sets the device volume, so it has to come before the layer stops. A test may
    // already have called it, so a second call must do no harm.
    manager.Shutdown();
    soundErrorShown = 0;
    plat::testing::Stop();
  }
  // A null argument leaves that key as it is. The manager picks the values up in Init, so a call
  // after Init changes the file but not the manager. Volume is the stored entry, 1 to 7, not the
  // level: "3" becomes level 4.
  void Settings(const char* music, const char* narration, const char* volume) {
    if (music) WritePrivateProfileString("Sounds", "Music", music, ".\\orbel.ini");
    if (narration) WritePrivateProfileString("Sounds", "Narration", narration, ".\\orbel.ini");
    if (volume) WritePrivateProfileString("Sounds", "Volume", volume, ".\\orbel.ini");
  }
  std::string File(const char* name) { return folder.File(name); }
  media_fixtures::TempFolder folder;
  SoundManager manager;
};

TEST_F(SoundManagerTest, SwitchesAndVolumeComeFromTheSettingsFile) {
  Settings("1", "0", "3");
  manager.Init();
  EXPECT_EQ(manager.musicOff, 0);
  EXPECT_EQ(manager.narrationOff, 1);
  // Settings writes no key for movies, and their sound is expected off after Init. Tests that play
  // a movie sound therefore clear movieSoundOff by hand.
  EXPECT_EQ(manager.movieSoundOff, 1);
  EXPECT_EQ(manager.level, 4);
  EXPECT_EQ(DeviceVolume(), 26214u | (26214u << 16)) << "level 4 is 4 × 65535 / 10 in both channels";
}

TEST_F(SoundManagerTest, VolumeMapsFollowTheTable) {
  // Three scales meet here: the stored entry, the level out of 10 and the menu command. The levels
  // skip 3, 6 and 9 and the commands have gaps, so neither can be computed from the entry by
  // adding a constant. Each row is checked in both directions.
  struct {
    int entry, level, command;
  } rows[] = {{1, 1, 121}, {2, 2, 122}, {3, 4, 123}, {4, 5, 153}, {5, 7, 154}, {6, 8, 156}, {7, 10, 157}};
  for (auto r : rows) {
    EXPECT_EQ(volEntryToVol(r.entry), r.level);
    EXPECT_EQ(volToVolEntry(r.level), r.entry);
    EXPECT_EQ(VolumeMenuIDToVol(r.command), r.level);
    EXPECT_EQ(VolToVolumeMenuID(r.level), r.command);
  }
  EXPECT_EQ(VolumeMenuIDToVol(155), 0) << "no menu item carries 155, but it maps to silence";
  // The two fallbacks are on different scales: an unknown level gives entry 4, which is level 5,
  // while an unknown entry gives level 4, which is entry 3.
  EXPECT_EQ(volToVolEntry(-1), 4);
}

TEST_F(SoundManagerTest, ABadStoredVolumeIsReportedOncePerRun) {
  // The trap has to stand before Init, because Init itself translates the stored 9 and raises the
  // box.
  ErrorTrap trap;
  Settings(nullptr, nullptr, "9");
  manager.Init();
  EXPECT_EQ(manager.level, 4);
  ASSERT_EQ(trap.boxes().size(), 1u);
  EXPECT_NE(trap.firstText().find("Impossible volume translation in \"volEntryToVol(9)\""), std::string::npos);
  EXPECT_EQ(volEntryToVol(12), 4);
  EXPECT_EQ(trap.boxes().size(), 1u) << "the second bad value of the run is silent";
}

TEST_F(SoundManagerTest, ASwitchedOffKindIsNotPlayedButStillEndsWhatPlays) {
  Settings("0", "1", "4");
  manager.Init();
  // Play answers 2 when the sound started, 1 when its kind is switched off and 0 when it failed.
  // The refused music below still ends the narration, empties the queue and closes the device.
  ASSERT_EQ(manager.Play(File("a.wav").c_str(), 0, 0, kSoundNarration), 2);
  ASSERT_EQ(manager.QueueSound(File("b.wav").c_str(), 0, 0), 1);
  EXPECT_EQ(manager.Play(File("c.wav").c_str(), 0, 0, kSoundMusic), 1);
  EXPECT_EQ(manager.CurrentFileName(), nullptr);
  EXPECT_EQ(manager.queue.size(), 0u);
  EXPECT_EQ(manager.deviceId, 0u);
}

TEST_F(SoundManagerTest, QueuedSoundsAllPlayInTheirTurn) {
  Settings("1", "1", "4");
  manager.Init();
  ASSERT_EQ(manager.QueueSound(File("a.wav").c_str(), 0, 0), 1);  // nothing plays: at once, as music
  ASSERT_EQ(manager.QueueSound(File("b.wav").c_str(), 0, 0), 1);
  ASSERT_EQ(manager.QueueSound(File("c.wav").c_str(), 0, 0), 1);
  EXPECT_EQ(manager.CurrentFileName(), File("a.wav"));
  // Called by hand in place of the end notice, so the clock need not move. Each call closes the
  // finished sound and opens the next in the queue; the third finds the queue empty and leaves no
  // device open.
  manager.OnPlayDone();
  EXPECT_EQ(manager.CurrentFileName(), File("b.wav"));
  EXPECT_NE(manager.deviceId, 0u);
  manager.OnPlayDone();
  EXPECT_EQ(manager.CurrentFileName(), File("c.wav")) << "the second queued sound is not dropped";
  manager.OnPlayDone();
  EXPECT_EQ(manager.CurrentFileName(), nullptr);
  EXPECT_EQ(manager.deviceId, 0u);
}

TEST_F(SoundManagerTest, ARepeatingSoundStartsAgainAsMusic) {
  Settings("1", "1", "4");
  manager.Init();
  // The third argument asks for the repeat. The sound starts as narration, but the restart in
  // OnPlayDone turns its kind into music, so from then on the music switch applies to it.
  ASSERT_EQ(manager.Play(File("a.wav").c_str(), 0, 1, kSoundNarration), 2);
  manager.OnPlayDone();
  EXPECT_EQ(manager.CurrentFileName(), File("a.wav"));
  EXPECT_EQ(manager.kind, kSoundMusic);
  EXPECT_EQ(manager.Stop(), 1);
  // Stop answers 1 only if it ended something; with nothing playing it answers 0.
  EXPECT_EQ(manager.Stop(), 0);
}

// The main window, as far as the sound manager sees it: a plain window that keeps what MCI tells it.
std::vector<std::pair<WPARAM, LPARAM>> notices;
// For MM_MCINOTIFY, wp holds the result flag and the low word of lp the device id. The notice is
// only recorded and OnPlayDone is not called, so the manager does not move on by itself in this
// test.
LRESULT CALLBACK NoticeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY) {
    notices.emplace_back(wp, lp);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(SoundManagerTest, APlayWithNotifyTellsTheMainWindowWhenTheSoundEnds) {
  Settings("1", "1", "4");
  manager.Init();
  WNDCLASS wc{};
  wc.lpfnWndProc = NoticeProc;
  wc.lpszClassName = "SoundNoticeWindow";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, "SoundNoticeWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  orbel::test::RealMainWindow real;
  OrbelWin& main = real.get();
  main.SetHandle(window);
  OrbelWin* old = MainWindowObject;
  // Play takes no window argument; the notice reaches the window held by MainWindowObject. The
  // swap must therefore be in place before Play.
  MainWindowObject = &main;
  notices.clear();

  const uint64_t t0 = plat::testing::Now();
  ASSERT_EQ(manager.Play(File("a.wav").c_str(), 0, 0, kSoundMusic), 2);
  const UINT device = manager.deviceId;
  plat::testing::AdvanceClock(100);
  // The notice arrives as a window message, so moving the clock is not enough: the messages must
  // also be run before notices can be judged. The first check is at 100 ms, the second at 250 ms,
  // either side of the sound's end.
  plat::testing::RunUntilIdle();
  EXPECT_TRUE(notices.empty()) << "2000 samples at 11025 Hz last about 181 ms";
  plat::testing::AdvanceClock(150);
  plat::testing::RunUntilIdle();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, WPARAM(MCI_NOTIFY_SUCCESSFUL));
  EXPECT_EQ(LOWORD(notices[0].second), device);
  EXPECT_GE(plat::testing::Now() - t0, 180u);

  // The handle is taken out of the object before the window is destroyed, and the global is put
  // back because main lives only as long as this test.
  main.SetHandle(nullptr);
  MainWindowObject = old;
  DestroyWindow(window);
}

TEST_F(SoundManagerTest, AWaitingPlayRunsToTheEnd) {
  Settings("1", "1", "4");
  manager.Init();
  const uint64_t t0 = plat::testing::Now();
  // With the second argument set, Play returns only after the sound has ended. The test never
  // advances the clock itself, so the elapsed time comes from the wait inside Play, and no
  // OnPlayDone call is needed to clear the current file.
  EXPECT_EQ(manager.Play(File("a.wav").c_str(), 1, 0, kSoundMusic), 2);
  EXPECT_GE(plat::testing::Now() - t0, 180u) << "2000 samples at 11025 Hz last about 181 ms";
  EXPECT_EQ(manager.CurrentFileName(), nullptr);
}

TEST_F(SoundManagerTest, VolumeOfASwitchedOffKindIsSilenceAndIsNotSaved) {
  Settings("1", "0", "4");
  manager.Init();
  // The current kind decides which switch governs the volume. With narration off, SetVolume(7)
  // keeps the level in memory but neither sounds nor saves it.
  manager.SetSoundKind(kSoundNarration);
  const std::string before = ReadFile(File("orbel.ini"));
  manager.SetVolume(7);
  EXPECT_EQ(DeviceVolume(), 0u);
  EXPECT_EQ(ReadFile(File("orbel.ini")), before);
  manager.SetNarration(1);
  // 7 × 65535 / 10 is 45874.5, cut to 45874. Switching narration on also writes the level that was
  // held back, as entry 5.
  EXPECT_EQ(DeviceVolume(), 45874u | (45874u << 16)) << "level 7 comes back";
  EXPECT_EQ(GetPrivateProfileInt("Sounds", "Volume", 0, ".\\orbel.ini"), 5u);
}

TEST_F(SoundManagerTest, PlayingDoesNotRewriteTheUsersSwitches) {
  Settings("1", "1", "4");
  manager.Init();
  // The user switches narration off in another place of the program after the manager read it.
  Settings(nullptr, "0", nullptr);
  manager.movieSoundOff = 0;
  ASSERT_EQ(manager.Play(File("a.wav").c_str(), 0, 0, kSoundMovie), 2);
  // The default of 9 is neither switch value, so a missing key would fail the check too. A manager
  // that wrote back its own copy during Play would turn the 0 into the 1 it read in Init.
  EXPECT_EQ(GetPrivateProfileInt("Sounds", "Narration", 9, ".\\orbel.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileInt("Sounds", "Music", 9, ".\\orbel.ini"), 1u);
}

TEST_F(SoundManagerTest, SoundsLeaveTheSettingsFileAloneAndANewVolumeIsWritten) {
  Settings("1", "1", "4");
  manager.Init();
  manager.movieSoundOff = 0;
  // A second name for the file as it is now: a rewrite puts a new file under the first name.
  const std::string ini = File("orbel.ini"), witness = File("orbel.ini.before");
  ASSERT_EQ(link(ini.c_str(), witness.c_str()), 0);
  // Both names share one inode until the first is given to a new file. A failed stat also counts
  // as not the same.
  auto SameFile = [&] {
    struct stat a{}, b{};
    return stat(ini.c_str(), &a) == 0 && stat(witness.c_str(), &b) == 0 && a.st_ino == b.st_ino;
  };
  for (int kind : {kSoundMusic, kSoundNarration, kSoundMovie, kSoundMusic}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(manager.Play(File("a.wav").c_str(), 0, 0, kind), 2);
    manager.SetSoundKind(kind);
    EXPECT_TRUE(SameFile());
  }
  manager.SetVolume(5);
  EXPECT_TRUE(SameFile()) << "level 5 is the entry 4 the file holds";
  // Level 7 is entry 5, which differs from the stored 4, so this call has to write.
  manager.SetVolume(7);
  EXPECT_FALSE(SameFile());
  EXPECT_EQ(GetPrivateProfileInt("Sounds", "Volume", 0, ".\\orbel.ini"), 5u);
  unlink(witness.c_str());
}

TEST_F(SoundManagerTest, PausesNestAndForceResumeEndsThem) {
  Settings("1", "1", "4");
  manager.Init();
  ASSERT_EQ(manager.Play(File("a.wav").c_str(), 0, 0, kSoundMusic), 2);
  // Asks the device for its state, so the checks don't rest on the manager's own count.
  auto Mode = [&] {
    MCI_STATUS_PARMS s{};
    s.dwItem = MCI_STATUS_MODE;
    mciSendCommand(manager.deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&s));
    return s.dwReturn;
  };
  EXPECT_EQ(manager.PauseMusic(), 1);
  EXPECT_EQ(manager.PauseMusic(), 1);
  // Two pauses bring the count to 2 and this takes it to 1. The call answers 1 although the device
  // stays paused; sound returns only when the count reaches 0.
  EXPECT_EQ(manager.ResumeMusic(), 1);
  EXPECT_EQ(manager.pauseCount, 1);
  EXPECT_EQ(Mode(), static_cast<DWORD_PTR>(MCI_MODE_PAUSE));
  EXPECT_EQ(manager.ForceResume(), 1);
  EXPECT_EQ(manager.pauseCount, 0);
  EXPECT_EQ(Mode(), static_cast<DWORD_PTR>(MCI_MODE_PLAY));
}

TEST_F(SoundManagerTest, AMissingFileIsReportedOnceAndLeavesNothingOpen) {
  ErrorTrap trap;
  Settings("1", "1", "4");
  manager.Init();
  EXPECT_EQ(manager.Play(File("none.wav").c_str(), 0, 0, kSoundMusic), 0);
  EXPECT_EQ(manager.Play(File("none.wav").c_str(), 0, 0, kSoundMusic), 0);
  ASSERT_EQ(trap.boxes().size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(trap.firstText().rfind("MCI Error : ", 0), 0u) << trap.firstText();
  EXPECT_EQ(manager.CurrentFileName(), nullptr);
  EXPECT_EQ(manager.deviceId, 0u);
}

TEST_F(SoundManagerTest, TheExitPutsTheDeviceVolumeBack) {
  // Set before Init so that the manager finds it there. 0x1234 is 4660, below the 6553 of level 1,
  // so it can't be mistaken for a volume the manager set.
  waveOutSetVolume(nullptr, 0x12341234);
  Settings("1", "1", "7");
  manager.Init();
  EXPECT_NE(DeviceVolume(), 0x12341234u);
  manager.Shutdown();
  EXPECT_EQ(DeviceVolume(), 0x12341234u);
}

}  // namespace
