// Painting of the main window: the mode's background, the globe frame with its labels, the small
// globe (or its hidden picture), and the mode's own pictures; the frame fetch with the mode's
// post-processing, the label pass, and the whole-window redraw.
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/textconv.h"
#include "app/timelinebar.h"
#include "features/postcard.h"
#include "features/prefs.h"
#include "game/game.h"
#include "globe/cityview.h"
#include "globe/colouring.h"
#include "globe/infoline.h"
#include "globe/labels.h"
#include "globe/navigate.h"
#include "globe/places.h"
#include "globe/tiling.h"
#include "globe/worldclock.h"
#include "globe/worldclockpanel.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/mcimovie.h"
#include "media/ozone.h"
#include "media/tmlnmovi.h"
#include "platform/win.h"
#include "stats/chart.h"
#include "stats/shadedchart.h"
#include "stats/statformat.h"

// RedrawWholeWindow sets this to 1 around its synchronous repaint and back to 0 afterwards, so
// code that runs during the repaint can tell it from an ordinary paint. It is a flag and not a
// count, so such redraws must not be nested.
int WholeWindowRedrawing = 0;

namespace {

// The fixed y positions are written for a window with caption and menu; where SmallScreen is set,
// the result is subtracted from them. With a height of 40, an item at y 94 is drawn at 54.
int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

// Right and bottom edges are exclusive, as in the Windows API, so rectangles that merely touch do
// not meet, and an empty rectangle meets nothing.
bool Meets(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != 0;
}

// No small-screen shift is applied here: globeX and globeY are taken as they stand, whereas
// SlaveArea starts from constants and has to shift them.
RECT GlobeArea(const OrbelWin* w) { return RECT{w->globeX, w->globeY, w->globeX + kGlobeAreaSize, w->globeY + kGlobeAreaSize}; }

// This is the box around the small globe's disc. Damage in a corner outside the disc therefore
// also counts as a hit and causes a redraw.
RECT SlaveArea() {
  const int shift = SmallScreenShift();
  return RECT{kSlaveGlobeX, kSlaveGlobeY - shift, kSlaveGlobeX + kSlaveGlobeSize, kSlaveGlobeY + kSlaveGlobeSize - shift};
}

// Paints width x height through a memory bitmap compatible with `dc`, with the program's palette
// selected and realized on an 8-bit display: `draw` paints into the memory DC, which is then copied
// to (x, y) of `dc`. Nothing is drawn when the memory DC or bitmap cannot be made.
template <typename Draw>
void PaintThroughMemoryBitmap(HDC dc, int x, int y, int width, int height, Draw draw) {
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap is made from `dc` and not from `memory`: a new memory DC holds a 1 x 1 monochrome
  // bitmap, so one made to match it would be monochrome too.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    HPALETTE oldPalette = nullptr;
    // On an 8-bit display, colours are palette entries, so the palette has to be in place before
    // `draw` runs.
    if (DisplayBitsPerPixel == 8) {
      oldPalette = SelectPalette(memory, OrbelWin::GetPalette(), FALSE);
      RealizePalette(memory);
    }
    draw(memory);
    // The finished picture reaches the target in one copy, so no half-drawn state shows. A clip
    // region set on `dc` takes effect here, not during `draw`.
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    if (oldPalette) SelectPalette(memory, oldPalette, FALSE);
    // The bitmap must be out of the DC before it is deleted, as a bitmap that is still selected
    // cannot be freed.
    SelectObject(memory, old);
  }
  // Either handle may have failed on its own, so each is tested separately.
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
}

// The hidden picture: a DIB resource drawn in place of the small globe.
void DrawHiddenSmallGlobePicture(HDC dc) {
  HINSTANCE instance = GetAppInstance();
  HRSRC found = FindResource(instance, "DIB_BMP_STUP", "DIB");
  if (!found) return;  // nothing is drawn without the picture
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) {
    ReportError(kErrorOwnText, 1, "Could not load required DIB %s from LoadResource.", "DIB_BMP_STUP");
    return;
  }
  // The pointer leads into the module's own resource data. It stays valid while the module is
  // loaded, and there is nothing to free.
  auto* header = static_cast<BITMAPINFOHEADER*>(LockResource(loaded));
  if (!header) {
    ReportError(kErrorOwnText, 1, "Could not load required bitmap %s from LockResource.", "DIB_BMP_STUP");
    return;
  }
  // A negative biHeight marks a DIB stored top-down. The bitmap and the drawing need the plain
  // size, so -200 becomes 200.
  const int width = header->biWidth, height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  // The position packs two signed 32-bit numbers, x in the low half and y in the high half:
  // 0x0000000A00000014 gives x 20, y 10.
  const uint64_t position = GetSlaveGlobePosition();
  PaintThroughMemoryBitmap(dc, static_cast<int32_t>(position & 0xFFFFFFFF), static_cast<int32_t>(position >> 32),
                           width, height, [&](HDC memory) {
                             if (HDRAWDIB drawDib = DrawDibOpenAndSetPalette(OrbelWin::GetPalette())) {
                               // With a null bits pointer, DrawDibDraw takes the pixels that
                               // follow the header and colour table in memory, which is how a DIB
                               // resource is laid out.
                               DrawDibDraw(drawDib, memory, 0, 0, width, height, header, nullptr, 0, 0, width,
                                           height, 0);
                               DrawDibClose(drawDib);
                             }
                           });
}

}  // namespace

// ---- the hidden picture ---------------------------------------------------------------------------

int SmallGlobeShowsHiddenPicture() {
  char home[41] = "";
  // Both settings are read again on each call, and DrawSlaveGlobe calls this for each drawing, so
  // a changed setting shows at the next repaint. Without an entry the home location is "London".
  GetPrivateProfileString("Home Location", "Home Location Name", "London", home, sizeof home, ".\\orbel.ini");
  char firstName[81] = "";
  char fallback[81] = "";
  // String resource 1 stands in for the first player's name when the Names section has no
  // Player(1) entry.
  LoadString(GetAppInstance(), 1, fallback, sizeof fallback);
  char key[16];
  std::snprintf(key, sizeof key, "Player(%d)", 1);
  GetPrivateProfileString("Names", key, fallback, firstName, sizeof firstName, "orbelhi.ini");
  // The picture is shown when the home location equals the first player's name, ignoring case:
  // "PARIS" matches "Paris".
  return lstrcmpi(home, firstName) == 0 ? 1 : 0;
}

// ---- painting ---------------------------------------------------------------------------------------

LRESULT OrbelWin::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT paint;
  HWND window = GetHandle();
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return 0;
  // SelectClipRgn works on a copy of the region, so the handle made here stays ours and is deleted
  // at the end.
  HRGN clip = CreateRectRgnIndirect(&paint.rcPaint);
  SelectClipRgn(dc, clip);
  // The background comes first because everything after it is laid on top of it. For the same
  // reason the globe is painted before the statistics chart drawn over it.
  PaintBackground(this, dc, &paint);
  const int32_t m = modeParameters.mode;
  if (m == kModeStatistics) {
    if (chart) {
      if (modeParameters.submode == kGlobeChartId && chart->isShowingData()) PaintGlobeArea(dc, &paint);
      chart->paint(&paint.rcPaint);
    }
  } else if (m == kModeQuizGame) {
    if (game)
      game->gamePaint();
    else
      ReportError(kErrorOwnText, 0, "::Paint in game mode found game set to NULL");
  } else if (m == kModePostcards) {
    RepaintPostcardPage(dc, this);
  } else if (m == kModeWorldClock) {
    PaintGlobeArea(dc, &paint);
    DrawTimeZoneLabel(dc, &paint);
  } else if ((m >= 2201 && m <= 2204) || (m >= 2301 && m <= 2309)) {
    // A movie that is playing is left alone. A stopped one is asked to show its current position
    // again, limited to the damaged rectangle.
    if (modeMovie && !modeMovie->IsPlaying()) modeMovie->SeekAndShowRect(modeMovie->GetPosition(), paint.rcPaint);
  } else if ((m >= 2401 && m <= 2403) || (m >= 2405 && m <= 2407)) {
    // Control 20 may be absent or of another class. The cast then gives null and nothing is drawn.
    if (auto* bar = dynamic_cast<TimeLineBar*>(findControl(20)))
      if (bar->movie) bar->movie->DrawFrame(bar->GetPosition(), &paint.rcPaint);
  } else if (m == 2404) {
    RedrawOzoneTimeLine(&paint.rcPaint);
  } else if ((m >= 2501 && m <= 2504) || m == 2506) {
    if (cityZoomView) cityZoomView->Paint(dc, &paint.rcPaint);
  } else if (m >= 2601 && m <= 2611) {
    // The story's movie window paints itself.
  } else {
    PaintGlobeArea(dc, &paint);
  }
  // This depends on the layout and not on the mode, so it stands outside the chain above.
  // DrawSlaveGlobe sets a clip region of its own and then removes it, so later drawing on this DC
  // would no longer be held to `clip`.
  if (modeParameters.layout == kLayoutMainWithSmallGlobe) PaintSlaveGlobeArea(dc, &paint);
  SelectClipRgn(dc, nullptr);
  if (clip) DeleteObject(clip);
  EndPaint(window, &paint);
  // This comes after EndPaint, when the DC has been given back and the paint cycle is closed.
  RunVideoCardTest();
  return 0;
}

// Returns 1 once the background is copied, and 0 if the memory DC cannot be made or the bitmap
// cannot be selected.
int PaintBackground(OrbelWin* w, HDC dc, const PAINTSTRUCT* paint) {
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  HGDIOBJ old = SelectObject(memory, w->backgroundBitmap);
  if (!old) {
    DeleteDC(memory);
    ReportError(kErrorOwnText, 0, "Error selecting bitmap in Orbelglo ::PaintBackground");
    return 0;
  }
  HPALETTE palette = OrbelWin::GetPalette();
  HPALETTE oldMemoryPalette = palette ? SelectPalette(memory, palette, FALSE) : nullptr;
  RECT area = paint->rcPaint;
  // The copy below works in logical units, so the damaged rectangle is converted first. The same
  // corner serves as source and target, which means the background bitmap is laid out in window
  // coordinates.
  DPtoLP(dc, reinterpret_cast<POINT*>(&area), 2);
  HPALETTE oldPalette = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
  if (DisplayBitsPerPixel == 8) RealizePalette(dc);
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left, area.top,
         SRCCOPY);

  // Not over the statistics, nor over the postcard page, which lies on the word's place and is
  // drawn into the background only when it changes.
  if (IsWindowVisible(w->GetHandle()) && w->modeParameters.mode != kModeStatistics &&
      w->modeParameters.mode != kModePostcards) {
    HFONT oldFont = static_cast<HFONT>(SelectObject(dc, GetOrbelXB11Font()));
    // The text is measured with the font already selected, since the extent depends on it. The box
    // is then exactly as large as the word, and the word is redrawn only when damage reaches it.
    SIZE extent{};
    GetTextExtentPoint32(dc, "Find", 4, &extent);
    const int shift = SmallScreenShift();
    RECT word{417, 94 - shift, 417 + extent.cx, 94 - shift + extent.cy};
    if (Meets(word, paint->rcPaint)) {
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
      DrawText(dc, "Find", -1, &word, DT_SINGLELINE | DT_VCENTER);
      SetTextColor(dc, oldColour);
      SetBkMode(dc, oldMode);
    }
    SelectObject(dc, oldFont);
  }
  // The background copy has just covered the info line, so it is painted again here, while the
  // palette is still selected.
  w->RepaintInfoLine(dc, &paint->rcPaint);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  if (oldMemoryPalette) SelectPalette(memory, oldMemoryPalette, FALSE);
  SelectObject(memory, old);
  DeleteDC(memory);
  return 1;
}

// The whole globe is drawn as soon as any part of its area is damaged; the clip region set in
// Paint limits what reaches the screen.
void OrbelWin::PaintGlobeArea(HDC dc, const PAINTSTRUCT* paint) {
  if (Meets(GlobeArea(this), paint->rcPaint)) DrawGlobe(dc);
}

void OrbelWin::PaintSlaveGlobeArea(HDC dc, const PAINTSTRUCT* paint) {
  if (modeParameters.layout == kLayoutMainWithSmallGlobe && Meets(SlaveArea(), paint->rcPaint))
    DrawSlaveGlobe(dc, theMainGlobe);
}

void OrbelWin::DrawGlobe(HDC dc) { BlitAviFrame(dc, globeDrawDib, globePAVI, globeX, globeY, modeParameters.overlayFlag); }

void OrbelWin::BlitAviFrame(HDC dc, HDRAWDIB drawDib, PAVI* reader, int x, int y, int withLabels) {
  // The reader needs a current frame but not a movie: a picture it still holds can be drawn.
  if (!reader || !reader->currentFrame || !dc) return;
  BITMAPINFOHEADER* frame = reader->currentFrame;
  const int width = frame->biWidth, height = frame->biHeight < 0 ? -frame->biHeight : frame->biHeight;
  PaintThroughMemoryBitmap(dc, x, y, width, height, [&](HDC memory) {
    DrawDibDraw(drawDib, memory, 0, 0, width, height, frame, nullptr, 0, 0, width, height, 0);
    // The labels go onto the memory bitmap over the frame, so picture and labels reach the window
    // together and do not flicker.
    if (withLabels && placeQueue) DisplayPlaceQueue(memory, placeQueue);
  });
}

void OrbelWin::DrawSlaveGlobe(HDC dc, GlobeRecord* mainRecord) {
  if (modeParameters.layout != kLayoutMainWithSmallGlobe || !dc) return;
  const int shift = SmallScreenShift();
  // The small globe's disc, and the main globe's area, which the small globe's outline may reach.
  HRGN clip = nullptr;
  // Without a main record the clip is the disc alone and no outline is drawn.
  if (mainRecord) clip = CreateRectRgn(mainRecord->left, mainRecord->top, mainRecord->right, mainRecord->bottom);
  HRGN disc = CreateEllipticRgn(kSlaveGlobeX + 1, kSlaveGlobeY + 1 - shift, kSlaveGlobeX + kSlaveGlobeSize + 1,
                                kSlaveGlobeY + kSlaveGlobeSize + 1 - shift);
  // With both regions, `clip` becomes their union and `disc` is just waiting to be deleted. With
  // the disc alone, the swap makes it the clip and leaves `disc` null, so the deletes at the end
  // free each region once.
  if (clip && disc)
    CombineRgn(clip, clip, disc, RGN_OR);
  else if (disc)
    std::swap(clip, disc);
  if (clip) SelectClipRgn(dc, clip);
  if (SmallGlobeShowsHiddenPicture()) {
    DrawHiddenSmallGlobePicture(dc);
  } else {
    // The fetch has to come before the blit, because BlitAviFrame takes no frame number and draws
    // whatever the reader currently holds.
    getAVIFrame(slavePAVI, slaveFrame);
    BlitAviFrame(dc, slaveDrawDib, slavePAVI, slaveX, slaveY, 0);
    if (mainRecord && mainRecord->smallGlobe && mainRecord->smallGlobe->outlineValid)
      DrawSlaveViewOutline(dc, mainRecord->smallGlobe);
  }
  SelectClipRgn(dc, nullptr);
  if (clip) DeleteObject(clip);
  if (disc) DeleteObject(disc);
}

void InvalidateGlobeAreas(HWND window) {
  if (!window) return;
  const int shift = SmallScreenShift();
  RECT globe{kGlobeAreaX, kGlobeAreaY - shift, kGlobeAreaX + kGlobeAreaSize, kGlobeAreaY + kGlobeAreaSize - shift};
  // FALSE leaves the background unerased, since Paint covers it anyway and erasing first would
  // flicker.
  InvalidateRect(window, &globe, FALSE);
  // A disc rather than its box keeps the corners around the small globe out of the repaint. If the
  // region cannot be made, the main globe's invalidation above still stands.
  HRGN disc = CreateEllipticRgn(kSlaveGlobeX, kSlaveGlobeY - shift, kSlaveGlobeX + kSlaveGlobeSize,
                                kSlaveGlobeY + kSlaveGlobeSize - shift);
  if (!disc) {
    ReportError(kErrorOwnText, 1, "Warning windows is low on resources - updates may suffer.");
    return;
  }
  InvalidateRgn(window, disc, FALSE);
  DeleteObject(disc);
}

// Drops any pending repaint of the window without painting it. The result is 1 even for a null
// window, and the second argument is ignored.
int ValidateWholeWindow(HWND window, int) {
  if (window) ValidateRect(window, nullptr);
  return 1;
}

void RedrawWholeWindow(HWND window) {
  if (!window) return;
  WholeWindowRedrawing = 1;
  RECT whole{0, 0, 640, 480};
  // RDW_UPDATENOW has the window painted before this call returns, which is what lets the flag
  // cover the painting.
  RedrawWindow(window, &whole, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_NOFRAME);
  // Whatever was invalidated within this area while painting is dropped, so the redraw does not
  // set off another one.
  ValidateRect(window, &whole);
  WholeWindowRedrawing = 0;
  OrbelWin* w = MainWindowObject;
  // The info line belongs to the main window object, so it is refreshed only when that object owns
  // the window passed in. The text is emptied first, then the distance is printed if both flags
  // ask for it.
  if (w && w->GetHandle() == window) {
    w->InfoLineTextChanged("");
    if (w->modeParameters.distanceFlag && w->modeParameters.infoLineFlag)
      printDisplayDistanceInfo(w->placeQueue, w->distanceMeasure, window, GetAppInstance());
  }
  FlushUserInput();
}

// ---- the frame fetch and the labels ---------------------------------------------------------------------

PAVI* getModeSpecificAVIFrame(PAVI* reader, int32_t frame) {
  // A reader over no movie has no frame to fetch; the picture it holds, if any, stays.
  if (!reader || !reader->getter) return reader;
  getAVIFrame(reader, frame);
  const int32_t value = GetModeAndSubmode();
  // The mode is in the high 16 bits and the submode in the low 16: 0x0A360003 gives mode 2614,
  // submode 3. A negative value makes both -1, which ends in the error report below.
  const int32_t mode = value < 0 ? -1 : value >> 16, submode = value < 0 ? -1 : value & 0xFFFF;
  // The globe chart has to be caught here, before the plain kModeStatistics test further down,
  // which leaves the frame of the other charts as fetched.
  if (mode == kModePolitical || (mode == kModeStatistics && submode == kGlobeChartId) || mode == 2614 ||
      mode == 2615 || mode == 2619) {
    ColourCountryFrame(reader, frame, mode);
  } else if (mode == kModeWorldClock) {
    ShadeWorldClockFrame(reader, frame);
  } else if (mode == 2000 || mode == 2001 || mode == kModeStatistics || mode == kModeQuizGame ||
             (mode >= 2101 && mode <= 2108) || (mode >= 2501 && mode <= 2506) || mode == 2612 || mode == 2613 ||
             mode == 2616 || mode == 2618) {
    // The frame as fetched.
  } else {
    // An unlisted mode is reported, but the caller still gets the reader with the plain frame.
    ReportError(kErrorOwnText, 1, "Undefined case in getModeSpecificAVIFrame()");
  }
  return reader;
}

// Rebuilds the place queue from nothing. In `flags`, 1 asks for the selected country, 8 for a plot
// with display flags 0, and 4 for the places of the submode. drawnFeatures records what was done:
// 1 for the title, 2 for a full anchor, 4 and 8 for the plots.
int updateGlobeFeatureList(OrbelWin* w, HDC dc, GlobeRecord* record, int flags) {
  if (!w) return 0;
  w->drawnFeatures = 0;
  ClearPlaceQueue(w->placeQueue);
  if ((flags & 1) && w->selectedCountry) {
    const POINT anchor = w->HighlightFeature(w->selectedCountry);
    // A coordinate of -1 means there is no anchor. Bit 2 needs both coordinates, while the title
    // below needs just x.
    if (anchor.x != -1 && anchor.y != -1) w->drawnFeatures |= 2;
    if (anchor.x != -1) {
      char title[kPlaceNameSize * 2] = "";
      if (const char* stored = GetPlaceName(GetAppInstance(), w->selectedCountry, COUNTRIES)) {
        char cut[256];
        CutPlaceName(stored, cut);
        CopyMacToAnsi(cut, title, sizeof title);
      }
      float value = 0;
      // The cast to GlobeChart relies on the submode test before it, so the order of these
      // conditions matters.
      if (w->modeParameters.mode == kModeStatistics && w->modeParameters.submode == kGlobeChartId && w->chart &&
          static_cast<GlobeChart*>(w->chart)->getCountryValue(w->selectedCountry, &value)) {
        char number[64];
        double shown = 0;
        FormatStatValue(value, 6, number, &shown);
        const size_t used = std::strlen(title);
        // The value is appended within the space that is left, so a long name cuts the number
        // short instead of overrunning: "France" (6 used) becomes "France [12.5]".
        std::snprintf(title + used, sizeof title - used, " [%s]", number);
      }
      SetPlaceQueueTitle(w->placeQueue, dc, title, anchor.x, anchor.y);
      w->drawnFeatures |= 1;
    }
  }
  if (flags & 8) {
    PlotPlaceTypes(w, w->placeQueue, dc, 0);
    // Bit 8 is set whatever the plot returns, whereas bit 4 below is set only when its plot
    // returns nonzero.
    w->drawnFeatures |= 8;
  }
  if (flags & 4) {
    const int32_t submode = w->modeParameters.submode;
    // A refused submode returns 0, but the title and places queued above stay in the queue. Of the
    // submodes 0 to 16 that pass, 0 and 14 to 16 plot nothing, which leaves 1 to 10 and 13.
    if (submode > 16 || submode == 11 || submode == 12) {
      ReportError(kErrorOwnText, 1, "Unanticipated submode %d in updateGlobeFeatureList", static_cast<int>(submode));
      return 0;
    }
    if (submode != 0 && !(submode >= 14 && submode <= 16))
      if (PlotPlaceTypes(w, w->placeQueue, dc, w->DisplayFlags)) w->drawnFeatures |= 4;
  }
  return 1;
}

void ClampLabelRectToGlobe(HDC dc, const char* text, RECT* r) {
  if (!r) return;
  // Equal left and right edges mean the label has not been measured yet. Text of 40 x 12 at (100,
  // 50) gets right 142 and bottom 64, 2 pixels more than the text each way.
  if (r->left == r->right && text) {
    SIZE s{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &s);
    r->right = r->left + s.cx + 2;
    r->bottom = r->top + s.cy + 2;
  }
  const int top = kGlobeAreaY - SmallScreenShift();
  const int width = r->right - r->left, height = r->bottom - r->top;
  // Right and bottom are corrected first, left and top last, so a label larger than the globe area
  // keeps its beginning in view. In an area from 60 to 460, a label 50 wide at 430 moves to 410.
  if (r->right > kGlobeAreaX + kGlobeAreaSize) r->left = kGlobeAreaX + kGlobeAreaSize - width;
  if (r->top + height > top + kGlobeAreaSize) r->top = top + kGlobeAreaSize - height;
  if (r->left < kGlobeAreaX) r->left = kGlobeAreaX;
  if (r->top < top) r->top = top;
  // The far edges are rebuilt from the saved size, so a label is moved but not resized.
  r->right = r->left + width;
  r->bottom = r->top + height;
}
