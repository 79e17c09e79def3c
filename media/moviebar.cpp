// MovieControlBar: play and pause, the frame steps that repeat while held, the slider and its
// thumb, and the button that plays the movie doubled over the main window.
#include "media/moviebar.h"

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/transbmp.h"
#include "media/aviplay.h"
#include "media/soundmgr.h"
#include "platform/win.h"

int MovieThumbDrawable = 0;

namespace {

constexpr int kPlayId = 102;
constexpr int kPauseId = 103;
constexpr int kForwardId = 104;
constexpr int kBackId = 105;
constexpr int kFullScreenId = 106;
constexpr int kThumbWidth = 8;
constexpr int kThumbHeight = 16;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr COLORREF kTrackColour = RGB(128, 128, 128);

Rect PlaceOf(POINT p, int width, int height) { return Rect(p.x, p.y, width, height); }

}  // namespace

ClassDescriptor MovieControlBar::classDescriptor("MovieControlBar");

MovieControlBar::MovieControlBar(MoviePlayer* p, int32_t barLeft, int32_t, int32_t rowWidth, int32_t rowHeight,
                                 int32_t stripX, int32_t stripY, int32_t stripWidth, int32_t stripHeight)
    : Control(0),
      sideStrip(stripX, stripY, stripWidth, stripHeight),
      trackWidth(rowWidth - 48),
      playButton(kPlayId, "IDB_MPLAYUP", "IDB_MPLAYDOWN", "IDB_MPLAYUP", "", 0),
      pauseButton(kPauseId, "IDB_MPAUSEUP", "IDB_MPAUSEDOWN", "IDB_MPAUSEUP", "", 0),
      fullScreenButton(kFullScreenId, "IDB_MSPLAYUP", "IDB_MSPLAYDOWN", "IDB_MSPLAYUP", "", 0),
      forwardButton(kForwardId, "IDB_MFWDUP", "IDB_MFWDDOWN", "IDB_MFWDUP", ""),
      backButton(kBackId, "IDB_MBACKUP", "IDB_MBACKDOWN", "IDB_MBACKUP", ""),
      barRect{barLeft, stripY, barLeft + rowWidth + stripWidth, stripY + rowHeight + stripHeight},
      player(p) {
  const int32_t rowY = stripHeight - 16;
  buttonPlaces[0] = POINT{0, rowY};
  buttonPlaces[1] = POINT{0, rowY};
  buttonPlaces[2] = POINT{rowWidth - 16, rowY};
  buttonPlaces[3] = POINT{rowWidth - 32, rowY};
  sliderBitmap = LoadBitmap(GetAppInstance(), "MOVIE_SLIDER");
  if (!sliderBitmap) ReportError(kErrorResourceNotFound, 0, "Slider bitmap");
  theSoundManager.SetSoundKind(2);
}

MovieControlBar::~MovieControlBar() {
  if (sliderBitmap) DeleteObject(sliderBitmap);
  destroyButtons();
}

const ClassDescriptor& MovieControlBar::isA() const { return classDescriptor; }

void MovieControlBar::destroyButtons() {
  for (BitmapButton* b : {static_cast<BitmapButton*>(&backButton), static_cast<BitmapButton*>(&forwardButton),
                          &fullScreenButton, &pauseButton, &playButton})
    if (b->GetHandle()) b->Destroy();
}

int MovieControlBar::CreateW(HWND parent) {
  const Rect place(barRect.left, barRect.top, barRect.right - barRect.left, barRect.bottom - barRect.top);
  if (!ChildWindow::CreateW(parent, static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)), "ChildClass", "",
                            WS_CHILD | WS_VISIBLE, place))
    return 0;
  HWND bar = GetHandle();
  const int32_t zw = barRect.right - barRect.left - sideStrip.width;
  const int32_t zh = movieHeight();
  const Rect play = PlaceOf(buttonPlaces[0], 16, 16);
  const Rect pause = PlaceOf(buttonPlaces[1], 16, 16);
  const Rect forward = PlaceOf(buttonPlaces[2], 16, 16);
  const Rect back = PlaceOf(buttonPlaces[3], 16, 16);
  const Rect strip(zw, 0, 16, zh + 16);
  const bool made = playButton.CreateW(bar, 0, &play) && pauseButton.CreateW(bar, 0, &pause) &&
                    forwardButton.CreateW(bar, 0, &forward) && backButton.CreateW(bar, 0, &back) &&
                    fullScreenButton.CreateW(bar, 0, &strip);
  if (!made) {
    destroyButtons();
    Destroy();
    return 0;
  }
  ShowWindow(playButton.GetHandle(), SW_HIDE);
  return 1;
}

int32_t MovieControlBar::ThumbXOf(int32_t f) const {
  return ScaleSample(f, trackWidth - kThumbWidth, player ? player->length : 0) + 16;
}

int32_t MovieControlBar::FrameOfX(int32_t x) const {
  const int32_t n = player ? player->length : 0;
  if (n <= 0 || x <= 15) return 0;
  // The track's last pixel already stands for the last frame, not for one past it.
  if (x >= trackWidth + 8) return n - 1;
  const int32_t frame = ScaleSample(n, x - 16, trackWidth - kThumbWidth);
  return frame < n ? frame : n - 1;
}

void MovieControlBar::UpdateSlider(int32_t value, int32_t erase) {
  if (fullScreen || !GetHandle()) return;
  const int32_t zh = movieHeight();
  if (erase) {
    MovieThumbDrawable = 0;
    const int32_t oldX = ThumbXOf(sliderValue) - 1;
    RECT old{oldX, zh, oldX + 10, zh + kThumbHeight};
    RECT inParent = old;
    HWND parent = GetParent(GetHandle());
    if (parent) {
      MapWindowPoints(GetHandle(), parent, reinterpret_cast<POINT*>(&inParent), 2);
      RedrawWindow(parent, &inParent, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
    RedrawWindow(GetHandle(), &old, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    MovieThumbDrawable = 1;
  }
  if (!MovieThumbDrawable) return;
  sliderValue = value;
  const int32_t x = ThumbXOf(value);
  if (sliderBitmap) {
    HDC dc = GetDC(GetHandle());
    if (dc) {
      DrawBitmapTransparent(dc, sliderBitmap, x, zh, RGB(255, 255, 255));
      ReleaseDC(GetHandle(), dc);
    }
  }
  thumbX = x;
  thumbY = zh;
}

void MovieControlBar::ShowPauseButton() {
  if (fullScreen) return;
  ShowWindow(playButton.GetHandle(), SW_HIDE);
  ShowWindow(pauseButton.GetHandle(), SW_SHOWNA);
  InvalidateRect(pauseButton.GetHandle(), nullptr, FALSE);
}

void MovieControlBar::ShowPlayButton() {
  if (fullScreen) return;
  ShowWindow(pauseButton.GetHandle(), SW_HIDE);
  ShowWindow(playButton.GetHandle(), SW_SHOWNA);
  InvalidateRect(playButton.GetHandle(), nullptr, FALSE);
}

void MovieControlBar::EndOfPlay() {
  if (!fullScreen) {
    ShowPlayButton();
    return;
  }
  animateRectangle(false);
  MoveWindow(GetHandle(), barRect.left, barRect.top, barRect.right - barRect.left, barRect.bottom - barRect.top, TRUE);
  fullScreen = 0;
  // The drawing was begun at the doubled size; it is begun again at the movie's own.
  player->EndDrawing();
  player->SetZoom(player->zoom / 2);
  UpdateSlider(player->current, 1);
  player->ShowFrame(player->current);
  ShowWindow(playButton.GetHandle(), SW_SHOWNA);
  ShowWindow(pauseButton.GetHandle(), SW_HIDE);
  for (BitmapButton* b : {static_cast<BitmapButton*>(&forwardButton), static_cast<BitmapButton*>(&backButton),
                          &fullScreenButton})
    ShowWindow(b->GetHandle(), SW_SHOWNA);
  HWND main = MainWindowHandle ? MainWindowHandle : GetParent(GetHandle());
  if (main) RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void MovieControlBar::leaveFullScreen() {
  player->EndDrawing();
  player->SetZoom(player->zoom / 2);
  player->BeginDrawing();
  fullScreen = 0;
  animateRectangle(false);
  MoveWindow(GetHandle(), barRect.left, barRect.top, barRect.right - barRect.left, barRect.bottom - barRect.top, TRUE);
  if (HWND parent = GetParent(GetHandle())) InvalidateRect(parent, nullptr, TRUE);
  for (BitmapButton* b : {&pauseButton, static_cast<BitmapButton*>(&forwardButton),
                          static_cast<BitmapButton*>(&backButton), &fullScreenButton})
    ShowWindow(b->GetHandle(), SW_SHOWNA);
}

void MovieControlBar::animateRectangle(bool growing) {
  HWND main = MainWindowHandle ? MainWindowHandle : GetParent(GetHandle());
  HDC dc = main ? GetDC(main) : nullptr;
  if (!dc) return;
  HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
  const int oldMode = SetROP2(dc, R2_XORPEN);
  HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const RECT& r = barRect;
  for (int step = 0; step < 16; ++step) {
    const int i = growing ? step + 1 : 16 - step;
    const int left = r.left - (r.left / 16) * i;
    const int top = r.top - (r.top / 16) * i;
    const int right = r.right + ((kWindowWidth - r.right) / 16) * i;
    const int bottom = r.bottom + ((kWindowHeight - r.bottom) / 16) * i;
    Rectangle(dc, left, top, right, bottom);
    BusyWait(3);
    Rectangle(dc, left, top, right, bottom);
  }
  SelectObject(dc, oldBrush);
  if (oldPen) SelectObject(dc, oldPen);
  SetROP2(dc, oldMode);
  if (pen) DeleteObject(pen);
  ReleaseDC(main, dc);
}

LRESULT MovieControlBar::DefProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(GetHandle(), message, wParam, lParam);
}

// The buttons' windows go with the bar's, each seeing its own end; destroying them from here would
// leave their objects holding windows that are already on their way out.
LRESULT MovieControlBar::Process_DESTROY() {
  return Control::Process_DESTROY();
}

LRESULT MovieControlBar::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

LRESULT MovieControlBar::Process_DRAWITEM(UINT, WPARAM, LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (!item) return 1;
  switch (item->CtlID) {
    case kPlayId: playButton.OREDrawImage(item); break;
    case kPauseId: pauseButton.OREDrawImage(item); break;
    case kForwardId: forwardButton.OREDrawImage(item); break;
    case kBackId: backButton.OREDrawImage(item); break;
    case kFullScreenId: fullScreenButton.OREDrawImage(item); break;
    default: break;
  }
  return 1;
}

LRESULT MovieControlBar::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!dc) return 0;
  if (fullScreen) {
    EndPaint(GetHandle(), &ps);
    return 0;
  }
  const int32_t zw = barRect.right - barRect.left - sideStrip.width;
  const int32_t zh = movieHeight();
  const RECT track{20, zh + 4, zw - 36, zh + 12};
  RECT meet;
  if (IntersectRect(&meet, &track, &ps.rcPaint)) {
    HBRUSH grey = CreateSolidBrush(kTrackColour);
    FillRect(dc, &meet, grey);
    DeleteObject(grey);
  }
  const RECT invalid = ps.rcPaint;
  EndPaint(GetHandle(), &ps);
  // The thumb is looked for where it was drawn.
  const RECT thumb{thumbX, thumbY, thumbX + kThumbWidth, thumbY + kThumbHeight};
  if (IntersectRect(&meet, &thumb, &invalid)) UpdateSlider(sliderValue, 0);
  RECT inParent = invalid;
  if (HWND parent = GetParent(GetHandle())) {
    MapWindowPoints(GetHandle(), parent, reinterpret_cast<POINT*>(&inParent), 2);
    if (player) player->ShowFrameInRect(player->current, inParent);
  }
  return 0;
}

void MovieControlBar::showFrameAndSlider(int32_t frame) {
  player->ShowFrame(frame);
  UpdateSlider(player->current, 1);
}

LRESULT MovieControlBar::ProcessCommand(UINT, WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != BN_CLICKED || fullScreen || !player) return 0;
  switch (LOWORD(wParam)) {
    case kPauseId:
      player->Stop();
      return 1;
    case kForwardId:
      showFrameAndSlider(player->current + 1);
      return 1;
    case kBackId:
      showFrameAndSlider(player->current - 1);
      return 1;
    case kFullScreenId:
      animateRectangle(true);
      fullScreen = 1;
      MoveWindow(GetHandle(), 0, 0, kWindowWidth, kWindowHeight, FALSE);
      for (BitmapButton* b : {&playButton, &pauseButton, static_cast<BitmapButton*>(&forwardButton),
                              static_cast<BitmapButton*>(&backButton), &fullScreenButton})
        ShowWindow(b->GetHandle(), SW_HIDE);
      player->EndDrawing();
      player->SetZoom(player->zoom * 2);
      player->ShowFrame(1);
      player->Play();
      return 1;
    case kPlayId:
      player->Play();
      return 1;
    default:
      return 0;
  }
}

namespace {
int32_t XOf(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int32_t YOf(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }
}  // namespace

LRESULT MovieControlBar::ProcessLeftBD(UINT, WPARAM, LPARAM lParam) {
  const int32_t x = XOf(lParam), y = YOf(lParam);
  // Until the first erasing update there is no thumb to take hold of.
  const bool thumbShown = thumbY == movieHeight();
  if (thumbShown && x >= thumbX && x < thumbX + kThumbWidth && y >= thumbY && y < thumbY + kThumbHeight) {
    dragging = 1;
    SetCapture(GetHandle());
  }
  return 0;
}

LRESULT MovieControlBar::Process_MOUSEMOVE(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!dragging) return Control::Process_MOUSEMOVE(message, wParam, lParam);
  if (player) showFrameAndSlider(FrameOfX(XOf(lParam)));
  return 0;
}

LRESULT MovieControlBar::ProcessLeftUp(UINT, WPARAM, LPARAM lParam) {
  if (dragging) {
    dragging = 0;
    ReleaseCapture();
    return 0;
  }
  if (!player) return 0;
  if (fullScreen) {
    leaveFullScreen();
    return 0;
  }
  showFrameAndSlider(FrameOfX(XOf(lParam)));
  return 0;
}

LRESULT MovieControlBar::Process_LBUTTONDBLCLK(UINT, WPARAM, LPARAM) {
  if (fullScreen && player) leaveFullScreen();
  return 0;
}
