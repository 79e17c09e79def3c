// The pin information dialog answered as a person would: the text typed and saved, pictures
// dropped, deleted and enlarged, an app pin's dialog that only shows, and its screenshots.
#include "features/pindialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "features/mappins.h"
#include "imaging/palette.h"
#include "media/filename.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/pin_files_fixture.h"
#include "support/rc_support.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// Runs the pin information dialog against a scratch folder and answers it with scripted steps. A
// test sets up the pin with SetupPinInfoDialog, Run queues the steps and opens the dialog, and
// what was saved is read afterwards through GetTextFile, GetImageFile and the files on disk. Input
// sent by a step is handled by the dialog's loop once the step has returned, so an action and the
// check of its effect mostly sit in neighbouring steps. The last step has to close the dialog, or
// Run would not return.
constexpr char kEmptyText[] = "This pin has no text yet.";

using pin_files::Bytes;
using pin_files::Win;
using pin_files::Write;

class PinInfo : public app_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(folder.Enter("/tmp/orbel_pininfo_"));
    user = folder.UserFolder();
    fs::create_directories(user);
    // The path is relative, so this has to wait until Enter has made the scratch folder the
    // working one; the reset that follows lets the program look for its files there.
    Write("stats/emptypin.sts", kEmptyText);
    ResetInstallPaths();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    // The framework has a value of its own here, which TearDown puts back before the resources are
    // released.
    savedInstance = AppInstance;
    AppInstance = rc->module();
    // With this list current, lists/cities is the folder in which an app pin's bare file names are
    // looked up.
    ResetCurrentPinFileName(Win(folder.path() / "lists" / "cities.pin").c_str());
    // A picture 120 by 60 that lies outside the user folder, for drops and for enlarging; the
    // sizes expected below follow from it.
    ASSERT_TRUE(app_test::WriteSolidBmp((folder.path() / "wide.bmp").string(), 120, 60, RGB(200, 40, 40)));
  }
  void TearDown() override {
    ResetCurrentPinFileName(nullptr);
    AppInstance = savedInstance;
    rc.reset();
    folder.Leave();
    // Reset after Leave, so that paths worked out in the scratch folder are not kept for the next
    // test.
    ResetInstallPaths();
    FrameworkTest::TearDown();
  }
  // Runs the dialog with the steps given the open dialog; its result.
  INT_PTR Run(const std::vector<std::function<void(HWND)>>& steps) {
    std::vector<std::function<void()>> idle;
    for (const auto& step : steps)
      idle.push_back([step] {
        HWND dialog = pt::OpenDialog();
        // A failed ASSERT leaves this lambda alone: the step is skipped, while the steps after it
        // still run.
        ASSERT_NE(dialog, nullptr);
        step(dialog);
      });
    // Queued before the dialog opens, because RunPinInfoDialog does not return until the dialog is
    // closed.
    pt::RunStepsWhenIdle(idle);
    return RunPinInfoDialog(nullptr);
  }
  // A point of the dialog's client area on the screen.
  static POINT At(HWND dialog, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(dialog, &p);
    return p;
  }
  static void Drop(HWND dialog, const std::vector<std::string>& files) {
    const POINT p = At(dialog, 380, 40);  // above the picture, off the controls
    pt::DropFiles(p.x, p.y, files);
  }
  // The names directly in the user folder; an empty result means that the dialog saved nothing
  // there.
  std::vector<fs::path> UserFiles() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(user)) out.push_back(e.path().filename());
    return out;
  }

  pin_files::PinScratch folder;
  fs::path user;
  std::unique_ptr<orbel::test::ProgramResources> rc;
  HINSTANCE savedInstance = nullptr;
};

TEST_F(PinInfo, APinWithoutFilesShowsTheEmptyTextAndOkSavesTheTypedTextAsANumberedFile) {
  // With both names null the dialog has to fetch its text from stats/emptypin.sts, and OK has to
  // find a new file name.
  SetupPinInfoDialog(kUserPin, "My pin", kNullPinFileName, kNullPinFileName);
  std::string shown, caption;
  const INT_PTR result = Run({[&](HWND dialog) {
    shown = pt::ControlText(dialog, kPinInfoText);
    caption = pt::Caption(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 480);
    HWND edit = GetDlgItem(dialog, kPinInfoText);
    SetFocus(edit);
    // With everything selected the typing replaces the placeholder; otherwise the saved file would
    // hold both texts.
    SendMessage(edit, EM_SETSEL, 0, -1);
    // OK waits for a step of its own, so that the typed keys have reached the edit control before
    // the text is saved.
    pt::TypeText("Cusco, 3400 m");
  }, [](HWND dialog) { pt::PressButton(dialog, IDOK); }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shown, kEmptyText);
  EXPECT_EQ(caption, "My pin");
  EXPECT_EQ(std::string(GetTextFile()), Win(user / "pint0.txt"));
  EXPECT_EQ(Bytes(user / "pint0.txt"), "Cusco, 3400 m");
  EXPECT_STREQ(GetImageFile(), kNullPinFileName);
}

TEST_F(PinInfo, OnlyOnePictureFileDroppedIsTakenAndCancelWritesNothing) {
  Write(folder.path() / "map.gif", "GIF89a");
  // A real bitmap, so the second dot in its name is the one reason left to refuse it.
  ASSERT_TRUE(app_test::WriteSolidBmp((folder.path() / "HOLIDAY.PIC.BMP").string(), 20, 20, RGB(0, 0, 255)));
  SetupPinInfoDialog(kUserPin, "Drops", kNullPinFileName, kNullPinFileName);
  const std::string wide = (folder.path() / "wide.bmp").string();
  const struct {
    const char* what;
    std::vector<std::string> files;
  } refused[] = {
      {"two pictures", {wide, wide}},
      {"a GIF", {(folder.path() / "map.gif").string()}},
      {"a name with two dots", {(folder.path() / "HOLIDAY.PIC.BMP").string()}},
  };
  // Each step looks at what the drop of the step before did (the dialog's loop takes the drop
  // when the step returns).
  std::vector<std::function<void(HWND)>> steps;
  // Names the drop being judged. It is null in the first step, when nothing has been dropped yet,
  // and afterwards one case behind the loop.
  const char* last = nullptr;
  // The steps hold references to the cases and to last; both outlive them because Run returns
  // before this test's locals go.
  for (const auto& c : refused)
    steps.push_back([&c, &last](HWND dialog) {
      if (last) {
        EXPECT_EQ(PinInfoHasPicture(), 0) << last;
      }
      last = c.what;
      Drop(dialog, c.files);
    });
  steps.push_back([&](HWND dialog) {
    // Judges the last refused drop before the good picture is dropped; later its absence could no
    // longer be told.
    EXPECT_EQ(PinInfoHasPicture(), 0) << last;
    Drop(dialog, {wide});
  });
  steps.push_back([&](HWND dialog) {
    EXPECT_EQ(PinInfoHasPicture(), 1);
    // Fitted into the normal box (x 250-485), no larger than the picture itself.
    const RECT r = GetPinInfoPictureRect();
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 60);
    // The box is 235 wide, so centring a width of 120 loses half a pixel. The left and right edges
    // add up to 734 or 735, and halved as integers both give 367.
    EXPECT_EQ((r.left + r.right) / 2, (250 + 485) / 2);
    EXPECT_TRUE(pt::PressButton(dialog, IDCANCEL));
  });
  EXPECT_EQ(Run(steps), IDCANCEL);
  // Cancel also forgets the picture taken a step earlier, so the pin still has none.
  EXPECT_STREQ(GetImageFile(), kNullPinFileName);
  EXPECT_TRUE(UserFiles().empty());
}

TEST_F(PinInfo, DeleteAndOkDropThePictureButNotItsFile) {
  const fs::path picture = user / "lake.bmp";
  ASSERT_TRUE(app_test::WriteSolidBmp(picture.string(), 40, 30, RGB(0, 90, 200)));
  // Kept for a comparison byte by byte at the end, since a file that merely still exists might
  // have been written again.
  const std::string before = Bytes(picture);
  SetupPinInfoDialog(kUserPin, "Lake", kNullPinFileName, Win(picture).c_str());
  EXPECT_EQ(Run({[&](HWND dialog) {
                   EXPECT_EQ(PinInfoHasPicture(), 1);
                   const POINT off = At(dialog, 400, 20);  // the focus goes to OK, the picture stays
                   pt::Click(off.x, off.y);
                 },
                 [&](HWND dialog) {
                   // Delete in the edit control would change the text, so the focus has to have
                   // left it before the key is pressed.
                   EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
                   EXPECT_EQ(PinInfoHasPicture(), 1);
                   pt::PressKey(VK_DELETE);
                 },
                 [&](HWND dialog) {
                   EXPECT_EQ(PinInfoHasPicture(), 0);
                   pt::PressButton(dialog, IDOK);
                 }}),
            IDOK);
  EXPECT_STREQ(GetImageFile(), kNullPinFileName);
  // The file lies in the user's own folder, where saves may overwrite, and even there removing the
  // picture from the pin leaves it alone.
  EXPECT_EQ(Bytes(picture), before);
}

TEST_F(PinInfo, AClickGrowsThePictureOverTheDialogAndASecondShrinksIt) {
  SetupPinInfoDialog(kUserPin, "Picture", kNullPinFileName, Win(folder.path() / "wide.bmp").c_str());
  std::vector<int> states;
  std::vector<RECT> rects;
  const std::string shots = std::string(ORBEL_SOURCE_DIR) + "/docs/screenshots/";
  const std::string pictures = std::string(ORBEL_SOURCE_DIR) + "/tests/features/pictures/";
  // Asks for the picture's place at every click, because the first click moves and resizes it; the
  // middle of the old rectangle need not be the middle of the new one.
  auto clickPicture = [&](HWND dialog) {
    const RECT r = GetPinInfoPictureRect();
    const POINT p = At(dialog, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    pt::Click(p.x, p.y);
  };
  // Records state and rectangle instead of judging them at once; the checks follow when the dialog
  // has closed.
  auto look = [&] {
    states.push_back(GetPinInfoDisplayState());
    rects.push_back(GetPinInfoPictureRect());
  };
  auto compare = [&](HWND dialog, const char* name) {
    RECT w;
    GetWindowRect(dialog, &w);
    // Two files take part: this one under docs is written afresh on every run, while the stored
    // picture under tests is what the dialog is measured against.
    pt::SaveRegion(shots + name + ".png", w.left, w.top, w.right - w.left, w.bottom - w.top);
    const pt::Comparison same =
        pt::CompareRegion(pictures + name + ".png", w.left, w.top, w.right - w.left, w.bottom - w.top, 8);
    EXPECT_TRUE(same.same) << same.message;
  };
  Run({[&](HWND dialog) {
         // Has to come before the click, as this picture shows the dialog in its normal state.
         compare(dialog, "pininfo");
         clickPicture(dialog);
       },
       [&](HWND dialog) {
         look();
         // The enlarged picture lies over the controls, so they are hidden; the next step sees
         // that OK has come back.
         EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kPinInfoText)));
         compare(dialog, "pininfo-enlarged");
         clickPicture(dialog);
       },
       [&](HWND dialog) {
         look();
         EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDOK)));
         pt::PressButton(dialog, IDCANCEL);
       }});
  // Stops here if a step did not run, because the indexing below would otherwise read past the
  // vectors.
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0], kPinPictureEnlarged);
  EXPECT_EQ(rects[0].right - rects[0].left, 400);  // the box's width, the aspect kept
  // From 120 by 60 to a width of 400: the height is 400 * 60 / 120 = 200.
  EXPECT_EQ(rects[0].bottom - rects[0].top, 200);
  EXPECT_EQ(states[1], kPinPictureNormal);
  EXPECT_EQ(rects[1].right - rects[1].left, 120);
}

TEST_F(PinInfo, AnAppPinsDialogOnlyShows) {
  // An app pin's bare names lie beside its pin file, in the list's own folder.
  const fs::path own = folder.path() / "lists" / "cities";
  Write(own / "PINT3.TXT", "Machu Picchu");
  ASSERT_TRUE(app_test::WriteSolidBmp((own / "PINI3.BMP").string(), 50, 50, RGB(20, 160, 20)));
  SetupPinInfoDialog(kAppPin, "Machu Picchu", "PINT3.TXT", "PINI3.BMP");
  EXPECT_EQ(Run({[&](HWND dialog) {
              EXPECT_EQ(pt::ControlText(dialog, kPinInfoText), "Machu Picchu");
              EXPECT_EQ(isEditReadOnly(GetDlgItem(dialog, kPinInfoText)), 1);
              EXPECT_EQ(PinInfoHasPicture(), 1);
              // The dropped picture would be 120 wide, so the width of 50 found in the next step
              // shows that an app pin ignores the drop.
              Drop(dialog, {(folder.path() / "wide.bmp").string()});
              const POINT off = At(dialog, 400, 20);
              pt::Click(off.x, off.y);
            },
            [&](HWND dialog) {
              EXPECT_EQ(GetPinInfoPictureRect().right - GetPinInfoPictureRect().left, 50);  // still its own
              // The focus is off the text here, so a key that removes pictures would act on the
              // picture; an app pin has to keep it.
              pt::PressKey(VK_BACK);
            },
            [&](HWND dialog) {
              EXPECT_EQ(PinInfoHasPicture(), 1);
              pt::PressButton(dialog, IDOK);
            }}),
            IDOK);
  // The names are still bare after OK, not the full paths used to read the files, so the list goes
  // on finding them in its own folder.
  EXPECT_STREQ(GetTextFile(), "PINT3.TXT");
  EXPECT_STREQ(GetImageFile(), "PINI3.BMP");
  EXPECT_TRUE(UserFiles().empty());
}

TEST_F(PinInfo, ALongTextShowsItsFirst29999CharactersAfterTheClippingBox) {
  Write(user / "long.txt", std::string(40000, 'x'));
  SetupPinInfoDialog(kUserPin, "Long", Win(user / "long.txt").c_str(), kNullPinFileName);
  // Set after the dialog's set-up, so the single box counted below has to come while the dialog
  // runs.
  ErrorTrap boxes;
  size_t length = 0;
  Run({[&](HWND dialog) {
    length = pt::ControlText(dialog, kPinInfoText).size();
    // OK on a clipped but unedited text must not save it: writing back what is shown would cut the
    // file from 40000 characters to 29999.
    pt::PressButton(dialog, IDOK);
  }});
  EXPECT_EQ(length, 29999u);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.firstText().find("is too large for this display"), std::string::npos) << boxes.firstText();
  EXPECT_EQ(Bytes(user / "long.txt"), std::string(40000, 'x'));  // unchanged text, nothing saved
}

}  // namespace
