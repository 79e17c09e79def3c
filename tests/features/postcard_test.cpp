// The postcards mode on a small fixture country: its pages and their wrap, the Flags menu and its
// columns, a flag chosen on a postcard page, the flag growing and shrinking, the click that speaks
// the name, files the folder lacks; the caption and flag-name lines; the folder table.
#include "app/buttons.h"
#include "features/postcard.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/mainwin_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/aviwriter.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/app_frame_fixture.h"
#include "support/error_trap.h"
#include "support/media_fixtures.h"
#include "support/rc_support.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;

// The fixture pictures are solid colours that differ from each other and from white, so one pixel
// read off the screen tells which picture the page shows.
constexpr COLORREF kTexture = RGB(200, 180, 120);
constexpr COLORREF kFirstFlag = RGB(200, 0, 0);
constexpr COLORREF kThirdFlag = RGB(0, 0, 200);
// Ends in a backslash, the form MakePostcardFolderPath builds. The fixture files go to the same
// folder, written with forward slashes.
constexpr const char* kFolder = "postcard\\Testland\\";

TEST(PostcardText, CaptionLinesEndAtEitherLineEndAndAPairIsOneEnd) {
  const std::string text = "First\r\nSecond\rThird\n\rFourth\n\nSixth";
  const char* expected[] = {"First", "Second", "Third", "Fourth", "", "Sixth"};
  char line[kCaptionLine + 1];
  for (int n = 1; n <= 6; ++n) {
    ASSERT_EQ(GetCaptionLine(text.data(), text.size(), n, line), 1) << n;
    EXPECT_STREQ(line, expected[n - 1]) << n;
  }
  EXPECT_EQ(GetCaptionLine(text.data(), text.size(), 7, line), 0);
  EXPECT_EQ(GetCaptionLine("a\r", 2, 2, line), 0) << "the last line end closes the text";
  const std::string longLine(300, 'x');
  ASSERT_EQ(GetCaptionLine(longLine.data(), longLine.size(), 1, line), 1);
  EXPECT_EQ(std::string(line).size(), static_cast<size_t>(kCaptionLine));
  const std::string past = std::string(2555, 'a') + "\rBeyond";
  EXPECT_EQ(GetCaptionLine(past.data(), past.size(), 2, line), 1);
  EXPECT_STREQ(line, "Beyo") << "only the first 2560 bytes are read";
  // A caption is converted from the Macintosh set even with no line end in it. TextFromFileBytes
  // leaves the same four bytes as they are.
  EXPECT_EQ(GetCaptionLine("Caf\x8E", 4, 1, line), 1);
  EXPECT_STREQ(line, "Caf\xE9");
}

TEST(PostcardText, FlagNamesSkipOneLineEndAfterEachAndStopAt1400Bytes) {
  char line[kFlagNameLine + 1];
  // The second CR after "Civil" is skipped along with the first, so there is no empty name between
  // "Civil" and "State". The caption reader would count an empty line for such a doubled line end.
  EXPECT_EQ(CountFlagNames("Civil\r\rState\r\nWar", 17), 3);
  ASSERT_EQ(GetFlagNameLine("Civil\r\rState\r\nWar", 17, 2, line), 1);
  EXPECT_STREQ(line, "State");
  EXPECT_EQ(CountFlagNames("", 0), 0);
  EXPECT_EQ(CountFlagNames("One\r", 4), 1);
  std::string many;
  for (int i = 0; i < 200; ++i) many += "Flag " + std::to_string(i) + "\r";  // about 1600 bytes
  // Flags 0 to 99 take 70 + 720 = 790 bytes and the later ones 9 bytes each, so 1400 bytes end
  // somewhere past flag 160. The loose bounds leave open how a name cut by the limit is counted.
  const int n = CountFlagNames(many.data(), many.size());
  EXPECT_GT(n, 100);
  EXPECT_LT(n, 200);
  const std::string longName(200, 'n');
  ASSERT_EQ(GetFlagNameLine(longName.data(), longName.size(), 1, line), 1);
  EXPECT_EQ(std::string(line).size(), static_cast<size_t>(kFlagNameLine));
}

class PostcardTest : public app_test::FrameworkTest {
 protected:
  // The scratch folder is entered before the install paths are reset and before anything is
  // opened, so relative names such as "postcard/Testland" lead into it. Each ASSERT returns from
  // SetUp at once, leaving the steps after it undone.
  void SetUp() override {
    FrameworkTest::SetUp();
    // The real main window object, made on the road's installation; the test gives it a window->
    real = std::make_unique<orbel::test::RealMainWindow>();
    window = &real->get();
    // Kept so that TearDown can delete the test's own bitmap and hand the window object back the
    // one it came with.
    ownBackground = window->backgroundBitmap;
    ASSERT_TRUE(folder.Enter("/tmp/orbel_postcard_"));
    fs::create_directories("postcard/Testland");
    ResetInstallPaths();
    rc = std::make_unique<orbel::test::ProgramResources>();
    ASSERT_NE(rc->module(), nullptr);
    savedInstance = AppInstance;
    AppInstance = rc->module();
    ASSERT_EQ(window->createWindow("WOBJClass", "3D Orbel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, rc->module(), nullptr),
              1);
    window->loadMenu("MENU_APPW", rc->module());
    HDC screen = GetDC(nullptr);
    window->backgroundBitmap = CreateCompatibleBitmap(screen, 640, 480);
    ReleaseDC(nullptr, screen);
    window->arrowCursor = LoadCursor(nullptr, IDC_ARROW);
    // These three handles are only distinct numbers, not loaded cursors. The tests compare them to
    // see which one GetPostcardCursor picks.
    window->pointerCursor = reinterpret_cast<HCURSOR>(1);
    window->insideCursor = reinterpret_cast<HCURSOR>(2);
    window->handCursor = reinterpret_cast<HCURSOR>(3);
  }
  // The order matters: the buttons come down while their window still exists, and the picture
  // check waits until the window object is gone. AppInstance gets its old value back before the
  // resource module it pointed to is released.
  void TearDown() override {
    ClosePostcardMovie();
    if (!buttonsGoWithTheWindow && GetDlgItem(window->GetHandle(), kPostcardForwardButton))
      RemovePostcardButtons(window);
    FreePostcardPictures();
    DeleteObject(window->backgroundBitmap);
    window->backgroundBitmap = ownBackground;
    window->Destroy();
    real.reset();
    window = nullptr;
    if (buttonPicture) {
      // GetObjectType gives 0 for a handle that no longer names a GDI object, so 0 here means the
      // button deleted its picture.
      EXPECT_EQ(GetObjectType(buttonPicture), 0u) << "the button was not freed";
    }
    AppInstance = savedInstance;
    rc.reset();
    ResetInstallPaths();
    folder.Leave();
    FrameworkTest::TearDown();
  }
  // A country with `postcards` pages, a texture, two flags and, unless `names` is 0, that many
  // flag names.
  void WriteCountry(int postcards, int names) {
    // A failed ASSERT returns from this function alone, not from the test that called it. With
    // `names` at 0 no flgnames.txt is written, but one already in the folder stays there.
    const std::string dir = "postcard/Testland/";
    if (postcards > 0) {
      plat::vfw::AviVideoOptions video;
      video.width = kPostcardPageWidth;
      video.height = kPostcardPageHeight;
      // Eight bits a pixel makes each frame byte an index into the 256 palette entries filled
      // below: 0 to 127 for the sky, 128 to 255 for the sea.
      video.bits = 8;
      // A sky over a sea, a little lighter on each postcard.
      for (int i = 0; i < 256; ++i)
        video.palette.push_back(i < 128 ? static_cast<uint32_t>(0x3060A0 + i * 0x010100) : static_cast<uint32_t>(0x104060 + (i - 128) * 0x000101));
      plat::vfw::AviWriter writer;
      ASSERT_TRUE(writer.Create(dir + "postcard.avi", video));
      std::vector<uint8_t> frame(static_cast<size_t>(kPostcardPageWidth * kPostcardPageHeight));
      for (int i = 0; i < postcards; ++i) {
        // The shift of 20 * i makes the same point differ between postcards: row 5 holds index 5 /
        // 4 = 1 in the first frame and 21 in the second. The % 128 keeps sky and sea in their own
        // halves of the palette.
        for (int y = 0; y < kPostcardPageHeight; ++y)
          for (int x = 0; x < kPostcardPageWidth; ++x)
            frame[static_cast<size_t>(y * kPostcardPageWidth + x)] =
                static_cast<uint8_t>(y < 180 ? (y / 4 + 20 * i) % 128 : 128 + ((x / 8 + y / 3 + 20 * i) % 128));
        ASSERT_TRUE(writer.AddFrame(frame.data(), kPostcardPageWidth));
      }
      ASSERT_TRUE(writer.Close());
    }
    ASSERT_TRUE(media_fixtures::WriteWave(dir + "country.wav", 11025, 200));
    // The mode asks for type.jpg, as its message for a missing texture shows. The bitmap of the
    // same name stands in for it.
    ASSERT_TRUE(app_test::WriteSolidBmp(dir + "type.bmp", kPostcardPageWidth, kPostcardPageHeight, kTexture));
    ASSERT_TRUE(app_test::WriteSolidBmp(dir + "flag.bmp", 60, 40, kFirstFlag));
    // Only flags 1 and 3 have a picture: flag 1 is plain flag.bmp, and flag 3 carries its number
    // in the name. A test that chooses another flag must write its file first.
    ASSERT_TRUE(app_test::WriteSolidBmp(dir + "flag3.bmp", 60, 30, kThirdFlag));
    std::string captions;
    for (int i = 1; i <= postcards; ++i) captions += "Postcard " + std::to_string(i) + "\r";
    std::ofstream(dir + "captions.txt", std::ios::binary) << captions;
    if (names > 0) {
      std::string text;
      for (int i = 1; i <= names; ++i) text += "Flag " + std::to_string(i) + "\r";
      std::ofstream(dir + "flgnames.txt", std::ios::binary) << text;
    }
  }
  void Open() { OpenPostcardFolder(rc->module(), window, kFolder); }
  // Every message the mode gave, one a line.
  static std::string Told(const ErrorTrap& trap) {
    std::string all;
    for (const ErrorBox& box : trap.boxes()) all += box.text + "\n";
    return all;
  }
  // Draws straight to the window's DC without waiting for a paint message, so the page can be read
  // back on the next line.
  void Repaint() {
    HDC dc = GetDC(window->GetHandle());
    RepaintPostcardPage(dc, window);
    ReleaseDC(window->GetHandle(), dc);
  }
  // The colour at a point of the page on the screen.
  COLORREF PageColour(int x, int y) {
    // The point goes from page to client to screen coordinates, because the colour is read from
    // the screen itself. Anything lying over the window there would be read instead.
    POINT p{kPostcardPageX + x, kPostcardPageY + y};
    ClientToScreen(window->GetHandle(), &p);
    return app_test::ScreenColour(p.x, p.y);
  }
  // The pictures are for looking at; no test compares them.
  void SaveWindow(const char* name) {
    const fs::path pictures = fs::path(ORBEL_BINARY_DIR) / "screenshots";
    fs::create_directories(pictures);
    RECT frame;
    GetWindowRect(window->GetHandle(), &frame);
    pt::SaveRegion((pictures / name).string(), frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  }
  // Looks the menu up by its text, ampersand included, since a popup on the bar has no command id
  // to search for. Returns null when the bar has no such menu, which is what a country without
  // flag names expects.
  HMENU FlagsMenu() {
    HMENU bar = GetMenu(window->GetHandle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      char text[32] = "";
      GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      if (std::string(text) == "F&lags") return GetSubMenu(bar, i);
    }
    return nullptr;
  }

  ScratchFolder folder;
  std::unique_ptr<orbel::test::ProgramResources> rc;
  HINSTANCE savedInstance = nullptr;
  std::unique_ptr<orbel::test::RealMainWindow> real;
  OrbelWin* window = nullptr;
  HBITMAP ownBackground = nullptr;
  // Set by a test that leaves the buttons for the window object to free; TearDown then does not
  // remove them itself.
  bool buttonsGoWithTheWindow = false;
  // When set, TearDown checks that this bitmap is gone once the window object has been destroyed.
  HBITMAP buttonPicture = nullptr;
};

TEST_F(PostcardTest, TheProgramEndingInThePostcardsFreesTheButtonsWithItsWindow) {
  WriteCountry(2, 0);
  Open();
  ASSERT_NE(GetDlgItem(window->GetHandle(), kPostcardForwardButton), nullptr);
  ASSERT_NE(GetDlgItem(window->GetHandle(), kPostcardBackButton), nullptr);
  auto* forward = dynamic_cast<BitmapButton*>(window->findControl(kPostcardForwardButton));
  ASSERT_NE(forward, nullptr);
  // No change of mode takes them down: the end of the main window's object frees them, and a
  // freed button deletes its pictures (checked once the object is gone).
  buttonPicture = forward->GetUpBitmap();
  // The handle must be live at this point, or the 0 expected in TearDown would prove nothing.
  ASSERT_NE(GetObjectType(buttonPicture), 0u);
  buttonsGoWithTheWindow = true;
}

TEST_F(PostcardTest, FivePostcardsArePagesOneToFiveAndTheButtonsWrapRound) {
  WriteCountry(5, 0);
  ErrorTrap trap;
  // An exception out of Open would hide why it stopped, so it is turned into a failure that lists
  // the messages given so far.
  try { Open(); } catch (...) { ADD_FAILURE() << Told(trap); return; }
  EXPECT_TRUE(trap.boxes().empty()) << Told(trap);
  Repaint();
  EXPECT_EQ(GetPostcardPageState().pageCount, 5);
  EXPECT_EQ(GetPostcardPageState().page, 0);
  ASSERT_NE(GetDlgItem(window->GetHandle(), kPostcardForwardButton), nullptr);
  ASSERT_NE(GetDlgItem(window->GetHandle(), kPostcardBackButton), nullptr);
  // Page 0 is the flag page and pages 1 to pageCount are the postcards, so five postcards make a
  // ring of six pages.
  PreviousPostcardPage(window);
  EXPECT_EQ(GetPostcardPageState().page, 5) << "back from the flag page goes to the last postcard";
  NextPostcardPage(window);
  EXPECT_EQ(GetPostcardPageState().page, 0) << "forward from the last postcard comes to the flag page";
  NextPostcardPage(window);
  EXPECT_EQ(GetPostcardPageState().page, 1);
  // Turning a page draws it at once, so the colour can be read without a Repaint.
  const COLORREF frame1 = PageColour(5, 5);
  SaveWindow("postcard.png");
  NextPostcardPage(window);
  EXPECT_NE(PageColour(5, 5), frame1) << "each postcard is its own frame of the movie";
}

TEST_F(PostcardTest, FiftyFlagNamesMakeAMenuOfThreeColumnsAndAFlagChosenShowsOnTheFlagPage) {
  WriteCountry(2, 50);
  Open();
  Repaint();
  HMENU flags = FlagsMenu();
  ASSERT_NE(flags, nullptr);
  ASSERT_EQ(GetMenuItemCount(flags), 50);
  std::vector<int> columns{0};
  for (int i = 0; i < 50; ++i) {
    const UINT state = GetMenuState(flags, static_cast<UINT>(i), MF_BYPOSITION);
    // An item with MF_MENUBARBREAK is itself the first of the new column, so the column is added
    // before the item is counted.
    if (state & MF_MENUBARBREAK) columns.push_back(0);
    ++columns.back();
    EXPECT_EQ(GetMenuItemID(flags, i), static_cast<UINT>(kFlagsMenuBase + i + 1));
    EXPECT_EQ((state & MF_CHECKED) != 0, i == 0) << "flag 1 is checked";
  }
  // The breaks fall on flags 24 and 48. The first column therefore holds flags 1 to 23, the second
  // 24 to 47, and the third 48 to 50.
  EXPECT_EQ(columns, (std::vector<int>{23, 24, 3}));
  EXPECT_EQ(HasFlagsMenu(), 1);
  EXPECT_EQ(PageColour(50, 40), kFirstFlag);
  SaveWindow("flag-page.png");

  NextPostcardPage(window);
  // The command id is the menu base plus the flag number. Choosing a flag on postcard 1 moves the
  // check mark but does not turn the page, so one step back reaches the flag page with flag 3 on
  // it.
  SelectFlagFromMenu(window, kFlagsMenuBase + 3);
  EXPECT_EQ(GetMenuState(flags, kFlagsMenuBase + 3, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(flags, kFlagsMenuBase + 1, MF_BYCOMMAND) & MF_CHECKED, 0u);
  PreviousPostcardPage(window);
  EXPECT_EQ(GetPostcardPageState().flagNumber, 3);
  EXPECT_EQ(PageColour(50, 40), kThirdFlag);
}

TEST_F(PostcardTest, ACountryWithoutFlagNamesHasNoMenuAndAClickBesideTheFlagKeepsItSmall) {
  WriteCountry(1, 0);
  Open();
  Repaint();
  EXPECT_EQ(FlagsMenu(), nullptr);
  EXPECT_EQ(HasFlagsMenu(), 0);
  const PostcardPageState state = GetPostcardPageState();
  EXPECT_EQ(PageColour(state.smallFlag.left + 5, state.smallFlag.top + 5), kFirstFlag);
  EXPECT_EQ(PageColour(300, 250), kTexture);
  // The small flag keeps its aspect inside 110 x 85: 60 x 40 becomes 110 wide.
  EXPECT_EQ(state.smallFlag.right - state.smallFlag.left, 110);
  // Width is the tighter limit: 40 * 110 / 60 = 73.3, cut to 73, whereas filling the height of 85
  // would need a width of 127.
  EXPECT_EQ(state.smallFlag.bottom - state.smallFlag.top, 73);
  // GetPostcardCursor takes window coordinates, so the page's offset is added. PostcardPageClick
  // below takes coordinates within the page.
  EXPECT_EQ(GetPostcardCursor(window, kPostcardPageX + 300, kPostcardPageY + 250), window->pointerCursor);
  EXPECT_EQ(GetPostcardCursor(window, kPostcardPageX + 30, kPostcardPageY + 30), window->insideCursor);
  EXPECT_EQ(GetPostcardCursor(window, 10, 10), window->arrowCursor);

  PostcardPageClick(window, 300, 250);
  EXPECT_EQ(GetPostcardPageState().bigFlag, 0);
  // CurrentFileName may be null, and a std::string must not be built from a null pointer.
  EXPECT_NE(std::string(theSoundManager.CurrentFileName() ? theSoundManager.CurrentFileName() : "")
                .find("country.wav"),
            std::string::npos);
}

TEST_F(PostcardTest, TheFlagGrowsOntoAWhitePageAndShrinksBack) {
  WriteCountry(1, 0);
  Open();
  Repaint();
  const RECT small = GetPostcardPageState().smallFlag;
  const uint64_t before = pt::Now();
  PostcardPageClick(window, small.left + 5, small.top + 5);
  EXPECT_GE(pt::Now() - before, 2000u) << "ten steps of 200 ms";
  const PostcardPageState grown = GetPostcardPageState();
  EXPECT_EQ(grown.bigFlag, 1);
  // The grown flag has the bitmap's own size, 60 x 40, centred on page point 208, 156, hence half
  // of each side is taken off.
  EXPECT_EQ(grown.bigFlagRect.left, 208 - 30);
  EXPECT_EQ(grown.bigFlagRect.top, 156 - 20);
  EXPECT_EQ(PageColour(208, 156), kFirstFlag);
  EXPECT_EQ(PageColour(20, 300), RGB(255, 255, 255));
  EXPECT_EQ(GetPostcardCursor(window, kPostcardPageX + 20, kPostcardPageY + 300), window->handCursor);
  // The point 10, 10 lies outside the grown flag, which starts at 178, 136: a click beside it
  // shrinks it too.
  PostcardPageClick(window, 10, 10);
  EXPECT_EQ(GetPostcardPageState().bigFlag, 0);
  EXPECT_EQ(PageColour(300, 250), kTexture);
}

TEST_F(PostcardTest, MissingFilesAreToldAndThePageShowsWhatItHas) {
  ErrorTrap trap;
  try { Open(); } catch (...) { ADD_FAILURE() << Told(trap); return; }  // an empty folder
  EXPECT_EQ(GetPostcardPageState().pageCount, 0);
  EXPECT_EQ(HasFlagsMenu(), 0);
  ASSERT_GE(trap.boxes().size(), 2u);
  EXPECT_NE(trap.boxes()[0].text.find("postcard.avi"), std::string::npos) << trap.boxes()[0].text;
  bool toldTexture = false;
  // Searches every message, because only the movie's place as the first one is fixed.
  for (const ErrorBox& box : trap.boxes()) toldTexture |= box.text.find("type.jpg") != std::string::npos;
  EXPECT_TRUE(toldTexture);
  Repaint();
  EXPECT_EQ(PageColour(300, 250), RGB(255, 255, 255)) << "no texture: a white page";
  NextPostcardPage(window);
  EXPECT_EQ(GetPostcardPageState().page, 0) << "without a movie the flag page is the only page";
}

TEST_F(PostcardTest, EmptyCaptionsAndFlagNamesAreToldByNameAndThePagesStillTurn) {
  window->modeParameters.infoLineFlag = 1;  // the mode shows its captions on the info line
  const struct {
    const char* captions;
    const char* names;
    const char* shown;  // the caption of postcard 1
    std::vector<std::string> told;
  } cases[] = {
      {"", "", "", {"flgnames.txt", "captions.txt"}},
      {"Postcard 1\r", "Flag 1\r", "Postcard 1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    WriteCountry(2, 0);
    std::ofstream("postcard/Testland/captions.txt", std::ios::binary | std::ios::trunc) << c.captions;
    std::ofstream("postcard/Testland/flgnames.txt", std::ios::binary | std::ios::trunc) << c.names;
    // Cleared for each row, so a caption found later was put there by this row's pages.
    window->infoLineText = "";
    ErrorTrap trap;
    try {
      Open();
      Repaint();
      NextPostcardPage(window);
      EXPECT_EQ(GetPostcardPageState().page, 1);
      EXPECT_STREQ(window->infoLineText.str(), c.shown);
      // In the second row postcard 2 has no caption line. That gives no message, as the empty trap
      // checked below shows.
      NextPostcardPage(window);
      EXPECT_EQ(GetPostcardPageState().page, 2) << "the mode goes on";
    } catch (const ProgramEnded&) {
      ADD_FAILURE() << "the program ended: " << Told(trap);
    }
    EXPECT_EQ(HasFlagsMenu(), c.names[0] ? 1 : 0);
    if (c.told.empty()) {
      EXPECT_TRUE(trap.boxes().empty()) << Told(trap);
    }
    for (const std::string& name : c.told) EXPECT_NE(Told(trap).find(name), std::string::npos) << name;
    // TearDown runs once, after the last row, so each row takes down its own movie, buttons and
    // pictures before the next one rewrites the files and opens the folder again.
    ClosePostcardMovie();
    RemovePostcardButtons(window);
    FreePostcardPictures();
  }
}

TEST_F(PostcardTest, TheFolderTableFindsEveryRecordAndToldOfAnUnknownId) {
  std::string records;
  auto add = [&](int id, const char* name) {
    // A record is 11 bytes: the id with its low byte first, eight characters padded with blanks,
    // and a zero. Id 331 is 0x014B, stored as 4B 01. A name may have at most eight characters, as
    // "Afghanis" does.
    char record[11] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
    std::memcpy(record + 2, name, std::strlen(name));
    records.append(record, 11);
  };
  add(1, "Afghanis");
  add(2, "Alabama");
  // Adds 317 records with ids 1003 to 1319, which puts Zimbabwe at record 320 and clashes with
  // none of the ids looked up below.
  for (int i = 3; i < 320; ++i) add(1000 + i, "Filler");
  add(331, "Zimbabwe");
  // The stream is a temporary, so the file is closed by the end of this statement and complete
  // when the resource script reads it.
  std::ofstream("folders.bin", std::ios::binary) << records;
  orbel::test::ScopedRcScript table("27200 RCDATA \"folders.bin\"\n", folder.path().string());
  ASSERT_NE(table.module(), nullptr);
  // The lookup finds its table through AppInstance. It is set back before the test ends, since
  // `table` goes away with the test.
  AppInstance = table.module();
  char out[16];
  GetPostcardDirFromNameID(2, out);
  EXPECT_STREQ(out, "Alabama");
  GetPostcardDirFromNameID(331, out);
  EXPECT_STREQ(out, "Zimbabwe") << "the last record";
  ErrorTrap trap;
  GetPostcardDirFromNameID(77, out);
  // An id without a record leaves an empty name in the buffer, besides the message that names the
  // id.
  EXPECT_STREQ(out, "");
  EXPECT_NE(trap.firstText().find("failed to find a dir resource in postcard.rc of nameID : 77"), std::string::npos);
  AppInstance = rc->module();
  char path[64];
  MakePostcardFolderPath(path, "Alabama");
  EXPECT_STREQ(path, "postcard\\Alabama\\");
}

}  // namespace
