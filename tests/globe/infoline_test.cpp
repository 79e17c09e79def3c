/*
 * Checks the information line from its composed text up to what the window prints. The first tests
 * compare strings for places, rivers and distances; the Canvas tests print into a memory bitmap
 * and compare pixels; the Strip and WhatTheLineShows tests go through a real main window, which
 * remembers its last text and does not draw a repeat. The unit setting, program instance and main
 * window are globals that teardown puts back. Order matters in the fixtures: the platform starts
 * before a window or font is made and stops after they are gone.
 */
#include "globe/infoline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/prefs.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "features/mappins.h"
#include "support/globe_places_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

// Builds the expected position with the program's own formatter, so the tests here check where the
// position stands in the line, not how its digits look.
std::string PositionText(double lat, double lon, int decimal) {
  char text[64] = "";
  FormatLatLong(text, Deg(lat), Deg(lon), decimal);
  return text;
}

TEST(InfoText, NumbersGetThousandsSeparatorsInTheirFirstRunOfDigits) {
  // "12 3456" stays as it is because its first run of digits, 12, is too short for a separator and
  // the later run is left alone. A minus sign is passed over, and empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"999", "999"},       {"1000", "1,000"}, {"1234567", "1,234,567"}, {"-1234", "-1,234"},
      {"12 3456", "12 3456"}, {"0", "0"},       {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(WithThousandsSeparators(in), out) << in;
}

// The unit setting is global; putting it back to 0 keeps one test's choice out of the next.
struct Units : ::testing::Test {
  void TearDown() override { MetricMeasurementUnits = 0; }
};

TEST_F(Units, PlaceFactsByKindInBothUnits) {
  // Heights are stored in metres and the converted figure is cut, not rounded: 1000 m is about
  // 3,280.8 ft and prints as 3,280. A city with value 0 and a country with value 5 both show no
  // facts.
  struct Case {
    PlaceType type;
    uint32_t value;
    int metric;
    std::string facts;  // what follows the position
  } cases[] = {
      {CITIES, 999, 1, "  Pop: 999"},
      {CITIES, 1000, 0, "  Pop: 1,000"},
      {MOUNTAINS, 8848, 1, "  Height: 8,848 m"},
      {VOLCANOES, 1000, 0, "  Height: 3,280 ft."},
      {OCEAN_DEPTHS, 10911, 1, "  Depth: 10,911 m"},
      {COUNTRIES, 5, 1, ""},
      {CITIES, 0, 1, ""},
  };
  for (const Case& c : cases) {
    MetricMeasurementUnits = c.metric;
    PlaceInfo place = {c.type, "Here", Deg(10), Deg(20), c.value};
    EXPECT_EQ(ComposeInfoText(&place, nullptr, 0), PositionText(10, 20, c.metric) + c.facts + "  Here") << c.type;
  }
}

TEST_F(Units, RiversShowALengthOnlyPastAHundredAndNoPosition) {
  // The limit applies to the stored kilometres, before conversion: 101 still shows as 62 miles
  // although 62 is below 100, while 100 shows no length.
  struct Case {
    uint32_t value;
    int metric;
    std::string text;
  } cases[] = {
      {100, 1, "  Nile"},
      {101, 1, "  Length: 101 km  Nile"},
      {101, 0, "  Length: 62 miles  Nile"},
  };
  for (const Case& c : cases) {
    MetricMeasurementUnits = c.metric;
    PlaceInfo river = {RIVERS, "Nile", Deg(10), Deg(20), c.value};
    EXPECT_EQ(ComposeInfoText(&river, nullptr, 0), c.text) << c.value;
  }
  PlaceInfo sea = {SEAS_LAKES, "Aral Sea", Deg(45), Deg(60), 68000};
  EXPECT_EQ(ComposeInfoText(&sea, nullptr, 0), "  Aral Sea");
}

TEST_F(Units, DistancesInKilometresOrMilesToANamedPlaceOrABarePoint) {
  PlaceInfo london = {CITIES, "London", Deg(51.5), Deg(0), 7000000};
  PlaceInfo cairo = {CITIES, "Cairo", Deg(30), Deg(31), 0};
  // Type -1 marks a bare point without a name; it prints as a question mark followed by its
  // position.
  PlaceInfo point = {-1, "", Deg(-12.5), Deg(40.25), 0};
  // Distances are passed as angles in radians: kilometres divided by the earth's radius. The
  // printed figure is cut, so 1234.9 gives 1,234.
  double hundredKm = 100 / kEarthRadius;
  MetricMeasurementUnits = 1;
  EXPECT_EQ(ComposeInfoText(&london, &cairo, hundredKm), "100 km from London to Cairo");
  EXPECT_EQ(ComposeInfoText(&london, &cairo, 1234.9 / kEarthRadius), "1,234 km from London to Cairo");
  EXPECT_EQ(ComposeInfoText(&london, &point, hundredKm), "100 km from London to ?" + PositionText(-12.5, 40.25, 1));
  MetricMeasurementUnits = 0;
  EXPECT_EQ(ComposeInfoText(&london, &cairo, hundredKm), "62 miles from London to Cairo");
}

bool Shown(const ErrorTrap& trap, const std::string& text) {
  for (const ErrorBox& box : trap.boxes())
    if (box.text.find(text) != std::string::npos) return true;
  return false;
}

// A missing place or DC is a fatal error: the trap records the box and the program's end arrives
// as ProgramEnded, so the test can go on. A start place is demanded even at distance 0; the
// missing end is reported with distance 0.5.
TEST(InfoText, MissingEndsAreReported) {
  ErrorTrap trap;
  PlaceInfo london = {CITIES, "London", 0, 0, 0};
  EXPECT_THROW(DisplayDistance(nullptr, nullptr, nullptr, nullptr, 0), ProgramEnded);
  EXPECT_TRUE(Shown(trap, "DisplayDistance - found startInfo to be NULL."));
  EXPECT_THROW(DisplayDistance(nullptr, nullptr, &london, nullptr, 0.5), ProgramEnded);
  EXPECT_TRUE(Shown(trap, "DisplayDistance - found endInfo to be NULL."));
  InfoLineRect r{};
  EXPECT_THROW(BltTextInfo(nullptr, nullptr, "x", &r), ProgramEnded);
  EXPECT_TRUE(Shown(trap, "BltTextInfo passed NULL destDC."));
}

TEST(InfoLineRects, ByMode) {
  InfoLineRect globe = GetInfoLineRect(2105);
  EXPECT_EQ(globe.x, 155);
  EXPECT_EQ(globe.y, 423);
  EXPECT_EQ(globe.width, 216);
  EXPECT_EQ(globe.height, 14);
  EXPECT_EQ(globe.colour, RGB(255, 255, 255));
  InfoLineRect postcard = GetInfoLineRect(2006);
  EXPECT_EQ(postcard.height, 34);
  EXPECT_EQ(postcard.firstInset, -2);
  InfoLineRect none = GetInfoLineRect(2003);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.x, 0);
}

// A memory DC over a bitmap, to see what the strip printed.
struct Canvas : ::testing::Test {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // The bitmap the DC was created with; it goes back in before ours is deleted, since GDI does not
  // delete a bitmap that is still selected.
  HGDIOBJ old = nullptr;
  HFONT font = nullptr;
  static constexpr int kWidth = 400, kHeight = 60;

  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a one-pixel monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    CreateInfoLineFont();
    font = GetInfoLineFont();
    ASSERT_NE(font, nullptr);
    SelectObject(dc, font);
    // Transparent white text on black leaves nothing but glyph pixels, which lets two printings be
    // compared exactly.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    // The font is still selected in dc, so the DC goes first and the font after it.
    DeleteDC(dc);
    DeleteInfoLineFont();
    plat::testing::Stop();
  }
  void Clear() { PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS); }
  // Row by row from the top, so pixel (x, y) is at y * kWidth + x.
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> p;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p.push_back(GetPixel(dc, x, y));
    return p;
  }
  int Width(const std::string& s) {
    SIZE size{};
    GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx;
  }
  // The prefix of text whose single line, printed at (x, y), looks exactly like what the strip
  // printed; -1 when none does.
  int MatchingPrefix(const std::string& text, const std::vector<COLORREF>& printed, int x, int y) {
    // Tries short prefixes first. A trailing blank leaves no pixels, so "London," wins over
    // "London, " and the returned length stops before the blank. This wipes the canvas, so printed
    // must be captured beforehand.
    for (size_t n = 1; n <= text.size(); ++n) {
      Clear();
      TextOut(dc, x, y, text.c_str(), static_cast<int>(n));
      if (Pixels() == printed) return static_cast<int>(n);
    }
    return -1;
  }
};

TEST_F(Canvas, ALongTextIsCutAtABlankAndTheSecondLineDoesNotFitTheStrip) {
  const std::string text = "51.50 N   0.17 W  Pop: 7,677,719  London, the capital of England and of the United Kingdom";
  // Printing starts 2 pixels in, and 212 of the strip's 216 pixels leave the same 2 free on the
  // right.
  ASSERT_GT(Width(text), 212);
  Clear();
  recursiveTextPrint(dc, 0, 0, 216, 14, 2, 0, 1, text.c_str(), 1);
  std::vector<COLORREF> printed = Pixels();
  int n = MatchingPrefix(text, printed, 2, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(text[n], ' ');  // the line ends before a blank
  EXPECT_LT(n, static_cast<int>(text.size()));

  // In a taller strip the rest goes on below.
  Clear();
  recursiveTextPrint(dc, 0, 0, 216, 40, 2, 0, 1, text.c_str(), 1);
  std::vector<COLORREF> twoLines = Pixels();
  EXPECT_NE(twoLines, printed);
  int textHeight = 0;
  {
    SIZE s{};
    GetTextExtentPoint32(dc, "A", 1, &s);
    textHeight = s.cy;
  }
  bool below = false;
  // The first line ends at row textHeight - 1, so a lit pixel from textHeight + 1 on belongs to a
  // second line.
  for (int y = textHeight + 1; y < kHeight && !below; ++y)
    for (int x = 0; x < kWidth; ++x) below |= twoLines[y * kWidth + x] != RGB(0, 0, 0);
  EXPECT_TRUE(below);
}

TEST_F(Canvas, ASingleWordWiderThanTheStripIsCutWhereItFits) {
  const std::string word = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogochuchaf";
  ASSERT_GT(Width(word), 212);
  Clear();
  recursiveTextPrint(dc, 0, 0, 216, 14, 2, 0, 1, word.c_str(), 1);
  int n = MatchingPrefix(word, Pixels(), 2, 0);
  ASSERT_GT(n, 0);
  EXPECT_LE(Width(word.substr(0, static_cast<size_t>(n))), 212);
  EXPECT_LT(n, static_cast<int>(word.size()));
}

// Canvas is set up first, since it starts the platform and makes the font, and is torn down last,
// after the window has gone.
struct Strip : Canvas {
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  void SetUp() override {
    Canvas::SetUp();
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    window->mode = 2000;
    window->modeParameters.infoLineFlag = 1;
  }
  void TearDown() override {
    real.reset();
    Canvas::TearDown();
  }
};

TEST_F(Strip, TheSameTextTwiceIsDrawnOnceAndARepaintDrawsItAgain) {
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, 640, 480);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldPicture = SelectObject(target, picture);
  // Counts lit pixels within the 216 x 14 strip at (155, 423): columns 155 to 370, rows 423 to
  // 436.
  auto strip = [&] {
    int n = 0;
    for (int y = 423; y < 437; ++y)
      for (int x = 155; x < 371; ++x) n += GetPixel(target, x, y) != RGB(0, 0, 0);
    return n;
  };
  PatBlt(target, 0, 0, 640, 480, BLACKNESS);
  window->ShowInfoLine(target, "51.50 N  London");
  int drawn = strip();
  EXPECT_GT(drawn, 0);
  EXPECT_STREQ(window->infoLineText.str(), "51.50 N  London");
  PatBlt(target, 0, 0, 640, 480, BLACKNESS);
  // The target was wiped, yet the strip stays black: text equal to the remembered one is not drawn
  // again.
  window->ShowInfoLine(target, "51.50 N  London");
  EXPECT_EQ(strip(), 0);
  // The second rectangle crosses the strip in columns 300 to 319 and rows 430 to 436. That small
  // overlap is enough to have the whole text redrawn, as the equal pixel count shows.
  RECT elsewhere = {0, 0, 50, 50}, over = {300, 430, 320, 440};
  window->RepaintInfoLine(target, &elsewhere);
  EXPECT_EQ(strip(), 0);
  window->RepaintInfoLine(target, &over);
  EXPECT_EQ(strip(), drawn);
  // A mode without the info line draws nothing at all.
  window->modeParameters.infoLineFlag = 0;
  PatBlt(target, 0, 0, 640, 480, BLACKNESS);
  window->ShowInfoLine(target, "Cairo");
  window->RepaintInfoLine(target, nullptr);
  EXPECT_EQ(strip(), 0);
  SelectObject(target, oldPicture);
  DeleteObject(picture);
  DeleteDC(target);
}

TEST_F(Strip, AnEmptyTextClearsTheStripFromTheBackground) {
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, 640, 480);
  HBITMAP background = CreateCompatibleBitmap(screen, 640, 480);
  ReleaseDC(nullptr, screen);
  {
    HDC b = CreateCompatibleDC(target);
    HGDIOBJ o = SelectObject(b, background);
    PatBlt(b, 0, 0, 640, 480, BLACKNESS);
    SelectObject(b, o);
    DeleteDC(b);
  }
  HBITMAP own = window->backgroundBitmap;
  window->backgroundBitmap = background;
  HGDIOBJ oldPicture = SelectObject(target, picture);
  PatBlt(target, 0, 0, 640, 480, WHITENESS);
  // A different text comes first, because the empty one would be skipped if it were already the
  // current text.
  window->ShowInfoLine(target, "Old text");
  window->ShowInfoLine(target, "");
  EXPECT_EQ(GetPixel(target, 160, 430), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(target, 150, 430), RGB(255, 255, 255));  // outside the strip
  // The window gets its own bitmap back before ours is deleted, or it would keep a dead handle.
  window->backgroundBitmap = own;
  SelectObject(target, oldPicture);
  DeleteObject(picture);
  DeleteObject(background);
  DeleteDC(target);
}

struct WhatTheLineShows : ::testing::Test {
  globe_places_fixture::Tables tables{globe_places_fixture::StandardPlaces()};
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  PlaceQueue* queue = nullptr;
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    AppInstance = tables.module();
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
    MainWindowObject = window;
    window->mode = 2000;
    window->modeParameters.infoLineFlag = 1;
    window->modeParameters.distanceFlag = 1;
    queue = CreatePlaceQueue();
    window->placeQueue = queue;
    MetricMeasurementUnits = 1;
  }
  void TearDown() override {
    window->deleteDistanceMeasure();
    DeletePlaceQueue(queue);
    real.reset();
    MainWindowObject = nullptr;
    AppInstance = nullptr;
    MetricMeasurementUnits = 0;
    plat::testing::Stop();
  }
  // Appends an entry with just number and type set. It does not select the place, so the test
  // calls SelectQueuedPlace next.
  void Queue(int number, PlaceType type) {
    QueuedPlace& q = queue->places[queue->count++];
    q = QueuedPlace{};
    q.number = number;
    q.type = type;
  }
};

TEST_F(WhatTheLineShows, TheSelectedPlaceThenAMeasureThatWinsOverIt) {
  printDisplayDistanceInfo(queue, nullptr, nullptr, AppInstance);
  EXPECT_STREQ(window->infoLineText.str(), "");
  Queue(1666, CITIES);
  SelectQueuedPlace(queue, 1666, CITIES);
  printDisplayDistanceInfo(queue, nullptr, nullptr, AppInstance);
  const PlaceRecord* london = getPlaceRecordFromPlaceID(AppInstance, 1666, CITIES);
  ASSERT_NE(london, nullptr);
  std::string facts = PositionText(BinaryAngleToDegrees(london->latitude), BinaryAngleToDegrees(london->longitude), 1);
  EXPECT_EQ(std::string(window->infoLineText.str()), facts + "  Pop: 7,677,719  London (England)");

  QueuedPlace origin = queue->places[0];
  ASSERT_EQ(window->createDistanceMeasure(0, 0, 0, &origin), 1);
  // Without an end the measure shows its origin's facts.
  printDisplayDistanceInfo(queue, window->distanceMeasure, nullptr, AppInstance);
  EXPECT_EQ(std::string(window->infoLineText.str()), facts + "  Pop: 7,677,719  London (England)");
  QueuedPlace cairo{};
  cairo.number = 463;
  cairo.type = CITIES;
  window->distanceMeasure->setEOL_Feature(nullptr, &cairo, 0, 0);
  // London is still selected, but with both ends known the measure takes the line. The number of
  // kilometres is left out of the search below.
  window->RefreshDistanceMeasure(1);
  std::string text = window->infoLineText.str();
  EXPECT_NE(text.find(" km from London (England) to Cairo, Egypt"), std::string::npos) << text;
  EXPECT_EQ(window->deleteDistanceMeasure(), 1);
  EXPECT_EQ(window->deleteDistanceMeasure(), 0);
}

}  // namespace
