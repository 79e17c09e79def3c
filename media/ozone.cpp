// The ozone time line: its date labels and slider, the three sequences of daily frames, and the
// modal play of one sequence at the movie's rate.
#include "media/ozone.h"

#include <cstdlib>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "features/postcard.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "media/tmlnmovi.h"
#include "resources/orbelids.h"

OzoneTimeLine* theOzoneTimeLine = nullptr;
int32_t OzoneSequenceOffset = 0;
int OzonePlayLoopRunning = 0;
int OzonePlayMode = 0;

namespace {

constexpr const char* kMovieName = "tlpozone.avi";
constexpr int kFrameX = 60, kFrameY = 87;
constexpr int kBarX = 130, kBarY = 410, kBarWidth = 242, kBarHeight = 45;
// The last position of a sequence: the third one (offset 299) is a day shorter.
constexpr int32_t kLastPosition = 148, kLastPositionThirdSequence = 147;

int Shift() { return SmallScreen ? CaptionMenuHeight : 0; }

void ShowMainControl(int id, bool shown) {
  HWND main = GetMainWindowHandle();
  if (HWND control = main ? GetDlgItem(main, id) : nullptr) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

int32_t LastPosition() { return OzoneSequenceOffset == 299 ? kLastPositionThirdSequence : kLastPosition; }

// The play hands the main loop what it must carry out, and keeps the globe area's clicks from
// the main window; `stopped` is set when the play must end.
void TakePlayMessage(const MSG& msg, bool& stopped) {
  HWND main = GetMainWindowHandle();
  const PlayLoopWindows windows{.main = main,
                                .stop = main ? GetDlgItem(main, kFramePlayerStop) : nullptr,
                                .mainReleasesDispatched = true};
  switch (TakePlayLoopMessage(msg, windows)) {
    case PlayLoopAction::StopPressed:
      OzonePlayMode = 0;
      stopped = true;
      return;
    case PlayLoopAction::StoppedToMain:
    case PlayLoopAction::StoppedByClick:
      stopped = true;
      return;
    case PlayLoopAction::Dispatched:
    case PlayLoopAction::Dropped:
      return;
  }
}

void PlayFromSequence(int32_t offset) {
  OzoneSequenceOffset = offset;
  RedrawOzoneTimeLine(nullptr);
  if (!OzonePlayMode) return;
  ShowMainControl(kFramePlayerStop, true);
  ShowMainControl(kFramePlayerPlay, false);
  PlayOzoneTimeLine();
  ShowMainControl(kFramePlayerPlay, true);
  ShowMainControl(kFramePlayerStop, false);
}

}  // namespace

void BuildOzoneDateLabels(uint16_t (&dates)[kOzoneDateListSize]) {
  // The slider has one more position than there are days from 1 June to 25 October. The labels
  // must start in June and end on 25 October, so the extra one can only be a repeated day; we
  // repeat the last (positions 146 and 147), which keeps every other day on its own position and
  // lets the third sequence, one day shorter than the others, end on that day too.
  static constexpr int kMonthDays[5][2] = {{6, 30}, {7, 31}, {8, 31}, {9, 30}, {10, 25}};
  int n = 0;
  for (const auto& month : kMonthDays)
    for (int day = 1; day <= month[1]; ++day) dates[n++] = static_cast<uint16_t>(month[0] * 256 + day);
  dates[n++] = 10 * 256 + 25;
  while (n < kOzoneDateListSize) dates[n++] = 1 * 256 + 1;
}

OzoneTimeLine::OzoneTimeLine(const uint16_t* dates, int32_t count)
    : bar(&dateBar), dateBar(dates, count, MAKEINTRESOURCE(IDB_THUMB)) {
  dateBar.SetControlId(kOzoneDateBarId);
  current = 0;
  if (dateBar.CreateW(GetMainWindowHandle(), kBarX, kBarY - Shift(), kBarWidth, kBarHeight)) {
    dateBar.setListener(this);
    ShowWindow(dateBar.GetHandle(), SW_SHOW);
  }

  char path[260];
  FileName(kMovieName, path);
  OpenTimeLineFrames(path, kMovieName, &stream, &getter, &drawDib, &rate, &length);
}

OzoneTimeLine::~OzoneTimeLine() { CloseTimeLineFrames(&stream, &getter, &drawDib); }

void OzoneTimeLine::yearChanged(int32_t position) {
  if (position < 0 || position >= 149) return;
  current = position;
  DrawPosition(position, nullptr);
}

void OzoneTimeLine::DrawPosition(int32_t p, const RECT* clip) {
  if (p < 0 || p > kLastPosition || !getter) return;
  auto* frame = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, OzoneSequenceOffset + p));
  if (!frame) {
    // A frame that cannot be read ends a running play.
    OzonePlayLoopRunning = 0;
    return;
  }
  const int w = frame->biWidth, h = std::abs(frame->biHeight);
  const RECT place{kFrameX, kFrameY - Shift(), kFrameX + w, kFrameY - Shift() + h};
  RECT part = place;
  if (clip && !IntersectRect(&part, &place, clip)) return;
  HWND main = GetMainWindowHandle();
  HDC dc = main ? GetDC(main) : nullptr;
  if (!dc) return;
  // The frame is drawn whole, clipped to the part asked for.
  IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
  const int colours = frame->biBitCount <= 8 ? (frame->biClrUsed ? static_cast<int>(frame->biClrUsed) : 256) : 0;
  void* bits = reinterpret_cast<uint8_t*>(frame) + frame->biSize + colours * sizeof(RGBQUAD);
  DrawDibDraw(drawDib, dc, place.left, place.top, w, h, frame, bits, 0, 0, w, h, 0);
  ReleaseDC(main, dc);
}

void OzoneTimeLine::SetPlayPosition(int32_t p) {
  if (p < 0 || p >= kOzoneDateListSize) return;
  current = p;
  bar->setPosition(p);
  if (HWND window = bar->GetHandle()) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  }
}

void OpenOzoneTimeLine() {
  uint16_t dates[kOzoneDateListSize];
  BuildOzoneDateLabels(dates);
  delete theOzoneTimeLine;
  theOzoneTimeLine = nullptr;
  theOzoneTimeLine = new OzoneTimeLine(dates, kOzoneDateCount);
}

void CloseOzoneTimeLine() {
  OzonePlayMode = 0;
  // A play still running ends at its next look, without the object.
  OzonePlayLoopRunning = 0;
  OzoneTimeLine* line = theOzoneTimeLine;
  theOzoneTimeLine = nullptr;
  if (!line) return;
  // The slider's window goes before its object, so that no message reaches a deleted object.
  if (line->bar->GetHandle() && IsWindow(line->bar->GetHandle())) line->bar->Destroy();
  delete line;
}

void RedrawOzoneTimeLine(const RECT* clip) {
  if (theOzoneTimeLine) theOzoneTimeLine->DrawPosition(theOzoneTimeLine->current, clip);
}

void PlayOzoneTimeLine() {
  // Without a movie there is nothing to play.
  if (!theOzoneTimeLine || !theOzoneTimeLine->getter || OzonePlayLoopRunning) return;
  PumpAllMessages();
  if (!theOzoneTimeLine) return;
  // A movie without a frame rate steps once a second.
  const DWORD frameTime = theOzoneTimeLine->rate > 0 ? static_cast<DWORD>(1000 / theOzoneTimeLine->rate) : 1000;
  OzonePlayLoopRunning = 1;
  OzonePlayMode = 1;
  int32_t p = theOzoneTimeLine->current;
  // A position past the end of this sequence (left by a longer one) starts it again.
  if (p < 0 || p > LastPosition()) p = 0;
  bool stopped = false;
  while (!stopped) {
    const DWORD noted = GetTickCount();
    theOzoneTimeLine->SetPlayPosition(p);
    theOzoneTimeLine->DrawPosition(p, nullptr);
    if (!OzonePlayLoopRunning) break;
    while (!stopped && GetTickCount() - noted < frameTime) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) TakePlayMessage(msg, stopped);
      // A dispatched message may have closed the time line.
      if (!theOzoneTimeLine || !OzonePlayLoopRunning) stopped = true;
    }
    p = p + 1 > LastPosition() ? 0 : p + 1;
  }
  OzonePlayLoopRunning = 0;
}

void PlayOzoneTimeLineFromFrame0() { PlayFromSequence(0); }
void PlayOzoneTimeLineFromFrame150() { PlayFromSequence(150); }
void PlayOzoneTimeLineFromFrame299() { PlayFromSequence(299); }

int IsTimeLineMoviePlaying() { return OzonePlayMode; }
