// The high-score table: the order of entries, what the settings file holds and how much of it is
// read, and how long names and scores are cut when drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/hiscore.h"
#include "support/game_fixtures.h"

namespace {

class HiScoreTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    font = CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override {
    DeleteObject(font);
    GameTest::TearDown();
  }
  void WriteTable(const std::string& text) {
    std::ofstream(WindowsFile("orbelhi.ini")) << text;
  }
  static std::vector<std::pair<std::string, int>> Entries(const HiScore& table) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < table.count(); ++i) out.emplace_back(table.entry(i).name, table.entry(i).score);
    return out;
  }
  HFONT font = nullptr;
};

TEST_F(HiScoreTest, ResultsGoInFallingOrderTiesAheadAndTheTenthFallsOut) {
  WriteTable("[NumNames]\nnumber_of_names=0\n");
  HiScore table(80, 24, font);
  ASSERT_EQ(table.count(), 0);
  struct Add {
    const char* name;
    int score;
    int place;
  } adds[] = {
      {"a", 500, 1}, {"b", 700, 1}, {"c", 500, 2}, {"zero", 0, 0}, {"minus", -20, 0}, {"d", 100, 4},
      {"e", 900, 1}, {"f", 300, 5}, {"g", 200, 6}, {"h", 150, 7}, {"i", 120, 8}, {"j", 110, 9},
      {"k", 100, 10},  // equal to the tenth: it goes ahead, and the old tenth ("d") falls out
      {"l", 99, 0},    // below the tenth of a full table
  };
  for (const Add& a : adds) EXPECT_EQ(table.addScore(a.name, a.score), a.place) << a.name;
  const std::vector<std::pair<std::string, int>> expected = {
      {"e", 900}, {"b", 700}, {"c", 500}, {"a", 500}, {"f", 300},
      {"g", 200}, {"h", 150}, {"i", 120}, {"j", 110}, {"k", 100}};
  EXPECT_EQ(Entries(table), expected);
}

TEST_F(HiScoreTest, AMissingFileGivesTheDefaultsAndTheTableGoesRoundTheFile) {
  HiScore table(80, 24, font);
  ASSERT_EQ(table.count(), 10);
  const int scores[10] = {800, 700, 600, 500, 450, 400, 350, 300, 250, 200};
  for (int i = 0; i < 10; ++i) {
    EXPECT_STREQ(table.entry(i).name, game_test::kDefaultNames[i]);
    EXPECT_EQ(table.entry(i).score, scores[i]);
  }
  table.addScore("Zoe Traveller", 875);
  table.writeToFile();
  HiScore again(80, 24, font);
  EXPECT_EQ(Entries(again), Entries(table));
  EXPECT_EQ(again.entry(0).score, 875);
  EXPECT_EQ(GetPrivateProfileInt("NumNames", "number_of_names", 0, "orbelhi.ini"), 10u);

  // A cleared table is stored as empty, and the old keys beyond the count stay in the file.
  again.clear();
  again.writeToFile();
  HiScore empty(80, 24, font);
  EXPECT_EQ(empty.count(), 0);
  char name[32];
  GetPrivateProfileString("Names", "Player(1)", "", name, sizeof name, "orbelhi.ini");
  EXPECT_STREQ(name, "Zoe Traveller");
}

TEST_F(HiScoreTest, TheStoredCountDecidesHowMuchIsRead) {
  struct Case {
    const char* file;
    std::vector<std::pair<std::string, int>> entries;
  } cases[] = {
      {"[NumNames]\nnumber_of_names=1000\n[Names]\nPlayer(1)=X\n[Scores]\nPlayer(1)=990\n",
       {{"Ann", 800}, {"Bea", 700}, {"Cal", 600}, {"Dee", 500}, {"Eve", 450},
        {"Fay", 400}, {"Gus", 350}, {"Hal", 300}, {"Ida", 250}, {"Jo", 200}}},
      {"[NumNames]\nnumber_of_names=-4\n[Names]\nPlayer(1)=X\n[Scores]\nPlayer(1)=990\n", {}},
      // A score that is not a number reads 0 and is not entered.
      {"[NumNames]\nnumber_of_names=2\n[Names]\nPlayer(1)=X\nPlayer(2)=Y\n[Scores]\nPlayer(1)=990\nPlayer(2)=lots\n",
       {{"X", 990}}},
      // A huge count reads the ten keys the table can hold (the missing ones are the defaults).
      {"[NumNames]\nnumber_of_names=2000000000\n[Names]\nPlayer(1)=X\n[Scores]\nPlayer(1)=990\n",
       {{"X", 990}, {"Bea", 700}, {"Cal", 600}, {"Dee", 500}, {"Eve", 450},
        {"Fay", 400}, {"Gus", 350}, {"Hal", 300}, {"Ida", 250}, {"Jo", 200}}},
      // A name is read into 22 characters.
      {"[NumNames]\nnumber_of_names=1\n[Names]\nPlayer(1)=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n[Scores]\nPlayer(1)=5\n",
       {{"ABCDEFGHIJKLMNOPQRSTU", 5}}},
  };
  for (const Case& c : cases) {
    WriteTable(c.file);
    HiScore table(80, 24, font);
    EXPECT_EQ(Entries(table), c.entries) << c.file;
  }
}

// Draws the table on black and answers the rightmost lit column in [from, to), or -1.
int RightmostLit(HiScore& table, int from, int to, int top, int bottom) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 480);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 640, 480};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  table.draw(dc);
  int rightmost = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = from; x < to; ++x)
      if (GetPixel(dc, x, y) != RGB(0, 0, 0) && x > rightmost) rightmost = x;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return rightmost;
}

TEST_F(HiScoreTest, AWideNameIsCutToItsColumnAndTheScoreShowsAPercentage) {
  WriteTable("[NumNames]\nnumber_of_names=0\n");
  HiScore table(80, 24, font);
  table.addScore("WWWWWWWWWWWWWWWWWWWWW", 875);
  const int lit = RightmostLit(table, 80 + 80, 80 + 240, 0, 480);
  EXPECT_GT(lit, 80 + 80 + 100);  // most of the name is there
  EXPECT_LT(lit, 80 + 80 + 160);  // but not past its column

  // The right edge is the score column plus the width of the score's text.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  auto width = [&](const char* s) {
    SIZE size;
    GetTextExtentPoint32(screen, s, static_cast<int>(strlen(s)), &size);
    return size.cx;
  };
  RECT r = table.tableRect();
  EXPECT_EQ(r.right, 80 + 240 + width("87.5%") + 5);
  table.addScore("Top", 1000);
  table.addScore("Beyond", 1250);
  table.draw(screen);
  r = table.tableRect();
  EXPECT_EQ(r.right, 80 + 240 + width("87.5%") + 5);  // the last line is still 87.5%
  EXPECT_GT(r.bottom, 24);
  table.clear();
  table.addScore("Top", 1000);
  table.draw(screen);
  EXPECT_EQ(table.tableRect().right, 80 + 240 + width("100%") + 5);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
}

TEST_F(HiScoreTest, ShiftAndCtrlHeldAtTheStartGiveTheFiveBuiltInEntries) {
  WriteTable("[NumNames]\nnumber_of_names=1\n[Names]\nPlayer(1)=Stored\n[Scores]\nPlayer(1)=990\n");
  plat::testing::KeyDown(VK_SHIFT);
  plat::testing::KeyDown(VK_CONTROL);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);  // the keys are seen
  HiScore table(80, 24, font);
  plat::testing::KeyUp(VK_CONTROL);
  plat::testing::KeyUp(VK_SHIFT);
  ASSERT_EQ(table.count(), 5);
  EXPECT_EQ(table.entry(0).score, 50);
  EXPECT_EQ(table.entry(4).score, 10);
  for (int i = 0; i < 5; ++i) EXPECT_STRNE(table.entry(i).name, "London");
  // The next write stores them.
  table.writeToFile();
  EXPECT_EQ(GetPrivateProfileInt("NumNames", "number_of_names", 0, "orbelhi.ini"), 5u);
}

}  // namespace
