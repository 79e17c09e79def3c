#include "globe/grouplist.h"

#include <gtest/gtest.h>

#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "app/placelist.h"
#include "app/program.h"
#include "app/textconv.h"
#include "features/prefs.h"
#include "globe/labels.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/globe_grouplist_double.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/imaging_fixtures.h"
#include "support/mainwin_fixture.h"
#include "picon_stage.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Group 360 of the test tables: names stored in the Macintosh character set (0x81 becomes the
// ANSI 0xC2, 0x99 the ANSI 0xF4), inserted in this order. Folded, "C\xF4te" and "Cote" are equal,
// so they stay in the order they came in; byte order would put both accented names last.
constexpr CountryID kGroup = 360;
const std::vector<std::pair<CountryID, const char*>> kMembers = {
    {101, "Zambia"}, {102, "\x81land"}, {103, "C\x99te"}, {104, "Cote"}, {105, "Albania"}};

globe_places_fixture::PlaceSet PlacesWithGroup() {
  globe_places_fixture::PlaceSet set = globe_places_fixture::StandardPlaces();
  std::vector<int16_t>& members = set.groups[kGroup - kFirstGroup];
  members.clear();
  for (const auto& [id, name] : kMembers) {
    members.push_back(static_cast<int16_t>(id));
    set.countryNames[static_cast<size_t>(set.countries[id - 1].nameIndex - 1)] = name;
  }
  return set;
}

// The main window over the shipped globe views, highlighting a group, with its background picture
// in the working folder; the dialog opens from the program's own template.
struct GroupListDialog : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(pt::Start()); }
  static void TearDownTestSuite() { pt::Stop(); }

  imaging_fixtures::GreyInstall install;
  ErrorTrap errors;  // an error box fails the test below instead of waiting for an answer
  globe_grouplist_double::ProgramWithPlaces program{PlacesWithGroup()};
  globe_view_fixture::View view;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  HWND main = nullptr;
  PlaceQueue* ownQueue = nullptr;
  bool expectErrors = false;

  void SetUp() override {
    ASSERT_NE(program.module(), nullptr);
    fs::create_directories(install.dir() / "dibs");
    fs::copy_file(fs::path(ORBEL_SOURCE_DIR) / "resources/bitmaps/editback.bmp", install.dir() / "dibs/back.bmp");
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "GroupListMain";
    RegisterClass(&wc);
    main = CreateWindowEx(0, "GroupListMain", "", WS_POPUP | WS_VISIBLE, 10, 20, 640, 480, nullptr, nullptr, nullptr,
                          nullptr);
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    window->globePAVI = nullptr;  // the test's globe view has no movie
    window->mainFrameShown = -1;
    window->modeParameters.piconFlag = 0;  // nor do its places have picons
    window->SetHandle(main);
    window->backgroundFileName = "back.bmp";
    window->highlightedFeature = kGroup;
    ownQueue = window->placeQueue = CreatePlaceQueue();
    window->mode = 2000;
    window->layout = kLayoutMainWithSmallGlobe;
    MainWindowHandle = main;
    MainWindowObject = window;
    AppInstance = program.module();
    theMainGlobe = &view.record;
    FlyingGlobeMovements = ContinuousGridlinesUpdate = ContinuousSlaveUpdate = 0;
  }
  void TearDown() override {
    CloseGroupListDialog();
    if (!expectErrors) {
      EXPECT_EQ(errors.firstText(), "");
    }
    DeletePlaceQueue(ownQueue);
    window->SetHandle(nullptr);
    real.reset();
    DestroyWindow(main);
    MainWindowHandle = nullptr;
    MainWindowObject = nullptr;
    AppInstance = nullptr;
    theMainGlobe = nullptr;
  }

  HWND Open() {
    HWND dialog = OpenGroupListDialog(main);
    pt::RunUntilIdle();
    return dialog;
  }
  HWND Box() { return GetGroupList() ? GetGroupList()->GetHandle() : nullptr; }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    char text[256];
    for (int i = 0; ReadListBoxText(Box(), i, text, sizeof text); ++i) out.push_back(text);
    return out;
  }
  // Clicks the middle of a row of the dialog's list.
  void ClickRow(int index) {
    RECT r{};
    ASSERT_NE(SendMessage(Box(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(Box(), &p);
    pt::Click(p.x, p.y);
    pt::RunUntilIdle();
  }
  static RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

void ExpectRect(const RECT& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_EQ(r.bottom - r.top, h);
}

TEST_F(GroupListDialog, OpensBesideTheGlobeListingTheMembersByTheirUnaccentedNames) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetGroupListDialog(), dialog);
  EXPECT_TRUE(IsWindowVisible(dialog));

  // Shown with their accents, ordered without them; equal folded names in the order they came.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"\xC2land", "Albania", "C\xF4te", "Cote", "Zambia"}));
  const int ids[] = {102, 105, 103, 104, 101};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SendMessage(Box(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0), ids[i]) << i;
  EXPECT_EQ(SendMessage(Box(), LB_GETCURSEL, 0, 0), 0);

  // 224 x 286 at the main window's client point (390, 74); Cancel left of OK at the bottom.
  RECT frame{};
  GetWindowRect(dialog, &frame);
  POINT corner = {390, 74};
  ClientToScreen(main, &corner);
  ExpectRect(frame, corner.x, corner.y, 224, 286);
  ExpectRect(ChildRect(dialog, IDCANCEL), 9, 245, 88, 24);
  ExpectRect(ChildRect(dialog, IDOK), 114, 245, 88, 24);
  EXPECT_EQ(pt::ButtonCaption(dialog, IDCANCEL), "Cancel");
  EXPECT_EQ(pt::ButtonCaption(dialog, IDOK), "OK");

  // The typing field above the list has the focus, ready for a search.
  EXPECT_EQ(GetFocus(), GetGroupList()->GetSearchEdit().GetHandle());
  // Nothing was flown to or drawn on opening.
  EXPECT_EQ(window->mainFrameShown, -1);
  EXPECT_EQ(window->highlightedFeature, kGroup);
}

TEST_F(GroupListDialog, ChoosingAMemberTurnsTheGlobeToItAndHighlightsIt) {
  view.Show(40, -60, 2);
  BinaryAngle lat = 0, lon = 0;
  const int code = GetRecordLocation(program.module(), 101, &lat, &lon, COUNTRIES);
  ASSERT_FALSE(IsLatLongVisible(&view.record, lat, lon));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);

  ClickRow(4);  // Zambia, country 101
  EXPECT_EQ(SendMessage(Box(), LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(window->highlightedFeature, 101);
  EXPECT_EQ(view.record.country, code);
  EXPECT_TRUE(IsLatLongVisible(&view.record, lat, lon));
  EXPECT_EQ(window->mainFrameShown, view.record.frame) << "the globe showed the member's view";
  EXPECT_EQ(window->globeFrame, view.record.frame);
  EXPECT_EQ(GetFocus(), GetGroupList()->GetSearchEdit().GetHandle());
  EXPECT_EQ(GetGroupListDialog(), dialog);  // stays open for the next choice

  // A second choice moves on to that member.
  ClickRow(1);  // Albania, country 105
  EXPECT_EQ(window->highlightedFeature, 105);
  ASSERT_EQ(GetRecordLocation(program.module(), 105, &lat, &lon, COUNTRIES), view.record.country);
  EXPECT_TRUE(IsLatLongVisible(&view.record, lat, lon));
}

// The dialog over tables with country picons: Zambia has one of its own, and group 320, which
// holds Albania, has one.
struct GroupListPicons : GroupListDialog {
  std::unique_ptr<picon_stage::PlacesWithPicons> places;
  std::unique_ptr<picon_stage::Stage> stage;
  void SetUp() override {
    GroupListDialog::SetUp();
    globe_places_fixture::PlaceSet set = PlacesWithGroup();
    set.groups[0] = {105};
    places = std::make_unique<picon_stage::PlacesWithPicons>(
        set, std::vector<PiconRecord>{picon_stage::CountryPicon(101), picon_stage::CountryPicon(320)}, true);
    ASSERT_NE(places->module(), nullptr);
    AppInstance = places->module();
    stage = std::make_unique<picon_stage::Stage>(window, install.dir());
  }
  void TearDown() override {
    CloseGroupListDialog();
    stage.reset();
    GroupListDialog::TearDown();
    places.reset();
  }
};

TEST_F(GroupListPicons, AChosenMemberShowsItsPiconOrItsGroups) {
  view.Show(40, -60, 2);
  ASSERT_NE(Open(), nullptr);
  ClickRow(4);  // Zambia
  EXPECT_EQ(picon_stage::ShownPiconTarget(window), 101);
  ClickRow(1);  // Albania
  EXPECT_EQ(picon_stage::ShownPiconTarget(window), 320);
}

TEST_F(GroupListDialog, OkAndCancelCloseIt) {
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pt::PressButton(dialog, button));
    pt::RunUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetGroupListDialog(), nullptr);
    EXPECT_EQ(GetGroupList(), nullptr);
    EXPECT_EQ(window->highlightedFeature, kGroup);  // closing chooses nothing
    EXPECT_EQ(CloseGroupListDialog(), 0);
  }
  // The main window closes it too, once.
  HWND dialog = Open();
  EXPECT_EQ(CloseGroupListDialog(), 1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(CloseGroupListDialog(), 0);
}

TEST_F(GroupListDialog, WhileOpenThePiconIsHiddenAndItsTimerStopped) {
  const int savedDelay = PiconDelay;
  PiconDelay = 4;
  window->modeParameters.piconFlag = 1;
  PiconRecord record{};
  record.targetMode = 2101;
  window->currentPicon = new Picon(&record, nullptr, window, POINT{kPiconAreaX, kPiconAreaY}, 160, 80);
  // Opened with the timer running: it stops, and starts again when the dialog goes.
  ASSERT_EQ(window->StartPiconTimer(), 1);
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(window->currentPicon->shown, 0);
  EXPECT_EQ(PiconTimerRunning, 0);
  ASSERT_TRUE(pt::PressButton(dialog, IDOK));
  pt::RunUntilIdle();
  EXPECT_EQ(PiconTimerRunning, 1);
  // Opened with the timer stopped: the close leaves it stopped.
  window->StopPiconTimer();
  Open();
  EXPECT_EQ(CloseGroupListDialog(), 1);
  pt::RunUntilIdle();
  EXPECT_EQ(PiconTimerRunning, 0);
  delete window->currentPicon;
  window->currentPicon = nullptr;
  PiconDelay = savedDelay;
}

TEST_F(GroupListDialog, AGroupWithoutMembersListsNothingAndASelectionChangeDoesNothing) {
  window->highlightedFeature = 319;  // an empty record
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Rows().empty());
  SendMessage(dialog, WM_COMMAND, MAKELONG(kGroupListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Box()));
  pt::RunUntilIdle();
  EXPECT_EQ(window->highlightedFeature, 319);
  EXPECT_EQ(window->mainFrameShown, -1);
}

TEST_F(GroupListDialog, ASecondDialogIsReportedAndReplacesTheFirst) {
  HWND first = Open();
  ASSERT_NE(first, nullptr);
  expectErrors = true;
  HWND second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(errors.firstText().rfind("Group List dialog created when there is already one present", 0), 0u);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(GetGroupListDialog(), second);
  EXPECT_EQ(Rows().size(), kMembers.size());
  ClickRow(2);
  EXPECT_EQ(window->highlightedFeature, 103);
}

}  // namespace
