// The game screen's drawing helpers: text sets measured, drawn and turned into regions, background
// pieces copied and restored, drop shadows, score columns and the exploding letters.
#include "game/gametext.h"

#include <cstdlib>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "game/player.h"
#include "imaging/bbits.h"
#include "imaging/regioncopy.h"
#include "imaging/shading.h"
#include "platform/crt.h"
#include "platform/win.h"

// Measures, draws and erases the game's texts, and prepares shaded pieces of the background. A set
// of TextStruct entries is laid out by the same rule in SetBox and DrawTextStructs, so a region
// made for a set fits what is drawn with the same position and gap. Erasing goes from region to
// bounding box, to a piece of the background DIB, to the back buffer and then to the window.
// GameScoreColumns is shared state: SetupColumnAndScoreOffsets fills it, and the score texts read
// it as x offsets.
ScoreColumns GameScoreColumns = {0, 0, 0, 0};

// The entries start zeroed, with empty text and no offset, but with newLine set so that each
// begins its own line unless told otherwise. The caller releases the set with std::free.
TextStruct* CreateTextStructSpace(int count) {
  if (count <= 0) {
    ReportError(kErrorOwnText, 0, "CreateTextStructSpace - passed zero numStructs.");
    return nullptr;
  }
  auto* set = static_cast<TextStruct*>(std::calloc(static_cast<size_t>(count), sizeof(TextStruct)));
  if (!set) {
    ReportError(kErrorOwnText, 0, "CreateTextStructSpace - failed to create space.");
    return nullptr;
  }
  for (int i = 0; i < count; ++i) set[i].newLine = 1;
  return set;
}

namespace {

SIZE Extent(HDC dc, const TextStruct& entry) {
  HGDIOBJ old = SelectObject(dc, entry.font);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, entry.text, static_cast<int>(strnlen(entry.text, kTextStructText)), &size);
  SelectObject(dc, old);
  return size;
}

// The box of a set drawn at (x, y): lines start where DrawTextStructs starts them.
RECT SetBox(HDC dc, int x, int y, int gap, int count, const TextStruct* set) {
  // The left edge stays at x, and offsets can only push the right edge outwards.
  RECT box = {x, y, x, y};
  int lineY = y;
  int previousHeight = 0;
  for (int i = 0; i < count; ++i) {
    const SIZE size = Extent(dc, set[i]);
    // The line moves down by the height of the entry just before, not of the tallest on its line.
    // From y = 450, with a height of 16 and a gap of 5, the next line is at 471. DrawTextStructs
    // has to keep the same rule, or parts of a text would fall outside its region.
    if (i > 0 && set[i].newLine) lineY += previousHeight + gap;
    previousHeight = size.cy;
    const LONG right = x + set[i].xOffset + size.cx;
    if (right > box.right) box.right = right;
    if (lineY + size.cy > box.bottom) box.bottom = lineY + size.cy;
  }
  return box;
}

}  // namespace

// Measures on the screen DC, so no drawing DC is needed and a text's region can be known before it
// is drawn. The caller owns the region.
HRGN TextStructsRegion(int x, int y, int gap, int count, const TextStruct* set) {
  HDC dc = GetDC(nullptr);
  const RECT box = SetBox(dc, x, y, gap, count, set);
  ReleaseDC(nullptr, dc);
  return CreateRectRgn(box.left, box.top, box.right, box.bottom);
}

// Puts each font back but leaves the DC with a transparent background and the last entry's colour.
void DrawTextStructs(int x, int y, HDC dc, int gap, int count, const TextStruct* set) {
  SetBkMode(dc, TRANSPARENT);
  int lineY = y;
  int previousHeight = 0;
  for (int i = 0; i < count; ++i) {
    const SIZE size = Extent(dc, set[i]);
    if (i > 0 && set[i].newLine) lineY += previousHeight + gap;
    previousHeight = size.cy;
    HGDIOBJ old = SelectObject(dc, set[i].font);
    SetTextColor(dc, set[i].colour);
    TextOut(dc, x + set[i].xOffset, lineY, set[i].text, static_cast<int>(strnlen(set[i].text, kTextStructText)));
    SelectObject(dc, old);
  }
}

// Skips null arguments and leaves the given regions untouched. The result is a new region that the
// caller has to delete, empty if nothing was passed.
HRGN UnionOfFourRegions(HRGN a, HRGN b, HRGN c, HRGN d) {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  for (HRGN r : {a, b, c, d})
    if (r) CombineRgn(all, all, r, RGN_OR);
  return all;
}

bool IsRegionEmpty(HRGN region) {
  if (!region) return true;
  // Zeroed first, so a failed GetRgnBox leaves the zero box and the region counts as empty.
  RECT box{0, 0, 0, 0};
  if (GetRgnBox(region, &box) == NULLREGION) return true;
  return box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0;
}

// Moves the rows for a small screen, then clips to the picture. The order matters: with a
// CaptionMenuHeight of 40, a top of -10 becomes 30, whereas clipping first would give 40. The
// caller frees the piece with GlobalFree.
BITMAPINFOHEADER* GameDIBRectBitsFromDib(int left, int top, int right, int bottom, BITMAPINFOHEADER* dib) {
  if (SmallScreen) {
    top += CaptionMenuHeight;
    bottom += CaptionMenuHeight;
  }
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (dib) {
    if (right > dib->biWidth) right = dib->biWidth;
    const int height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
    if (bottom > height) bottom = height;
  }
  BITMAPINFOHEADER* piece = CreatePartDIBCopy(dib, left, top, right, bottom);
  if (!piece) ReportError(kErrorOwnText, 0, "LPBITMAPINFOHEADER - returned NULL lpbi by CreatePartDIBCopy.");
  return piece;
}

// Restores the bounding box and not the region's exact shape, so anything else drawn in the back
// buffer inside that box is overwritten as well.
void GameClearRegionOfBackgroundFromDIB(HRGN region, HWND window, HBITMAP backBuffer, HPALETTE palette,
                                        BITMAPINFOHEADER* background) {
  if (IsRegionEmpty(region)) return;
  RECT box;
  GetRgnBox(region, &box);
  BITMAPINFOHEADER* piece = GameDIBRectBitsFromDib(box.left, box.top, box.right, box.bottom, background);
  if (!piece) {
    ReportError(kErrorOwnText, 0, "GameClearRegionOfBackgroundFromDIB - returned NULL lpbi by GameDIBRectBitsFromDib.");
    return;
  }
  // The piece was clipped at the left edge of the picture, so the target is clipped too: with a
  // box starting at -5, the unclipped target would shift the background 5 pixels to the left.
  CopyDIBOntoBmp(box.left < 0 ? 0 : box.left, box.top < 0 ? 0 : box.top, window, backBuffer, palette, piece);
  // The cast relies on pointer and handle being the same, as they are for fixed global memory.
  GlobalFree(reinterpret_cast<HGLOBAL>(piece));
}

// The back buffer has to be restored first, because the window is then filled from it, through the
// region.
void GameRestoreRegion(HRGN region, HWND window, HBITMAP backBuffer, HPALETTE palette, BITMAPINFOHEADER* background) {
  GameClearRegionOfBackgroundFromDIB(region, window, backBuffer, palette, background);
  if (!IsRegionEmpty(region)) CopyBmpRegionOntoWindow(region, window, backBuffer);
}

// Makes four rectangles a picture, as two pairs of a strip and the whole shadow. A 100 by 50
// picture at (10, 20) with a shade of 4 has the shadow 14, 24, 114, 74, the strip below it 14, 70,
// 109, 74 and the strip to the right 110, 24, 114, 74. The caller frees the array.
RECT* GetGameShadeStructs(const int* widths, int height, const POINT* positions, int count, int shade) {
  auto* pairs = static_cast<RECT*>(std::calloc(static_cast<size_t>(count) * 4, sizeof(RECT)));
  if (!pairs) {
    ReportError(kErrorOwnText, 0, "GetGameShadeStructs - failed to construct retStructs.");
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    const int x = positions[i].x, y = positions[i].y, w = widths[i], h = height, s = shade;
    const RECT shadow = {x + s, y + s, x + s + w, y + h + s};
    pairs[4 * i] = RECT{x + s, y + h, x + w - 1, y + h + s};      // the strip under the picture
    pairs[4 * i + 1] = shadow;
    pairs[4 * i + 2] = RECT{x + w, y + s, x + w + s, y + h + s};  // the strip to its right
    pairs[4 * i + 3] = shadow;
  }
  return pairs;
}

BITMAPINFOHEADER* GetShadedDibRectBits(HDC, OrbelWin*, const int* widths, int height, int left, int top, int right,
                                       int bottom, const POINT* positions, int count, int shade,
                                       BITMAPINFOHEADER* background) {
  BITMAPINFOHEADER* piece = GameDIBRectBitsFromDib(left, top, right, bottom, background);
  if (!piece) {
    ReportError(kErrorOwnText, 0, "GetShadedDibRectBits - retrieved NULL from GameDIBRectBitsFromDib.");
    return nullptr;
  }
  RECT* pairs = GetGameShadeStructs(widths, height, positions, count, shade);
  // Without the rectangles the piece is still returned, just unshaded. The positions are passed on
  // as they are, without left and top being subtracted.
  if (!pairs) return piece;
  ShadeRectsGreyWithEdges(piece, 2 * count, pairs);
  std::free(pairs);
  return piece;
}

// Only reports; the caller goes on with the same text, so this does not replace a bounded copy.
void CheckString(const char* text, int max) {
  if (static_cast<int>(std::strlen(text)) > max) ReportError(kErrorOwnText, 0, "CheckString found an over-long string.");
}

int GameTextWidth(HFONT font, const char* text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// Has to run again when the players or their names change. If the widest label is 150, the first
// heading 120 and the second 100, the columns are 155 and 280, and the values start at the middle
// of their headings, 215 and 330.
void SetupColumnAndScoreOffsets(HWND window, HFONT font, const PlayerRecord* players, int count) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  auto width = [dc](const char* text) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
    return static_cast<int>(size.cx);
  };
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    char label[64];
    // The label must read as in getTextStruct's text mode 8, or the measured width would not fit
    // the names drawn.
    _snprintf(label, sizeof label - 1, "player : %s", players[i].name);
    label[sizeof label - 1] = 0;
    const int w = width(label);
    if (w > widest) widest = w;
  }
  const int milesWidth = width("Miles this round.");
  GameScoreColumns.milesColumn = widest + 5;
  GameScoreColumns.milesValueColumn = widest + 5 + milesWidth / 2;
  GameScoreColumns.mileageColumn = GameScoreColumns.milesColumn + milesWidth + 5;
  GameScoreColumns.mileageValueColumn = GameScoreColumns.mileageColumn + width("Current mileage.") / 2;
  SelectObject(dc, old);
  ReleaseDC(window, dc);
}

// ---- exploding texts -------------------------------------------------------------------------------

namespace {
// With 20 frames, a line takes about a second to come together.
constexpr DWORD kExplodingFrameMs = 50;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
}  // namespace

// These messages ask to close or control the window, so drawExplodingText posts them back without
// cutting the flight short.
bool KeepsAnimationGoing(UINT message) {
  return message == WM_SYSCOMMAND || message == WM_CLOSE || message == WM_DESTROY || message == WM_QUIT;
}

// The x offset of every character from the start of the text, by the font's character widths.
void wyqesMeasureText(HDC dc, const char* text, int length, int* offsets) {
  int x = 0;
  for (int i = 0; i < length; ++i) {
    offsets[i] = x;
    // Taken as unsigned, since a character above 127 could otherwise turn into a negative number
    // and ask for the wrong width. Widths of 8, 5 and 8 give the offsets 0, 8 and 13.
    const UINT c = static_cast<unsigned char>(text[i]);
    int width = 0;
    if (!GetCharWidth(dc, c, c, &width)) {
      ReportError(kErrorOwnText, 1, "GetCharWidth failed in wyqesMeasureText in game.cxx");
      width = 0;
    }
    x += width;
  }
}

// Returns true after a full flight and false when a click or a message cut it short; the caller
// then draws the finished line itself. The first frame is drawn on work as it comes, so the caller
// must have copied back into it beforehand.
bool drawExplodingText(HDC screen, HDC work, HDC back, ExplodingLetter* letters, const char* text, int length, int frames) {
  DWORD previous = GetTickCount();
  // If Enter is already down, key messages do not end the flight; otherwise the key press that led
  // here could cut it at once.
  const bool enterHeld = GetKeyState(VK_RETURN) < 0;
  GetAsyncKeyState(VK_LBUTTON);  // forget a press made before the flight
  for (int frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < length; ++i)
      if (!TextOut(work, letters[i].at.x, letters[i].at.y, text + i, 1))
        ReportError(kErrorOwnText, 1, "TextOut failed in drawExplodingText in game.cxx");
    BitBlt(screen, 0, 0, kScreenWidth, kScreenHeight, work, 0, 0, SRCCOPY);
    previous = BusyWaitUntil(previous + kExplodingFrameMs);
    for (int i = 0; i < length; ++i) {
      letters[i].at.x -= letters[i].velocity.x;
      letters[i].at.y -= letters[i].velocity.y;
    }
    // Wipes the letters from work, so that the next frame does not leave a trail.
    BitBlt(work, 0, 0, kScreenWidth, kScreenHeight, back, 0, 0, SRCCOPY);
    // The high bit means that the button is down now, the low bit that it was pressed since the
    // last call, so a quick click between two frames counts too.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8001) return false;
    MSG msg;
    if (PumpOneMessageNoCommands(&msg)) {
      // Posted back so that the message is not lost to the animation and can be handled after it.
      PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      if (KeepsAnimationGoing(msg.message)) continue;
      if (enterHeld && (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)) continue;
      return false;
    }
  }
  return true;
}
