/*
 * Drives the main window's place navigation through its list handlers and go-to functions, over
 * generated place tables. A fixture builds a bare top-level window with a real list box and a
 * small imitation of the subject list, then points the program's globals at them. A test fills the
 * list, selects a row, calls the handler with the notification a control would send, and reads the
 * outcome back from the place queue, the globe record and the list. Two derived fixtures add
 * country picons and a group list. Both depend on the base set-up running first and its tear-down
 * coming after their own users of the window.
 */
#include "globe/placenav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/cursors.h"
#include "app/placelist.h"
#include "app/program.h"
#include "features/prefs.h"
#include "globe/grouplist.h"
#include "globe/labels.h"
#include "globe/storyplaces.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "features/mappins.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/mainwin_fixture.h"
#include "support/scratch_folder.h"
#include "picon_stage.h"

namespace {


BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The subject list as the places list sees it: a window answering the selection and item-data
// messages of a combo box, with eleven subjects whose last carries the statistics kind 13.
LRESULT subjectSelection = 0;
LRESULT CALLBACK SubjectProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case CB_SETCURSEL:
      // The signed cast lets a cleared selection through: -1 is below 11 and is stored as -1,
      // which equals CB_ERR. Index 10 is kept, while 11 is refused as CB_ERR, as a real combo box
      // does past its end.
      subjectSelection = static_cast<LRESULT>(w) < 11 ? static_cast<LRESULT>(w) : CB_ERR;
      return subjectSelection;
    case CB_GETCURSEL:
      return subjectSelection;
    case CB_GETITEMDATA:
      return w == 10 ? 13 : 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

// A main window with the places list (control 2) and the subject list (control 1), the shipped
// globe views and the test place tables.
struct PlacesList : ::testing::Test {
  // The platform is started once per suite, while the windows are made anew for each test in
  // SetUp. The derived fixtures inherit this pair, so their suites start and stop it too.
  static void SetUpTestSuite() { ASSERT_TRUE(plat::testing::Start()); }
  static void TearDownTestSuite() { plat::testing::Stop(); }

  // A member rather than a local of SetUp: it is built before SetUp and destroyed after TearDown,
  // so the module stays loaded while the window comes down.
  globe_places_fixture::Tables places{globe_places_fixture::StandardPlaces()};
  globe_view_fixture::View view;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  // TearDown frees the queue through this copy, so the right one goes whatever the window's own
  // pointer holds by then.
  PlaceQueue* ownQueue = nullptr;
  HWND main = nullptr, list = nullptr, combo = nullptr;

  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "PlacesListMain";
    // The result is not checked, since the class is registered again for every test and may still
    // be there from the one before.
    RegisterClass(&wc);
    main = CreateWindowEx(0, "PlacesListMain", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                          nullptr, nullptr);
    // For a child window the menu argument is the control id. The style has no LBS_SORT, so rows
    // stay in the order they are added, which the index checks below rely on.
    list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 450, 100, 150, 200, main,
                          reinterpret_cast<HMENU>(kPlacesListId), nullptr, nullptr);
    wc.lpfnWndProc = SubjectProc;
    wc.lpszClassName = "PlacesListSubjects";
    RegisterClass(&wc);
    combo = CreateWindowEx(0, "PlacesListSubjects", "", WS_CHILD | WS_VISIBLE, 450, 70, 150, 20, main,
                           reinterpret_cast<HMENU>(kSubjectListId), nullptr, nullptr);
    // The selection lives outside the fixture and would otherwise carry over from the test before.
    subjectSelection = 0;
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    window->globePAVI = nullptr;  // the test's globe views have no movie
    window->mainFrameShown = -1;
    window->modeParameters.piconFlag = 0;  // nor picons
    // The window object borrows the fixture's plain window. The two globals after it must agree
    // with it, as the code under test finds the list box through MainWindowHandle.
    window->SetHandle(main);
    MainWindowHandle = main;
    MainWindowObject = window;
    AppInstance = places.module();
    theMainGlobe = &view.record;
    ownQueue = window->placeQueue = CreatePlaceQueue();
    window->mode = 2000;
    window->layout = kLayoutMainWithSmallGlobe;
    // Pins and the movement switches are shared by the whole process, so they are put into a known
    // state here: no pins, and turns at once instead of flights.
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
    FlyingGlobeMovements = ContinuousGridlinesUpdate = ContinuousSlaveUpdate = 0;
  }
  void TearDown() override {
    CloseGroupListDialog();
    DeletePlaceQueue(ownQueue);
    // The window pointer leads into the object that real owns, so this must come before the reset.
    // The object then goes without a handle, and main is destroyed here.
    window->SetHandle(nullptr);
    real.reset();
    DestroyWindow(main);
    MainWindowHandle = nullptr;
    MainWindowObject = nullptr;
    AppInstance = nullptr;
    theMainGlobe = nullptr;
  }
  // Replaces the list's rows. A row's text is the number and its item data the place id, so
  // Rows({11, 22, 33}) puts id 22 at index 1. The data is set at the index LB_ADDSTRING returned.
  void Rows(std::vector<int> data) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (int d : data) {
      const LRESULT row = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(d).c_str()));
      SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), d);
    }
  }
};

TEST_F(PlacesList, TheSelectedEntryGivesThePlaceAndFailuresGiveTheUnitedStates) {
  Rows({11, 22, 33});
  EXPECT_EQ(GetSelectedPlaceID(nullptr, 0, 0), 22);  // nothing selected: the second entry
  SendMessage(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(GetSelectedPlaceID(nullptr, 0, 0), 33);
  {
    // The trap has a scope of its own so that the later one starts with no text, and firstText()
    // there belongs to the second failure.
    ErrorTrap trap;
    Rows({});
    EXPECT_EQ(GetSelectedPlaceID(nullptr, 0, 0), 320);
    EXPECT_EQ(trap.firstText().rfind("Cannot retrieve place ID from main places list box", 0), 0u);
  }
  ErrorTrap trap;
  // Without the main window's handle the list box cannot be looked up at all, which gives a
  // different message but the same fallback id. TearDown is unaffected, as it destroys the window
  // through main.
  MainWindowHandle = nullptr;
  EXPECT_EQ(GetSelectedPlaceID(nullptr, 0, 0), 320);
  EXPECT_EQ(trap.firstText().rfind("Cannot find the main places list box", 0), 0u);
}

TEST_F(PlacesList, FlyingToLondonEndsWithLondonInViewAndTheCountryKept) {
  FlyingGlobeMovements = 1;
  view.Show(0, 60, 2);
  view.record.country = 77;
  // With 2^32 to the full turn, these are about 51.5 degrees north and 0.17 degrees west.
  const BinaryAngle lat = 614418932, lon = -1988809;
  // The result goes with the drawing: 1 here, where the frame reached was shown, and 0 further
  // down, where the globe turns but mainFrameShown keeps its -1.
  EXPECT_EQ(window->MoveGlobeTo(&view.record, lat, lon), 1);
  EXPECT_EQ(window->mainFrameShown, view.record.frame) << "the last frame of the flight was shown";
  EXPECT_EQ(window->globeFrame, view.record.frame);
  EXPECT_TRUE(IsLatLongVisible(&view.record, lat, lon));
  EXPECT_EQ(view.record.country, 77);  // kept across the flight

  // Without flying the globe turns at once.
  FlyingGlobeMovements = 0;
  view.Show(-30, 100, 1);
  EXPECT_EQ(window->MoveGlobeTo(&view.record, lat, lon), 1);
  EXPECT_EQ(window->mainFrameShown, view.record.frame);
  EXPECT_TRUE(IsLatLongVisible(&view.record, lat, lon));

  // A globe that does not zoom only turns.
  window->mainFrameShown = -1;
  view.record.zoomEnabled = 0;
  view.Show(0, 0, 0);
  EXPECT_EQ(window->MoveGlobeTo(&view.record, Deg(-33.9), Deg(151.2)), 0);
  EXPECT_EQ(window->mainFrameShown, -1) << "nothing was drawn";
  EXPECT_TRUE(IsLatLongVisible(&view.record, Deg(-33.9), Deg(151.2)));
}

TEST_F(PlacesList, ChoosingACityGoesThereAndMarksIt) {
  window->submode = CITIES;
  std::vector<int> cities;
  // Ids run from 1 and rows from 0, so id 1666 is at index 1665.
  for (int n = 1; n <= 1666; ++n) cities.push_back(n);
  Rows(cities);
  SendMessage(list, LB_SETCURSEL, 1665, 0);
  view.Show(0, 100, 1);
  // The handler is called directly because LB_SETCURSEL sends no LBN_SELCHANGE; the control id and
  // the notification are packed into one word as WM_COMMAND carries them.
  window->MainListBoxHandler(kPlacesListId, MAKEWPARAM(kPlacesListId, LBN_SELCHANGE), list);
  EXPECT_EQ(window->placeQueue->selectedNumber, 1666);
  EXPECT_EQ(window->placeQueue->selectedType, CITIES);
  EXPECT_TRUE(IsLatLongVisible(&view.record, 614418932, -1988809));
  EXPECT_EQ(window->mainFrameShown, view.record.frame) << "the globe was drawn at the city";

  // A country becomes the selected country; a mode without picons shows none.
  window->submode = COUNTRIES;
  Rows({54, 100});
  SendMessage(list, LB_SETCURSEL, 0, 0);
  window->MainListBoxHandler(kPlacesListId, MAKEWPARAM(kPlacesListId, LBN_SELCHANGE), list);
  EXPECT_EQ(window->selectedCountry, 54);
  EXPECT_EQ(window->currentPicon, nullptr);

  // Nothing selected: nothing happens; a submode the list cannot have ends the program.
  window->mainFrameShown = -1;
  // An index of -1 clears the selection of a list box.
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  window->MainListBoxHandler(kPlacesListId, MAKEWPARAM(kPlacesListId, LBN_SELCHANGE), list);
  EXPECT_EQ(window->mainFrameShown, -1);
  // A row is selected again, so that the next call has an entry to act on and the submode is what
  // stops it.
  SendMessage(list, LB_SETCURSEL, 0, 0);
  window->submode = 12;
  ErrorTrap trap;
  EXPECT_THROW(window->MainListBoxHandler(kPlacesListId, MAKEWPARAM(kPlacesListId, LBN_SELCHANGE), list), ProgramEnded);
  EXPECT_EQ(trap.firstText().rfind("Unanticipated submode 12 in mainlistbox handler", 0), 0u);
}

TEST_F(PlacesList, SubjectsFillTheListAndMapPinsComeFromThePinList) {
  // Does what a user's choice would: moves the selection first, then reports it, since the handler
  // reads the chosen entry back from the combo box.
  auto choose = [&](int index) {
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    window->ProcessSubjectCombo(kSubjectListId, MAKEWPARAM(kSubjectListId, CBN_SELCHANGE), combo);
  };
  // The test tables list the countries 51 to 308 but 125, each row with its country's id.
  constexpr LRESULT kCountries = 257;
  // Entries 2 and 4 both carry item data 0 yet lead to different kinds, so for them the kind
  // follows from the index. Entry 10 is the one whose data decides.
  choose(2);
  EXPECT_EQ(window->submode, COUNTRIES);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), kCountries);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 51);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, kCountries - 1, 0), 308);
  choose(2);  // the same kind again: refilled, not doubled
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), kCountries);

  char a[] = "Alpha", b[] = "Beta";
  // The rows carry the low 16 bits of what AddMapPin returns, so the ids are cut to those bits
  // before they are compared.
  const int first = AddMapPin(Deg(10), Deg(10), a, 0, nullptr, nullptr) & 0xFFFF;
  const int second = AddMapPin(Deg(20), Deg(20), b, 0, nullptr, nullptr) & 0xFFFF;
  choose(4);
  EXPECT_EQ(window->submode, MAPPINS);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), first);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), second);

  // The statistics subjects take their kind from the entry's item data.
  choose(10);
  EXPECT_EQ(window->submode, 13);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), kCountries) << "the statistics views list the countries";

  // Other notifications change nothing.
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  window->ProcessSubjectCombo(kSubjectListId, MAKEWPARAM(kSubjectListId, CBN_DROPDOWN), combo);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(PlacesList, SelectingInTheListFollowsTheListsKind) {
  window->submode = CITIES;
  Rows({1, 2, 3, 4});
  // The number is a place id, not an index: id 3 is in the third row, index 2.
  window->SelectPlaceInList(3, CITIES);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  // Id 1 is in the list as a city, so ignoring the kind would move the selection to index 0.
  window->SelectPlaceInList(1, MOUNTAINS);  // not the list's kind
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  window->submode = MAPPINS;
  {
    ErrorTrap trap;
    window->SelectPlaceInList(7, MAPPINS);  // a pin that is not in the list: said, and nothing moves
    EXPECT_EQ(trap.firstText().find("GetMapPinIndexInListbox - failed to find pin of ID : 7"), 0u) << trap.firstText();
  }
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  // In the statistics mode even a matching kind moves nothing: city 1 is in the list, yet index 2
  // stays selected.
  window->mode = kModeStatistics;
  window->submode = CITIES;
  window->SelectPlaceInList(1, CITIES);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(PlacesList, StoryModesGoToTheirFeaturedPlace) {
  int32_t number = 0;
  PlaceInfo info{};
  char name[kStoryNameSize];
  ASSERT_EQ(GetStoryPlace(2403, &number, &info, name), 1);
  EXPECT_EQ(number, 40);
  EXPECT_EQ(info.type, VOLCANOES);
  EXPECT_STREQ(info.name, "Pinatubo");
  // Compares the pointers, not the texts. The record's name points into the caller's buffer, so
  // that buffer must live as long as the record is used.
  EXPECT_EQ(info.name, name);
  EXPECT_EQ(info.latitude, 186711772);
  // A mode with no featured place gives 0, which is what sends GoToStoryPlace to the picon further
  // down.
  EXPECT_EQ(GetStoryPlace(2101, &number, &info, name), 0);

  window->submode = CITIES;
  std::vector<int> cities;
  for (int n = 1; n <= 1700; ++n) cities.push_back(n);
  Rows(cities);
  GoToStoryPlace(2502, window, window->placeQueue, nullptr, places.module());
  EXPECT_EQ(window->placeQueue->selectedNumber, 1666);
  EXPECT_EQ(window->placeQueue->selectedType, CITIES);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1665);
  EXPECT_EQ(BusyCursorDepth(), 0) << "the wait cursor ends with the go-to";

  // Without a featured place the story goes to its picon's place: here a country's, in London.
  PiconRecord london = picon_stage::CountryPicon(77);
  // CountryPicon leaves the position at zero, so it is filled in here for the go-to to have
  // somewhere to turn.
  london.latitude = 614418932;
  london.longitude = -1988809;
  window->currentPicon = new Picon(&london, nullptr, window, POINT{kPiconAreaX, kPiconAreaY}, kPiconAreaWidth,
                                   kPiconAreaHeight);
  view.Show(0, 100, 1);
  // London must be out of view at this point, or the check after the go-to would hold without the
  // globe having moved.
  ASSERT_FALSE(IsLatLongVisible(&view.record, london.latitude, london.longitude));
  GoToStoryPlace(2101, window, window->placeQueue, nullptr, places.module());
  EXPECT_EQ(BusyCursorDepth(), 0);
  // The queue already held 1666 from story mode 2502. The sign of this go-to is the turned globe
  // and the selected country 77.
  EXPECT_EQ(window->placeQueue->selectedNumber, 1666);
  EXPECT_TRUE(IsLatLongVisible(&view.record, london.latitude, london.longitude));
  EXPECT_EQ(window->selectedCountry, 77);
  // This picon was made by the test, so the test deletes it and clears the pointer, leaving the
  // window none that is freed.
  delete window->currentPicon;
  window->currentPicon = nullptr;
}

// The places list over tables with the picon of country 54.
struct PlacesListPicons : PlacesList {
  ScratchFolder folder;
  std::unique_ptr<picon_stage::PlacesWithPicons> tables;
  std::unique_ptr<picon_stage::Stage> stage;
  // The order matters: the base makes the window that Stage changes, the scratch folder must be
  // the working folder before Stage resets the install paths, and AppInstance moves from the
  // base's tables to those with the picon.
  void SetUp() override {
    PlacesList::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_placenav_"));
    tables = std::make_unique<picon_stage::PlacesWithPicons>(
        globe_places_fixture::StandardPlaces(), std::vector<PiconRecord>{picon_stage::CountryPicon(54)}, false);
    ASSERT_NE(tables->module(), nullptr);
    AppInstance = tables->module();
    stage = std::make_unique<picon_stage::Stage>(window, folder.path());
  }
  void TearDown() override {
    // Stage puts bitmaps back into the window and stops its timer, so it must go while the window
    // object still exists. The tables follow once the base has cleared AppInstance, and the folder
    // is left last.
    stage.reset();
    PlacesList::TearDown();
    tables.reset();
    folder.Leave();
  }
};

TEST_F(PlacesListPicons, AChosenCountryShowsItsPicon) {
  // One trap spans the whole test, so the last check proves that neither choice reported an error.
  ErrorTrap trap;
  window->submode = COUNTRIES;
  Rows({54, 100});
  view.Show(0, 100, 1);
  SendMessage(list, LB_SETCURSEL, 0, 0);
  window->MainListBoxHandler(kPlacesListId, MAKEWPARAM(kPlacesListId, LBN_SELCHANGE), list);
  EXPECT_EQ(window->selectedCountry, 54);
  EXPECT_EQ(picon_stage::ShownPiconTarget(window), 54);
  // A country without a picon, nor a group with one, leaves the shown picon as it was.
  SendMessage(list, LB_SETCURSEL, 1, 0);
  window->MainListBoxHandler(kPlacesListId, MAKEWPARAM(kPlacesListId, LBN_SELCHANGE), list);
  EXPECT_EQ(window->selectedCountry, 100);
  EXPECT_EQ(picon_stage::ShownPiconTarget(window), 54);
  EXPECT_EQ(trap.firstText(), "");
}

// A place list of the Group List's kind in the main window, without the dialog.
struct GroupRows : PlacesList {
  PlaceList groupList{kGroupListId};
  void SetUp() override {
    PlacesList::SetUp();
    ASSERT_EQ(groupList.CreateW(main, Rect(16, 16, 180, 208)), 1);
  }
  void TearDown() override {
    // The list is a child of main, so it is destroyed before the base destroys its parent.
    groupList.Destroy();
    PlacesList::TearDown();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    char text[256];
    // The first index past the end makes ReadListBoxText fail, which ends the loop. The buffer is
    // reused, and push_back copies its text into a string.
    for (int i = 0; ReadListBoxText(groupList.GetHandle(), i, text, sizeof text); ++i) out.push_back(text);
    return out;
  }
};

TEST_F(GroupRows, NamesSortByTheirUnaccentedFormsAndEqualNamesKeepTheirOrder) {
  const char* names[] = {"Zambia", "\xC5land", "Angola", "Albania", "C\xF4te", "Cote", "Chad"};
  for (const char* n : names) EXPECT_GE(InsertSortedByName(&groupList, n), 0) << n;
  // \xC5land sorts as "Aland", ahead of "Albania"; by raw bytes it would come after "Zambia".
  // C\xF4te and Cote are equal without the accent, so the one inserted first stays first.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\xC5land", "Albania", "Angola", "Chad", "C\xF4te", "Cote", "Zambia"}));
  EXPECT_EQ(InsertSortedByName(&groupList, nullptr), -1);
  EXPECT_EQ(InsertSortedByName(nullptr, "x"), -1);
  // The two refused calls added no row.
  EXPECT_EQ(Texts().size(), 7u);
}

TEST_F(GroupRows, AGroupListsItsMembersWithTheirIds) {
  // The European Union of the test tables: groups 321 and 322 kept whole, countries 60 and 61.
  FillGroupList(&groupList, 326);
  const std::vector<std::string> texts = Texts();
  // Stops here on a wrong count, since the loop below indexes four texts.
  ASSERT_EQ(texts.size(), 4u);
  HWND box = groupList.GetHandle();
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) {
    const int id = int(SendMessage(box, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    ids.push_back(id);
    // The composite groups 321 and 322 are named through the country kind too, so one lookup
    // serves for the four rows.
    EXPECT_STREQ(texts[size_t(i)].c_str(), GetPlaceName(places.module(), id, COUNTRIES));
    if (i > 0) {
      EXPECT_LE(texts[size_t(i) - 1], texts[size_t(i)]);
    }
  }
  // Rows are in order of name, not of id, so the ids are sorted before they are compared.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{60, 61, 321, 322}));
  // Filling starts afresh: the four rows of the group before must be gone, although this one adds
  // none.
  FillGroupList(&groupList, 319);  // an empty record: no members
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
