#include "globe/labels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/gdi_capture.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "features/mappins.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

using globe_places_fixture::StandardPlaces;
using globe_places_fixture::Tables;

TEST(PlaceLabelText, NamesAreCutBeforeTheirQualifier) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"London (England)", "London"}, {"New York, NY", "New York"}, {"(Old) Town", "(Old) Town"},
               {"Rio de Janeiro", "Rio de Janeiro"}, {"A,B (c)", "A,B"}, {"", ""}};
  for (const Case& c : cases) {
    char out[64];
    EXPECT_STREQ(CutPlaceName(c.in, out), c.out) << c.in;
  }
  EXPECT_EQ(IsStoryCity(1666), 1);
  EXPECT_EQ(IsStoryCity(463), 0);
  EXPECT_EQ(CityToStoryMode(2551), 2505);
}

struct LabelLayout : ::testing::Test {
  Tables tables{StandardPlaces()};
  globe_view_fixture::View view;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  PlaceQueue* queue = nullptr;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;

  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    ASSERT_NE(tables.module(), nullptr);
    AppInstance = tables.module();
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
    theMainGlobe = &view.record;
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    queue = CreatePlaceQueue();
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 312, 312);
    ReleaseDC(nullptr, screen);
    oldBitmap = SelectObject(dc, bitmap);
  }
  void TearDown() override {
    DeletePlaceQueue(queue);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    real.reset();
    theMainGlobe = nullptr;
    AppInstance = nullptr;
    plat::testing::Stop();
  }

  // Every queued label and icon box, as the layout took them, with no two touching.
  void ExpectNoOverlap() {
    const TakenRectList* t = queue->taken;
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < t->count; ++i)
      for (int j = i + 1; j < t->count; ++j)
        for (const RECT& a : t->pairs[i])
          for (const RECT& b : t->pairs[j]) {
            if (a.left < 0 || b.left < 0) continue;  // a title has no icon box
            bool touch = a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right && b.left <= a.right;
            EXPECT_FALSE(touch) << "pairs " << i << " and " << j;
          }
  }
  int CountOf(PlaceType type) {
    int n = 0;
    for (int i = 0; i < queue->count; ++i) n += queue->places[i].type == type;
    return n;
  }
};

TEST_F(LabelLayout, CitiesFromTheLargestDownWithoutOverlap) {
  view.Show(51.5, 0);
  int placed = PlotPlaceTypes(window, queue, dc, kShowCities);
  EXPECT_EQ(placed, queue->count);
  EXPECT_GT(placed, 5);
  EXPECT_LE(placed, kMaxQueuedPlaces);
  ASSERT_GT(queue->count, 0);
  // London has the largest population and faces the camera: it is placed first.
  EXPECT_EQ(queue->places[0].number, 1666);
  EXPECT_STREQ(queue->places[0].name, "London");
  EXPECT_EQ(queue->places[0].iconId, 301);
  ExpectNoOverlap();
  // Every label lies wholly inside the globe area.
  for (int i = 0; i < queue->count; ++i) {
    EXPECT_GE(queue->places[i].label.x, 60);
    EXPECT_GE(queue->places[i].icon.x, 60);
    EXPECT_LE(queue->places[i].icon.x + 16, 372);
  }
}

TEST_F(LabelLayout, KindsShareTheFortyLabels) {
  view.Show(0, 0);
  PlotPlaceTypes(window, queue, dc, kShowMountains | kShowCities);
  EXPECT_LE(CountOf(MOUNTAINS), 21);
  EXPECT_GT(CountOf(MOUNTAINS), 0);
  EXPECT_LE(queue->count, kMaxQueuedPlaces);
  ExpectNoOverlap();
}

TEST_F(LabelLayout, TheSelectedPlaceComesFirstAndHighlightedEvenWithItsKindOff) {
  view.Show(51.5, 0);
  SelectQueuedPlace(queue, 1666, CITIES);
  int placed = PlotPlaceTypes(window, queue, dc, kShowMountains);
  ASSERT_GT(queue->count, 0);
  EXPECT_EQ(queue->places[0].number, 1666);
  EXPECT_EQ(queue->places[0].highlighted, 1);
  EXPECT_EQ(FindSelectedQueuedPlace(queue), &queue->places[0]);
  EXPECT_EQ(CountOf(CITIES), 1);
  EXPECT_GE(placed, 1);
  // The selection survives clearing; the labels do not.
  ClearPlaceQueue(queue);
  EXPECT_EQ(queue->count, 0);
  EXPECT_EQ(queue->selectedNumber, 1666);
}

TEST_F(LabelLayout, AMissingHomePinIsLabelledWithoutChangingThePinList) {
  view.Show(0, 0);
  window->homeLatitude = DegreesToBinaryAngle(10);
  window->homeLongitude = DegreesToBinaryAngle(10);
  std::snprintf(window->homeName, sizeof window->homeName, "%s", "Home, Sweet");
  window->homeIconId = 196;
  window->homePlaceType = MAPPINS;
  window->homePlaceNumber = 7;  // not in the current pin list
  PlotPlaceTypes(window, queue, dc, 0x800);
  EXPECT_EQ(GetMapPinCount(), 0);
  ASSERT_EQ(queue->count, 1);
  EXPECT_EQ(queue->places[0].type, HOME_LOCATION);
  EXPECT_STREQ(queue->places[0].name, "Home");
}

TEST_F(LabelLayout, LongNamesAndAFullQueue) {
  for (int i = 0; i < kMaxQueuedPlaces; ++i)
    ASSERT_NE(AddPlaceToQueue(queue, "A name that is far longer than thirty-five characters", i + 1, CITIES, 0, 0, 300,
                              0, 0, dc),
              nullptr);
  EXPECT_EQ(std::strlen(queue->places[0].name), 35u);
  EXPECT_EQ(AddPlaceToQueue(queue, "one more", 99, CITIES, 0, 0, 300, 0, 0, dc), nullptr);
}

TEST_F(LabelLayout, FindingTheLabelUnderOrNearAPoint) {
  QueuedPlace* p = AddPlaceToQueue(queue, "Oslo", 5, CITIES, 200, 200, 300, 180, 196, dc);
  ASSERT_NE(p, nullptr);
  HGDIOBJ old = SelectObject(dc, GetOrbel10Font());  // the labels' font
  SIZE s{};
  GetTextExtentPoint32(dc, "Oslo", 4, &s);
  EXPECT_EQ(FindQueuedPlaceAt(queue, dc, 201, 201, 0), p);
  // 3 pixels right of the label's right edge, level with it: 9 < 16 but not 9 < 9.
  EXPECT_EQ(FindQueuedPlaceAt(queue, dc, 200 + s.cx + 3, 201, 4), p);
  EXPECT_EQ(FindQueuedPlaceAt(queue, dc, 200 + s.cx + 3, 201, 3), nullptr);
  SelectObject(dc, old);
}

TEST_F(LabelLayout, NearAnIconMeansNearItsBoxRoundThePlace) {
  // The place at (108, 108): its icon box runs from the icon point (100, 100) to (116, 116); the
  // label lies far off to the right.
  QueuedPlace* p = AddPlaceToQueue(queue, "Oslo", 5, CITIES, 300, 300, 196, 100, 100, dc);
  ASSERT_NE(p, nullptr);
  const struct {
    int x, y;
    bool found;
  } clicks[] = {
      {108, 108, true},   // on the place
      {118, 108, true},   // 2 right of the box: 4 < 9
      {108, 118, true},   // 2 below it
      {98, 98, true},     // 2 up and 2 left of the corner: 8 < 9
      {95, 108, false},   // 5 left of the box, where its corner's own box would reach
      {108, 93, false},   // 7 above it
      {119, 119, false},  // 3 right and 3 below: 18
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(FindQueuedPlaceAt(queue, dc, c.x, c.y, 3), c.found ? p : nullptr);
  }
}

TEST_F(LabelLayout, LabelsStickingOutOfTheGlobeAreaAreSkipped) {
  TakenRectList taken{};
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  POINT p = {70, 200}, icon;
  EXPECT_EQ(LayoutPlaceLabel(&taken, "West", dc, &p, 300, &icon), 1);  // right of the icon fits
  POINT q = {365, 200};
  EXPECT_EQ(LayoutPlaceLabel(&taken, "Edge", dc, &q, 300, &icon), 0);  // icon box reaches out
  POINT r = {362, 250};
  EXPECT_EQ(LayoutPlaceLabel(&taken, "East", dc, &r, 300, &icon), 1);  // placed left of its icon
  EXPECT_LT(r.x, 362);
  POINT s = {70, 200};
  EXPECT_EQ(LayoutPlaceLabel(&taken, "West", dc, &s, 300, &icon), 0);  // the same spot is taken
  EXPECT_EQ(taken.count, 2);
  SelectObject(dc, old);
}

// The queue drawn into a globe frame of one colour: the title over a darkened box, a plain label
// in grey and a highlighted one in white over a darkened, outlined box, each with the red dots
// of an icon that has no picture, against the reference picture of the frame.
TEST_F(LabelLayout, TheQueueIsDrawnIntoTheFrame) {
  const COLORREF sea = RGB(40, 80, 160);
  HBRUSH brush = CreateSolidBrush(sea);
  RECT all{0, 0, 312, 312};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  std::strcpy(queue->title, "Atlantic");
  queue->titlePoint = {60 + 100, 87 + 40};
  struct Label {
    const char* name;
    int x, y;
    bool highlighted;
  } labels[] = {{"Lisbon", 40, 150, false}, {"Rabat", 150, 220, true}};
  for (const Label& l : labels) {
    QueuedPlace& p = queue->places[queue->count++];
    p = QueuedPlace{};
    std::strcpy(p.name, l.name);
    p.label = {60 + l.x, 87 + l.y};
    p.icon = {60 + l.x - 10, 87 + l.y + 5};
    p.iconId = 9999;  // no picture: the five dots
    p.highlighted = l.highlighted;
  }
  DisplayPlaceQueue(dc, queue);
  plat::testing::Capture shot;
  ASSERT_TRUE(plat::testing::CaptureDC(dc, &shot));
  plat::testing::Comparison c =
      plat::testing::ComparePixels(shot.pixels, 312, 312, ORBEL_SOURCE_DIR "/tests/globe/pictures/place_queue.png");
  EXPECT_TRUE(c.same) << c.message;

  const uint32_t seaXrgb = 0x2850A0, halved = 0x142850, red = 0xFF0000, white = 0xFFFFFF, grey = 0xC0C0C0;
  for (const Label& l : labels) {
    const int x = l.x - 10, y = l.y + 5;
    for (POINT d : {POINT{0, 0}, POINT{-2, -2}, POINT{2, -2}, POINT{-2, 2}, POINT{2, 2}})
      EXPECT_EQ(shot.At(x + d.x, y + d.y), red) << l.name;
    EXPECT_EQ(shot.At(x + 1, y), seaXrgb) << l.name;
  }
  auto count = [&](int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += shot.At(x, y) == colour;
    return n;
  };
  // The highlighted box: its outline from (149, 220), halved sea inside, white text; the plain
  // label's text is grey on the untouched sea; the title's box is halved without an outline.
  EXPECT_EQ(shot.At(149, 220), white);
  EXPECT_GT(count(150, 221, 180, 232, halved), 100);
  EXPECT_GT(count(150, 221, 180, 232, white), 10);
  EXPECT_GT(count(40, 150, 80, 162, grey), 10);
  EXPECT_EQ(count(40, 150, 80, 162, halved), 0);
  EXPECT_NE(shot.At(99, 40), white);
  EXPECT_GT(count(100, 41, 140, 52, halved), 100);
}

}  // namespace
