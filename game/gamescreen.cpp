// The game screen's texts for each moment of the game (status, question, comments, scores), the
// regions they cover and the background put back under them, the exploding texts and the sounds.
#include <cstdlib>
#include <cstring>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "game/game.h"
#include "game/gameint.h"
#include "game/gameres.h"
#include "game/gamerandom.h"
#include "game/miniflags.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/palette.h"
#include "imaging/regioncopy.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/soundmgr.h"
#include "platform/crt.h"
#include "platform/win.h"

namespace {

// Builds text sets from the game's state, draws them and keeps the regions they cover, so that the
// background can be put back there later. getTextStruct makes a set, the drawing helpers lay it
// out, and questionRegion and commentRegion remember what is to be erased. Exploding texts are
// written into the back buffer, so restoreUnder has to fetch the background from backgroundCopy;
// comments go to the window alone and disappear when the back buffer is copied over them.
// Replacing a region deletes the old handle, so a union with it has to be made first.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr int kCommentY = 450;
constexpr int kCommentGap = 5;
// A letter starts 19 velocities from its place and moves after being drawn, so the 20th frame
// shows it in place. Changing this number means changing the factor 19 in explodeTexts with it.
constexpr int kExplodingFrames = 20;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Copies the text into the entry, cut to kTextStructText - 1 characters and terminated, so the
// caller may reuse its buffer at once. A newLine of 0 keeps the entry on the line of the one
// before it.
void Put(TextStruct& entry, const char* text, COLORREF colour, HFONT font, int16_t offset = 0, int newLine = 1) {
  const size_t n = strnlen(text, kTextStructText - 1);
  std::memcpy(entry.text, text, n);
  entry.text[n] = 0;
  entry.colour = colour;
  entry.font = font;
  entry.xOffset = offset;
  entry.newLine = newLine;
}

}  // namespace

// The set comes from calloc and belongs to the caller, who releases it with std::free. The first
// switch builds the sets of several entries and turns away unknown modes; the second fills one
// line for the modes that break out of the first. On nullptr, *count may be unset or already hold
// the wanted size, so test the pointer first.
TextStruct* GameObject::getTextStruct(int textMode, int* count) {
  char text[kTextStructText];
  auto format = [&text](const char* f, auto value) {
    // _snprintf leaves no terminator when the text fills the buffer, hence the explicit zero on
    // the last byte.
    _snprintf(text, kTextStructText - 1, f, value);
    text[kTextStructText - 1] = 0;
  };
  TextStruct* set = nullptr;
  switch (textMode) {
    case 1: {
      *count = 8;
      set = CreateTextStructSpace(8);
      if (!set) return nullptr;
      const PlayerRecord& p = players[currentPlayer];
      Put(set[0], "question no. :", RGB(255, 0, 0), scoreFont);
      // questionNumber and roundsPlayed count from 0, so the first question of the first round
      // shows as 1 and 1.
      format("%i", questionNumber + 1);
      Put(set[1], text, kWhite, scoreFont);
      Put(set[2], "player : ", RGB(0, 255, 0), scoreFont);
      Put(set[3], p.name, kWhite, scoreFont);
      Put(set[4], "round : ", kCyan, scoreFont);
      format("%i", roundsPlayed + 1);
      Put(set[5], text, kWhite, scoreFont);
      Put(set[6], "miles this round : ", RGB(255, 100, 100), scoreFont);
      format("%i", p.milesThisRound);
      Put(set[7], text, kWhite, scoreFont);
      return set;
    }
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 20:
    case 21:
    case 22:
    case 23:
      break;
    case 8: {
      *count = 2 + 3 * numPlayers;
      set = CreateTextStructSpace(*count);
      if (!set) return nullptr;
      const ScoreColumns& c = GameScoreColumns;
      Put(set[0], "Miles this round.", kWhite, scoreFont, static_cast<int16_t>(c.milesColumn));
      // The final 0 keeps this heading beside the first one. The x offsets come from
      // SetupColumnAndScoreOffsets, which has to run before this set is built, or the columns are
      // still zero and the texts overlap.
      Put(set[1], "Current mileage.", kWhite, scoreFont, static_cast<int16_t>(c.mileageColumn), 0);
      for (int i = 0; i < numPlayers; ++i) {
        const PlayerRecord& p = players[i];
        // The name opens a new line; the two values after it stay on that line at their own column
        // offsets.
        TextStruct* e = set + 2 + 3 * i;
        format("player : %s", p.name);
        Put(e[0], text, p.textColour, scoreFont);
        format("%d", p.milesThisRound);
        Put(e[1], text, p.textColour, scoreFont, static_cast<int16_t>(c.milesValueColumn), 0);
        format("%d", p.totalMiles);
        Put(e[2], text, p.textColour, scoreFont, static_cast<int16_t>(c.mileageValueColumn), 0);
      }
      return set;
    }
    default:
      ReportError(kErrorOwnText, 0, "GameObject::getTextStruct - passed non-valid textMode");
      return nullptr;
  }
  // The one-line sets.
  COLORREF colour = kWhite;
  switch (textMode) {
    case 3:
      format("Right answer scores %ld miles.", static_cast<long>(countdownValue));
      break;
    case 4:
      std::strcpy(text, "Time's up!");
      break;
    case 5:
      // Reads countdownValue as it stands, so the offer must still be intact when the comment is
      // printed.
      format("Correct! You gain %ld air miles.", static_cast<long>(countdownValue));
      break;
    case 6:
      format("Wrong. The correct answer is %s.", answerTexts[correctAnswer]);
      break;
    case 7:
      // Chosen by the same miles and the same two constants as the movie in END_OF_TURN_STATE, so
      // comment and movie follow one score.
      LoadScoreIndexedString(text, kTextStructText - 1, kTurnCommentsResource, kTurnStrings,
                             players[currentPlayer].milesThisRound, kQuestionsPerTurn, kMilesPerQuestion);
      break;
    case 20:
      std::strcpy(text, "custom text question.");
      colour = kCyan;
      break;
    case 21:
      std::strcpy(text, "Where was this photograph taken?");
      colour = kCyan;
      break;
    case 22:
      std::strcpy(text, "Which country uses this flag?");
      colour = kCyan;
      break;
    case 23: {
      HRSRC found;
      HGLOBAL loaded;
      DWORD size = 0;
      const auto* table = static_cast<const uint16_t*>(
          LoadGameResource(instance, &found, &loaded, kGameCountriesResource, &size));
      if (!table) return nullptr;
      char name[kTextStructText];
      // The size is in bytes and the table in 16-bit units, hence the halving. Keeping 40
      // characters back leaves room for the 22 that the sentence adds around the name.
      CopyGameResourceString(instance, name, kTextStructText - 40, table, static_cast<int>(size / 2),
                             questionCountries[correctAnswer]);
      // The name already sits in a local buffer, so the resource can go before the sentence is
      // formatted.
      UnloadGameResource(loaded);
      format("Which is the flag of %s?", name);
      colour = kCyan;
      break;
    }
  }
  *count = 1;
  set = CreateTextStructSpace(1);
  if (set) Put(set[0], text, colour, scoreFont);
  return set;
}

// Measures the first entry only, which is enough for the one-line sets. A width of 200 gives x =
// 220; a text as wide as the screen or wider starts at 0.
int GameObject::centredTextX(const TextStruct* set) {
  const int width = GameTextWidth(set[0].font, set[0].text);
  return width >= kScreenWidth ? 0 : (kScreenWidth - width) / 2;
}

// An x of -1 asks for centring. Drawing and region get the same position and gap, so the region
// fits what was drawn. The caller owns the returned region, which is nullptr when the set could
// not be made.
HRGN GameObject::printTextAndCalcRegion(int textMode, int x, int y, int gap, HDC dc) {
  int count = 0;
  TextStruct* set = getTextStruct(textMode, &count);
  if (!set) {
    ReportError(kErrorOwnText, 0, "GameObject::printTextAndCalcRegion - returned NULL TextStruct *.");
    return nullptr;
  }
  if (x == -1) x = centredTextX(set);
  DrawTextStructs(x, y, dc, gap, count, set);
  HRGN region = TextStructsRegion(x, y, gap, count, set);
  std::free(set);
  return region;
}

// Takes ownership of the region and deletes the one held before, so the caller must neither delete
// it afterwards nor pass in the handle already held. nullptr becomes an empty region, which leaves
// later calls a real handle to work with.
void GameObject::setQuestionRegion(HRGN region) {
  if (questionRegion) DeleteObject(questionRegion);
  questionRegion = region ? region : CreateRectRgn(0, 0, 0, 0);
}

void GameObject::setCommentRegion(HRGN region) {
  if (commentRegion) DeleteObject(commentRegion);
  commentRegion = region ? region : CreateRectRgn(0, 0, 0, 0);
}

// Does nothing until the intro has loaded backgroundCopy. The region stays with its owner and is
// not emptied here, so a caller that is done with it resets it separately.
void GameObject::restoreUnder(HRGN region) {
  if (!backgroundCopy) return;
  GameRestoreRegion(region, mainWindowHandle, theOrbl->backgroundBitmap, TheProgramPalette.handle, backgroundCopy);
}

void GameObject::printCommentText(int textMode) {
  if (theOrbl->mode != kModeQuizGame) return;
  disableTopLevelMenusNested(theOrbl);
  int count = 0;
  TextStruct* set = getTextStruct(textMode, &count);
  if (!set) {
    ReportError(kErrorOwnText, 0, "GameObject::printCommentText - returned NULL TextStruct *.");
    return;
  }
  const int x = centredTextX(set), y = GameY(kCommentY);
  // The comment's region grows with each comment, so that the next one erases the last.
  HRGN own = TextStructsRegion(x, y, kCommentGap, count, set);
  // The union is a new region, so the old commentRegion can be deleted by setCommentRegion once it
  // has been read here, and own can go straight away.
  HRGN grown = UnionOfFourRegions(commentRegion, own, nullptr, nullptr);
  DeleteObject(own);
  setCommentRegion(grown);
  RECT box;
  GetRgnBox(commentRegion, &box);
  // The text is drawn at the box's corner: its offset keeps it centred.
  set[0].xOffset = static_cast<int16_t>(set[0].xOffset + x - box.left);

  // Drawn over a copy of the back buffer, which keeps no comment: copying the back buffer to the
  // window under the region erases it.
  const int w = box.right - box.left, h = box.bottom - box.top;
  HDC screen = GetDC(mainWindowHandle);
  HDC back = CreateCompatibleDC(screen);
  HDC work = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap and would give a
  // monochrome one back. An empty box still asks for at least one pixel a side.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w > 0 ? w : 1, h > 0 ? h : 1);
  HGDIOBJ oldBack = SelectObject(back, theOrbl->backgroundBitmap);
  HGDIOBJ oldWork = SelectObject(work, bitmap);
  BitBlt(work, 0, 0, w, h, back, box.left, box.top, SRCCOPY);
  DrawTextStructs(0, y - box.top, work, kCommentGap, count, set);
  BitBlt(screen, box.left, box.top, w, h, work, 0, 0, SRCCOPY);
  // The bitmaps are selected out first: GDI does not delete a bitmap that is still selected, and
  // the back buffer can be in only one memory DC at a time.
  SelectObject(work, oldWork);
  SelectObject(back, oldBack);
  DeleteObject(bitmap);
  DeleteDC(work);
  DeleteDC(back);
  ReleaseDC(mainWindowHandle, screen);
  std::free(set);
  if (!IsIconic(mainWindowHandle)) FlushUserInput();
  enableTopLevelMenusNested(theOrbl);
}

// Tries the picture as .jpg, then under the same name as .bmp. The caller owns the returned copy;
// gameLoopFunction keeps it as backgroundCopy, the source for every restoreUnder.
BITMAPINFOHEADER* CreateBackgroundDIBCopy(OrbelWin* orbl) {
  if (!orbl) {
    ReportError(kErrorOwnText, 0, "CreateBackgroundDIBCopy passed a NULL orbel pointer.");
    return nullptr;
  }
  char name[260];
  if (!GetBackgoundFileName(kGameBackground, name)) return nullptr;
  BeginBusyCursor();
  ChangeExtension(name, ".jpg");
  HGLOBAL picture = LoadJpegFile(name);
  if (!picture) {
    ChangeExtension(name, ".bmp");
    picture = LoadDibFile(name);
  }
  EndBusyCursor();
  if (!picture) {
    ReportError(kErrorReadFile, 0, name);
    return nullptr;
  }
  auto* dib = static_cast<BITMAPINFOHEADER*>(GlobalLock(picture));
  if (!dib) {
    GlobalFree(picture);
    ReportError(kErrorOwnText, 0, "CreateBackgroundDIBCopy cannot lock background in memory");
    return nullptr;
  }
  // A top-down DIB stores its height as a negative number, so -480 has to be read as 480 rows.
  const int height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  BITMAPINFOHEADER* copy = CreatePartDIBCopy(dib, 0, 0, dib->biWidth, height);
  // The part copy is a block of its own, so the loaded picture is released whether or not the copy
  // succeeded.
  GlobalUnlock(picture);
  GlobalFree(picture);
  if (!copy) ReportError(kErrorOwnText, 0, "CreateBackgroundDIBCopy passed a NULL ptr back from CreatePartDIBCopy.");
  return copy;
}

// ---- exploding texts -------------------------------------------------------------------------------

HRGN GameObject::explodeTexts(const char* const* lines, int count, int x, int y, HFONT font, COLORREF colour) {
  // Flies in one line after another and leaves the finished texts in the back buffer as well as on
  // the window. The returned region belongs to the caller, who needs it to put the background back
  // under the texts.
  CaptureMouseNested();
  FlushUserInput();
  HDC screen = GetDC(mainWindowHandle);
  HDC back = CreateCompatibleDC(screen);
  HDC work = CreateCompatibleDC(screen);
  HBITMAP workBitmap = CreateCompatibleBitmap(screen, kScreenWidth, kScreenHeight);
  HGDIOBJ oldBack = SelectObject(back, theOrbl->backgroundBitmap);
  HGDIOBJ oldWork = SelectObject(work, workBitmap);
  BitBlt(work, 0, 0, kScreenWidth, kScreenHeight, back, 0, 0, SRCCOPY);
  SetBkMode(work, TRANSPARENT);
  SetBkMode(back, TRANSPARENT);
  // The font has to be in both DCs before the loop: wyqesMeasureText reads character widths from
  // work, and the finished lines are written through back.
  HGDIOBJ oldWorkFont = SelectObject(work, font);
  HGDIOBJ oldBackFont = SelectObject(back, font);
  SetTextColor(work, colour);

  const int spacing = GameLayoutPairs[0].x;
  int lineY = y, lastY = y, widest = 0;
  bool cut = false;
  for (int i = 0; i < count; ++i) {
    lineY += i * spacing;
    lastY = lineY;
    const char* text = lines[i];
    const int length = static_cast<int>(strnlen(text, kTextStructText));
    widest = std::max(widest, GameTextWidth(font, text));
    if (length == 0) continue;
    int* offsets = static_cast<int*>(std::calloc(static_cast<size_t>(length), sizeof(int)));
    auto* letters = static_cast<ExplodingLetter*>(std::calloc(static_cast<size_t>(length), sizeof(ExplodingLetter)));
    if (!offsets || !letters) {
      std::free(offsets);
      std::free(letters);
      ReportError(kErrorMemory, 0);
      break;
    }
    wyqesMeasureText(work, text, length, offsets);
    SeedGameRandom();
    for (int c = 0; c < length; ++c) {
      const int vx = static_cast<int>(RandomFloatInRange(0, 60)) - 30;
      const int vy = static_cast<int>(RandomFloatInRange(0, 60)) - 30;
      letters[c].velocity = POINT{vx, vy};
      // The start is the final place plus 19 velocities. With vx = 10 the letter begins 190 pixels
      // to the right and loses 10 after each frame, so the 20th drawing has it at x + offsets[c].
      letters[c].at = POINT{x + offsets[c] + 19 * vx, lineY + 19 * vy};
    }
    // Once cut short, the remaining lines land at once.
    if (!cut) cut = !drawExplodingText(screen, work, back, letters, text, length, kExplodingFrames);
    SetTextColor(back, RGB(0, 0, 0));
    // A black copy two pixels down and right goes in first as the shadow; the coloured text then
    // covers it.
    TextOut(back, x + 2, lineY + 2, text, length);
    BitBlt(screen, 0, 0, kScreenWidth, kScreenHeight, back, 0, 0, SRCCOPY);
    SetTextColor(back, colour);
    TextOut(back, x, lineY, text, length);
    BitBlt(screen, 0, 0, kScreenWidth, kScreenHeight, back, 0, 0, SRCCOPY);
    // Gives work the finished line too, so that the next line's first frame is drawn over it.
    BitBlt(work, 0, 0, kScreenWidth, kScreenHeight, back, 0, 0, SRCCOPY);
    std::free(offsets);
    std::free(letters);
  }
  TEXTMETRIC metrics{};
  // Read while the font is still selected in back; after the next line the height would be that of
  // the old font.
  GetTextMetrics(back, &metrics);
  SelectObject(back, oldBackFont);
  SelectObject(work, oldWorkFont);
  SelectObject(work, oldWork);
  SelectObject(back, oldBack);
  DeleteObject(workBitmap);
  DeleteDC(work);
  DeleteDC(back);
  ReleaseDC(mainWindowHandle, screen);
  ReleaseMouseNested();
  // The margin on the right takes in the shadow's two pixels, and the left edge stops at 0: x = 30
  // gives 25, x = 3 gives 0.
  return CreateRectRgn(x - 5 < 0 ? 0 : x - 5, y, x + widest + 3, lastY + metrics.tmHeight + 1);
}

// ---- sounds ----------------------------------------------------------------------------------------

void GameObject::gamePlaySound(int kind) {
  if (kind == kNoSound) return;
  if (kind < kRightSound || kind > kTimesUpSound) {
    ReportError(kErrorOwnText, 0, "GameObject::gamePlaySound - passed invalid sound type.");
    return;
  }
  FlushUserInput();
  if (IsIconic(mainWindowHandle)) return;
  // Right answers use the numbers from 0, the other kinds share those from 5: a draw of 2 plays
  // quizsnd2.wav for a right answer and quizsnd7.wav for a wrong one or a time-out.
  const int n = RandomInRange(0, 4) + (kind == kRightSound ? 0 : 5);
  char name[32];
  sprintf(name, "quizsnd%d.wav", n);
  char path[260];
  if (!FileName(name, path)) return;
  theSoundManager.Play(path, 1, 0, 0);
}
