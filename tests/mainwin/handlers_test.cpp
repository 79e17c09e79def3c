// The main window's handlers on a real main window over the test installation: the picon timer,
// the music, the mode movie, the time-bar player and the quiz in the background and back, the
// aborted sound's queue pump, the close with altered pins, the palette on a palette screen, the
// Display popup's menu characters and the window size.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/frameplayer.h"
#include "app/program.h"
#include "features/mappins.h"
#include "features/prefs.h"
#include "game/game.h"
#include "imaging/bbits.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "media/soundmgr.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "support/error_trap.h"
#include "support/mainwin_fixture.h"

namespace {

namespace pt = plat::testing;
namespace fs = std::filesystem;
using orbel::test::TimeBarPlayHook;

class HandlersTest : public orbel::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetSuspension();
    ApplicationActive = 1;
  }
  void TearDown() override {
    theSoundManager.Stop();
    PiconDelay = savedDelay;
    SetMapPinListAltered(0);
    SetMapPinFileAltered(0);
    Delete();
    exhibitPiconFrames.Close();
    MainWindowTest::TearDown();
  }
  void SetSounds(int music, int narration) {
    WritePrivateProfileString("Sounds", "Music", music ? "1" : "0", ".\\orbel.ini");
    WritePrivateProfileString("Sounds", "Narration", narration ? "1" : "0", ".\\orbel.ini");
    theSoundManager.RefreshSettings();
  }
  std::string Playing() const {
    const char* name = theSoundManager.current ? theSoundManager.CurrentFileName() : nullptr;
    return name ? name : "";
  }
  int savedDelay = PiconDelay;
};

TEST_F(HandlersTest, TheBackgroundStopsTheMusicAndThePiconsAndTheForegroundBringsThemBack) {
  OrbelWin* w = Make();
  PiconDelay = 2;
  SetSounds(1, 1);
  exhibitPiconFrames.Open("exhib.avi", "exhbmask.avi");
  ErrorTrap trap;
  w->PlayModeMusic(0);
  const std::string music = Playing();
  ASSERT_NE(music.find("musicenv.wav"), std::string::npos) << music;
  ASSERT_EQ(w->StartPiconTimer(), 1);

  // The next picon after the delay on the clock, not before.
  Picon* first = w->currentPicon;
  pt::AdvanceClock(1900);
  EXPECT_EQ(w->currentPicon, first);
  pt::AdvanceClock(200);
  ASSERT_NE(w->currentPicon, first);

  SendMessage(Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(ApplicationActive, 0);
  EXPECT_EQ(PiconTimerRunning, 0);
  EXPECT_EQ(Playing(), "") << "the music stops in the background";
  Picon* shown = w->currentPicon;
  pt::AdvanceClock(5000);
  EXPECT_EQ(w->currentPicon, shown) << "no picon changes in the background";

  SendMessage(Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(ApplicationActive, 1);
  EXPECT_EQ(PiconTimerRunning, 1);
  EXPECT_EQ(Playing(), music) << "the same music plays again";
  pt::AdvanceClock(2100);
  EXPECT_NE(w->currentPicon, shown) << "the picons change again";
  // A second activation starts nothing twice; minimising suspends as the background does.
  SendMessage(Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(Playing(), music);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_MINIMIZE | 0x3, 0);
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(PiconTimerRunning, 0);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_RESTORE | 0x7, 0);
  EXPECT_EQ(Playing(), music);
  EXPECT_EQ(PiconTimerRunning, 1);

  // With music and narration both off the sound is left alone.
  SetSounds(0, 0);
  theSoundManager.Play(music.c_str(), 0, 0, kSoundMusic);
  const std::string forced = Playing();
  SendMessage(Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(Playing(), forced);
  for (const ErrorBox& b : trap.boxes()) ADD_FAILURE() << b.text;
}

// The mode movie stops in the background and plays again in the foreground; one the user had
// stopped stays as it was.
TEST_F(HandlersTest, TheBackgroundStopsTheModeMovieAndTheForegroundPlaysItAgain) {
  OrbelWin* w = Make();
  SetSounds(0, 0);
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2001), 1);
  ASSERT_EQ(ChangeMode(w, 2201), 1);
  MciMovie* movie = w->modeMovie;
  ASSERT_NE(movie, nullptr);
  movie->Play(0);
  ASSERT_TRUE(movie->IsPlaying());
  SendMessage(Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(movie->IsPlaying()) << "the movie stops in the background";
  SendMessage(Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(movie->IsPlaying()) << "and plays again in the foreground";
  movie->Stop();
  SendMessage(Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(movie->IsPlaying()) << "a movie stopped before stays stopped";

  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

// The time-bar player stops its play in the background and plays again in the foreground; one
// the user had stopped stays stopped.
TEST_F(HandlersTest, TheBackgroundStopsTheTimeBarPlayAndTheForegroundPlaysItAgain) {
  OrbelWin* w = Make();
  SetSounds(0, 0);
  ErrorTrap trap;
  ASSERT_EQ(ChangeMode(w, 2101), 1);
  TimeBarPlayer* player = w->timeBarPlayer;
  ASSERT_NE(player, nullptr);
  HWND bar = GetDlgItem(Handle(), kTimeBar);
  ASSERT_NE(bar, nullptr);
  TimeBarPlayHook::old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimeBarPlayHook::Proc)));
  TimeBarPlayHook::paints = 0;
  bool stoppedInside = false;
  TimeBarPlayHook::actions = {[] {}, [&] {
                              SendMessage(Handle(), WM_ACTIVATEAPP, FALSE, 0);
                              stoppedInside = !player->IsPlaying();
                            }};
  w->DynamicControlFunctions(WM_COMMAND, kFramePlayerPlay, 0);  // returns when the play ends
  EXPECT_TRUE(stoppedInside) << "the play stops in the background";
  EXPECT_FALSE(player->IsPlaying());
  const int firstRun = TimeBarPlayHook::paints;
  EXPECT_EQ(firstRun, 2);

  // Back in front the play goes on (inside the activation), until it is stopped from inside.
  bool activeAgain = false;
  TimeBarPlayHook::actions = {[&] { activeAgain = ApplicationActive == 1; }, [&] { player->stop(); }};
  SendMessage(Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_GT(TimeBarPlayHook::paints, firstRun) << "the play goes on in the foreground";
  EXPECT_TRUE(activeAgain);
  EXPECT_FALSE(player->IsPlaying());

  // Stopped by the user: the background and the foreground leave it stopped.
  const int secondRun = TimeBarPlayHook::paints;
  SendMessage(Handle(), WM_ACTIVATEAPP, FALSE, 0);
  SendMessage(Handle(), WM_ACTIVATEAPP, TRUE, 0);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(TimeBarPlayHook::paints, secondRun) << "a play the user stopped stays stopped";
  EXPECT_FALSE(player->IsPlaying());
  SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimeBarPlayHook::old));
  TimeBarPlayHook::actions.clear();
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

// The quiz pauses in the background through its Game menu, whose item follows, and goes on in the
// foreground; a quiz the user paused stays paused.
TEST_F(HandlersTest, TheBackgroundPausesTheQuizAndTheForegroundGoesOn) {
  std::error_code error;
  fs::create_symlink(orbel::test::kRoadInstallation / "game", folder.path() / "game", error);
  OrbelWin* w = Make();
  SetSounds(0, 0);
  ErrorTrap trap;
  w->game = new GameObject(w);
  w->modeParameters.mode = kModeQuizGame;
  HMENU bar = GetMenu(Handle());
  auto pauseItem = [bar] {
    char text[32] = "";
    GetMenuString(bar, IDM_PAUSE_GAME, text, sizeof text, MF_BYCOMMAND);
    return std::string(text);
  };
  ASSERT_EQ(w->game->paused, 0);
  SendMessage(Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(w->game->paused, 1) << "the quiz pauses in the background";
  EXPECT_EQ(pauseItem(), "&Resume Game");
  SendMessage(Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(w->game->paused, 0) << "and goes on in the foreground";
  EXPECT_EQ(pauseItem(), "&Pause Game");

  w->game->ProcessGameMenuCommands(IDM_PAUSE_GAME, 0);  // the user's own pause
  ASSERT_EQ(w->game->paused, 1);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(w->game->paused, 1) << "a quiz the user paused stays paused";
  delete w->game;
  w->game = nullptr;
  w->modeParameters.mode = kModeEnvironmental;
  EXPECT_TRUE(trap.boxes().empty()) << trap.firstText();
}

// Records the messages that reach it.
int otherMessages = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 7) ++otherMessages;
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(HandlersTest, TheAbortedSoundsPumpDropsTheClicksLeavesNoButtonHeldAndKeepsTheQuit) {
  OrbelWin* w = Make();
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "HandlersCounting";
  RegisterClass(&wc);
  HWND other = CreateWindowEx(0, "HandlersCounting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  otherMessages = 0;
  pt::RunUntilIdle();

  // A press on the globe is held; its release and a new press wait with another message.
  const LPARAM onGlobe = MAKELPARAM(150, 200);
  w->buttonHeld = 1;
  PostMessage(Handle(), WM_LBUTTONUP, 0, onGlobe);
  PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onGlobe);
  PostMessage(other, WM_USER + 7, 0, 0);
  PostQuitMessage(7);
  SendMessage(Handle(), MM_MCINOTIFY, MCI_NOTIFY_ABORTED, 0);
  EXPECT_EQ(w->buttonHeld, 0) << "no button is left held, the globe does not spin on";
  EXPECT_EQ(otherMessages, 1) << "the other messages are handled";
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "the quit is posted again";
  EXPECT_EQ(msg.wParam, 7u);
  DestroyWindow(other);
}

TEST_F(HandlersTest, TheOtherSoundNotificationsAreReported) {
  Make();
  struct Case {
    WPARAM code;
    const char* text;
  };
  for (const Case& c : {Case{MCI_NOTIFY_SUPERSEDED, "MCI_NOTIFY_SUPERSEDED received by OrbelWin"},
                        Case{MCI_NOTIFY_FAILURE, "MCI_NOTIFY_FAILURE received by OrbelWin"},
                        Case{0x40, "Unknown MCI notification received by OrbelWin"}}) {
    ErrorTrap trap;
    SendMessage(Handle(), MM_MCINOTIFY, c.code, 0);
    ASSERT_EQ(trap.boxes().size(), 1u) << c.text;
    EXPECT_NE(trap.boxes()[0].text.find(c.text), std::string::npos) << trap.boxes()[0].text;
  }
}

TEST_F(HandlersTest, ClosingWithAlteredPinsAsksAgainAfterACancelledSaveAndNoCloses) {
  Make();
  SetMapPinFileAltered(1);
  std::vector<std::string> asked;
  auto answer = [&](int button) {
    return [&, button] {
      HWND box = pt::OpenDialog();
      asked.push_back(pt::Caption(box) + " | " + pt::BoxText(box));
      pt::PressButton(box, button);
    };
  };
  pt::RunStepsWhenIdle({answer(IDYES), [] { pt::PressButton(pt::OpenDialog(), IDCANCEL); }, answer(IDNO)});
  HWND window = Handle();
  SendMessage(window, WM_CLOSE, 0, 0);
  const std::string question = "You have made changes to the map pins. | Do you want to save the map pin file?";
  EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
  EXPECT_EQ(pt::StepsLeft(), 0);
  EXPECT_FALSE(IsWindow(window)) << "the close cannot be cancelled";
  EXPECT_EQ(GetMapPinFileAltered(), 1) << "nothing was saved";
}

TEST_F(HandlersTest, ClosingWithoutAlteredPinsAsksNothing) {
  Make();
  HWND window = Handle();
  SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(HandlersTest, TheDisplayPopupsCharactersRunItsItems) {
  OrbelWin* w = Make();
  HMENU bar = GetMenu(Handle());
  // The Display popup (top-level position 3) sets the flag; another popup clears it.
  SendMessage(Handle(), WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(w->menuCharFlag, 1);
  struct Case {
    char key;
    int position;
  };
  for (const Case& c : {Case{'c', 4}, Case{'P', 5}, Case{'m', 6}, Case{'O', 7}, Case{'r', 8}, Case{'S', 9},
                        Case{'v', 10}, Case{'x', -1}}) {
    const LRESULT r = SendMessage(Handle(), WM_MENUCHAR, static_cast<WPARAM>(c.key), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(r, c.position < 0 ? 0 : MAKELRESULT(c.position, MNC_EXECUTE)) << c.key;
  }
  SendMessage(Handle(), WM_MENUSELECT, MAKEWPARAM(4, MF_POPUP), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(w->menuCharFlag, 0);
  EXPECT_EQ(SendMessage(Handle(), WM_MENUCHAR, 'V', reinterpret_cast<LPARAM>(bar)), 0);
  // The menu's closing clears it too.
  SendMessage(Handle(), WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), reinterpret_cast<LPARAM>(bar));
  SendMessage(Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(w->menuCharFlag, 0);
}

TEST_F(HandlersTest, TheWindowKeepsItsSizeCentred) {
  Make();
  MINMAXINFO info{};
  EXPECT_EQ(SendMessage(Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  if (SmallScreen) {
    EXPECT_EQ(info.ptMaxSize.x, 0) << "nothing is filled in on a small screen";
    return;
  }
  const int height = 480 + CaptionMenuHeight;
  EXPECT_EQ(info.ptMaxSize.x, 640);
  EXPECT_EQ(info.ptMaxSize.y, height);
  EXPECT_EQ(info.ptMaxPosition.x, GetSystemMetrics(SM_CXSCREEN) / 2 - 320);
  EXPECT_EQ(info.ptMaxPosition.y, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2);
  EXPECT_EQ(info.ptMinTrackSize.x, 50);
  EXPECT_EQ(info.ptMaxTrackSize.y, height);
}

class PaletteHandlersTest : public HandlersTest {
 protected:
  void SetUp() override {
    screenWidth = 800;
    screenHeight = 600;
    screenBits = 8;
    DisplayDepth = -1;  // the screen's depth is noted once; this screen has another
    HandlersTest::SetUp();
  }
  void TearDown() override {
    HandlersTest::TearDown();
    DisplayDepth = -1;
  }
};

TEST_F(PaletteHandlersTest, ThePaletteAnswersCountTheChangedColoursAndRepaint) {
  Make();
  ASSERT_EQ(DisplayBitsPerPixel, 8);
  // Another window takes the screen's colours with a palette of its own.
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "HandlersPalette";
  RegisterClass(&wc);
  HWND other = CreateWindowEx(0, "HandlersPalette", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  struct {
    WORD version = 0x300, count = 200;
    PALETTEENTRY entries[200];
  } logical;
  for (int i = 0; i < 200; ++i)
    logical.entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
  HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  OrbelWin* w = window;
  HPALETTE globe = DrawDibGetPalette(w->globeDrawDib);
  ASSERT_NE(globe, nullptr);
  auto globeColoursShown = [&] {
    PALETTEENTRY first{}, shown[256]{};
    GetPaletteEntries(globe, 0, 1, &first);
    HDC screen = GetDC(nullptr);
    GetSystemPaletteEntries(screen, 0, 256, shown);
    ReleaseDC(nullptr, screen);
    for (const PALETTEENTRY& e : shown)
      if (e.peRed == first.peRed && e.peGreen == first.peGreen && e.peBlue == first.peBlue) return true;
    return false;
  };
  ASSERT_TRUE(globeColoursShown());

  // The change of the screen's colours reaches the main window, which takes the globe's back
  // (colours changed) and is painted again.
  pt::RunUntilIdle();
  ValidateRect(Handle(), nullptr);
  HDC dc = GetDC(other);
  SelectPalette(dc, palette, FALSE);
  ASSERT_GT(RealizePalette(dc), 0u);
  ReleaseDC(other, dc);
  EXPECT_TRUE(globeColoursShown()) << "the globe's colours come back";
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(Handle(), &update, FALSE)) << "the window is painted again";
  pt::RunUntilIdle();
  // Realised again with nothing changed: nothing to count, nothing to paint.
  EXPECT_EQ(SendMessage(Handle(), WM_QUERYNEWPALETTE, 0, 0), 0);
  EXPECT_EQ(SendMessage(Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0), 0);
  EXPECT_FALSE(GetUpdateRect(Handle(), &update, FALSE));
  // Its own change is no news.
  EXPECT_EQ(SendMessage(Handle(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(Handle()), 0), 0);
  DestroyWindow(other);
  DeleteObject(palette);
}

TEST_F(HandlersTest, OnATrueColourScreenThePaletteAnswersNothing) {
  Make();
  ValidateRect(Handle(), nullptr);
  EXPECT_EQ(SendMessage(Handle(), WM_QUERYNEWPALETTE, 0, 0), 0);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(Handle(), &update, FALSE));
}

}  // namespace
