// The category and statistic lists: short names with their abbreviations and statistic numbers,
// the remembered row of each category (kept inside a short list), and the category combo.
#include "stats/statlists.h"

#include <gtest/gtest.h>

#include "app/listbox.h"
#include "app/popuplist.h"
#include "stats/statdata.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/stats_fixture.h"

namespace {

using stats_test::MakeSeries;

// The names cover the abbreviation rules: one equal to a long phrase, two that start with one and
// continue, and one with a word in front. The sixth holds a Mac Roman letter to be converted.
statwriter::Set ListSet() {
  statwriter::Set set;
  auto series = [](const char* name) { return MakeSeries(1990, 1991, 1, {4}, [](int, int) { return 1.0f; }, name); };
  set.statistics = {series("Gross National Product"), series("Gross Domestic Product - Agriculture"),
                    series("Gross National Product per Capita"), series("Real Gross Domestic Product "),
                    series("Population - Total"), series("Caf\x8E Exports")};
  set.categories[1] = {1, 2, 3, 4};  // Economic
  set.categories[5] = {5, 2};        // People: statistic 2 stands in two lists
  set.categories[0] = {6};           // Agricultural: one row where row 35 is remembered
  return set;
}

class StatListsTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Remembered rows outlive a test, so they return to their starting values before each one.
    ResetStatListMemory();
    ASSERT_TRUE(install.Install(ListSet()));
    LoadStatisticsResources();
    ASSERT_TRUE(frame.Open(0, 0, 640, 480));
    MainWindowHandle = frame.GetHandle();
    ASSERT_EQ(list.CreateW(frame.GetHandle(), Rect(424, 278, 172, 64)), 1);
    ASSERT_EQ(combo.CreateW(frame.GetHandle(), Rect(474, 253, 123, 18)), 1);
    frame.addControl(&combo, 26);
  }
  void TearDown() override {
    // Cleared before the frame goes, so no code can reach a destroyed window through it; the base
    // class then stops the window layer last.
    MainWindowHandle = nullptr;
    frame.Destroy();
    FrameworkTest::TearDown();
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const LRESULT n = SendMessage(list.GetHandle(), LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
      char text[128];
      ReadListBoxText(list.GetHandle(), i, text, sizeof text);
      rows.push_back(text);
    }
    return rows;
  }
  // A row's item data is its statistic number, the link from a displayed row back to the statistic
  // whatever the order of the list.
  LRESULT Data(int row) { return SendMessage(list.GetHandle(), LB_GETITEMDATA, WPARAM(row), 0); }
  LRESULT Selected() { return SendMessage(list.GetHandle(), LB_GETCURSEL, 0, 0); }

  stats_test::StatInstall install;
  app_test::RecordingFrame frame;
  GreyListBox list{20};
  PopupList combo{26};
};

TEST_F(StatListsTest, RowsShowShortNamesWithTheirNumbers) {
  FillStatisticList(20, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Gross National Product", "GDP - Agriculture", "GNP per Capita",
                                              "Real Gross Domestic Product "}));
  EXPECT_EQ(Data(0), 1);
  EXPECT_EQ(Data(3), 4);
  EXPECT_EQ(GetStatCategory(), 1);
  // The remembered row 84 lies past this short list: its last row stands for it.
  EXPECT_EQ(Selected(), 3);

  FillStatisticList(20, 5);
  // Rows follow the category's own order, 5 then 2, and are not sorted by name or number.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Population - Total", "GDP - Agriculture"}));
  EXPECT_EQ(Data(1), 2) << "a statistic in two lists keeps its number";
  FillStatisticList(20, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Caf\xE9 Exports"}));
}

TEST_F(StatListsTest, TheRowIsRememberedForTheCategoryFilledLast) {
  FillStatisticList(20, 1);
  EXPECT_EQ(SetStatListPosition(1), 1);
  FillStatisticList(20, 5);
  // SetStatListPosition takes no category: it stores the row for whichever category was filled
  // last. Here 0 goes to category 5, so category 1 keeps its row 1 and selects it again when
  // refilled.
  EXPECT_EQ(SetStatListPosition(0), 0);
  FillStatisticList(20, 1);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(GetStatListPosition(5), 0);
  // Category 0 was not filled here, so it still has the starting row set by ResetStatListMemory.
  EXPECT_EQ(GetStatListPosition(0), 35);
}

TEST_F(StatListsTest, AnEmptyCategorySelectsNothing) {
  // Filling a category with rows first shows that the empty one clears the list and its selection.
  FillStatisticList(20, 1);
  FillStatisticList(20, 7);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Selected(), LB_ERR);
  EXPECT_EQ(GetStatCategory(), 7);
}

TEST_F(StatListsTest, WithoutTheSetTheListStaysEmptyAfterItsMessage) {
  // Undoes the load in SetUp, so the fill finds no short names.
  UnloadStatisticsResources();
  ErrorTrap trap;
  FillStatisticList(20, 1);
  // A search limited to position 0 checks that the message starts with these words, whatever
  // follows them.
  EXPECT_EQ(trap.firstText().rfind("Cannot lock stats short names in memory", 0), 0u) << trap.firstText();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(StatListsTest, TheComboListsTheCategoriesAndKeepsTheCurrentOne) {
  // The combo is given no category; it selects the one FillStatisticList used last, here 6 and
  // further down 2.
  FillStatisticList(20, 6);
  FillStatCategoryCombo(26);
  ASSERT_EQ(combo.itemCount(), 8);
  EXPECT_STREQ(combo.selectedText(), "Physical");
  FillStatisticList(20, 2);
  FillStatCategoryCombo(26);
  EXPECT_EQ(combo.itemCount(), 8) << "refilled, not added to";
  EXPECT_STREQ(combo.selectedText(), "Energy");
  EXPECT_EQ(SendMessage(combo.GetHandle(), CB_GETITEMDATA, 2, 0), 2);
  EXPECT_TRUE(IsWindowVisible(combo.GetHandle()));
}

// A phrase is shortened when it opens the name and more text follows; standing alone, "Gross
// National Product" stays whole.
TEST(StatNames, AbbreviationsApplyOnlyAtTheStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"Gross Domestic Product - Agriculture", "GDP - Agriculture"},
      {"Gross National Product", "Gross National Product"},
      {"Gross National Product per Capita", "GNP per Capita"},
      {"Real Gross Domestic Product per Head", "Real Gross Domestic Product per Head"},
  };
  for (const auto& [name, shown] : cases) {
    char out[64];
    AbbreviateStatName(name, out, sizeof out);
    EXPECT_STREQ(out, shown);
  }
  // Six bytes hold five characters and the end mark. The name is shortened before it is cut;
  // cutting first would give "Gross".
  char small[6];
  AbbreviateStatName("Gross National Product per Capita", small, sizeof small);
  EXPECT_STREQ(small, "GNP p");
}

}  // namespace
