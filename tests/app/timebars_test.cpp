// Time, date and year bars: their scale and thumb texts, positions set by the owner, and the thumb
// dragged and the strip clicked as a person would, with the listener told only when the thumb moves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/timebars.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/rc_support.h"

namespace {

namespace pt = plat::testing;
using app_test::FrameworkTest;
using app_test::RecordingFrame;

constexpr COLORREF kThumbMark = RGB(255, 0, 0);
constexpr COLORREF kStrip = 0x317BDE;

class Recorder : public YearChangeListener {
 public:
  std::vector<int32_t> positions;
  void yearChanged(int32_t p) override { positions.push_back(p); }
};

class TimeBarTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("orbel_timebars_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The thumb: 32 x 32 on white (its transparent key) with a red band along its top.
    ASSERT_TRUE(app_test::WriteSolidBmp((dir / "thumb.bmp").string(), 32, 32, RGB(255, 255, 255), kThumbMark, 32, 6));
    ASSERT_TRUE(app_test::WriteSolidBmp((dir / "end.bmp").string(), 8, 32, RGB(255, 255, 255)));
    rc = std::make_unique<orbel::test::ScopedRcScript>(
        "183 BITMAP \"end.bmp\"\n184 BITMAP \"end.bmp\"\n185 BITMAP \"thumb.bmp\"\n", dir.string());
    ASSERT_NE(rc->module(), nullptr);
    savedInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_TRUE(frame.Open());
  }
  void TearDown() override {
    frame.Destroy();
    AppInstance = savedInstance;
    rc.reset();
    std::filesystem::remove_all(dir);
    FrameworkTest::TearDown();
  }
  void Show(TimeBar& bar, int width = 300) {
    ASSERT_EQ(bar.CreateW(frame.GetHandle(), 40, 100, width, 40), 1);
    ShowWindow(bar.GetHandle(), SW_SHOW);
    pt::RunUntilIdle();
  }
  POINT At(const TimeBar& bar, int x, int y) { return app_test::OnScreen(bar.GetHandle(), x, y); }
  int ThumbMarks(const TimeBar& bar) {
    POINT o = At(bar, -16, 0);
    RECT r;
    GetClientRect(bar.GetHandle(), &r);
    const COLORREF m = kThumbMark;
    return pt::CountPixels(o.x, o.y, r.right + 32, r.bottom, (GetRValue(m) << 16) | (GetGValue(m) << 8) | GetBValue(m));
  }
  std::filesystem::path dir;
  std::unique_ptr<orbel::test::ScopedRcScript> rc;
  HINSTANCE savedInstance = nullptr;
  RecordingFrame frame;
};

const char* const kThumb = MAKEINTRESOURCE(185);

TEST_F(TimeBarTest, YearTextsShowTwoDigitsOnTheScaleAndFourInTheThumb) {
  std::vector<int32_t> years;
  for (int y = 600; y >= 0; y -= 15) years.push_back(y);
  YearBar bar(years.data(), static_cast<int32_t>(years.size()), kThumb);
  char text[40];
  struct Case {
    int32_t position;
    const char* scale;
    const char* thumb;
  } cases[] = {{0, "600", " 600"}, {1, "585", " 585"}, {39, "15", "  15"}, {40, "00", "   0"}, {41, "00", "   0"},
               {-1, "00", "   0"}};
  for (const Case& c : cases) {
    bar.scaleText(c.position, text, sizeof text);
    EXPECT_STREQ(text, c.scale) << c.position;
    bar.thumbText(c.position, text, sizeof text);
    EXPECT_STREQ(text, c.thumb) << c.position;
  }
  const int32_t modern[] = {1899, 1900, 1995, 2000, 2010};
  bar.setYears(modern, 5);
  const char* twoDigits[] = {"1899", "1900", "95", "00", "10"};
  for (int p = 0; p < 5; ++p) {
    bar.scaleText(p, text, sizeof text);
    EXPECT_STREQ(text, twoDigits[p]) << p;
  }
  const int32_t one[] = {5};
  bar.setYears(one, 1);
  bar.scaleText(0, text, sizeof text);
  EXPECT_STREQ(text, "0005");
  EXPECT_EQ(bar.highlightsCurrent(), 1);
  EXPECT_STREQ(bar.isA().name(), "YearBar");
}

TEST_F(TimeBarTest, DateTextsAreMonthNamesOnTheScaleAndMonthDayInTheThumb) {
  const uint16_t dates[] = {6 * 256 + 13, 6 * 256 + 20, 12 * 256 + 31, 13 * 256 + 1};
  DateBar bar(dates, 4, kThumb);
  char text[40];
  bar.scaleText(0, text, sizeof text);
  EXPECT_STREQ(text, "Jun");
  bar.thumbText(0, text, sizeof text);
  EXPECT_STREQ(text, "6-13");
  bar.scaleText(2, text, sizeof text);
  EXPECT_STREQ(text, "Dec");
  bar.scaleText(3, text, sizeof text);  // no thirteenth month
  EXPECT_STREQ(text, "");
  bar.thumbText(9, text, sizeof text);
  EXPECT_STREQ(text, "0-0");
  EXPECT_EQ(bar.highlightsCurrent(), 0);
  EXPECT_STREQ(bar.isA().name(), "DateBar");
}

TEST_F(TimeBarTest, OwnerSetsPositionsSilentlyAndNewYearsMoveToTheLast) {
  const int32_t years[] = {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 1999};
  YearBar bar(years, 10, kThumb);
  Recorder heard;
  bar.setListener(&heard);
  Show(bar);
  EXPECT_EQ(bar.getPosition(), 0);
  EXPECT_EQ(bar.getThumbX(), 15 - 16);
  bar.setPosition(4);
  EXPECT_EQ(bar.getPosition(), 4);
  EXPECT_EQ(bar.getThumbX(), 4 * 30 + 15 - 16);
  bar.setPosition(10);
  bar.setPosition(-1);
  EXPECT_EQ(bar.getPosition(), 4);
  EXPECT_EQ(bar.setCurrentYear(1996), 1);
  EXPECT_EQ(bar.getPosition(), 6);
  EXPECT_EQ(bar.setCurrentYear(2005), 0);
  EXPECT_EQ(bar.getPosition(), 9);
  // A shorter list puts the bar on its last year, as a longer one does.
  const int32_t fewer[] = {2001, 2002, 2003};
  bar.setYears(fewer, 3);
  EXPECT_EQ(bar.getPosition(), 2);
  EXPECT_EQ(bar.getThumbX(), 2 * 100 + 50 - 16);
  bar.setYears(years, 10);
  EXPECT_EQ(bar.getPosition(), 9);
  EXPECT_TRUE(heard.positions.empty());
  bar.Destroy();
}

TEST_F(TimeBarTest, DraggingTheThumbTellsEachNewPositionAndStopsAtTheEnds) {
  const int32_t years[] = {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 1999};
  YearBar bar(years, 10, kThumb);
  Recorder heard;
  bar.setListener(&heard);
  Show(bar);
  EXPECT_GT(ThumbMarks(bar), 0);

  POINT grab = At(bar, 10, 20);
  POINT past = At(bar, 420, 20);
  pt::Drag(grab.x, grab.y, past.x, past.y, 20);
  ASSERT_FALSE(heard.positions.empty());
  EXPECT_EQ(heard.positions.back(), 9);
  for (size_t i = 1; i < heard.positions.size(); ++i) EXPECT_GT(heard.positions[i], heard.positions[i - 1]);
  EXPECT_EQ(bar.getPosition(), 9);
  EXPECT_EQ(GetCapture(), nullptr);

  // Back past the left end: the first position, and releasing never moves it.
  heard.positions.clear();
  POINT thumb = At(bar, bar.getThumbX() + 16, 20);
  POINT before = At(bar, -200, 20);
  pt::Drag(thumb.x, thumb.y, before.x, before.y, 10);
  ASSERT_FALSE(heard.positions.empty());
  EXPECT_EQ(heard.positions.back(), 0);
  EXPECT_EQ(bar.getPosition(), 0);
  bar.Destroy();
}

TEST_F(TimeBarTest, AClickOffTheThumbMovesToThePositionUnderItOnlyWhenTheThumbMoves) {
  const int32_t years[] = {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 1999};
  YearBar bar(years, 10, kThumb);
  Recorder heard;
  bar.setListener(&heard);
  Show(bar);
  POINT p = At(bar, 150, 30);
  pt::Click(p.x, p.y);
  ASSERT_EQ(heard.positions.size(), 1u);
  EXPECT_EQ(heard.positions[0], 10 * (160 - 6) / 300);
  EXPECT_EQ(bar.getPosition(), 5);
  // The same place again (now under the thumb's cell, but off its picture) tells nothing.
  POINT q = At(bar, 150, 4);
  pt::Click(q.x, q.y);
  EXPECT_EQ(heard.positions.size(), 1u);
  bar.Destroy();
}

TEST_F(TimeBarTest, ABarOfOnePositionDrawsItsStripButNoThumb) {
  const int32_t one[] = {1995};
  YearBar single(one, 1, kThumb);
  Show(single);
  EXPECT_EQ(ThumbMarks(single), 0);
  POINT strip = At(single, 150, 2);
  EXPECT_EQ(app_test::ScreenColour(strip.x, strip.y), kStrip);
  single.Destroy();

  const int32_t two[] = {1995, 1996};
  YearBar pair(two, 2, kThumb);
  Show(pair);
  EXPECT_GT(ThumbMarks(pair), 0);
  pair.Destroy();
}

TEST_F(TimeBarTest, TheProgramsOwnThumbsLoadAndTheSliderIs32Wide) {
  orbel::test::ProgramResources program;
  ASSERT_NE(program.module(), nullptr);
  AppInstance = program.module();
  ErrorTrap trap;
  const int32_t years[] = {1990, 1991};
  YearBar bar(years, 2, MAKEINTRESOURCE(185));
  EXPECT_TRUE(trap.boxes().empty());
  Show(bar, 200);
  EXPECT_EQ(bar.getThumbX(), 50 - 16);
  // Its white shows the strip through; the plate below the pointer does not.
  POINT corner = At(bar, bar.getThumbX() + 1, 9);
  POINT plate = At(bar, bar.getThumbX() + 16, 20);
  EXPECT_EQ(app_test::ScreenColour(corner.x, corner.y), kStrip);
  EXPECT_EQ(app_test::ScreenColour(plate.x, plate.y), RGB(192, 192, 192));
  bar.Destroy();
  AppInstance = rc->module();
}

TEST_F(TimeBarTest, AMissingThumbBitmapEndsTheProgramWithTheSlidersMessage) {
  ErrorTrap trap;
  const int32_t years[] = {1990};
  EXPECT_THROW(YearBar(years, 1, "NO_SUCH_THUMB"), ProgramEnded);
  EXPECT_EQ(trap.firstText().rfind("Cannot load bitmap slider from resource", 0), 0u);
}

}  // namespace
