// The quiz game's state machine, one step a pass of the main loop: the intro, the start screen,
// each turn, the end of a round, and the game over with its rating and high score; its movies.
#include <cstring>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/gameint.h"
#include "game/gameres.h"
#include "game/gamerandom.h"
#include "game/hiscore.h"
#include "game/miniflags.h"
#include "mainwin/orbelwin.h"
#include "imaging/regioncopy.h"
#include "media/filename.h"
#include "media/mcimovie.h"
#include "media/soundmgr.h"
#include "platform/crt.h"
#include "platform/win.h"
#ifdef ORBEL_WIN16
#include "win16/win16.h"
#endif

namespace {

// Runs the quiz one state a call: gameLoopFunction does the work of gameState, then sets the state
// for the next pass. A turn goes from START_TURN_STATE through ASK_QUESTION_STATE, COUNTDOWN_STATE
// and GOT_ANSWER_STATE, repeated for each question, to END_OF_TURN_STATE; after the last player
// comes TRAVEL_STATE, where endRound chooses another round or GAME_OVER_STATE. countdownValue
// carries the miles on offer from the countdown through answer to GOT_ANSWER_STATE, which adds
// them to the player's miles. questionRegion remembers what to erase and has to be restored before
// a movie replaces it.
constexpr int32_t kOffer = 1000;
constexpr int32_t kOfferStep = 50;
// The first offer stands for 3000 ms and later ones for 600 ms. Twenty steps of 50 bring 1000 down
// to 0, so a question lasts at least 3000 + 19 * 600 = 14400 ms before time is up.
constexpr DWORD kFirstStepMs = 3000;
constexpr DWORD kStepMs = 600;
constexpr SIZE_T kCompactBytes = 5 * 1024 * 1024;
constexpr int kLongestLine = 122;
constexpr int kMovieTop = 80;
constexpr int kGameOverX = 10;
constexpr int kGameOverY = 100;

}  // namespace

// The score is in tenths of a percent: 873 gives 87.3%, 1000 and above show as 100%, and a
// negative score counts as 0.
void RatingText(int32_t score, char* text, size_t size) {
  if (score < 0) score = 0;
  if (score / 10 >= 100)
    _snprintf(text, size - 1, "Rating : 100%%");
  else
    _snprintf(text, size - 1, "Rating : %.1f%%", score / 10.0);
  text[size - 1] = 0;
}

// Gives tenths of a percent of 5000 miles a round: 12000 miles in 4 rounds make 12000 * 1000 /
// 20000 = 600, shown as 60.0%. The 64-bit product cannot overflow, and zero rounds give 0 instead
// of a division by zero. The result may pass 1000; RatingText caps only what is shown.
int32_t RatingOf(uint32_t totalMiles, int rounds) {
  if (rounds <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(totalMiles) * 1000 / (static_cast<int64_t>(rounds) * 5000));
}

// Each call handles one state and returns. A step that finds the game paused or the mode changed
// returns without setting a new state, so the same step is tried again on the next pass.
void GameObject::gameLoopFunction() {
  GlobalCompact(kCompactBytes);
#ifdef ORBEL_WIN16
  WarnOnceOfShortGameMemory(mainWindowHandle);
#endif
  switch (gameState) {
    case INTRO_STATE: {
      playGameMovie("intro.avi", 320, 240);
      // Noted before the background is loaded, so the loading time counts towards the two seconds
      // instead of adding to them.
      const DWORD noted = GetTickCount();
      if (!backgroundCopy) backgroundCopy = CreateBackgroundDIBCopy(theOrbl);
      BusyWaitUntil(noted + 2000);
      enableMenuByPath("&Contents", theOrbl);  // the entry and its items: the way out of the game
      DrawMenuBar(mainWindowHandle);
      setGameState(CHOOSE_PLAYERS_STATE);
      return;
    }
    case CHOOSE_PLAYERS_STATE:
      if (getMenuStateByPath("&Game\n&Pause Game", theOrbl)) grayMenuItemByPath("&Game\n&Pause Game", theOrbl);
      FlushUserInput();
      if (theOrbl->mode != kModeQuizGame) return;
      disableTopLevelMenusNested(theOrbl);
      showStartScreen();
      currentPlayer = 0;
      roundsPlayed = 0;
      setGameState(WAIT_PLAYERS_STATE);
      FlushUserInput();
      enableTopLevelMenusNested(theOrbl);
      return;
    // Idles: no step of this loop leads out of this state.
    case WAIT_PLAYERS_STATE:
      return;
    case START_TURN_STATE:
      enableMenuItemByPath("&Game\n&Pause Game", theOrbl);
      if (paused) return;
      FlushUserInput();
      if (theOrbl->mode != kModeQuizGame) return;
      disableTopLevelMenusNested(theOrbl);  // enabled again when the question is asked
      // Comment regions grow by union, so they are emptied here to keep the last turn's area out
      // of this one.
      setCommentRegion(nullptr);
      setQuestionRegion(nullptr);
      showGetReady();
      // The text of showGetReady is in the back buffer too, so it is wiped through the region that
      // showGetReady has just stored; only then may that region be emptied.
      restoreUnder(questionRegion);
      setQuestionRegion(nullptr);
      players[currentPlayer].milesThisRound = 0;
      SeedGameRandom();
      questionNumber = 0;
      setGameState(ASK_QUESTION_STATE);
      return;
    case ASK_QUESTION_STATE:
      if (paused) return;
      FlushUserInput();
      enableTopLevelMenusNested(theOrbl);
      if (theOrbl->mode != kModeQuizGame) return;
      disableTopLevelMenusNested(theOrbl);
      restoreUnder(questionRegion);
      askQuestion();
      // The layout is set for the first question of a turn and stays for the rest of it.
      if (questionNumber == 0) setButtonLayout(5);
      // Set before the comment is printed, since text mode 3 shows this value.
      countdownValue = kOffer;
      printCommentText(3);
      lastStepTime = GetTickCount();
      countdownInterval = kFirstStepMs;
      setGameState(COUNTDOWN_STATE);
      FlushUserInput();
      enableTopLevelMenusNested(theOrbl);
      return;
    case COUNTDOWN_STATE: {
      const DWORD now = GetTickCount();
      // The unsigned difference stays right when GetTickCount wraps: from 0xFFFFFF00 to 0x100 it
      // gives 512 ms.
      if (now - lastStepTime < countdownInterval) return;
      // Counts from now and not from the missed deadline, so a slow pass delays the next step
      // instead of causing several in a row.
      lastStepTime = now;
      countdownInterval = kStepMs;
      countdownValue -= kOfferStep;
      // The value is exactly 0 here, so GOT_ANSWER_STATE adds nothing for a question that ran out.
      if (countdownValue < 1) {
        printCommentText(4);
        gamePlaySound(kTimesUpSound);
        setGameState(GOT_ANSWER_STATE);
        return;
      }
      printCommentText(3);
      return;
    }
    case GOT_ANSWER_STATE:
      SetFocus(mainWindowHandle);
      if (questionType == WHICH_FLAG_FOR_THIS_COUNTRY) {
        if (!miniFlagsObject) {
          ReportError(kErrorOwnText, 0,
                      "GOT_ANSWER_STATE - WHICH_FLAG_FOR_THIS_COUNTRY question - found miniFlagsObject set to NULL.");
          return;
        }
        // Deleted here and not in answer, which still flashes the flags through this object.
        delete miniFlagsObject;
        miniFlagsObject = nullptr;
      }
      // Holds the offer at the moment of a right answer, such as 750, or 0 after a wrong one.
      players[currentPlayer].milesThisRound += countdownValue;
      setGameState(ASK_QUESTION_STATE);
      ++questionNumber;
      // Replaces the state set two lines above once the last question of the turn is done.
      if (questionNumber >= kQuestionsPerTurnCount) setGameState(END_OF_TURN_STATE);
      return;
    case END_OF_TURN_STATE: {
      if (paused) return;
      restoreUnder(questionRegion);
      // Comments are not in the back buffer, so copying it to the window is enough to erase them;
      // the question needs the full restore above.
      CopyBmpRegionOntoWindowIfAny(commentRegion, mainWindowHandle, theOrbl->backgroundBitmap);
      hideButtons();
      char movie[14] = "";
      LoadScoreIndexedString(movie, 13, kTurnMoviesResource, kTurnStrings, players[currentPlayer].milesThisRound,
                             kQuestionsPerTurn, kMilesPerQuestion);
      playGameMovie(movie, 240, 180);
      printCommentText(7);
      BusyWait(1000);
      // Moves on only after the movie and the comment, which both read players[currentPlayer].
      // After the last player the index equals numPlayers, and it names no player again until
      // endRound sets it to 0.
      ++currentPlayer;
      setGameState(currentPlayer >= numPlayers ? TRAVEL_STATE : START_TURN_STATE);
      return;
    }
    case TRAVEL_STATE:
      if (paused) return;
      CopyBmpRegionOntoWindowIfAny(questionRegion, mainWindowHandle, theOrbl->backgroundBitmap);
      CopyBmpRegionOntoWindowIfAny(commentRegion, mainWindowHandle, theOrbl->backgroundBitmap);
      computeTravelDestinations();
      doGlobeTravelThang();
      BusyWait(1000);
      setCommentRegion(nullptr);
      endRound();
      return;
    case GAME_OVER_STATE:
      if (paused) return;
      restoreUnder(questionRegion);
      gameOver();
      BusyWait(1000);
      setGameState(CHOOSE_PLAYERS_STATE);
      freeTravelLines();
      return;
    default:
      return;
  }
}

// Index counts from 0, while selectFlag and flashFlag count from 1. The comment is printed while a
// right answer's offer is still in countdownValue; a wrong answer then clears it. The miles
// themselves are added later, in GOT_ANSWER_STATE. flashPairs matters for flag questions alone,
// where each pair flashes the right flag twice.
void GameObject::answer(int index, int fromKeyboardOrButton, int flashPairs) {
  const bool right = index == correctAnswer;
  if (right) {
    printCommentText(5);
  } else {
    printCommentText(6);
    countdownValue = 0;
  }
  if (questionType == WHICH_FLAG_FOR_THIS_COUNTRY) {
    if (!miniFlagsObject) {
      ReportError(kErrorOwnText, 0, "executeButtonPress - in miniflags state, found miniFlagsObject to be NULL.");
      return;
    }
    if (fromKeyboardOrButton) miniFlagsObject->selectFlag(index + 1);
    for (int i = 0; i < 2 * flashPairs; ++i) {
      miniFlagsObject->flashFlag(correctAnswer + 1, 1, 1);
      if (playerButtons[correctAnswer]) playerButtons[correctAnswer]->FlashButton(1, 5);
    }
  } else if (playerButtons[correctAnswer]) {
    playerButtons[correctAnswer]->FlashButton(5, 20);
  }
  gamePlaySound(right ? kRightSound : kWrongSound);
  setGameState(GOT_ANSWER_STATE);
}

void GameObject::showStartScreen() {
  restoreUnder(questionRegion);
  hiScore->drawHiScoreTableOnBitmapAndWindow(mainWindowHandle, theOrbl->backgroundBitmap);
  const RECT r = hiScore->tableRect();
  // The table is drawn into the back buffer as well, so its rectangle is kept for a later
  // restoreUnder to erase.
  setQuestionRegion(CreateRectRgn(r.left, r.top, r.right, r.bottom));
  if (!playerButtonWindows[0] || !playerButtonWindows[1] || !playerButtonWindows[2] || !playerButtonWindows[3])
    addNewPlayerButtons();
  setButtonLayout(2);
  // Starts the new game with no country marked as used. The sizeof covers the whole table only
  // while the member is an array.
  std::memset(usedCountries, 0, sizeof usedCountries);
}

void GameObject::showGetReady() {
  const PlayerRecord& p = players[currentPlayer];
  const char* lines[2] = {p.name, "Get Ready!"};
  setQuestionRegion(explodeTexts(lines, 2, 30, GameY(100), explodingFont, p.textColour));
  BusyWait(1000);
}

// The round limit is tested first and ends the game before positions change. Otherwise each
// player's next start is the last destination, and one player beyond kHomeMiles is enough to
// replace START_TURN_STATE with GAME_OVER_STATE. Miles of exactly kHomeMiles play on.
void GameObject::endRound() {
  if (gameState == GAME_OVER_STATE) return;
  ++roundsPlayed;
  if (roundsPlayed >= kMaxRounds) {
    setGameState(GAME_OVER_STATE);
    return;
  }
  currentPlayer = 0;
  setGameState(START_TURN_STATE);
  for (int p = 0; p < numPlayers; ++p) {
    players[p].latitude = players[p].destinationLatitude;
    players[p].longitude = players[p].destinationLongitude;
    players[p].milesThisRound = 0;
    if (players[p].totalMiles > kHomeMiles) setGameState(GAME_OVER_STATE);
  }
}

namespace {
// Copies one line of the end of the game, refused beyond the longest a line may be.
void Line(char* out, const char* text) {
  // CheckString only reports; the copy still follows, and it is given the buffer's full size with
  // the terminator.
  CheckString(text, kLongestLine);
  CopyText(out, kLongestLine + 1, text);
}
}  // namespace

// Shows one of three endings: nobody home, a single player with rating and ranking, or several
// players with the winners first. Ratings divide by roundsPlayed, which endRound has already
// raised for the round just finished.
void GameObject::gameOver() {
  char lines[3][kLongestLine + 1] = {};
  const char* shown[3] = {lines[0], lines[1], lines[2]};
  char text[512];
  auto explode = [&](int count, COLORREF colour) {
    HRGN drawn = explodeTexts(shown, count, kGameOverX, GameY(kGameOverY), explodingFont, colour);
    // Joins the new text to what is already to be erased, before setQuestionRegion deletes the old
    // handle. A later restoreUnder then clears both.
    HRGN all = UnionOfFourRegions(questionRegion, drawn, nullptr, nullptr);
    DeleteObject(drawn);
    setQuestionRegion(all);
  };
  bool won = false;
  for (int p = 0; p < numPlayers; ++p) won = won || players[p].totalMiles > kHomeMiles;
  if (!won) {
    _snprintf(text, sizeof text - 1, "Not home in : %d rounds.", kMaxRounds);
    text[sizeof text - 1] = 0;
    Line(lines[0], text);
    Line(lines[1], "Try again.");
    explode(2, players[0].textColour);
    return;
  }
  playGameMovie("victory.avi", 240, 180);
  int32_t scores[kMaxPlayers] = {};
  for (int p = 0; p < numPlayers; ++p) scores[p] = RatingOf(players[p].totalMiles, roundsPlayed);
  if (numPlayers == 1) {
    const int place = hiScore->addScore(players[0].name, scores[0]);
    Line(lines[0], "You made it home!");
    RatingText(scores[0], text, sizeof text);
    Line(lines[1], text);
    // A place of 0 means that the score did not enter the table.
    if (place) {
      _snprintf(text, sizeof text - 1, "Ranking : %i.", place);
      text[sizeof text - 1] = 0;
    } else {
      std::strcpy(text, "No ranking. Try again.");
    }
    Line(lines[2], text);
    explode(3, players[0].textColour);
    return;
  }
  // Starts below the lowest rating, so that a best of 0 is still found.
  int32_t best = -1;
  for (int p = 0; p < numPlayers; ++p) {
    hiScore->addScore(players[p].name, scores[p]);
    if (scores[p] > best) best = scores[p];
  }
  int atBest = 0;
  // Counts the players who share the best score: 600, 450 and 600 give 2, so the first and third
  // are shown as draws and the second follows with 45.0%.
  for (int p = 0; p < numPlayers; ++p) atBest += scores[p] == best;
  for (int p = 0; p < numPlayers; ++p) {
    if (scores[p] != best) continue;
    // Drawing players are shown one after another in the same place, so the text before has to be
    // wiped.
    if (atBest > 1) restoreUnder(questionRegion);
    _snprintf(text, sizeof text - 1, atBest > 1 ? "%s DRAWS!!." : "%s WINS!!", players[p].name);
    text[sizeof text - 1] = 0;
    Line(lines[0], text);
    RatingText(scores[p], text, sizeof text);
    Line(lines[1], text);
    explode(2, players[p].textColour);
    BusyWait(2000);
  }
  for (int p = 0; p < numPlayers; ++p) {
    if (scores[p] == best) continue;
    restoreUnder(questionRegion);
    _snprintf(text, sizeof text - 1, "Player %s", players[p].name);
    text[sizeof text - 1] = 0;
    Line(lines[0], text);
    RatingText(scores[p], text, sizeof text);
    Line(lines[1], text);
    explode(2, players[p].textColour);
    BusyWait(2000);
  }
}

// Centres the movie on x = 320, so a width of 240 starts at 200. questionRegion is replaced by the
// movie's box with a pixel of margin, and the area held before is forgotten: restore it before
// calling.
void GameObject::playGameMovie(const char* name, int width, int height) {
  CaptureMouseNested();
  delete gameMovie;
  gameMovie = nullptr;
  const int x = 320 - width / 2, y = GameY(kMovieTop);
  char file[64];
  _snprintf(file, sizeof file - 1, "game\\movies\\%s", name);
  file[sizeof file - 1] = 0;
  char path[260];
  FileName(file, path);
  gameMovie = new MciMovie(mainWindowHandle, POINT{x, y}, path, 0, width, height);
  // Stops the sound that is playing and drops the queued ones, so that none runs into the movie.
  theSoundManager.Stop();
  theSoundManager.ClearQueue();
  FlushUserInput();
  gameMovie->SeekAndShowBox(0, x, y, x + width, y + height);
  BusyWait(400);
  gameMovie->Play(1);
  setQuestionRegion(CreateRectRgn(x - 1, y - 1, x + width + 1, y + height + 1));
  delete gameMovie;
  gameMovie = nullptr;
  ReleaseMouseNested();
  GlobalCompact(kCompactBytes);
}
