#include "globe/highlight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/program.h"
#include "globe/labels.h"
#include "globe/measure.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "platform/testing/testing.h"
#include "features/mappins.h"
#include "support/globe_frame_dib.h"
#include "support/globe_places_fixture.h"
#include "support/globe_view_fixture.h"
#include "support/mainwin_fixture.h"

namespace {

BinaryAngle Deg(double d) { return DegreesToBinaryAngle(d); }

// A 312 x 312 frame that a test fills, held by a reader as if it had just been fetched.
struct Frame : globe_frame_dib::FrameDib {
  Frame(int bits, uint8_t fill, int number = 0) : FrameDib(bits, fill, number) { reader.frameCount = 1000; }
  DWORD At(int x, int y) { return PAVIGetPixel(&reader, x, y); }
  void Fill(int x0, int y0, int x1, int y1, uint8_t value) {  // inclusive, y from the top
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) PAVIPutPixel(&reader, x, y, value);
  }
  int Count(DWORD value) {
    int n = 0;
    for (int y = 0; y < 312; ++y)
      for (int x = 0; x < 312; ++x) n += At(x, y) == value;
    return n;
  }
};

// Countries 7 and 8 side by side on the mask (7 above 8); country 9 has no mask pixel at all.
globe_places_fixture::PlaceSet Places() {
  globe_places_fixture::PlaceSet s = globe_places_fixture::StandardPlaces();
  auto at = [&](CountryID id, double lat, double lon) {
    s.countries[id - 1].latitude = Deg(lat);
    s.countries[id - 1].longitude = Deg(lon);
  };
  at(9, -20, 0);    // lower half of the view at (0, 0)
  at(10, 25, 5);    // upper half
  at(11, 0, 180);   // far side
  at(256, -15, 0);  // a territory inside the first box
  at(257, 0, 30);   // a territory whose box is far too small to trace
  s.territories[0] = {Deg(-30), Deg(0), Deg(-20), Deg(20)};
  s.territories[1] = {Deg(-0.01), Deg(0.01), Deg(29.99), Deg(30.01)};
  s.groups[340 - kFirstGroup] = {7, 8};
  return s;
}

struct Highlighting : ::testing::Test {
  globe_places_fixture::Tables tables{Places()};
  globe_view_fixture::View view;
  Frame mask{8, 0};
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  PlaceQueue* queue = nullptr;

  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    AppInstance = tables.module();
    RemoveAllMapPins();
    ResetCurrentPinFileName(nullptr);
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    view.Show(0, 0, 0);
    theMainGlobe = &view.record;
    mask.Fill(100, 100, 199, 159, 7);
    mask.Fill(100, 160, 199, 219, 8);
    mask.Fill(150, 170, 160, 180, kSmallIslandCountry);  // the territory's island, inside 8
    queue = CreatePlaceQueue();
    window->placeQueue = queue;
    window->countryPAVI = &mask.reader;
    window->globeFrame = 0;
  }
  void TearDown() override {
    delete window->distanceMeasure;
    window->distanceMeasure = nullptr;
    DeletePlaceQueue(queue);
    real.reset();
    theMainGlobe = nullptr;
    AppInstance = nullptr;
    plat::testing::Stop();
  }
  ScreenPoint FramePointOf(CountryID id) {
    BinaryAngle lat, lon;
    GetPlaceLatLong(AppInstance, id, COUNTRIES, &lat, &lon);
    ScreenPoint p = LatLongToGlobePoint(&view.record, lat, lon);
    return {p.x - 60, p.y - 87};
  }
};

TEST_F(Highlighting, ACountryIsOutlinedOnItsOwnBorderAndLabelledAtTheCentre) {
  for (int bits : {8, 24}) {
    Frame frame(bits, 7);
    window->globePAVI = &frame.reader;
    DWORD white = bits == 8 ? 255 : 0xFFFFFF;
    POINT anchor = window->HighlightFeature(7);
    EXPECT_EQ(frame.At(100, 130), white) << bits;   // its left border
    EXPECT_EQ(frame.At(150, 159), white) << bits;   // its border with country 8
    EXPECT_NE(frame.At(150, 130), white) << bits;   // not its inside
    EXPECT_NE(frame.At(99, 130), white) << bits;    // nor outside it
    EXPECT_NE(frame.At(150, 160), white) << bits;   // nor its neighbour's border
    EXPECT_NEAR(anchor.x, 60 + 149.5, 1);
    EXPECT_NEAR(anchor.y, 87 + 129.5, 2);
    EXPECT_NE(frame.reader.stale, 0);  // the next fetch brings the clean picture back
  }
}

TEST_F(Highlighting, AGroupIsRingedRoundItsOuterEdgeOnly) {
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  POINT anchor = window->HighlightFeature(340);
  EXPECT_EQ(frame.At(99, 130), 255u);
  EXPECT_EQ(frame.At(150, 220), 255u);
  EXPECT_EQ(frame.At(200, 200), 255u);
  EXPECT_NE(frame.At(150, 159), 255u);  // no line between the members
  EXPECT_NE(frame.At(150, 160), 255u);
  EXPECT_NE(frame.At(100, 130), 255u);
  EXPECT_NEAR(anchor.x, 60 + 149.5, 1);
  EXPECT_NEAR(anchor.y, 87 + 159.5, 2);
}

TEST_F(Highlighting, ACountryWithoutPixelsGetsOnePixelAndALabelNineAwayFromIt) {
  struct Case {
    CountryID id;
    int dy;
  } cases[] = {{9, -9}, {10, +9}};  // lower half: label above; upper half: below
  for (const Case& c : cases) {
    Frame frame(8, 7);
    window->globePAVI = &frame.reader;
    ScreenPoint p = FramePointOf(c.id);
    POINT anchor = window->HighlightFeature(c.id);
    EXPECT_EQ(frame.At(p.x, p.y), 255u) << c.id;
    EXPECT_EQ(frame.Count(255), 1) << c.id;
    EXPECT_EQ(anchor.x, 60 + p.x) << c.id;
    EXPECT_EQ(anchor.y, 87 + p.y + c.dy) << c.id;
  }
}

TEST_F(Highlighting, AHiddenCountryDrawsNothingAndKeepsTheSelectionAndTheMeasure) {
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  QueuedPlace origin{};
  origin.number = 1666;
  origin.type = CITIES;
  window->distanceMeasure = new DistMeasure(0, 0, 0, &origin);
  queue->selectedNumber = 12;
  POINT anchor = window->HighlightFeature(11);
  EXPECT_EQ(anchor.x, -1);
  EXPECT_EQ(anchor.y, -1);
  EXPECT_EQ(frame.Count(255), 0);
  EXPECT_EQ(frame.reader.stale, 0);
  EXPECT_NE(window->distanceMeasure, nullptr);
  EXPECT_EQ(queue->selectedNumber, 12);
}

TEST_F(Highlighting, ANewFeatureClearsTheMeasureButRedrawingTheSameOneKeepsIt) {
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  QueuedPlace origin{};
  origin.number = 1666;
  origin.type = CITIES;
  window->modeParameters.distanceFlag = 1;
  ASSERT_EQ(window->createDistanceMeasure(0, 0, 0, &origin), 1);
  queue->selectedNumber = 12;
  window->HighlightFeature(7);
  EXPECT_EQ(window->distanceMeasure, nullptr);
  EXPECT_EQ(queue->selectedNumber, 0);
  EXPECT_EQ(window->DisplayFlags & kShowDistanceMeasure, 0u);

  // A measure made while the country stays highlighted survives the redraws.
  ASSERT_EQ(window->createDistanceMeasure(0, 0, 0, &origin), 1);
  window->HighlightFeature(7);
  window->HighlightFeature(7);
  EXPECT_NE(window->distanceMeasure, nullptr);
  window->HighlightFeature(8);
  EXPECT_EQ(window->distanceMeasure, nullptr);
}

TEST_F(Highlighting, ATerritoryIsTracedInsideItsBoxAndLabelledOutsideIt) {
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  POINT anchor = window->HighlightFeature(256);
  EXPECT_EQ(frame.At(150, 175), 255u);  // the island's border
  EXPECT_EQ(frame.At(155, 170), 255u);
  EXPECT_NE(frame.At(155, 175), 255u);
  EXPECT_EQ(frame.Count(255), 11 * 11 - 9 * 9);
  // The island lies in the lower half: the label goes just above it, not onto it.
  EXPECT_NEAR(anchor.x, 60 + 155, 1);
  EXPECT_LT(anchor.y, 87 + 170);
  EXPECT_GT(anchor.y, 87 + 170 - 12);
}

TEST_F(Highlighting, ATerritoryTooSmallToTraceIsOnePixel) {
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  ScreenPoint p = FramePointOf(257);
  POINT anchor = window->HighlightFeature(257);
  EXPECT_EQ(frame.Count(255), 1);
  EXPECT_EQ(frame.At(p.x, p.y), 255u);
  EXPECT_EQ(anchor.x, 60 + p.x);
}

TEST_F(Highlighting, AListJoinsCountriesAndTerritoriesIntoOneBox) {
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  const CountryID list[] = {7, 256, 0};
  POINT anchor = window->HighlightFeatureList(list);
  EXPECT_EQ(frame.At(99, 130), 255u);  // the countries of a list are ringed as a set
  EXPECT_EQ(frame.At(150, 175), 255u);
  // Box from x 100 to 199, rows of country 7's top down to the island's bottom.
  EXPECT_NEAR(anchor.x, 60 + 149.5, 1);
  EXPECT_NEAR(anchor.y, 87 + 140, 2);
}

TEST_F(Highlighting, MissingFramesGiveNoAnchor) {
  window->globePAVI = nullptr;
  EXPECT_EQ(window->HighlightFeature(7).x, -1);
  Frame frame(8, 7);
  window->globePAVI = &frame.reader;
  window->countryPAVI = nullptr;  // without a mask, the country's point stands for it
  ScreenPoint p = FramePointOf(7);
  POINT anchor = window->HighlightFeature(7);
  EXPECT_EQ(frame.At(p.x, p.y), 255u);
  EXPECT_EQ(anchor.x, 60 + p.x);
}

TEST(MaskFrames, FollowTheModeAndTheFramesPerView) {
  struct Case {
    int mode, perView, frame, mask;
  } cases[] = {
      {2000, 1, 77, 77}, {2000, 2, 77, 38}, {2101, 1, 0, 13}, {2101, 1, 10, 13}, {2102, 1, 9, 138},
      {2103, 1, 41, 3},  {2103, 1, 39, 143}, {2103, 0, 80, 1},  {2101, 182, 364, 39},
  };
  ASSERT_TRUE(plat::testing::Start());
  {
    orbel::test::RealMainWindow main;
    globe_view_fixture::View view;
    theMainGlobe = &view.record;
    for (const Case& c : cases) {
      main->mode = c.mode;
      view.record.framesPerView = static_cast<int16_t>(c.perView);
      EXPECT_EQ(MaskFrameIndex(c.frame), c.mask) << c.mode << " " << c.frame;
    }
  }
  plat::testing::Stop();
}

TEST(HighlightHelpers, ClampAndMergeAndRowTables) {
  EXPECT_EQ(OffsetAndClamp(POINT{8000, 30}, 60, 87).x, 311);
  EXPECT_EQ(OffsetAndClamp(POINT{8000, 30}, 60, 87).y, 0);
  HighlightBox merged = MergeHighlightBoxes(HighlightBox{{5, 9}, {20, 30}}, ResetHighlightBox());
  EXPECT_EQ(merged.min.x, 5);
  EXPECT_EQ(merged.max.y, 30);
  Frame frame(24, 0);
  EXPECT_EQ(RectangleRowTable(&frame.reader, 10, 300, 13), nullptr);  // past the top row
  uint8_t** rows = RectangleRowTable(&frame.reader, 10, 5, 3);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows[0], frame.reader.rowTable[5] + 30);
  std::free(rows);
}

}  // namespace
