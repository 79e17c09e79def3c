// TimeBar: its positions and scale texts, the thumb's place and text, the paint composed in a
// memory bitmap, and the drags and clicks told to its listener.
#include "app/timebars.h"

#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/transbmp.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "platform/win.h"

namespace {

// COLORREF keeps blue in the high byte and red in the low one, so 0x317BDE is red 0xDE, green
// 0x7B, blue 0x31; the same order holds for the colours below.
constexpr COLORREF kStripColour = 0x317BDE;
constexpr COLORREF kScaleTextColour = 0x083984;
constexpr COLORREF kCurrentScaleTextColour = 0xFFFFFF;
constexpr COLORREF kThumbKey = 0xFFFFFF;
constexpr int kStripHeight = 16;
constexpr int kMargin = 16;  // the memory picture reaches this far past either end of the bar

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// With no main window object yet the answer is false, so the bar then draws as outside statistics
// mode.
bool InStatisticsMode() { return MainWindowObject && MainWindowObject->mode == kModeStatistics; }

// The window the bar draws on: the main window, or the bar's parent when there is none.
HWND DrawingWindow(HWND bar) {
  if (MainWindowObject && MainWindowObject->GetHandle()) return MainWindowObject->GetHandle();
  return GetParent(bar);
}

// Leaves the drawing window's other shown child windows out of a DC of that window over `area`:
// the bar's picture reaches past its ends, and a control beside the bar keeps its own pixels.
void ExcludeOtherControls(HDC dc, HWND target, HWND bar, const RECT& area) {
  // Walks the direct children of the target in z-order; the bar itself and hidden children stay in
  // the clip region.
  for (HWND child = GetWindow(target, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (child == bar || !IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    // The null source means screen coordinates, which is what GetWindowRect gives; the count of 2
    // converts both corners of the RECT as two POINTs.
    MapWindowPoints(nullptr, target, reinterpret_cast<POINT*>(&r), 2);
    RECT overlap;
    if (IntersectRect(&overlap, &r, &area)) ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
}

}  // namespace

// ---- TimeBar ------------------------------------------------------------------------------------

ClassDescriptor TimeBar::classDescriptor("TimeBar");

// The thumb's size is read from its bitmap and stays 0 by 0 when that cannot be read. The derived
// bars pass their own n here and then overwrite count with the length of their copied list.
TimeBar::TimeBar(int32_t n, const char* thumbBitmapName) : Control(), thumbFont(GetOrbel10Font()), count(n) {
  thumbBitmap = LoadBitmap(GetAppInstance(), thumbBitmapName);
  leftThumbBitmap = LoadBitmap(GetAppInstance(), MAKEINTRESOURCE(183));
  rightThumbBitmap = LoadBitmap(GetAppInstance(), MAKEINTRESOURCE(184));
  if (!thumbBitmap || !leftThumbBitmap || !rightThumbBitmap)
    ReportError(kErrorOwnText, 0, "Cannot load bitmap slider from resource");
  if (!thumbFont) ReportError(kErrorOwnText, 1, "Cannot create font for the slider");
  BITMAP info{};
  if (thumbBitmap && GetObject(thumbBitmap, sizeof info, &info) == sizeof info) {
    thumbWidth = info.bmWidth;
    thumbHeight = info.bmHeight;
  }
}

TimeBar::~TimeBar() {
  // Just the bitmaps are freed here; the thumb font came from GetOrbel10Font and is left alone.
  for (HBITMAP b : {stripBitmap, thumbBitmap, leftThumbBitmap, rightThumbBitmap})
    if (b) DeleteObject(b);
}

const ClassDescriptor& TimeBar::isA() const { return classDescriptor; }

int TimeBar::thumbText(int32_t p, char* buffer, size_t size) { return scaleText(p, buffer, size); }

int TimeBar::highlightsCurrent() { return 1; }

int32_t TimeBar::clientWidth() {
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  return client.right - client.left;
}

// Maps the width linearly onto the positions, shifted by 6 pixels: with 12 positions over 240
// pixels, x = 126 gives 12 * 120 / 240 = 6. The result is not limited: x = 246 gives 12, one past
// the end, and an x far enough left gives a negative number. The product is taken in 64 bits so
// that a large count cannot overflow it.
int32_t TimeBar::positionAt(int32_t x) {
  const int64_t w = clientWidth();
  if (w == 0) return 0;
  return static_cast<int32_t>(int64_t{count} * (x - 6) / w);
}

// Left edge of the position's share of the width plus half a share: position 6 of 12 over 240
// pixels is 120 + 10 = 130, and positionAt(130) leads back to 6. The test on count keeps both
// divisions from dividing by zero.
int32_t TimeBar::pixelOf(int32_t p) {
  if (count <= 0) return 0;
  const int64_t w = clientWidth();
  return static_cast<int32_t>(int64_t{p} * w / count + w / (2 * int64_t{count}));
}

// The upper limit is applied before the lower one, so an empty bar, where count - 1 is -1, still
// answers 0.
int32_t TimeBar::clampedPositionAt(int32_t x) {
  int32_t p = positionAt(x);
  if (p > count - 1) p = count - 1;
  if (p < 0) p = 0;
  return p;
}

// Unlike setPosition this asks for no repaint; its callers do that themselves. A position outside
// the list leaves thumbX as it was.
void TimeBar::placeThumb() {
  if (position >= 0 && position < count) thumbX = pixelOf(position) - thumbWidth / 2;
}

// Measures with the font selected in the DC, so the caller must select the scale font first.
// Positions for which scaleText answers 0 are passed over.
uint32_t TimeBar::maxScaleTextWidth(HDC dc) {
  uint32_t widest = 0;
  char text[40];
  for (int32_t p = 0; p < count; ++p) {
    if (!scaleText(p, text, sizeof text)) continue;
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
    if (static_cast<uint32_t>(extent.cx) > widest) widest = static_cast<uint32_t>(extent.cx);
  }
  return widest & 0xFFFF;
}

int TimeBar::CreateW(HWND parent, int x, int y, int width, int height) {
  if (!createWindow("ChildClass", "", WS_CHILD, x, y, width, height, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetAppInstance(), nullptr))
    return 0;
  // The strip is as wide as the client area, so it can be made only once the window exists; a
  // strip from an earlier creation is freed first.
  if (stripBitmap) DeleteObject(stripBitmap);
  stripBitmap = MakeSolidColourBitmap(kStripColour, clientWidth(), kStripHeight);
  // Before the window existed the client width counted as 0, so the thumb's pixel has to be worked
  // out afresh now.
  setPosition(0);
  return 1;
}

// thumbX is kept in step with position here, because painting and the hit test both read thumbX
// and do not derive it from position outside statistics mode.
void TimeBar::setPosition(int32_t p) {
  if (p < 0 || p >= count) return;
  position = p;
  thumbX = pixelOf(p) - thumbWidth / 2;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void TimeBar::notifyListener() {
  if (listener) listener->yearChanged(position);
}

// Answering 1 tells Windows that the background is done, which avoids a flash before draw copies
// the finished picture over it.
LRESULT TimeBar::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

LRESULT TimeBar::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  // BeginPaint is needed even though the pixels go out through another DC: it clears the update
  // region, without which WM_PAINT would keep coming.
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!dc) return 0;
  const bool palette = GetDisplayBitsPerPixel() == 8 && TheProgramPalette.handle;
  if (palette) SelectPalette(dc, TheProgramPalette.handle, FALSE);
  draw(dc, ps.rcPaint);
  if (palette) RealizePalette(dc);
  EndPaint(GetHandle(), &ps);
  return 0;
}

// Builds the picture from back to front (background, strip, scale texts, thumb) and copies it out
// in one go. The dc passed in serves as the model for the memory DCs and the bitmap; the output
// goes through a DC of the drawing window. The result is 0 whether or not the bitmaps could be
// made.
LRESULT TimeBar::draw(HDC dc, RECT rect) {
  HWND target = DrawingWindow(GetHandle());
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  // The bar's top left corner in the drawing window's coordinates, used both to fetch the
  // background and to place the finished picture.
  POINT place{client.left, client.top};
  MapWindowPoints(GetHandle(), target, &place, 1);
  const int wide = client.right - client.left + 2 * kMargin;
  const int high = client.bottom - client.top;

  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  // The bitmap must be made compatible with dc, not with memory: a new memory DC holds a 1 by 1
  // monochrome bitmap and would yield a monochrome picture.
  HBITMAP picture = CreateCompatibleBitmap(dc, wide, high);
  if (!picture) {
    DeleteDC(memory);
    return 0;
  }
  HGDIOBJ oldPicture = SelectObject(memory, picture);
  // Under the bar: the main window's picture of its client area.
  if (MainWindowObject && MainWindowObject->backgroundBitmap) {
    HDC back = CreateCompatibleDC(dc);
    HGDIOBJ oldBack = SelectObject(back, MainWindowObject->backgroundBitmap);
    // Read from the same place the picture is later copied to, so the margins beside the bar join
    // the surrounding background without a seam.
    BitBlt(memory, 0, 0, wide, high, back, place.x - kMargin, place.y, SRCCOPY);
    SelectObject(back, oldBack);
    DeleteDC(back);
  }
  if (stripBitmap) {
    HDC strip = CreateCompatibleDC(dc);
    HGDIOBJ oldStrip = SelectObject(strip, stripBitmap);
    BitBlt(memory, kMargin, 0, client.right - client.left, kStripHeight, strip, 0, 0, SRCCOPY);
    SelectObject(strip, oldStrip);
    DeleteDC(strip);
  }
  OffsetRect(&rect, kMargin, 0);
  drawScale(memory, rect);
  if (!thumbHidden) drawThumb(memory);

  // A DC of the bar itself would clip at its client area and cut off a thumb that reaches into the
  // margins.
  if (HDC onMain = GetDC(target)) {
    ExcludeOtherControls(onMain, target, GetHandle(), RECT{place.x - kMargin, place.y, place.x - kMargin + wide, place.y + high});
    BitBlt(onMain, place.x - kMargin, place.y, wide, high, memory, 0, 0, SRCCOPY);
    ReleaseDC(target, onMain);
  }
  // The picture must be selected out before it is deleted, since GDI does not delete a bitmap that
  // is still selected in a DC.
  SelectObject(memory, oldPicture);
  DeleteObject(picture);
  DeleteDC(memory);
  return 0;
}

// Walks along the bar in equal pixel steps and labels the position found at each stop. With a
// width of 400, texts up to 30 wide and 12 positions: half is 200, n goes from 6 to 3, doubles
// twice to 12 and so makes k 4; m is 3 and the step 200 / 4 = 50 pixels.
void TimeBar::drawScale(HDC dc, RECT) {
  if (count < 1) return;
  char last[40] = "";
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  // The font has to be in the DC before maxScaleTextWidth measures with it.
  if (HFONT font = GetOrbelB11Font()) SelectObject(dc, font);
  const int32_t width = clientWidth();
  const uint32_t half = static_cast<uint32_t>(width > 0 ? width : 0) / 2;
  uint32_t w = maxScaleTextWidth(dc) & 0xFFFF;
  if (w == 0) w = 1;  // texts of no width still take a place
  // Every k-th position is labelled, k a power of two, so that the texts fit half the width.
  uint32_t n = half / w;
  if (n == 0) n = 1;
  n /= 2;
  if (n == 0) n = 1;
  uint32_t k = 1;
  while (n < static_cast<uint32_t>(count)) {
    n *= 2;
    k *= 2;
  }
  const uint32_t m = static_cast<uint32_t>(count) / k;
  uint32_t step = half / (m + 1);
  // A step of 0 would leave x standing still and the loop without end.
  if (step == 0) step = 1;

  const bool centred = InStatisticsMode();
  int32_t x = 2;
  int32_t e = 0;
  char text[40];
  while (e < count) {
    const int32_t boxLeft = x - static_cast<int32_t>(w * 3 / 2);
    // Looks about one text width left of x, so the first stops can give a negative position; those
    // draw nothing and the walk goes on. The walk ends when the position reaches count.
    e = positionAt(boxLeft + static_cast<int32_t>(w / 2));
    // A text equal to the last one drawn is left out, so several neighbouring dates in June show
    // one "Jun". As last starts empty, an empty text at the start is skipped too.
    if (e >= 0 && e < count && scaleText(e, text, sizeof text) && std::strcmp(text, last) != 0) {
      std::snprintf(last, sizeof last, "%s", text);
      SetTextColor(dc, e == position && highlightsCurrent() == 1 ? kCurrentScaleTextColour : kScaleTextColour);
      SIZE extent{0, 0};
      GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
      RECT box;
      // Normally the text starts 9 pixels left of pixelOf(e) + thumbWidth / 2; in statistics mode
      // its middle lies there instead. With pixel 130, a thumb 20 wide and a text 30 wide, the
      // left edge is 131 or 125, then 16 more for the margin of the memory picture.
      box.left = pixelOf(e) + thumbWidth / 2 - 9;
      if (centred) box.left += 9 - extent.cx / 2;
      box.left += kMargin;
      box.top = 5;
      box.right = box.left + extent.cx;
      box.bottom = 13;
      DrawText(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
    x += static_cast<int32_t>(step);
  }
  RestoreDC(dc, saved);
}

// With thumbHidden set nothing is drawn into dc, so it may be null then; the old place is
// repainted at once instead. Those repaints come back through draw, which leaves the thumb out
// while the flag is set.
void TimeBar::drawThumb(HDC dc) {
  if (thumbHidden) {
    // Wipe the thumb where it stood: what lies below is drawn again, on the main window and
    // in the bar.
    RECT r{thumbX, 8, thumbX + thumbWidth, 8 + thumbHeight};
    HWND parent = GetParent(GetHandle());
    MapWindowPoints(GetHandle(), parent, reinterpret_cast<POINT*>(&r), 2);
    // RDW_NOCHILDREN keeps the parent's repaint from reaching the bar, so the bar's own part is
    // redrawn separately below, with the rectangle mapped back.
    RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    MapWindowPoints(parent, GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    RedrawWindow(GetHandle(), &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    return;
  }
  // With fewer than two positions there is nothing to slide to, and no thumb is drawn.
  if (count < 2) return;
  // In statistics mode the place is worked out afresh at each drawing, so it follows the client
  // width even when position has not changed.
  if (InStatisticsMode()) thumbX = pixelOf(position) - thumbWidth / 2;
  if (thumbBitmap) DrawBitmapTransparent(dc, thumbBitmap, thumbX + kMargin, 8, kThumbKey);
  drawThumbText(dc, thumbX + kMargin, 22);
}

void TimeBar::drawThumbText(HDC dc, int x, int y) {
  if (!thumbFont) return;
  char text[16];
  if (!thumbText(position, text, sizeof text)) return;
  DrawThumbText(dc, thumbFont, text, x, y, thumbWidth, thumbHeight);
}

// A press on the thumb starts a drag; a press elsewhere does nothing until the button is released.
// The capture keeps mouse messages coming when the pointer leaves the bar.
LRESULT TimeBar::ProcessLeftBD(UINT, WPARAM, LPARAM lParam) {
  const int x = LOWORD(lParam), y = HIWORD(lParam);
  if (x >= thumbX && x < thumbX + thumbWidth && y >= 8 && y < 8 + thumbHeight) {
    SetCapture(GetHandle());
    dragging = 1;
  }
  return 0;
}

LRESULT TimeBar::Process_MOUSEMOVE(UINT, WPARAM, LPARAM lParam) {
  if (!dragging || count < 1) return 0;
  // The x must be read as signed: with the mouse captured, the pointer can be left of the bar, and
  // its negative x is then limited to position 0.
  position = clampedPositionAt(GET_X_LPARAM(lParam));
  const int32_t place = pixelOf(position) - thumbWidth / 2;
  if (place != thumbX) {
    thumbX = place;
    thumbHidden = 0;
    // Drawn directly instead of waiting for WM_PAINT, so the thumb already stands at its new place
    // when the listener is called.
    if (HDC dc = GetDC(GetHandle())) {
      RECT client{0, 0, 0, 0};
      GetClientRect(GetHandle(), &client);
      draw(dc, client);
      ReleaseDC(GetHandle(), dc);
    }
    notifyListener();
  }
  InvalidateRect(GetHandle(), nullptr, FALSE);
  return 0;
}

// A release that ends a drag changes nothing more, since the moves have already been reported. A
// release without a drag counts as a click and moves the thumb there.
LRESULT TimeBar::ProcessLeftUp(UINT, WPARAM, LPARAM lParam) {
  if (dragging) {
    ReleaseCapture();
    dragging = 0;
    return 0;
  }
  if (count < 1) return 0;
  // The 10 added here and the 6 taken off in positionAt shift a click by 4 pixels: with 12
  // positions over 240 pixels, position 6 begins at x = 116 for a click, not at 120.
  position = clampedPositionAt(LOWORD(lParam) + 10);
  const int32_t place = pixelOf(position) - thumbWidth / 2;
  if (place == thumbX) {
    InvalidateRect(GetHandle(), nullptr, FALSE);
    return 0;
  }
  // The order matters: drawThumb wipes the place given by thumbX, so it must run before thumbX
  // takes the new value. Then the thumb is shown again and the bar redrawn before the listener is
  // told.
  thumbHidden = 1;
  drawThumb(nullptr);
  thumbX = place;
  thumbHidden = 0;
  RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  notifyListener();
  return 0;
}

// ---- DateBar ------------------------------------------------------------------------------------

ClassDescriptor DateBar::classDescriptor("DateBar");

DateBar::DateBar(const uint16_t* d, int32_t n, const char* thumbBitmapName) : TimeBar(n, thumbBitmapName) {
  setDates(d, n);
}

DateBar::~DateBar() = default;

const ClassDescriptor& DateBar::isA() const { return classDescriptor; }

// Copies the dates, so the caller's array need not outlive the call; a null array or a count of 0
// or less empties the bar. The current position is kept, and the thumb is moved only if that
// position exists in the new list.
void DateBar::setDates(const uint16_t* d, int32_t n) {
  dates.clear();
  if (d && n > 0) dates.assign(d, d + n);
  count = static_cast<int32_t>(dates.size());
  placeThumb();
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

uint16_t DateBar::dateAt(int32_t p) const { return p >= 0 && p < count ? dates[static_cast<size_t>(p)] : 0; }

// The month is the high byte: 1549 is 6 * 256 + 13, which gives "Jun". The answer is 1 even when
// the name is empty.
int DateBar::scaleText(int32_t p, char* buffer, size_t size) {
  const int month = dateAt(p) >> 8;
  // A date outside the twelve months has no name on the scale.
  const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
  std::snprintf(buffer, size, "%s", name);
  return 1;
}

int DateBar::thumbText(int32_t p, char* buffer, size_t size) {
  const uint16_t d = dateAt(p);
  std::snprintf(buffer, size, "%d-%d", d >> 8, d & 0xFF);
  return 1;
}

// With 0 here drawScale gives the month of the current position the same colour as the others.
int DateBar::highlightsCurrent() { return 0; }

// ---- YearBar ------------------------------------------------------------------------------------

ClassDescriptor YearBar::classDescriptor("YearBar");

// The bar starts at position 0 here, whereas setYears puts it on the last year.
YearBar::YearBar(const int32_t* y, int32_t n, const char* thumbBitmapName) : TimeBar(n, thumbBitmapName) {
  if (y && n > 0) years.assign(y, y + n);
  count = static_cast<int32_t>(years.size());
}

YearBar::~YearBar() = default;

const ClassDescriptor& YearBar::isA() const { return classDescriptor; }

int32_t YearBar::yearAt(int32_t p) const { return p >= 0 && p < count ? years[static_cast<size_t>(p)] : 0; }

// Years after 1900 are cut to two digits: 1998 gives "98", and 2005 gives 105, then "05". The year
// 1900 and earlier ones keep their digits, as %02d sets just a minimum width. A bar with a single
// year shows four digits.
int YearBar::scaleText(int32_t p, char* buffer, size_t size) {
  int32_t year = yearAt(p);
  if (count <= 1) {
    std::snprintf(buffer, size, "%04d", year);
    return 1;
  }
  if (year > 1900) {
    year -= 1900;
    while (year >= 100) year -= 100;
  }
  std::snprintf(buffer, size, "%02d", year);
  return 1;
}

int YearBar::thumbText(int32_t p, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%4d", yearAt(p));
  return 1;
}

int YearBar::highlightsCurrent() { return 1; }

// Count and position must both be set before placeThumb, which reads them. The listener is not
// told of the new position.
void YearBar::setYears(const int32_t* y, int32_t n) {
  years.clear();
  if (y && n > 0) years.assign(y, y + n);
  count = static_cast<int32_t>(years.size());
  // The bar stands on the newest year; a position past a shorter list would show no year.
  position = count > 0 ? count - 1 : 0;
  placeThumb();
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

// The search takes the first match, so it counts on years in rising order. With 1990, 1995, 2000,
// asking for 1993 stops at position 1 and answers 1; asking for 2005 goes to position 2 and
// answers 0. On an empty bar setPosition ignores the -1 and the answer is 0.
int YearBar::setCurrentYear(int32_t year) {
  for (int32_t p = 0; p < count; ++p) {
    if (years[p] >= year) {
      setPosition(p);
      return 1;
    }
  }
  setPosition(count - 1);
  return 0;
}
