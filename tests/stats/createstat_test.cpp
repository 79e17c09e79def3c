// The Create Statistic dialog driven as a person would: the proposed name and units, the operator
// buttons, rows chosen in the two lists, a typed name, OK; the values and years of the created
// statistic, and the messages for the choices that make none.
#include "stats/createstat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/testing/dialog_driver.h"
#include "stats/linechart.h"
#include "stats/statdata.h"
#include "stats/statlists.h"
#include "support/app_frame_fixture.h"
#include "support/stats_chart_host.h"
#include "support/stats_fixture.h"

namespace {

namespace pt = plat::testing;
using stats_test::MakeSeries;

// Control ids of the dialog's two list boxes. The first offers the statistic on the left of the
// operator, the second the one on the right.
constexpr int kList1 = 1038, kList2 = 1039;

// Exercises the arithmetic alone, without the dialog. Change is a percentage of the first value:
// from 4 to 5 is (5 - 4) / 4 * 100 = 25. From 0 to 0 counts as 0, but from 0 to 5 has no
// percentage and gives no data, as does a missing value on either side.
TEST(CombineStatValues, TheFiveOperatorsAndNoData) {
  struct Case {
    int op;
    float a, b, result;
  } cases[] = {
      {kOperatorAdd, 2, 3, 5},          {kOperatorSubtract, 2, 3, -1},     {kOperatorMultiply, 2, 3, 6},
      {kOperatorDivide, 3, 2, 1.5f},    {kOperatorDivide, 3, 0, kNoData},  {kOperatorChange, 4, 5, 25},
      {kOperatorChange, 0, 5, kNoData}, {kOperatorChange, 0, 0, 0},        {kOperatorAdd, kNoData, 3, kNoData},
      {kOperatorChange, 4, kNoData, kNoData},
      {kOperatorMultiply, 1e30f, 1e30f, kNoData},  // beyond a float: no data, not infinity
  };
  for (const Case& c : cases) {
    const float r = CombineStatValues(c.op, c.a, c.b);
    // An expected no data is checked with IsNoData; only real results are compared as floats.
    if (IsNoData(c.result))
      EXPECT_TRUE(IsNoData(r)) << c.op << ": " << c.a << ", " << c.b << " gave " << r;
    else
      EXPECT_FLOAT_EQ(r, c.result) << c.op << ": " << c.a << ", " << c.b;
  }
}

// Installs six small statistics whose years and countries are picked so that each pairing has a
// known outcome, then runs the modal dialog over the line chart with scripted steps.
class CreateStatisticTest : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetStatListMemory();
    statwriter::Set set;
    set.units = {"$US", "000s"};
    // Takes the series by value and hands back a labelled copy. The units index counts from 1: 1
    // is $US and 2 is 000s.
    auto named = [](statwriter::Series s, const char* name, int units) {
      s.shortName = name;
      s.longName = std::string(name) + " (long)";
      s.unitsIndex = units;
      return s;
    };
    // Statistics are numbered from 1 in this order. The first holds (row + 1) * 10 + year index,
    // so a result shows which country and year it came from. The second is row + 2, except for a 0
    // at row 0, year index 5, which is country 2 in 1980.
    set.statistics = {
        named(MakeSeries(1970, 1990, 5, {1, 2, 3}, [](int row, int j) { return float((row + 1) * 10 + j); }),
              "Gross National Product", 1),
        named(MakeSeries(1970, 1990, 2, {2, 3, 4}, [](int row, int j) { return row == 0 && j == 5 ? 0.0f : float(row + 2); }),
              "Population - Total", 2),
        named(MakeSeries(1980, 1990, 5, {1, 2}, [](int row, int j) {
                // Rows are countries 1 and 2, columns 1980, 1985 and 1990. The zeros give a change
                // down to zero, one from zero to zero and one up from zero.
                const float v[2][3] = {{4, 5, 0}, {0, 0, 2}};
                return v[row][j];
              }),
              "Exports", 1),
        named(MakeSeries(1990, 1990, 1, {1, 2}, [](int, int) { return 1.0f; }), "One Year", 1),
        named(MakeSeries(1950, 1955, 5, {1, 2}, [](int, int) { return 1.0f; }), "Other Years", 2),
        named(MakeSeries(1970, 1990, 5, {7, 8}, [](int, int) { return 1.0f; }), "Other Countries", 2),
    };
    // The two lists open on different categories: the first list shows statistics 1, 3 and 4, the
    // second 2, 5 and 6. The tests rely on this when they click a row without changing the
    // category.
    set.categories[1] = {1, 3, 4};
    set.categories[5] = {2, 5, 6};
    ASSERT_TRUE(install.InstallWithPlaces(set));
    ASSERT_TRUE(host.Open());
    host.ChooseStatistic(1);
    chart = host.ShowLineChart();
  }
  // Clicks the row of a dialog list that shows the text.
  static void ClickRow(HWND dialog, int list, const char* text) {
    HWND box = GetDlgItem(dialog, list);
    // A start index of -1 searches the whole list, and the match must be the full text.
    const LRESULT row = SendMessage(box, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(row, LB_ERR) << text;
    RECT r{};
    SendMessage(box, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The item rectangle is in the list box's client coordinates, while the click is given in
    // screen coordinates.
    ClientToScreen(box, &p);
    pt::Click(p.x, p.y);
  }
  // The steps are queued before DoModal because that call does not return until the dialog closes.
  // The last steps must therefore close it. Steps may capture a test's locals by reference, since
  // they run while Run is still on the stack.
  INT_PTR Run(std::vector<std::function<void()>> steps) {
    CreateStatisticDialog dialog(host.window);
    pt::RunStepsWhenIdle(std::move(steps));
    return dialog.DoModal();
  }
  std::vector<std::string> boxes;
  // Types over the whole text of a field.
  static void TypeOver(int id, const std::string& text) {
    HWND edit = GetDlgItem(pt::OpenDialog(), id);
    SetFocus(edit);
    // Selects the whole text, so that the first typed character replaces it.
    SendMessage(edit, EM_SETSEL, 0, -1);
    pt::TypeText(text);
  }
  // Makes a step that records the message box as "caption: text" and dismisses it with Return. It
  // belongs after the step that presses OK, which is what brings the box up.
  std::function<void()> AnswerMessage() {
    return [this] {
      HWND box = pt::OpenDialog();
      boxes.push_back(pt::Caption(box) + ": " + pt::BoxText(box));
      pt::PressKey(VK_RETURN);
    };
  }
  stats_test::StatInstall install;
  stats_test::ChartHost host;
  LineChart* chart = nullptr;
};

TEST_F(CreateStatisticTest, TheDefaultProposalDividesAndTheChartShowsTheResult) {
  std::string name, units;
  bool listShown = false;
  // The fields are read inside the step, as the controls are gone once OK has closed the dialog.
  EXPECT_EQ(Run({[&] {
              HWND d = pt::OpenDialog();
              name = pt::ControlText(d, 1003);
              units = pt::ControlText(d, 1046);
              listShown = IsWindowVisible(GetDlgItem(d, kList2));
              pt::PressButton(d, IDOK);
            }}),
            IDOK);
  EXPECT_EQ(name, "Gross National Product / Population - Total");
  EXPECT_EQ(units, "$US / 000s");
  EXPECT_TRUE(listShown);

  // Steps 5 and 2 over 1970-1990 meet in 1970, 1980 and 1990; countries 2 and 3 are in both.
  const Statistic* s = GetCreatedStatistic();
  EXPECT_EQ(s->firstYear, 1970);
  EXPECT_EQ(s->lastYear, 1990);
  EXPECT_EQ(s->yearStep, 10);
  ASSERT_EQ(s->countryCount, 2);
  EXPECT_EQ(s->countryIds[0], 2);
  // Country 2 is row 1 of the first statistic, (1 + 1) * 10 + 0 = 20, and row 0 of the second, 2.
  // Country 3 in 1990 is 30 + 4 = 34 over 3.
  EXPECT_FLOAT_EQ(StatValue(s, 0, 0), 20.0f / 2) << "country 2 in 1970";
  EXPECT_FLOAT_EQ(StatValue(s, 1, 2), 34.0f / 3) << "country 3 in 1990";
  char text[300];
  // Index -1 stands for the created statistic, which has no row in the list.
  GetStatisticName(text, sizeof text, -1);
  EXPECT_STREQ(text, "Gross National Product / Population - Total");
  EXPECT_EQ(SendMessage(host.statistics.GetHandle(), LB_GETCURSEL, 0, 0), LB_ERR) << "the chart stands on the new one";
  EXPECT_EQ(chart->isShowingData(), 1);
}

TEST_F(CreateStatisticTest, DividingByZeroGivesNoDataForThatYear) {
  Run({[&] { pt::PressButton(pt::OpenDialog(), IDOK); }});
  // Population - Total is 0 for country 2 in 1980 (its year index 5).
  const Statistic* s = GetCreatedStatistic();
  // Year index 1 of the result is 1980, the second of the three common years. Country 3 has 30 + 2
  // = 32 over 3 there.
  EXPECT_TRUE(IsNoData(StatValue(s, 0, 1)));
  EXPECT_FLOAT_EQ(StatValue(s, 1, 1), 32.0f / 3);
}

TEST_F(CreateStatisticTest, TheChangeFromYearToYearHidesTheSecondList) {
  std::string name, units;
  bool listShown = true;
  Run({[&] { pt::PressButton(pt::OpenDialog(), 1044); },
       [&] { ClickRow(pt::OpenDialog(), kList1, "Exports"); },
       [&] {
         HWND d = pt::OpenDialog();
         name = pt::ControlText(d, 1003);
         units = pt::ControlText(d, 1046);
         listShown = IsWindowVisible(GetDlgItem(d, kList2));
         pt::PressButton(d, IDOK);
       }});
  EXPECT_EQ(name, "Exports");
  EXPECT_EQ(units, "% change");
  EXPECT_FALSE(listShown);
  // 1985 and 1990, each against the year before: 4 -> 5 -> 0, and 0 -> 0 -> 2.
  const Statistic* s = GetCreatedStatistic();
  // 1980 has no earlier year to compare with, so the result starts one step later and has two
  // years instead of three.
  EXPECT_EQ(s->firstYear, 1985);
  EXPECT_EQ(s->lastYear, 1990);
  EXPECT_EQ(StatYearCount(s), 2);
  EXPECT_FLOAT_EQ(StatValue(s, 0, 0), 25);
  EXPECT_FLOAT_EQ(StatValue(s, 0, 1), -100);
  EXPECT_EQ(StatValue(s, 1, 0), 0) << "from 0 to 0";
  EXPECT_TRUE(IsNoData(StatValue(s, 1, 1))) << "from 0 to 2";
}

TEST_F(CreateStatisticTest, ATypedNameCountsUntilAListOrOperatorChanges) {
  std::string proposed;
  Run({[&] { TypeOver(1003, "My ratio"); },
       [&] { pt::PressButton(pt::OpenDialog(), IDOK); }});
  char text[300];
  GetStatisticName(text, sizeof text, -1);
  EXPECT_STREQ(text, "My ratio");

  // Button 1040 is addition. Pressing it after typing makes the dialog propose a name again, which
  // overwrites "Lost".
  Run({[&] { TypeOver(1003, "Lost"); },
       [&] { pt::PressButton(pt::OpenDialog(), 1040); },
       [&] {
         proposed = pt::ControlText(pt::OpenDialog(), 1003);
         pt::PressButton(pt::OpenDialog(), IDOK);
       }});
  EXPECT_EQ(proposed, "Gross National Product + Population - Total");
  GetStatisticName(text, sizeof text, -1);
  EXPECT_STREQ(text, "Gross National Product + Population - Total");
}

TEST_F(CreateStatisticTest, AtMost255CharactersOfANameOrUnitsReachTheStatistic) {
  struct Case {
    int field;
    int (*read)(char*, int, int);
  } cases[] = {{1003, GetStatisticName}, {1046, GetStatisticUnits}};
  for (const Case& c : cases) {
    size_t shown = 0;
    Run({[&] { TypeOver(c.field, std::string(300, 'w')); },
         [&] {
           shown = pt::ControlText(pt::OpenDialog(), c.field).size();
           pt::PressButton(pt::OpenDialog(), IDOK);
         }});
    EXPECT_EQ(shown, 255u) << "field " << c.field << " takes no more";
    // Larger than the 300 characters typed, so the 255 found below cannot come from this buffer's
    // size.
    char text[400];
    c.read(text, sizeof text, -1);
    EXPECT_EQ(std::string(text), std::string(255, 'w')) << "field " << c.field;
  }
}

TEST_F(CreateStatisticTest, ChoicesThatMakeNoStatisticSayWhyAndCloseTheDialog) {
  // A null message marks the choice that does create a statistic. The others clash with Gross
  // National Product, which stays chosen in the first list: 1950-1955 lies outside 1970-1990, and
  // countries 7 and 8 are not among 1, 2 and 3. The last case takes a statistic with a single
  // year.
  struct Case {
    std::vector<std::function<void()>> choose;
    const char* message;
  } cases[] = {
      {{[] { ClickRow(pt::OpenDialog(), kList2, "Population - Total"); }},  // nothing changed: a control case
       nullptr},
      {{[] { ClickRow(pt::OpenDialog(), kList2, "Other Years"); }}, "These statistics have no years in common"},
      {{[] { ClickRow(pt::OpenDialog(), kList2, "Other Countries"); }}, "These statistics have no countries in common"},
      {{[] { pt::PressButton(pt::OpenDialog(), 1044); }, [] { ClickRow(pt::OpenDialog(), kList1, "One Year"); }},
       "You can't calculate the change from year to year for a one-year statistic"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    std::vector<std::function<void()>> steps = c.choose;
    steps.push_back([] { pt::PressButton(pt::OpenDialog(), IDOK); });
    // The answering step is queued only where a box is expected.
    if (c.message) steps.push_back(AnswerMessage());
    // The dialog answers IDOK even when no statistic is made, so the message is what tells the
    // cases apart.
    EXPECT_EQ(Run(steps), IDOK);
    if (!c.message) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes[0], std::string("Create Statistic: ") + c.message);
  }
}

TEST_F(CreateStatisticTest, AStatisticWithItselfIsRefusedForDivisionAndSubtraction) {
  // Both lists on Gross National Product: category Economic in the second popup.
  for (int op : {1041, 1043}) {
    boxes.clear();
    Run({[&] {
           HWND d = pt::OpenDialog();
           auto* combo = GetDlgItem(d, 2002);
           SendMessage(combo, CB_SETCURSEL, 1, 0);
           // CB_SETCURSEL does not send CBN_SELCHANGE to the parent, so the notification is sent
           // by hand. Without it the dialog would not learn of the new category, and the next step
           // would not find its row in the second list.
           SendMessage(d, WM_COMMAND, MAKEWPARAM(2002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
         },
         [&] { ClickRow(pt::OpenDialog(), kList2, "Gross National Product"); },
         [&] { pt::PressButton(pt::OpenDialog(), op); },
         [&] { pt::PressButton(pt::OpenDialog(), IDOK); },
         AnswerMessage()});
    ASSERT_EQ(boxes.size(), 1u);
    // Button 1043 is division and 1041 subtraction; each has its own wording.
    EXPECT_NE(boxes[0].find(op == 1043 ? "Dividing a statistic by itself" : "Subtracting a statistic from itself"),
              std::string::npos)
        << boxes[0];
  }
}

}  // namespace
