// The preferences: what the settings file's values read as, what is written back, and the
// Preferences dialog driven as a person would (its choices, Use Defaults, and the delay that is
// stored at once, even when the dialog is cancelled).
#include "features/prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "imaging/stretch.h"
#include "platform/testing/dialog_driver.h"
#include "platform/win.h"
#include "support/app_frame_fixture.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace {

namespace pt = plat::testing;

// Exercises reading, writing and editing of the preferences against an orbel.ini in a scratch
// folder, so each test starts from its own settings. The plain tests put text in the file or
// values in the program's globals, call ReadPreferences or WritePreferences, and look at the other
// side. The dialog tests seed the globals, queue the user's actions and then call DoModal, which
// runs them. Results are read from the dialog object, the globals and the file, because a choice
// can reach one of these and not the others.
std::string Stored(const char* key) { return app_test::StoredSetting("Preferences", key); }

class PreferencesTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_prefs_"));
  }
  void TearDown() override {
    folder.Leave();
    FrameworkTest::TearDown();
  }
  void Store(const char* key, const char* value) {
    WritePrivateProfileString("Preferences", key, value, ".\\orbel.ini");
  }
  ScratchFolder folder;
};

TEST_F(PreferencesTest, OnlyOneSwitchesOnAndTheDelayStaysWithinItsRange) {
  struct Case {
    const char* stored;  // null: no key
    int switchValue;
    int delay;
  };
  // Switches and delay read the same text differently: "2" leaves a switch at 0 but is a delay of
  // 2. A delay outside the range becomes 0 instead of the nearest limit, so "2000" gives 0 while
  // "1000" is kept. Only a missing key gives the delay of 10.
  const std::vector<Case> cases = {
      {nullptr, 0, 10}, {"1", 1, 1}, {"2", 0, 2}, {"-1", 0, 0}, {"0", 0, 0}, {"1000", 0, 1000}, {"2000", 0, 0},
  };
  for (const Case& c : cases) {
    // A null value makes WritePrivateProfileString delete the key, which is how the first case
    // gets a file without it.
    for (const char* key : {"Flying globe movements", "Flying globe zooms", "Continuous slave update",
                            "Continuous gridlines update", "Metric measurement units", "Picon delay"})
      WritePrivateProfileString("Preferences", key, c.stored, ".\\orbel.ini");
    // Cleared in each round so that the 1 expected below can only have come from ReadPreferences.
    OwnStretchBltSwitch = 0;
    ReadPreferences();
    const char* label = c.stored ? c.stored : "(none)";
    EXPECT_EQ(FlyingGlobeMovements, c.switchValue) << label;
    EXPECT_EQ(FlyingGlobeZooms, c.switchValue) << label;
    EXPECT_EQ(ContinuousSlaveUpdate, c.switchValue) << label;
    EXPECT_EQ(ContinuousGridlinesUpdate, c.switchValue) << label;
    EXPECT_EQ(MetricMeasurementUnits, c.switchValue) << label;
    EXPECT_EQ(PiconDelay, c.delay) << label;
    EXPECT_EQ(OwnStretchBltSwitch, 1) << "the own stretch routine until the video card test decides";
  }
}

TEST_F(PreferencesTest, AllSixKeysAreWrittenBackAsNumbers) {
  // Neighbouring switches get opposite values, so two adjacent keys written in each other's place
  // would fail the checks.
  FlyingGlobeMovements = 1;
  FlyingGlobeZooms = 0;
  ContinuousSlaveUpdate = 1;
  ContinuousGridlinesUpdate = 0;
  MetricMeasurementUnits = 1;
  PiconDelay = 30;
  WritePreferences();
  EXPECT_EQ(Stored("Flying globe movements"), "1");
  EXPECT_EQ(Stored("Flying globe zooms"), "0");
  EXPECT_EQ(Stored("Continuous slave update"), "1");
  EXPECT_EQ(Stored("Continuous gridlines update"), "0");
  EXPECT_EQ(Stored("Metric measurement units"), "1");
  EXPECT_EQ(Stored("Picon delay"), "30");
}

class PreferencesDialogTest : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    ASSERT_TRUE(owner.Open(0, 0, 640, 480));
    // The dialog tests rely on these values: each either shows up as a checked button or differs
    // from what Use Defaults leaves.
    FlyingGlobeMovements = 1;
    ContinuousSlaveUpdate = 0;
    ContinuousGridlinesUpdate = 1;
    MetricMeasurementUnits = 0;
  }
  void TearDown() override {
    // The owner window goes before the resources, and both before the base class leaves the
    // scratch folder.
    owner.Destroy();
    rc.reset();
    PreferencesTest::TearDown();
  }
  bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  // Returns an empty string when no row is selected, since LB_GETCURSEL then answers -1 and the
  // text is never fetched.
  std::string SelectedDelay(HWND dialog) {
    HWND list = GetDlgItem(dialog, kPrefsDelayList);
    const LRESULT row = SendMessage(list, LB_GETCURSEL, 0, 0);
    char text[32] = "";
    if (row >= 0) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Clicks the row of the delay list that shows `text`.
  void ChooseDelay(HWND dialog, const char* text) {
    // A real click is used because LB_SETCURSEL would move the selection without sending the
    // dialog a selection notice. The item rectangle is in the list's client coordinates, so its
    // centre is converted to screen coordinates first. The row has to be in view for the click to
    // land on it.
    HWND list = GetDlgItem(dialog, kPrefsDelayList);
    const LRESULT row = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(row, 0) << text;
    RECT item;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    const POINT p = app_test::OnScreen(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    pt::Click(p.x, p.y);
  }

  std::unique_ptr<orbel::test::ProgramResources> rc;
  app_test::RecordingFrame owner;
};

TEST_F(PreferencesDialogTest, OpensWithTheCurrentChoicesAndADelayItDoesNotOfferAsFiveSeconds) {
  PreferencesDlg dialog(WindowHandle(owner.GetHandle()), rc->module(), 15);
  struct Seen {
    std::string caption, delay;
    bool fly, jump, smallRestricted, gridContinual, imperial;
  } seen{};
  // The steps are queued before DoModal because that call does not return until the dialog closes.
  // What the controls show is copied into `seen` while they still exist.
  pt::RunStepsWhenIdle({[&] {
    HWND d = pt::OpenDialog();
    seen = {pt::Caption(d), SelectedDelay(d), Checked(d, kPrefsFly), Checked(d, kPrefsJump),
            Checked(d, kPrefsSmallGlobeRestricted), Checked(d, kPrefsGridContinual), Checked(d, kPrefsImperial)};
    pt::PressButton(d, IDCANCEL);
  }});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(seen.caption, "Preferences");
  EXPECT_EQ(seen.delay, "5 secs");
  EXPECT_TRUE(seen.fly);
  EXPECT_FALSE(seen.jump);
  EXPECT_TRUE(seen.smallRestricted);
  EXPECT_TRUE(seen.gridContinual);
  EXPECT_TRUE(seen.imperial);
}

TEST_F(PreferencesDialogTest, ChoicesAreWorkingCopiesAndUseDefaultsResetsThem) {
  // Starts at 30, so the "10 secs" seen later must come from Use Defaults.
  PreferencesDlg dialog(WindowHandle(owner.GetHandle()), rc->module(), 30);
  std::string delayAfterDefaults;
  bool jumpAfterDefaults = false;
  // Each step's clicks are taken by the dialog's own loop before the next step looks.
  pt::RunStepsWhenIdle({[&] {
                          HWND d = pt::OpenDialog();
                          pt::PressButton(d, kPrefsSmallGlobeContinual);
                          pt::PressButton(d, kPrefsMetric);
                          pt::PressButton(d, kPrefsUseDefaults);
                        },
                        [&] {
                          HWND d = pt::OpenDialog();
                          delayAfterDefaults = SelectedDelay(d);
                          jumpAfterDefaults = Checked(d, kPrefsJump);
                          // Pressed after the defaults have selected Jump, so the final
                          // globeMovements of 1 shows that a choice made after Use Defaults is
                          // kept.
                          pt::PressButton(d, kPrefsFly);
                        },
                        [&] { pt::PressButton(pt::OpenDialog(), IDOK); }});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(delayAfterDefaults, "10 secs");
  EXPECT_TRUE(jumpAfterDefaults);
  EXPECT_EQ(dialog.globeMovements, 1);
  EXPECT_EQ(dialog.smallGlobeUpdates, 0);
  EXPECT_EQ(dialog.gridUpdates, 0);
  EXPECT_EQ(dialog.metricUnits, 0);
  EXPECT_EQ(dialog.piconDelay, 10);
  EXPECT_EQ(FlyingGlobeMovements, 1) << "the program's values wait for the main window to take the dialog's";
  // The telling case: Use Defaults took the dialog's gridUpdates from 1 to 0 and OK was pressed,
  // yet the global still holds its 1.
  EXPECT_EQ(ContinuousGridlinesUpdate, 1);
}

TEST_F(PreferencesDialogTest, ADelayChosenIsStoredAtOnceEvenWhenTheDialogIsCancelled) {
  // Stores a value other than the one to be chosen, so the "0" read at the end proves that the
  // dialog wrote to the file.
  Store("Picon delay", "10");
  PreferencesDlg dialog(WindowHandle(owner.GetHandle()), rc->module(), 10);
  // Choosing and cancelling are separate steps, so the dialog handles the click on the list before
  // Cancel closes it. "Never" stands for a delay of 0.
  pt::RunStepsWhenIdle({[&] { ChooseDelay(pt::OpenDialog(), "Never"); }, [&] {
                          pt::PressButton(pt::OpenDialog(), IDCANCEL);
                        }});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.piconDelay, 0);
  EXPECT_EQ(Stored("Picon delay"), "0");
}

}  // namespace
