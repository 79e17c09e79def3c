// The quiz game object: made and freed with the mode, its state changes, the game menu and keys,
// the answer buttons' layout and texts, and asking for the players' names.
#include "game/game.h"

#include <cstdlib>
#include <cstring>

#include "app/appw.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "game/gamebutton.h"
#include "game/gameint.h"
#include "game/gamemix.h"
#include "game/gamerandom.h"
#include "game/hiscore.h"
#include "game/miniflags.h"
#include "game/namedlg.h"
#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "platform/crt.h"
#include "platform/win.h"

BinaryAngle GameHomeLatitude = 0;
BinaryAngle GameHomeLongitude = 0;
int IsGameGlobeLoaded = 0;

// Positions are laid out for a window with caption and menu. On a small screen the game's area
// starts that much higher, so y 405 with a CaptionMenuHeight of 40 becomes 365.
int GameY(int y) { return SmallScreen ? y - CaptionMenuHeight : y; }

namespace {

constexpr const char* kGameMenu = "&Game";
constexpr const char* kPausePath = "&Game\n&Pause Game";
constexpr const char* kResumePath = "&Game\n&Resume Game";
constexpr int kButtonsTop = 405;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 40;
// Where the game's buttons go when they are not in use.
constexpr int kOffScreen = -1024;

// This table and the next are both indexed by player and must stay in step.
constexpr uint8_t kLineColours[kMaxPlayers] = {249, 251, 254, 253};
constexpr COLORREF kTextColours[kMaxPlayers] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};

// The index counts from 0, so executeButtonPress takes index + 1 as the number of players.
const char* const kChoiceTexts[4] = {"New 1-Player Game", "New 2-Player Game", "New 3-Player Game",
                                     "New 4-Player Game"};

}  // namespace

// Makes the parts in the order they depend on each other and returns at the first failure after
// reporting it. An object left half made is still freed by the destructor, which therefore tests
// its handles and pointers.
GameObject::GameObject(OrbelWin* orbl) {
  IsGameGlobeLoaded = 0;
  GameLayoutPairs[0].x = SmallScreen ? 80 : 100;  // the exploding texts' line spacing
  if (!orbl) {
    ReportError(kErrorOwnText, 0, "GameObject::GameObject - passed a NULL -theOrbl- pointer.");
    return;
  }
  gameRect = RECT{0, 0, 640, SmallScreen ? 480 : 480 + CaptionMenuHeight};
  std::memset(flagRects, 0, sizeof flagRects);
  // Set before the AVI library is started: the destructor takes a non-null theOrbl as the sign
  // that AviFileInitCounted was called and must be matched.
  theOrbl = orbl;
  mainWindowHandle = orbl->GetHandle();
  instance = GetAppInstance();
  createPlayerButtonFont();

  AviFileInitCounted();
  char path[260];
  FileName("game\\miniflag.avi", path);
  if (AVIFileOpen(&miniFlagsFile, path, OF_READ, nullptr) != AVIERR_OK) {
    // Cleared after a failure, like the stream below, so that the destructor does not release
    // something that was never opened.
    miniFlagsFile = nullptr;
    ReportError(kErrorReadFile, 0, path);
    return;
  }
  if (AVIFileGetStream(miniFlagsFile, &miniFlagsStream, streamtypeVIDEO, 0) != AVIERR_OK) {
    miniFlagsStream = nullptr;
    ReportError(kErrorOwnText, 0, "Stream constructor failed - miniFlagsFile.");
    return;
  }
  miniFlagsPAVI = PAVICreate(ZRW_AVIStreamOpenFrame(miniFlagsStream, 8), miniFlagsStream);

  globeMixLookupTable = LoadGameMixFile(kGameMixFile);
  SeedGameRandom();
  correctAnswer = 0;
  hiScore = new HiScore(80, 24, scoreFont);
  if (!hiScore) {
    ReportError(kErrorOwnText, 0, "GameObject::startGame() failed to create hiScore.");
    return;
  }
  setQuestionRegion(nullptr);
  setCommentRegion(nullptr);

  // Both angles come packed in one value, latitude in the low 32 bits and longitude in the high
  // 32. For 0x0000000200000001 the latitude is 1 and the longitude 2.
  const uint64_t home = GetHomeLatLong();
  GameHomeLatitude = static_cast<BinaryAngle>(static_cast<uint32_t>(home));
  GameHomeLongitude = static_cast<BinaryAngle>(static_cast<uint32_t>(home >> 32));

  // The menu must exist before items can be added under its path. The destructor removes the last
  // top-level menu, so this one has to be last again by then.
  appendToTopLevelMenu(kGameMenu, theOrbl);
  appendMenuItemByPath(kPausePath, IDM_PAUSE_GAME, MF_STRING | MF_GRAYED, theOrbl);
  appendMenuItemByPath(kGameMenu, 0, MF_SEPARATOR, theOrbl);
  appendMenuItemByPath("&Game\n&Clear Hiscore", IDM_CLEAR_HISCORE, MF_STRING, theOrbl);
  appendMenuItemByPath("&Game\nRese&t Hiscore", IDM_RESET_HISCORE, MF_STRING, theOrbl);
}

// Frees what the object owns. The hi-score table is written to its file here, before its object
// goes.
GameObject::~GameObject() {
  if (backgroundCopy) GlobalFree(reinterpret_cast<HGLOBAL>(backgroundCopy));
  backgroundCopy = nullptr;
  // The main window may be destroyed before the game is, and then there is no menu left to change.
  if (theOrbl && IsWindow(theOrbl->GetHandle())) deleteLastTopLevelMenu(theOrbl);
  delete miniFlagsObject;
  miniFlagsObject = nullptr;
  std::free(colourTranslationTable);
  FreeGameMixTable(globeMixLookupTable);
  freeTravelLines();
  // The AVI parts go in the reverse order of their making: frame getter, stream, file, then the
  // library's count. Each needs the one after it still open while it closes.
  if (miniFlagsPAVI) {
    if (miniFlagsPAVI->getter) AVIStreamGetFrameClose(miniFlagsPAVI->getter);
    PAVIFree(miniFlagsPAVI);
  }
  if (miniFlagsStream) AVIStreamRelease(miniFlagsStream);
  if (miniFlagsFile) AVIFileRelease(miniFlagsFile);
  if (theOrbl) AviFileExitCounted();
  // Only the exploding font was created here. The button and score fonts come from GetOrbelB11Font
  // and are left alone.
  if (explodingFont) DeleteObject(explodingFont);
  for (int k = 0; k < kMaxPlayers; ++k)
    if (playerButtons[k] && theOrbl) theOrbl->removeControl(kFirstGameButton + k);
  delete gameMovie;
  if (hiScore) {
    hiScore->writeToFile();
    delete hiScore;
  }
  if (questionRegion) DeleteObject(questionRegion);
  if (commentRegion) DeleteObject(commentRegion);
}

void GameObject::createPlayerButtonFont() {
  playerButtonFont = scoreFont = GetOrbelB11Font();
  LOGFONT f{};
  // A negative height asks for the height of the characters themselves, without the internal
  // leading.
  f.lfHeight = SmallScreen ? -40 : -50;
  f.lfWeight = FW_BOLD;
  f.lfQuality = PROOF_QUALITY;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(f.lfFaceName, "Arial");
  explodingFont = CreateFontIndirect(&f);
  if (!explodingFont) ReportError(kErrorOwnText, 0, "GameObject::createPlayerButtonFont failed to create exploding font.");
}

// Keeps the state being left in previousGameState. Entering the idle state stops a playing movie;
// entering another state brings the keyboard focus back to the main window.
void GameObject::setGameState(int state) {
  previousGameState = gameState;
  gameState = static_cast<int16_t>(state);
  if (state != IDLE_STATE) {
    if (mainWindowHandle && IsWindow(mainWindowHandle)) {
      HWND focus = GetFocus();
      // The focus is moved only when it is already on the main window or one of its children, so a
      // separate dialog or another window keeps it.
      if (focus && (focus == mainWindowHandle || IsChild(mainWindowHandle, focus))) SetFocus(mainWindowHandle);
    }
    return;
  }
  if (gameMovie && gameMovie->IsPlaying()) gameMovie->Stop();
}

// A click leaves the focus on the button, so it is returned to the main window first. It is set
// again at the end because the press may have opened the name dialogs.
void GameObject::gameCommand(WPARAM id, LPARAM) {
  SetFocus(mainWindowHandle);
  // The low word is the control's id and the high word a notification code. The four ids in a row
  // become the indexes 0 to 3.
  const int control = LOWORD(id);
  if (control < kFirstGameButton || control > kFirstGameButton + 3) return;
  pressAnswer(control - kFirstGameButton);
  SetFocus(mainWindowHandle);
}

void GameObject::gameKeyUp(UINT, WPARAM key, LPARAM) {
  // Takes the digits 1 to 4 from the main keys and the number pad: code 0x33, the key 3, gives
  // index 2.
  if (key >= 0x31 && key <= 0x34) pressAnswer(static_cast<int>(key - 0x31));
  else if (key >= VK_NUMPAD1 && key <= VK_NUMPAD4) pressAnswer(static_cast<int>(key - VK_NUMPAD1));
}

// Buttons and keys both come through here, so they act alike. The flash belongs to answering;
// choosing the number of players has none.
void GameObject::pressAnswer(int index) {
  if (index < 0 || index > 3) return;
  if (gameState == COUNTDOWN_STATE && playerButtons[index]) playerButtons[index]->FlashButton(1, 20);
  executeButtonPress(index, 1, 2);
}

void GameObject::gamePaint() {}

void GameObject::ProcessGameMenuCommands(WPARAM id, LPARAM) {
  switch (LOWORD(id)) {
    case IDM_PAUSE_GAME: {
      // The longer of the two paths, the one for resuming, has 18 characters and fits the limit of
      // 20. A longer menu text would need a bigger buffer, or the comparison below would fail.
      char path[21] = "";
      if (!getMenuPathOfCommand(IDM_PAUSE_GAME, path, 20, theOrbl)) {
        ReportError(kErrorOwnText, 0,
                    "GameObject::ProcessGameMenuCommands - not found any string for  menu id :IDM_PAUSE_GAME.");
        return;
      }
      // The menu text itself tells which way to switch. If it does not read "Pause Game" the game
      // is paused now, so the item is renamed back and play goes on. The text and the paused flag
      // must change together.
      if (std::strcmp(path, kPausePath) != 0) {
        renameMenuItemByPath(kResumePath, "&Pause Game", theOrbl);
        paused = 0;
      } else {
        renameMenuItemByPath(kPausePath, "&Resume Game", theOrbl);
        paused = 1;
      }
      return;
    }
    case IDM_CLEAR_HISCORE:
    case IDM_RESET_HISCORE: {
      if (!hiScore) {
        ReportError(kErrorOwnText, 0,
                    "GameObject::ProcessGameMenuCommands - IDM_CLEAR_HISCORE found hiScore object set to NULL.");
        return;
      }
      const bool clearing = LOWORD(id) == IDM_CLEAR_HISCORE;
      const char* question = clearing ? "Really clear the hi-score table?" : "Really reset the hi-score table?";
      if (MessageBox(mainWindowHandle, question, "Question :", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
      if (clearing)
        hiScore->clear();
      else
        hiScore->resetToDefaults();
      // The table is on the screen only in this state. The old one is taken off first, then the
      // new one is drawn and its rectangle becomes the question region, so that the next
      // restoreUnder covers it.
      if (gameState == WAIT_PLAYERS_STATE) {
        restoreUnder(questionRegion);
        hiScore->drawHiScoreTableOnBitmapAndWindow(mainWindowHandle, theOrbl->backgroundBitmap);
        const RECT r = hiScore->tableRect();
        setQuestionRegion(CreateRectRgn(r.left, r.top, r.right, r.bottom));
      }
      return;
    }
    default:
      ReportError(kErrorOwnText, 0, "GameObject::ProcessGameMenuCommands - passed non-valid game menu id's.");
  }
}

// ---- buttons ---------------------------------------------------------------------------------------

void GameObject::addNewPlayerButtons() {
  // The buttons are made in the texts and order of the player choice, all at the left edge;
  // setButtonLayout spreads them out. If a window cannot be made the rest are not tried, which is
  // why the other methods skip empty handles.
  for (int k = 0; k < kMaxPlayers; ++k) {
    auto* button = new GameButton(kFirstGameButton + k, kGameButtonFace);
    playerButtons[k] = button;
    theOrbl->addControl(button, kFirstGameButton + k);
    button->CreateW(mainWindowHandle, playerButtonFont, kChoiceTexts[k], 0,
                    Rect(0, GameY(kButtonsTop), kButtonWidth, kButtonHeight));
    playerButtonWindows[k] = button->GetHandle();
    if (!playerButtonWindows[k]) {
      ReportError(kErrorOwnText, 0, "GameObject::addNewPlayerButtons failed to create player%dBtn.", k + 1);
      return;
    }
  }
  FlushUserInput();
}

// Places the buttons evenly across the game's width; the 60 is half a button. At width 640, layout
// 2 puts them at x 20, 180, 340 and 500, and layout 5 puts three at 100, 260 and 420 with the
// fourth off the screen.
void GameObject::moveButtons(int layout) {
  const int w = gameRect.right - gameRect.left, q = w / 4;
  const int y = GameY(kButtonsTop);
  int x[4];
  switch (layout) {
    case 2:
      for (int k = 0; k < 4; ++k) x[k] = w / 8 - 60 + k * q;
      break;
    case 5:
      x[0] = q - 60;
      x[1] = w / 2 - 60;
      x[2] = w / 2 + q - 60;
      x[3] = kOffScreen;
      break;
    default:
      ReportError(kErrorOwnText, 0, "Impossible case detected in GameObject::moveButtons");
      return;
  }
  for (int k = 0; k < 4; ++k) {
    if (!playerButtonWindows[k]) continue;
    const int top = x[k] == kOffScreen ? kOffScreen : y;
    MoveWindow(playerButtonWindows[k], x[k], top, kButtonWidth, kButtonHeight, TRUE);
  }
}

void GameObject::showButtons(int count) {
  FlushUserInput();
  for (int k = 0; k < 4; ++k) {
    if (!playerButtonWindows[k]) continue;
    // The first three are shown for whatever count is given; only a count of 4 brings the fourth.
    const bool on = k < 3 || count == 4;
    ShowWindow(playerButtonWindows[k], on ? SW_SHOW : SW_HIDE);
    EnableWindow(playerButtonWindows[k], on ? TRUE : FALSE);
  }
}

void GameObject::hideButtons() {
  for (HWND window : playerButtonWindows) {
    if (!window) continue;
    ShowWindow(window, SW_HIDE);
    // Disabled as well as hidden; showButtons undoes both.
    EnableWindow(window, FALSE);
  }
}

// Layout 2 is the choice of 1 to 4 players and sets its own texts. Layout 5 has three buttons and
// keeps the texts they have, so the caller sets those. Other kinds change nothing.
void GameObject::setButtonLayout(int kind) {
  if (kind == 2) {
    moveButtons(2);
    setButtonTexts(kChoiceTexts[0], kChoiceTexts[1], kChoiceTexts[2], kChoiceTexts[3]);
    showButtons(4);
  } else if (kind == 5) {
    moveButtons(5);
    showButtons(3);
  }
}

void GameObject::setButtonTexts(const char* t0, const char* t1, const char* t2, const char* t3) {
  const char* texts[4] = {t0, t1, t2, t3};
  for (int k = 0; k < 4; ++k)
    if (playerButtons[k] && playerButtonWindows[k]) playerButtons[k]->setText(texts[k]);
}

// ---- starting a game ------------------------------------------------------------------------------

int GameObject::askPlayerNames() {
  // Clears all the player records, not only the names, so positions and colours must be filled in
  // after this call.
  std::memset(players, 0, sizeof players);
  for (int p = 0; p < numPlayers; ++p) {
    PlayerNameDialog dialog(WindowHandle(mainWindowHandle), &players[p], p + 1, instance, scoreFont);
    // Cancelling one dialog gives up the whole round; names already entered are wiped when the
    // question is asked again.
    if (dialog.DoModal() != 1) return 0;
  }
  return 1;
}

// What a press means depends on the state: while waiting for players it picks their number and
// starts the game, during the countdown it answers with one of three choices, and in other states
// it does nothing.
void GameObject::executeButtonPress(int index, int fromKeyboardOrButton, int flashPairs) {
  if (gameState == WAIT_PLAYERS_STATE) {
    if (paused || index < 0 || index > 3) return;
    restoreUnder(questionRegion);
    hideButtons();
    numPlayers = static_cast<int16_t>(index + 1);
    if (!askPlayerNames()) {
      // The state has not changed yet, so putting back the table and the four buttons is enough
      // for a new choice.
      hiScore->drawHiScoreTableOnBitmapAndWindow(mainWindowHandle, theOrbl->backgroundBitmap);
      const RECT r = hiScore->tableRect();
      setQuestionRegion(CreateRectRgn(r.left, r.top, r.right + 4, r.bottom));
      showButtons(4);
      return;
    }
    SetupColumnAndScoreOffsets(mainWindowHandle, scoreFont, players, numPlayers);
    for (int p = 0; p < numPlayers; ++p) {
      // Place and destination both start at home, so no player has a journey pending. This comes
      // before startTravelLines.
      players[p].latitude = players[p].destinationLatitude = GameHomeLatitude;
      players[p].longitude = players[p].destinationLongitude = GameHomeLongitude;
    }
    startTravelLines();
    // The colours are set for all four records, even when fewer play.
    for (int p = 0; p < kMaxPlayers; ++p) {
      players[p].lineColour = kLineColours[p];
      players[p].textColour = kTextColours[p];
    }
    // Comes last, when names, positions, lines and colours are all in place for the first turn.
    setGameState(START_TURN_STATE);
    return;
  }
  if (gameState == COUNTDOWN_STATE && index >= 0 && index <= 2) answer(index, fromKeyboardOrButton, flashPairs);
}
