// Asking a question: three countries drawn, the question of its kind drawn (custom text, country of
// a postcard or a flag, flag of a country), and the mouse choosing among the three flags.
#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/textconv.h"
#include "features/postcard.h"
#include "game/customqu.h"
#include "game/game.h"
#include "game/gamebutton.h"
#include "game/gameint.h"
#include "game/gameres.h"
#include "game/gamerandom.h"
#include "game/miniflags.h"
#include "globe/places.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/jpeg.h"
#include "imaging/kernels.h"
#include "imaging/palette.h"
#include "imaging/regioncopy.h"
#include "imaging/translate.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/crt.h"
#include "platform/win.h"
#ifdef ORBEL_WIN16
#include "win16/win16.h"
#endif

namespace {

// Builds a question on the back bitmap, shows it in one copy through its region, and then handles
// the mouse while a flag question is counting down. askQuestion draws the kind, the right answer's
// place and the countries first, because the texts and pictures are made from them. Each drawing
// helper returns the region it covered, and their union becomes questionRegion. For a flag
// question, flagRects and miniFlagsObject are set during the drawing and then used by the mouse
// handlers, which turn a press and release into a button press.
constexpr int kQuestionY = 375;
constexpr int kQuestionGap = 5;
constexpr int kStatusX = 10;
constexpr int kStatusY = 50;
constexpr int kOneLineQuestion = 100;  // a longer custom question takes two lines
constexpr int kPictureShade = 5;

// A picture's top-left corner: centred over the question, in the area above it.
POINT PicturePlace(int width, int height) {
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  // In the normal layout the centre lies at (375 - 15) / 2 + 5 = 185, so a picture of 200 by 160
  // goes to (217, 105). On the small screen it moves up by half the shift.
  return POINT{317 - width / 2, (kQuestionY - shift - 15) / 2 - height / 2 + 5};
}

int DibHeightOf(const BITMAPINFOHEADER* dib) { return dib->biHeight < 0 ? -dib->biHeight : dib->biHeight; }

}  // namespace

void GameObject::askQuestion() {
  if (theOrbl->mode != kModeQuizGame) return;
  // The calls nest, so each return after this point has to enable the menus again.
  disableTopLevelMenusNested(theOrbl);
  questionType = static_cast<int16_t>(RandomInRange(0, 4));
  // A draw of 4 is no kind of its own; it is turned into a postcard question.
  if (questionType == 4) questionType = WHICH_COUNTRY_FOR_THIS_POSTCARD;
#ifdef ORBEL_WIN16
  if (GameMemoryShort()) questionType = ASK_CUSTOM_TEXT_QUESTION;  // no picture while memory is short
#endif
  correctAnswer = static_cast<int16_t>(RandomInRange(0, 2));

  // Once every entry is set, the loop below could find no unused right answer and would not end,
  // so the table is cleared first.
  bool allUsed = true;
  for (int32_t used : usedCountries) allUsed = allUsed && used;
  if (allUsed) std::memset(usedCountries, 0, sizeof usedCountries);
  // The right answer is a country not asked since the table was last cleared.
  int q[3];
  do {
    RandomThreeDistinct(0, kGameCountries - 1, &q[0], &q[1], &q[2]);
  } while (usedCountries[q[correctAnswer]]);
  // Just the right answer is marked; the two wrong countries can still be asked about later.
  usedCountries[q[correctAnswer]] = 1;
  for (int j = 0; j < 3; ++j) questionCountries[j] = static_cast<int16_t>(q[j]);

  // Emptied for every kind; a custom question fills them later, in drawCustomQuestion.
  for (int j = 0; j < 3; ++j) answerTexts[j][0] = 0;
  if (questionType != ASK_CUSTOM_TEXT_QUESTION) {
    HRSRC found;
    HGLOBAL loaded;
    DWORD size = 0;
    const auto* table =
        static_cast<const uint16_t*>(LoadGameResource(instance, &found, &loaded, kGameCountriesResource, &size));
    if (!table) {
      enableTopLevelMenusNested(theOrbl);
      return;
    }
    // For a flag question the buttons read 1, 2 and 3, the numbers of the flags. The other kinds
    // show country names, looked up in a table of 16-bit values, hence size / 2.
    for (int j = 0; j < 3; ++j) {
      if (questionType == WHICH_FLAG_FOR_THIS_COUNTRY)
        sprintf(answerTexts[j], "%d", j + 1);
      else
        CopyGameResourceString(instance, answerTexts[j], kAnswerText - 1, table, static_cast<int>(size / 2), q[j]);
    }
    UnloadGameResource(loaded);
  }

  HDC screen = GetDC(mainWindowHandle);
  HDC dc = CreateCompatibleDC(screen);
  // Everything is drawn on the back bitmap first, so the window changes in one step when the
  // region is copied.
  HGDIOBJ oldBitmap = SelectObject(dc, theOrbl->backgroundBitmap);
  HRGN status = printTextAndCalcRegion(1, kStatusX, GameY(kStatusY), kQuestionGap, dc);
  HRGN text = nullptr, picture = nullptr;
  switch (questionType) {
    case ASK_CUSTOM_TEXT_QUESTION:
      text = drawCustomQuestion(dc);
      break;
    case WHICH_COUNTRY_FOR_THIS_POSTCARD:
    case WHICH_COUNTRY_FOR_THIS_FLAG:
      picture = drawCountryPicture(dc, q[correctAnswer]);
      text = printTextAndCalcRegion(questionType == WHICH_COUNTRY_FOR_THIS_POSTCARD ? 21 : 22, -1, GameY(kQuestionY),
                                    kQuestionGap, dc);
      break;
    case WHICH_FLAG_FOR_THIS_COUNTRY:
      picture = ask_WHICH_FLAG_FOR_THIS_COUNTRY_Question(dc);
      text = printTextAndCalcRegion(23, -1, GameY(kQuestionY), kQuestionGap, dc);
      break;
    default:
      ReportError(kErrorOwnText, 0, "::askQuestion - found a non-valid questionType in default.");
      break;
  }
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  ReleaseDC(mainWindowHandle, screen);
  // The region held so far joins the union, so the area of what was shown before is copied to the
  // window too. The union is a new region, which leaves the three temporary ones to be deleted
  // here.
  setQuestionRegion(UnionOfFourRegions(text, status, picture, questionRegion));
  for (HRGN r : {text, status, picture})
    if (r) DeleteObject(r);

  CopyBmpRegionOntoWindow(questionRegion, mainWindowHandle, theOrbl->backgroundBitmap);
  setButtonTexts(answerTexts[0], answerTexts[1], answerTexts[2], "");
  FlushUserInput();
  enableTopLevelMenusNested(theOrbl);
}

// The caller owns the returned region. Besides drawing the question, this fills answerTexts, which
// askQuestion then puts on the buttons.
HRGN GameObject::drawCustomQuestion(HDC dc) {
  char* buffer = static_cast<char*>(std::calloc(4, kCustomFieldSize));
  if (!buffer) {
    ReportError(kErrorOwnText, 0, "No mem for question buffer.");
    return nullptr;
  }
  // One zeroed block holds the four fields: the question, the right answer, then two wrong ones.
  // One free() releases them all.
  char* fields[4] = {buffer, buffer + kCustomFieldSize, buffer + 2 * kCustomFieldSize, buffer + 3 * kCustomFieldSize};
  if (!ReadCustomQuestion(fields)) {
    std::free(buffer);
    ReportError(kErrorOwnText, 0, "Unable to fetch custom question!");
    return nullptr;
  }
  // The right answer at its place, the wrong ones in order at the other two.
  int wrong = 2;
  // With correctAnswer 1, the places 0, 1 and 2 take the fields 2, 1 and 3.
  for (int j = 0; j < 3; ++j) {
    const char* from = j == correctAnswer ? fields[1] : fields[wrong++];
    CopyText(answerTexts[j], kAnswerText, from);
  }
  int count = 0;
  TextStruct* set = getTextStruct(20, &count);
  if (!set) {
    std::free(buffer);
    return nullptr;
  }
  TextStruct lines[2];
  // Both lines start as copies of the set's first entry, for its font and colour; their texts are
  // replaced below.
  std::memcpy(&lines[0], set, sizeof(TextStruct));
  std::memcpy(&lines[1], set, sizeof(TextStruct));
  std::free(set);
  char* question = fields[0];
  const int length = static_cast<int>(std::strlen(question));
  int y = GameY(kQuestionY);
  int n = 1;
  if (length > kOneLineQuestion) {
    // A question of 150 characters is wrapped at 150 * 66 / 100 = 99, which makes the first line
    // the longer one.
    WrapTextAtWidth(question, length * 66 / 100);
    char* cr = std::strchr(question, '\r');
    // A question with no blank to break at is cut at two thirds of its length.
    char* split = cr ? cr : question + length * 66 / 100;
    // The second line is copied before the first is ended at split. Without a break, split is the
    // second line's first character, and the NUL would wipe it out.
    CopyText(lines[1].text, kTextStructText, cr ? cr + 1 : split);
    // Later breaks of the wrap belong to the second line as blanks.
    for (char* c = lines[1].text; *c; ++c)
      if (*c == '\r') *c = ' ';
    *split = 0;
    n = 2;
  }
  CopyText(lines[0].text, kTextStructText, question);
  std::free(buffer);
  const int x = centredTextX(&lines[0]);
  if (n == 2) {
    lines[1].newLine = 1;
    // The offset counts from the first line's x: with the lines centred at 100 and 180 it is 80.
    lines[1].xOffset = static_cast<int16_t>(centredTextX(&lines[1]) - x);
    HDC measure = GetDC(nullptr);
    HGDIOBJ old = SelectObject(measure, lines[1].font);
    SIZE size{0, 0};
    GetTextExtentPoint32(measure, lines[1].text, static_cast<int>(std::strlen(lines[1].text)), &size);
    SelectObject(measure, old);
    ReleaseDC(nullptr, measure);
    // The pair moves up by one line and the gap, so the second line stands where a single one
    // would. A text 16 high lifts the first line by 21.
    y -= size.cy + kQuestionGap;
  }
  DrawTextStructs(x, y, dc, kQuestionGap, n, lines);
  return TextStructsRegion(x, y, kQuestionGap, n, lines);
}

// Draws a flag from a picture file or a random frame of a postcard movie, with frame and shadow.
// Both sources end up in pictureDib; pictureHandle or movie tells which one it was and how it is
// released. The caller owns the returned region.
HRGN GameObject::drawCountryPicture(HDC dc, int entry) {
  const uint16_t country = GameCountryID(instance, entry);
  const int nameId = GetPlaceNameIndex(instance, country, COUNTRIES);
  char folder[16] = "";
  GetPostcardDirFromNameID(nameId, folder);
  char folderPath[64] = "";
  MakePostcardFolderPath(folderPath, folder);
  char file[96];
  char path[260];
  BITMAPINFOHEADER* pictureDib = nullptr;
  HGLOBAL pictureHandle = nullptr;
  PAVIFILE movieFile = nullptr;
  PAVISTREAM movieStream = nullptr;
  PAVI* movie = nullptr;
  if (questionType == WHICH_COUNTRY_FOR_THIS_FLAG) {
    _snprintf(file, sizeof file - 1, "%sflag.jpg", folderPath);
    // _snprintf writes no NUL when the text fills the buffer, so the last byte is set by hand.
    file[sizeof file - 1] = 0;
    if (!FileName(file, path)) {
      ReportError(kErrorOwnText, 0, "WHICH_COUNTRY_FOR_THIS_FLAG - failed to get filename for : %s", file);
      return nullptr;
    }
    pictureHandle = LoadJpegFile(path);
    if (!pictureHandle) {
      // The JPEG is tried first; path then changes to the bitmap's name, which is also the name
      // reported if both fail.
      ChangeExtension(path, ".bmp");
      pictureHandle = LoadDibFile(path);
    }
    if (!pictureHandle) {
      ReportError(kErrorOwnText, 0, "WHICH_COUNTRY_FOR_THIS_FLAG - failed to open : %s", path);
      return nullptr;
    }
    pictureDib = static_cast<BITMAPINFOHEADER*>(GlobalLock(pictureHandle));
  } else {
    _snprintf(file, sizeof file - 1, "%spostcard.avi", folderPath);
    file[sizeof file - 1] = 0;
    if (!FileName(file, path)) {
      ReportError(kErrorOwnText, 0, "ask_WHICH_COUNTRY_FOR_THIS_POSTCARD_Question - failed to get filename for : %s",
                  file);
      return nullptr;
    }
    if (AVIFileOpen(&movieFile, path, OF_READ, nullptr) != AVIERR_OK) {
      ReportError(kErrorReadFile, 0, path);
      return nullptr;
    }
    if (AVIFileGetStream(movieFile, &movieStream, streamtypeVIDEO, 0) != AVIERR_OK) {
      AVIFileRelease(movieFile);
      ReportError(kErrorOwnText, 0, "Stream constructor failed - postcardFile.");
      return nullptr;
    }
    AVISTREAMINFO info{};
    AVIStreamInfo(movieStream, &info, sizeof info);
    // An empty stream is refused here, because the random frame below is drawn from 0 to dwLength
    // - 1.
    if (info.fccType != streamtypeVIDEO || info.dwLength == 0) {
      AVIStreamRelease(movieStream);
      AVIFileRelease(movieFile);
      ReportError(kErrorOwnText, 0,
                  "ask_WHICH_COUNTRY_FOR_THIS_POSTCARD_Question - found postcard.avi : %s of length zero.", path);
      return nullptr;
    }
    movie = PAVICreate(ZRW_AVIStreamOpenFrame(movieStream, 8), movieStream);
    getAVIFrame(movie, RandomInRange(0, static_cast<int>(info.dwLength) - 1));
    pictureDib = movie->currentFrame;
    if (!pictureDib) {
      ReportError(kErrorOwnText, 0, "ask_WHICH_COUNTRY_FOR_THIS_POSTCARD_Question - found lpbi of postcardFrame is NULL.");
      return nullptr;
    }
  }

  const int w = pictureDib->biWidth, h = DibHeightOf(pictureDib);
  const POINT at = PicturePlace(w, h);
  const POINT inPiece = {0, 0};
  // The piece is 6 pixels larger than the picture to the right and below, which leaves room for
  // the shadow. A picture of 200 by 150 gets a piece of 206 by 156, with the picture at its
  // top-left corner.
  BITMAPINFOHEADER* piece = GetShadedDibRectBits(dc, theOrbl, &w, h, at.x, at.y, at.x + w + 6, at.y + h + 6, &inPiece,
                                                 1, kPictureShade, backgroundCopy);
  if (piece) {
    // A movie frame takes on the piece's colours and is copied into it, so that one drawing shows
    // both. A picture from a file is drawn over the piece afterwards.
    if (movie) {
      ConvertDIBColors(piece, pictureDib);
      CopyPAVIOntoDIB(movie, piece, 0, 0);
    }
    CopyDIBOntoDC(at.x, at.y, dc, TheProgramPalette.handle, piece);
    GlobalFree(reinterpret_cast<HGLOBAL>(piece));
  }
  if (!movie) CopyDIBOntoDC(at.x, at.y, dc, TheProgramPalette.handle, pictureDib);
  DrawBlackFrame(dc, at.x - 1, at.y - 1, at.x + w + 1, at.y + h + 1);

  if (pictureHandle) {
    GlobalUnlock(pictureHandle);
    GlobalFree(pictureHandle);
  }
  if (movie) {
    // Released from the inside out: the frame getter, the reader, the stream, then the file.
    // pictureDib belongs to the movie here and is not freed by itself.
    if (movie->getter) AVIStreamGetFrameClose(movie->getter);
    PAVIFree(movie);
    AVIStreamRelease(movieStream);
    AVIFileRelease(movieFile);
  }
  // Covers the black frame on the left and top and the shadow on the right and bottom.
  return CreateRectRgn(at.x - 1, at.y - 1, at.x + w + 6, at.y + h + 6);
}

// ---- the flag question -----------------------------------------------------------------------------

HRGN GameObject::ask_WHICH_FLAG_FOR_THIS_COUNTRY_Question(HDC dc) {
  // The object lasts as long as its question, so one that still exists here is reported and not
  // replaced.
  if (miniFlagsObject) {
    ReportError(kErrorOwnText, 0, "GameObject::ask_WHICH_FLAG_FOR_THIS_COUNTRY_Question found miniFlagsObject already defined.");
    return nullptr;
  }
  miniFlagsObject = new MiniFlagsQuObject(mainWindowHandle);
  const int c = 320;
  POINT places[3];
  for (int i = 0; i < 3; ++i) {
    const int w = MiniFlagWidth(instance, questionCountries[i]);
    MiniFlagWidths[i] = w;
    // Flag 2 is centred at the top; flags 1 and 3 stand below it, 35 pixels either side of the
    // centre, so their gap is 70 whatever their widths. With widths of 120 the corners are (165,
    // 210), (260, 70) and (355, 210).
    places[i] = i == 0 ? POINT{c - w - 35, 210} : i == 1 ? POINT{c - w / 2, 70} : POINT{c + 35, 210};
    // One pixel larger on each side for the black frame; the mouse is tested against the same
    // rectangle.
    flagRects[i] = RECT{places[i].x - 1, places[i].y - 1, places[i].x + w + 1, places[i].y + kMiniFlagHeight + 1};
  }
  RECT group = flagRects[0];
  for (int i = 1; i < 3; ++i) UnionRect(&group, &group, &flagRects[i]);
  // The extra 14 pixels give the shadows room. With widths of 120 the group runs from (164, 69) to
  // (490, 305), and flag 1 lies at (1, 141) in it.
  group.right += 14;
  group.bottom += 14;
  MiniFlagsGroupRect = group;
  POINT relative[3];
  for (int i = 0; i < 3; ++i) {
    relative[i] = POINT{places[i].x - group.left, places[i].y - group.top};
    // Pair 0 holds the line spacing of other texts, so the flags start at pair 1.
    GameLayoutPairs[i + 1] = relative[i];
  }
  const int shift = SmallScreen ? CaptionMenuHeight : 0;
  BITMAPINFOHEADER* piece =
      GetShadedDibRectBits(dc, theOrbl, MiniFlagWidths, kMiniFlagHeight, group.left, group.top - shift, group.right,
                           group.bottom - shift, relative, 3, 7, backgroundCopy);
  if (!piece) return nullptr;
  const int pieceHeight = DibHeightOf(piece);
  auto** pieceRows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * static_cast<size_t>(pieceHeight)));
  auto** flagRows = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * kMiniFlagHeight));
  if (!pieceRows || !flagRows) {
    std::free(pieceRows);
    std::free(flagRows);
    GlobalFree(reinterpret_cast<HGLOBAL>(piece));
    ReportError(kErrorMemory, 0);
    return nullptr;
  }
  BuildDibRowTable(piece, pieceRows);
  for (int i = 0; i < 3; ++i) {
    // The country's number is also the number of its frame in the flag movie.
    getAVIFrame(miniFlagsPAVI, questionCountries[i]);
    // This copy serves twice: it is put into the piece now and kept for the highlighting later. It
    // already has the piece's colours, so its rows can be copied as they are.
    miniFlagsObject->makeFlagCopy(miniFlagsPAVI, i + 1, piece);
    BITMAPINFOHEADER* flag = miniFlagsObject->picture(i + 1);
    // A flag without a copy, or with one smaller than the rectangle to be copied, is left out; its
    // shadow and frame still appear.
    if (!flag || DibHeightOf(flag) < kMiniFlagHeight || flag->biWidth < MiniFlagWidths[i]) continue;
    BuildDibRowTable(flag, flagRows);
    CopyRowRect(pieceRows, flagRows, 0, 0, MiniFlagWidths[i], kMiniFlagHeight, relative[i].x, relative[i].y);
  }
  std::free(pieceRows);
  std::free(flagRows);
  CopyDIBOntoDC(group.left, group.top - shift, dc, TheProgramPalette.handle, piece);
  GlobalFree(reinterpret_cast<HGLOBAL>(piece));
  for (RECT& r : flagRects) {
    // The rectangles move up just now, because the group and the relative places were worked out
    // from the normal layout. From here on they match what is on the window and can be compared
    // with mouse positions.
    OffsetRect(&r, 0, -shift);
    DrawBlackFrame(dc, r.left, r.top, r.right, r.bottom);
  }
  return CreateRectRgn(group.left - 1, group.top - shift - 1, group.right + 1, group.bottom - shift + 1);
}

namespace {
POINT PointOf(LPARAM lParam) {
  // The signed casts keep positions left of or above the window negative: 0xFFFB becomes -5, not
  // 65531.
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}
}  // namespace

// The common gate of the mouse handlers, true just while a flag question counts down and its flags
// exist. The argument is the error text reported when the flags are missing.
bool GameObject::flagQuestionRunning(const char* missing) {
  if (gameState != COUNTDOWN_STATE || questionType != WHICH_FLAG_FOR_THIS_COUNTRY) return false;
  if (!miniFlagsObject) {
    ReportError(kErrorOwnText, 0, missing);
    return false;
  }
  return true;
}

// Returns the flag's number, 1 to 3, or 0 for none. PtInRect leaves out the right and bottom
// edges.
int GameObject::flagAt(POINT point) const {
  for (int k = 0; k < 3; ++k)
    if (PtInRect(&flagRects[k], point)) return k + 1;
  return 0;
}

void GameObject::game_lbdown(WPARAM, LPARAM lParam) {
  if (!flagQuestionRunning("GameObject::game_lbdown - found miniFlagsObject set to NULL.")) return;
  const int k = flagAt(PointOf(lParam));
  // Set before selectFlag, which notes the highlight just for the selected flag. A press beside
  // the flags stores 0, so later moves and the release do nothing.
  miniFlagsObject->selectedFlag = static_cast<int16_t>(k);
  if (!k) return;
  miniFlagsObject->selectFlag(k);
  if (playerButtons[k - 1]) playerButtons[k - 1]->drawPressed(1);
}

void GameObject::gameMouseMove(WPARAM, LPARAM lParam) {
  if (!flagQuestionRunning("GameObject::gameMouseMove - in WHICH_FLAG_FOR_THIS_COUNTRY found miniFlagsObject to be NULL."))
    return;
  const int k = miniFlagsObject->selectedFlag;
  if (!k) return;
  const bool over = PtInRect(&flagRects[k - 1], PointOf(lParam)) != FALSE;
  // Redraws just when the pointer crosses the held flag's edge; highlighted remembers which side
  // it was on.
  if (over && !miniFlagsObject->highlighted) {
    miniFlagsObject->selectFlag(k);
    if (playerButtons[k - 1]) playerButtons[k - 1]->drawPressed(1);
  } else if (!over && miniFlagsObject->highlighted) {
    miniFlagsObject->deselectFlag(k);
    if (playerButtons[k - 1]) playerButtons[k - 1]->drawPressed(0);
  }
}

void GameObject::game_lbup(WPARAM, LPARAM lParam) {
  if (!flagQuestionRunning("GameObject::game_lbup - found miniFlagsObject set to NULL.")) return;
  const int k = miniFlagsObject->selectedFlag;
  if (!k) return;
  // Has to come before selectedFlag is cleared, as deselectFlag resets highlighted just for the
  // selected flag.
  miniFlagsObject->deselectFlag(k);
  if (playerButtons[k - 1]) playerButtons[k - 1]->drawPressed(0);
  miniFlagsObject->selectedFlag = 0;
  // The place of the release decides the answer: a release over flag 3 presses button 2, counted
  // from 0, and one beside the flags answers nothing.
  const int on = flagAt(PointOf(lParam));
  if (on) executeButtonPress(on - 1, 0, 2);
}

LRESULT GameObject::gameNCHITTEST(LRESULT hitTest) {
  if (!flagQuestionRunning("GameObject::gameNCHITTEST - in WHICH_FLAG_FOR_THIS_COUNTRY found miniFlagsObject to be NULL."))
    return hitTest;
  // Outside the client area the window gets no ordinary mouse moves unless it has the capture, so
  // the highlight is taken off here. The flag stays selected, and gameMouseMove can highlight it
  // again when the pointer returns.
  if (miniFlagsObject->selectedFlag && miniFlagsObject->highlighted && hitTest != HTCLIENT)
    miniFlagsObject->deselectFlag(miniFlagsObject->selectedFlag);
  return hitTest;
}
