// The quiz game of mode 2004: one to four players answer geography questions in turns, fly the
// miles they won over the globe after every round, and the first home (at most 12 rounds) wins.
// The main window makes the object when the mode is set up, runs one step of its state machine on
// every pass of the main loop, and hands it the mode's paint, mouse, key and command messages.
#pragma once

#include <cstdint>

#include "game/player.h"
#include "game/gametext.h"
#include "platform/types.h"

class OrbelWin;
class GameButton;
class HiScore;
class MciMovie;
class MiniFlagsQuObject;
struct PAVI;

// The game's states (gameState); the main window sets IDLE_STATE and INTRO_STATE.
enum : int {
  IDLE_STATE = 0,
  INTRO_STATE = 1,
  CHOOSE_PLAYERS_STATE = 2,
  WAIT_PLAYERS_STATE = 3,
  START_TURN_STATE = 4,
  ASK_QUESTION_STATE = 5,
  COUNTDOWN_STATE = 6,
  GOT_ANSWER_STATE = 7,
  END_OF_TURN_STATE = 8,
  TRAVEL_STATE = 9,
  GAME_OVER_STATE = 10,
};

enum : int {
  ASK_CUSTOM_TEXT_QUESTION = 0,
  WHICH_COUNTRY_FOR_THIS_POSTCARD = 1,
  WHICH_COUNTRY_FOR_THIS_FLAG = 2,
  WHICH_FLAG_FOR_THIS_COUNTRY = 3,
};

enum : int {
  IDM_PAUSE_GAME = 3300,
  IDM_CLEAR_HISCORE = 3301,
  IDM_RESET_HISCORE = 3302,
  kFirstGameButton = 30,
  kGameButtonFace = 101,
  kGameBackground = 58,  // the game's background picture, by the main window's table
};

// Game sounds: a right answer, a wrong one, and time running out (1 plays nothing).
enum : int { kNoSound = 1, kRightSound = 2, kWrongSound = 3, kTimesUpSound = 4 };

constexpr int kMaxPlayers = 4;
constexpr int kQuestionsPerTurnCount = 5;
constexpr int kMaxRounds = 12;
constexpr int kAnswerText = 256;
constexpr uint32_t kHomeMiles = 24899;     // a player past this is home
constexpr uint32_t kTurnForHomeMiles = 12500;

// Set while the game has opened a globe of its own; the main window's end of the mode asks it.
extern int IsGameGlobeLoaded;

class GameObject {
 public:
  explicit GameObject(OrbelWin* theOrbl);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // ---- what the main window calls ----
  void setGameState(int state);
  void gameLoopFunction();
  void gameCommand(WPARAM id, LPARAM lParam);
  void gameKeyUp(UINT message, WPARAM key, LPARAM lParam);
  void game_lbdown(WPARAM wParam, LPARAM lParam);
  void game_lbup(WPARAM wParam, LPARAM lParam);
  void gameMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT gameNCHITTEST(LRESULT hitTest);
  void gamePaint();
  void ProcessGameMenuCommands(WPARAM id, LPARAM lParam);

  // ---- answering ----
  void pressAnswer(int index);
  void executeButtonPress(int index, int fromKeyboardOrButton, int flashPairs);
  // Books an answer 0 to 2 given during the countdown.
  void answer(int index, int fromKeyboardOrButton, int flashPairs);

  // ---- buttons ----
  void addNewPlayerButtons();
  void moveButtons(int layout);
  void showButtons(int count);
  void hideButtons();
  void setButtonLayout(int kind);
  void setButtonTexts(const char* t0, const char* t1, const char* t2, const char* t3);
  int askPlayerNames();

  // ---- the state machine's steps ----
  void showStartScreen();
  void showGetReady();
  void playGameMovie(const char* name, int width, int height);
  void endRound();
  void gameOver();

  // ---- questions ----
  void askQuestion();
  // Each draws on the back buffer's device context and answers the region of its picture or text.
  HRGN drawCustomQuestion(HDC dc);
  HRGN drawCountryPicture(HDC dc, int entry);
  HRGN ask_WHICH_FLAG_FOR_THIS_COUNTRY_Question(HDC dc);
  // The flag question is running and its flags are there (a missing object is reported).
  bool flagQuestionRunning(const char* missing);
  int flagAt(POINT point) const;  // 1 to 3, or 0

  // ---- travel ----
  void computeTravelDestinations();
  void doGlobeTravelThang();
  void loadGameGlobe();
  void startTravelLines();
  void freeTravelLines();
  void drawTravelLines();
  void addBkgrdToGameGlobeFrame();
  // Lays the background round the globe's disc in the current frame, row by row from the table.
  static void addBkgrdToGameGlobeFrame(PAVI* globe, BITMAPINFOHEADER* background, const int32_t* table);

  // ---- screen ----
  TextStruct* getTextStruct(int textMode, int* count);
  int centredTextX(const TextStruct* set);
  HRGN printTextAndCalcRegion(int textMode, int x, int y, int gap, HDC dc);
  void printCommentText(int textMode);
  HRGN explodeTexts(const char* const* lines, int count, int x, int y, HFONT font, COLORREF colour);
  void gamePlaySound(int kind);
  void createPlayerButtonFont();
  // Restores the background under a region on the back buffer and the window.
  void restoreUnder(HRGN region);
  void setQuestionRegion(HRGN region);  // keeps it; null stores a new empty region
  void setCommentRegion(HRGN region);

  // ---- fields ----
  RECT gameRect;
  RECT flagRects[3];
  int32_t* globeMixLookupTable = nullptr;
  uint8_t* colourTranslationTable = nullptr;
  MiniFlagsQuObject* miniFlagsObject = nullptr;
  PAVIFILE miniFlagsFile = nullptr;
  PAVISTREAM miniFlagsStream = nullptr;
  PAVI* miniFlagsPAVI = nullptr;
  BITMAPINFOHEADER* backgroundCopy = nullptr;
  HINSTANCE instance = nullptr;
  HWND mainWindowHandle = nullptr;
  int32_t usedCountries[190] = {};
  HiScore* hiScore = nullptr;
  MciMovie* gameMovie = nullptr;
  OrbelWin* theOrbl = nullptr;
  HRGN questionRegion = nullptr;
  HRGN commentRegion = nullptr;
  HFONT playerButtonFont = nullptr;
  HFONT scoreFont = nullptr;
  HFONT explodingFont = nullptr;
  GameButton* playerButtons[4] = {};
  HWND playerButtonWindows[4] = {};
  int16_t numPlayers = 0;
  int16_t currentPlayer = 0;
  int16_t questionNumber = 0;
  int16_t roundsPlayed = 0;
  PlayerRecord players[kMaxPlayers] = {};
  int16_t gameState = IDLE_STATE;
  int16_t previousGameState = IDLE_STATE;
  int32_t countdownValue = 0;
  DWORD lastStepTime = 0;
  DWORD countdownInterval = 3000;
  int16_t correctAnswer = 0;
  char answerTexts[4][kAnswerText] = {};
  int16_t questionCountries[3] = {};
  int16_t questionType = 0;
  int32_t paused = 0;
  int16_t travelStep = 0;
};

// The game's background picture as a new 8-bit DIB (the main window's background 58).
BITMAPINFOHEADER* CreateBackgroundDIBCopy(OrbelWin* orbl);

// The rating text of a score in tenths of a percent: "Rating : 100%" or "Rating : 87.5%".
void RatingText(int32_t score, char* text, size_t size);
// A rating in tenths of a percent: total x 1000 / (rounds x 5000).
int32_t RatingOf(uint32_t totalMiles, int rounds);
// Miles flown as a great-circle arc in binary-angle units.
uint32_t MilesToArc(uint32_t miles);
