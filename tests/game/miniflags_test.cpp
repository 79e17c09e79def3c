// The flag question's three small flags: copies of the movie's frames drawn in their places,
// plain, highlighted with a dark stipple, or flashed to a light one; slots and sizes are checked.
#include <gtest/gtest.h>

#include <string>

#include "game/miniflags.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "support/game_fixtures.h"
#include "support/imaging_fixtures.h"

namespace {

namespace pt = plat::testing;

// Frame k of the test movie is grey level 60 + 40 k throughout.
constexpr int kFlagW = 160, kFlagH = 80;
uint32_t Grey(int frame) { return 60 + 40 * static_cast<uint32_t>(frame); }

class MiniFlagsTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(frame.Open(0, 0, 640, 480));
    pt::RunUntilIdle();
    const std::string path = (scratch.path() / "miniflag.avi").string();
    ASSERT_TRUE(imaging_fixtures::WriteMovie(path, kFlagW, kFlagH, 8, 3, [](int f, int, int) { return Grey(f); }));
    ASSERT_EQ(AVIStreamOpenFromFile(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr), AVIERR_OK);
    getter = ZRW_AVIStreamOpenFrame(stream, 8);
    PAVIInit(&reader, getter, stream);
    // Three flags of widths 160, 120 and 66 in a group at (100, 69).
    MiniFlagsGroupRect = RECT{100, 69, 500, 300};
    GameLayoutPairs[1] = POINT{0, 142};
    GameLayoutPairs[2] = POINT{170, 1};
    GameLayoutPairs[3] = POINT{300, 142};
    MiniFlagWidths[0] = 160;
    MiniFlagWidths[1] = 120;
    MiniFlagWidths[2] = 66;
  }
  void TearDown() override {
    std::free(reader.rowTable);
    AVIStreamGetFrameClose(getter);
    AVIStreamRelease(stream);
    frame.Destroy();
    GameTest::TearDown();
  }
  // Copies frame k of the movie into slot k + 1.
  void CopyAll(MiniFlagsQuObject& flags) {
    for (int k = 0; k < 3; ++k) {
      getAVIFrame(&reader, k);
      flags.makeFlagCopy(&reader, k + 1, nullptr);
    }
  }
  // The screen colours of flag `which`'s place as grey levels, 0x00RRGGBB.
  std::vector<uint32_t> Shown(int which) {
    const POINT at = MiniFlagsQuObject::flagPlace(which);
    const POINT s = app_test::OnScreen(frame.GetHandle(), at.x, at.y);
    return pt::ReadRegion(s.x, s.y, MiniFlagWidths[which - 1], kFlagH);
  }
  static int Count(const std::vector<uint32_t>& pixels, uint32_t grey) {
    int n = 0;
    for (uint32_t p : pixels) n += p == (grey << 16 | grey << 8 | grey);
    return n;
  }
  app_test::RecordingFrame frame;
  PAVISTREAM stream = nullptr;
  PGETFRAME getter = nullptr;
  PAVI reader{};
};

TEST_F(MiniFlagsTest, EachFlagIsDrawnPlainInItsPlaceAndWidth) {
  MiniFlagsQuObject flags(frame.GetHandle());
  CopyAll(flags);
  for (int which = 1; which <= 3; ++which) {
    flags.deselectFlag(which);
    const std::vector<uint32_t> shown = Shown(which);
    EXPECT_EQ(Count(shown, Grey(which - 1)), MiniFlagWidths[which - 1] * kFlagH) << which;
  }
  // Flag 3 is 66 wide: the column after it is not the flag's.
  const POINT at = MiniFlagsQuObject::flagPlace(3);
  const POINT s = app_test::OnScreen(frame.GetHandle(), at.x + 66, at.y + 10);
  EXPECT_NE(pt::Pixel(s.x, s.y), Grey(2) << 16 | Grey(2) << 8 | Grey(2));
}

TEST_F(MiniFlagsTest, HoldingAFlagStipplesItDarkAndLettingGoShowsItPlain) {
  MiniFlagsQuObject flags(frame.GetHandle());
  CopyAll(flags);
  flags.selectedFlag = 2;
  flags.selectFlag(2);
  EXPECT_EQ(flags.highlighted, 1);
  std::vector<uint32_t> shown = Shown(2);
  EXPECT_EQ(Count(shown, 0), 120 * kFlagH / 2);  // every second pixel is black
  EXPECT_EQ(Count(shown, Grey(1)), 120 * kFlagH / 2);
  flags.deselectFlag(2);
  EXPECT_EQ(flags.highlighted, 0);
  EXPECT_EQ(Count(Shown(2), Grey(1)), 120 * kFlagH);
  // Another flag leaves the selected one's mark alone.
  flags.selectFlag(1);
  EXPECT_EQ(flags.highlighted, 0);
}

TEST_F(MiniFlagsTest, AFlashEndsOnTheLightStippleAfterItsWaits) {
  MiniFlagsQuObject flags(frame.GetHandle());
  CopyAll(flags);
  const uint64_t start = pt::Now();
  flags.flashFlag(3, 2, 5);
  EXPECT_GE(pt::Now() - start, 20u);
  const std::vector<uint32_t> shown = Shown(3);
  EXPECT_EQ(Count(shown, 255), 66 * kFlagH / 2);
  EXPECT_EQ(Count(shown, Grey(2)), 66 * kFlagH / 2);
}

TEST_F(MiniFlagsTest, SlotsFlagNumbersAndSizesAreChecked) {
  MiniFlagsQuObject flags(frame.GetHandle());
  getAVIFrame(&reader, 0);
  flags.makeFlagCopy(&reader, 1, nullptr);
  flags.makeFlagCopy(&reader, 1, nullptr);  // a second copy into the same slot is reported and replaces it
  EXPECT_TRUE(game_test::Shown(*errors, "copying lpbi into already defined slot, index : 0"));
  EXPECT_THROW(flags.checkWhichFlag(4), ProgramEnded);
  EXPECT_THROW(flags.deselectFlag(2), ProgramEnded);  // slot 2 was never filled
  EXPECT_TRUE(game_test::Shown(*errors, "MiniFlagsQuObject::deselectFlag - found lpbi set to NULL."));

  // A frame too large for a flag picture.
  const std::string big = (scratch.path() / "big.avi").string();
  ASSERT_TRUE(imaging_fixtures::WriteMovie(big, 320, 240, 8, 1, [](int, int, int) { return 5u; }));
  PAVISTREAM bigStream = nullptr;
  ASSERT_EQ(AVIStreamOpenFromFile(&bigStream, big.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr), AVIERR_OK);
  PGETFRAME bigGetter = ZRW_AVIStreamOpenFrame(bigStream, 8);
  PAVI bigReader{};
  PAVIInit(&bigReader, bigGetter, bigStream);
  getAVIFrame(&bigReader, 0);
  EXPECT_THROW(flags.makeFlagCopy(&bigReader, 3, nullptr), ProgramEnded);
  EXPECT_TRUE(game_test::Shown(*errors, "attempting to malloc space greater than : 65535"));
  std::free(bigReader.rowTable);
  AVIStreamGetFrameClose(bigGetter);
  AVIStreamRelease(bigStream);
}

}  // namespace
