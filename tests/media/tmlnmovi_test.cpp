// Time-line movies: frames drawn on demand at their place (clipped when asked), the narration
// switch, and the reports for a missing movie, a missing window and a frame that cannot be read.
#include <gtest/gtest.h>

#include "media/soundmgr.h"
#include "media/tmlnmovi.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/media_fixtures.h"

namespace {

// The movie plays its narration through the global theSoundManager, so the fixture starts and
// shuts down that object and not one of its own. TearDown runs in the reverse order of SetUp, with
// the layer stopped last.
class TimeLineMovieTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::testing::Start());
    AVIFileInit();
    ASSERT_TRUE(window.Make(0, 0, 300, 300));
    // Handles the messages left from creating the window, so that late painting can't cover a
    // frame whose pixels a test reads.
    plat::testing::RunUntilIdle();
    media_fixtures::MovieSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.frames = 5;
    spec.rate = 15;
    ASSERT_TRUE(media_fixtures::WriteMovie(folder.File("tl.avi"), spec));
    ASSERT_TRUE(media_fixtures::WriteWave(folder.File("tl.wav"), 11025, 4000));
    // Must come before Init, which reads the switch.
    WritePrivateProfileString("Sounds", "Narration", "1", ".\\orbel.ini");
    theSoundManager.Init();
  }
  void TearDown() override {
    theSoundManager.Shutdown();
    window.Destroy();
    AVIFileExit();
    plat::testing::Stop();
  }
  media_fixtures::TempFolder folder;
  media_fixtures::PlainWindow window;
};

TEST_F(TimeLineMovieTest, DrawsTheAskedFrameAtItsPlaceAndOnlyInsideTheClip) {
  TimeLineMovie movie(folder.File("tl.avi").c_str(), folder.File("tl.wav").c_str(), POINT{60, 87},
                      window.GetHandle(), 1);
  EXPECT_EQ(movie.length, 5);
  EXPECT_EQ(movie.rate, 15);
  const uint32_t before = plat::testing::Pixel(70, 95);

  // Frames count from 0, so 4 is the last of five. The null rectangle means no clipping.
  movie.DrawFrame(4, nullptr);
  const uint32_t frame4 = plat::testing::Pixel(70, 95);
  EXPECT_NE(frame4, before);
  // Columns 60 to 99 and rows 87 to 116 are covered, so (99, 116) is the last pixel inside and
  // (100, 117) the first outside. Comparing the corner with (70, 95) relies on each frame having a
  // single colour.
  EXPECT_EQ(plat::testing::Pixel(60 + 39, 87 + 29), frame4) << "the frame covers 40 × 30 from (60, 87)";
  EXPECT_EQ(plat::testing::Pixel(60 + 40, 87 + 30), before);

  // The right and bottom edges are exclusive: (70, 95) lies inside and changes, (90, 110) lies in
  // the frame but outside the clip.
  RECT clip{60, 87, 80, 100};
  movie.DrawFrame(1, &clip);
  EXPECT_NE(plat::testing::Pixel(70, 95), frame4);
  EXPECT_EQ(plat::testing::Pixel(90, 110), frame4) << "outside the clip the old frame stays";
}

TEST_F(TimeLineMovieTest, NarrationCountsAsPlayingSoTheFirstToggleStopsIt) {
  TimeLineMovie movie(folder.File("tl.avi").c_str(), folder.File("tl.wav").c_str(), POINT{0, 0}, window.GetHandle(),
                      1);
  EXPECT_EQ(movie.narrating, 1);
  // narrating is already 1 after construction, so this call goes from 1 to 0 and stops the sound;
  // the next one starts the wave file as narration.
  movie.ToggleNarration();
  EXPECT_EQ(movie.narrating, 0);
  EXPECT_EQ(theSoundManager.CurrentFileName(), nullptr);
  movie.ToggleNarration();
  EXPECT_EQ(movie.narrating, 1);
  // Ends the test on null, since building a std::string from a null pointer is undefined.
  ASSERT_NE(theSoundManager.CurrentFileName(), nullptr);
  EXPECT_EQ(std::string(theSoundManager.CurrentFileName()), folder.File("tl.wav"));
  EXPECT_EQ(theSoundManager.kind, kSoundNarration);
}

// Each block has its own trap, so firstText belongs to that case alone. A missing movie is
// reported and leaves an object without a stream, a missing window ends the program in the
// constructor, and a bad frame number is reported while the movie lives on.
TEST_F(TimeLineMovieTest, MissingMovieMissingWindowAndMissingFrame) {
  {
    ErrorTrap trap;
    TimeLineMovie movie("nothere.avi", "", POINT{0, 0}, window.GetHandle(), 1);
    EXPECT_EQ(movie.stream, nullptr);
    ASSERT_EQ(trap.boxes().size(), 1u);
    EXPECT_NE(trap.firstText().find(" on file nothere.avi"), std::string::npos) << trap.firstText();
    // Drawing without a movie is the program's own fault and ends it.
    EXPECT_THROW(movie.DrawFrame(0, nullptr), ProgramEnded);
  }
  {
    ErrorTrap trap;
    EXPECT_THROW(TimeLineMovie("tl.avi", "", POINT{0, 0}, nullptr, 1), ProgramEnded);
    EXPECT_NE(trap.firstText().find("Invalid window handle passed to TimeLineMovie constructor."), std::string::npos);
  }
  {
    ErrorTrap trap;
    TimeLineMovie movie("tl.avi", "", POINT{0, 0}, window.GetHandle(), 1);
    // The movie has frames 0 to 4, so 99 can't be read.
    movie.DrawFrame(99, nullptr);
    EXPECT_NE(trap.firstText().find("Cannot load Time Line Movie frame"), std::string::npos) << trap.firstText();
  }
}

}  // namespace
