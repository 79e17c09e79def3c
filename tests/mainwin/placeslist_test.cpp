// The places list and the list-type popup of a real main window on the test installation: the rows
// the start shows, the pin list's row by mode, and the list's filling in the statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/textconv.h"
#include "features/miniicons.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

// A chart that has data for a fixed set of places.
class ChartWithData : public Chart {
 public:
  explicit ChartWithData(std::vector<int> ids) : ids_(std::move(ids)) {}
  int kind() override { return kLineChartKind; }
  void draw() override {}
  void paint(const RECT*) override {}
  void selectCountry(CountryID) override {}
  void selectStatistic(int) override {}
  int hasCountry(int id) override {
    for (int i : ids_)
      if (i == id) return 1;
    return 0;
  }
  void reloadSelection() override {}
  int isShowingData() override { return 1; }

 private:
  std::vector<int> ids_;
};

std::string RowText(HWND list, int row) {
  char text[256] = "";
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return text;
}

std::string CountryName(int id) {
  char name[256];
  CopyMacToAnsi(GetPlaceName(GetAppInstance(), id, COUNTRIES), name, sizeof name);
  return name;
}

// The ids of a kind's place list as the program's resources hold them.
std::vector<int> ListedIds(PlaceType type) {
  std::vector<int> ids;
  HRSRC found = FindResource(GetAppInstance(), MAKEINTRESOURCE(getkPlaceLBList(type)), RT_RCDATA);
  const auto* list = found ? static_cast<const int16_t*>(LockResource(LoadResource(GetAppInstance(), found))) : nullptr;
  for (; list && *list != 0; ++list) ids.push_back(*list);
  return ids;
}

class PlacesListTest : public orbel::test::MainWindowTest {
 protected:
  void TearDown() override {
    MainWindowTest::TearDown();
    UnloadMiniIcons();
  }
  // As start-up makes it: the object, the mini icons (which read its palette), then the window.
  OrbelWin* Start() {
    OrbelWin* w = Make(false);
    LoadMiniIcons();
    EXPECT_EQ(w->openDlg(MainWindowRect, WhiteBrush, GetOrbel10Font(), 0, 0xFFFFFF), 1);
    MainWindowHandle = w->GetHandle();
    ShowWindow(MainWindowHandle, SW_SHOW);
    plat::testing::RunUntilIdle();
    return w;
  }
  // A plain list box beside the main window's own.
  HWND NewListBox() {
    return CreateWindowEx(0, "LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 100, 100, Handle(), nullptr, nullptr,
                          nullptr);
  }
  std::vector<std::string> PopupTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < window->popupList.itemCount(); ++i)
      texts.push_back(static_cast<const PopItem*>(window->popupList.itemAt(i))->text.str());
    return texts;
  }
};

TEST_F(PlacesListTest, TheStartShowsTheListTypesAndTheCountries) {
  OrbelWin* w = Start();
  const std::vector<std::string> types = {"Cities", "Continents", "Countries", "Groups", "Map Pins",
                                          "Mountains", "Ocean Depths", "Rivers", "Seas + Lakes", "Volcanoes"};
  EXPECT_EQ(PopupTexts(), types);
  EXPECT_EQ(w->popupList.getCurSel(), 2);
  // Each row has a copy of its own icon, as far as the installation's icon strip has it.
  const int icons[] = {302, 315, 130, 315, 308, 303, 304, 305, 313, 306};
  for (int i = 0; i < w->popupList.itemCount(); ++i) {
    HBITMAP icon = GetMiniIcon(icons[i]);
    EXPECT_EQ(static_cast<const PopItem*>(w->popupList.itemAt(i))->bitmap != nullptr, icon != nullptr) << "row " << i;
    if (icon) DeleteObject(icon);
  }
  EXPECT_TRUE(IsWindowVisible(w->popupList.GetHandle()));

  HWND list = w->placeList.GetHandle();
  ASSERT_NE(list, nullptr);
  const std::vector<int> ids = ListedIds(COUNTRIES);
  ASSERT_FALSE(ids.empty());
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(ids.size()));
  for (size_t row = 0; row < ids.size(); ++row) {
    ASSERT_EQ(SendMessage(list, LB_GETITEMDATA, row, 0), ids[row]) << "row " << row;
    ASSERT_EQ(RowText(list, static_cast<int>(row)), CountryName(ids[row])) << "row " << row;
  }
  EXPECT_NE(w->findControl(kMapPinButton), nullptr) << "the start mode has its buttons at once";
}

TEST_F(PlacesListTest, ThePinListsRowFollowsTheModesCaption) {
  struct Case {
    int32_t mode;
    const char* row4;  // the text at row 4 afterwards
    int inserted;
    int selected;  // the row selected afterwards
  };
  const Case cases[] = {
      {2000, "Map Pins", 1, 2},        {2108, "Plate Names", 1, 2}, {2612, "Extinction Picons", 1, 4},
      {2619, "Toxic Waste Picons", 1, 2},  // past the modes whose pin row is chosen
      {2003, "Mountains", 0, 2},       // no caption: the rows from "Mountains" on move up
  };
  Start();
  for (const Case& c : cases) {
    PopupList popup;
    for (const char* text : {"Cities", "Continents", "Countries", "Groups", "Mountains", "Ocean Depths"})
      popup.addItem(text, nullptr, 0);
    popup.setCurSel(2);
    EXPECT_EQ(InsertPinListTypeItem(&popup, c.mode), c.inserted) << c.mode;
    EXPECT_STREQ(static_cast<const PopItem*>(popup.itemAt(4))->text.str(), c.row4) << c.mode;
    EXPECT_EQ(popup.getCurSel(), c.selected) << c.mode;
  }
}

TEST_F(PlacesListTest, StatisticsListChartCountriesThenGroupsInSortedPlaceThenAggregates) {
  OrbelWin* w = Start();
  const std::vector<int> countries = ListedIds(COUNTRIES);
  ASSERT_GE(countries.size(), 40u);
  // Every fourth country has data, with three groups and two regional totals.
  std::vector<int> withData;
  for (size_t i = 0; i < countries.size(); i += 4) withData.push_back(countries[i]);
  const std::vector<int> groups = {343, 323, 144}, aggregates = {386, 330};
  std::vector<int> accepted = withData;
  accepted.insert(accepted.end(), groups.begin(), groups.end());
  accepted.insert(accepted.end(), aggregates.begin(), aggregates.end());
  ChartWithData chart(accepted);
  w->mode = kModeStatistics;
  w->chart = &chart;

  HWND list = NewListBox();
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("(kept)"));  // a row that was there before
  SendMessage(list, LB_SETITEMDATA, 0, 9999);
  EXPECT_EQ(w->ListPlacesOfType(list, 0, kLineChartId), 1);
  w->chart = nullptr;

  const int rows = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  ASSERT_EQ(rows, static_cast<int>(1 + accepted.size()));
  std::vector<int> data;
  for (int r = 0; r < rows; ++r) {
    data.push_back(static_cast<int>(SendMessage(list, LB_GETITEMDATA, r, 0)));
    if (data.back() != 9999) {
      EXPECT_EQ(RowText(list, r), CountryName(data.back())) << "row " << r << "'s item data";
    }
  }
  // The regional totals close the list in their own order.
  EXPECT_EQ(std::vector<int>(data.end() - 2, data.end()), aggregates);
  // The countries keep the list's order; each group sits before the first row that sorts after it.
  std::vector<int> countryRows;
  for (int d : data)
    if (std::find(withData.begin(), withData.end(), d) != withData.end()) countryRows.push_back(d);
  EXPECT_EQ(countryRows, withData);
  char a[256], b[256];
  for (int g : groups) {
    const auto at = std::find(data.begin(), data.end(), g);
    ASSERT_NE(at, data.end()) << g;
    FoldAccents(CountryName(g).c_str(), a, sizeof a);
    if (at + 1 != data.end() - 2 && *(at + 1) != 9999) {
      FoldAccents(CountryName(*(at + 1)).c_str(), b, sizeof b);
      EXPECT_GT(std::strcmp(b, a), 0) << CountryName(g) << " before " << b;
    }
  }
  DestroyWindow(list);
}

TEST_F(PlacesListTest, SortedInsertFoldsAccentsAndComparesBytes) {
  Start();
  struct Case {
    const char* text;
    int row;
  };
  // "\xC9ire" folds to "Eire": it sorts before "Finland", not after "France" as its byte would.
  const Case cases[] = {{"Denmark", 0}, {"Finland", 1}, {"Zambia", 2}, {"Eire", 1}, {"ahead", 2}};
  for (const Case& c : cases) {
    HWND list = NewListBox();
    for (const char* row : {"\xC9ire", "France"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_EQ(InsertListBoxStringSorted(list, c.text), c.row) << c.text;
    EXPECT_EQ(RowText(list, c.row), c.text);
    DestroyWindow(list);
  }
  EXPECT_EQ(InsertListBoxStringSorted(nullptr, "x"), 0);
}

TEST_F(PlacesListTest, SelectingTheCurrentCountryKeepsTheRowWhenItIsNotListed) {
  OrbelWin* w = Start();
  HWND list = w->placeList.GetHandle();
  const std::vector<int> ids = ListedIds(COUNTRIES);
  ASSERT_GE(ids.size(), 6u);
  w->selectedCountry = static_cast<CountryID>(ids[5]);
  w->SelectCurrentPlaceInList();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);
  HWND edit = w->placeList.GetSearchEdit().GetHandle();
  SetWindowText(edit, "abc");
  SendMessage(edit, EM_SETSEL, 0, 0);
  w->selectedCountry = 999;
  w->SelectCurrentPlaceInList();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);
  DWORD start = 1, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u) << "the search text is selected";
}

}  // namespace
