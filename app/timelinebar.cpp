// TimeLineBar: its labels and scale, the thumb and its drag, the Play and sound buttons, and the
// frame of the attached movie drawn at each position.
#include "app/timelinebar.h"

#include <cctype>
#include <cstdarg>
#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/transbmp.h"
#include "imaging/palette.h"
#include "mainwin/orbelwin.h"
#include "media/soundmgr.h"
#include "media/tmlnmovi.h"
#include "platform/win.h"

namespace {

// These ids tie the buttons to their messages: Process_DRAWITEM picks the button by them and
// ProcessCommand the action. Stop has no case in ProcessCommand, because the loop in play
// recognises it by its window.
constexpr int kPlayId = 101;
constexpr int kStopId = 102;
constexpr int kSoundOnId = 103;
constexpr int kSoundOffId = 104;
constexpr COLORREF kScaleTextColour = 0x08397B;
constexpr COLORREF kCurrentScaleColour = 0xFFFFFF;
constexpr COLORREF kStripColour = 0x317BDE;
constexpr COLORREF kThumbKey = 0xFFFFFF;
// DT_NOPREFIX draws an "&" in a label as it is instead of underlining the next letter; DT_NOCLIP
// lets a label run out of its narrow cell.
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;

// A null text counts as blank, which lets drawThumb pass the result of getLabel straight in. The
// cast is needed because isspace is undefined for negative values, which accented characters can
// have as plain char.
bool IsBlank(const char* text) {
  if (!text) return true;
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

// Signed, because with the mouse captured the pointer may lie left of or above the bar; an
// unsigned reading would turn -1 into 65535.
int16_t XOf(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int16_t YOf(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

}  // namespace

ClassDescriptor TimeLineBar::classDescriptor("TimeLineBar");

// The three constructors differ in what they hand to Control; the buttons are set up alike and
// setUp does the rest.
TimeLineBar::TimeLineBar(const char* const* labels_, int32_t framed_)
    : Control(),
      playButton(kPlayId, "BMP_PLAYUP", "BMP_PLAYUP", "BMP_PLAYDIS", "", 0),
      stopButton(kStopId, "BMP_PLAYDOWN", "BMP_PLAYDOWN", "BMP_STOPDIS", "", 0),
      soundOnButton(kSoundOnId, "BMP_SOUNDDOWN", "BMP_SOUNDDOWN", "BMP_SOUNDDIS", "", 0),
      soundOffButton(kSoundOffId, "BMP_SOUNDUP", "BMP_SOUNDUP", "BMP_SOUNDDIS", "", 0),
      framed(framed_) {
  setUp(labels_);
}

TimeLineBar::TimeLineBar(const char* const* labels_, int32_t framed_, int32_t id)
    : Control(id),
      playButton(kPlayId, "BMP_PLAYUP", "BMP_PLAYUP", "BMP_PLAYDIS", "", 0),
      stopButton(kStopId, "BMP_PLAYDOWN", "BMP_PLAYDOWN", "BMP_STOPDIS", "", 0),
      soundOnButton(kSoundOnId, "BMP_SOUNDDOWN", "BMP_SOUNDDOWN", "BMP_SOUNDDIS", "", 0),
      soundOffButton(kSoundOffId, "BMP_SOUNDUP", "BMP_SOUNDUP", "BMP_SOUNDDIS", "", 0),
      framed(framed_) {
  setUp(labels_);
}

TimeLineBar::TimeLineBar(const char* const* labels_, int32_t framed_, int32_t id, int32_t first, int32_t second)
    : Control(id, first, second),
      playButton(kPlayId, "BMP_PLAYUP", "BMP_PLAYUP", "BMP_PLAYDIS", "", 0),
      stopButton(kStopId, "BMP_PLAYDOWN", "BMP_PLAYDOWN", "BMP_STOPDIS", "", 0),
      soundOnButton(kSoundOnId, "BMP_SOUNDDOWN", "BMP_SOUNDDOWN", "BMP_SOUNDDIS", "", 0),
      soundOffButton(kSoundOffId, "BMP_SOUNDUP", "BMP_SOUNDUP", "BMP_SOUNDDIS", "", 0),
      framed(framed_) {
  setUp(labels_);
}

// Loads the bitmaps and fonts and copies the scale labels from a list that ends with a null
// pointer. The number of labels fixes scaleCount, and cells gets the same length, which later code
// relies on when it indexes both with one number. A null list gives a bar without a scale.
void TimeLineBar::setUp(const char* const* list) {
  HINSTANCE instance = GetAppInstance();
  thumbBitmap = LoadBitmap(instance, MAKEINTRESOURCE(185));
  leftThumbBitmap = LoadBitmap(instance, MAKEINTRESOURCE(183));
  rightThumbBitmap = LoadBitmap(instance, MAKEINTRESOURCE(184));
  pointerThumbBitmap = LoadBitmap(instance, MAKEINTRESOURCE(186));
  thumbFont = GetOrbel10Font();
  scaleFont = GetOrbelB11Font();
  if (!thumbBitmap || !leftThumbBitmap || !rightThumbBitmap || !pointerThumbBitmap)
    ReportError(kErrorOwnText, 0, "Cannot load slider bitmap");
  if (!thumbFont) ReportError(kErrorOwnText, 1, "Cannot create font for the slider");
  // A stock font stands in when the scale font is missing; stock objects need no deleting.
  if (!scaleFont) scaleFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  if (list) {
    scaleList = true;
    for (; list[scaleCount]; ++scaleCount) scaleLabels.emplace_back(list[scaleCount]);
  }
  if (thumbBitmap) {
    BITMAP info{};
    GetObject(thumbBitmap, sizeof info, &info);
    thumbWidth = info.bmWidth;
    thumbHeight = info.bmHeight;
  }
  // Empty rectangles hold the places until CreateW knows the slider's size.
  cells.assign(scaleCount, RECT{0, 0, 0, 0});
  theSoundManager.SetSoundKind(kSoundNarration);
}

// Frees the bitmaps and destroys the button windows; the fonts are left alone, as they were
// obtained from the font functions or from the stock.
TimeLineBar::~TimeLineBar() {
  for (HBITMAP b : {thumbBitmap, leftThumbBitmap, rightThumbBitmap, pointerThumbBitmap, stripBitmap})
    if (b) DeleteObject(b);
  destroyButtons();
}

const ClassDescriptor& TimeLineBar::isA() const { return classDescriptor; }

// Skips buttons without a window, so it can run after a creation that failed halfway, or a second
// time.
void TimeLineBar::destroyButtons() {
  for (BitmapButton* b : {&playButton, &stopButton, &soundOnButton, &soundOffButton})
    if (b->GetHandle()) b->Destroy();
}

// The buttons go first, while the window they are children of still exists. Answers 0 when there
// is no window.
int TimeLineBar::Destroy() {
  if (!GetHandle()) return 0;
  destroyButtons();
  return WindowObject::Destroy();
}

// Keeps the pointers, not copies, so the caller's texts must live as long as the bar uses them.
// The arguments after count must be that many const char* values, since a variadic call checks
// neither number nor type. A negative count stores no labels but is still the answer.
int TimeLineBar::setLabels(int count, ...) {
  labelCount = count > 0 ? count : 0;
  labels.assign(static_cast<size_t>(labelCount), nullptr);
  va_list args;
  va_start(args, count);
  for (int i = 0; i < labelCount; ++i) labels[i] = va_arg(args, const char*);
  va_end(args);
  return count;
}

// Null for a position without a label; drawThumb takes that as blank and shows the pointer thumb.
const char* TimeLineBar::getLabel(int32_t p) const {
  if (p < 0 || p >= labelCount) return nullptr;
  return labels[static_cast<size_t>(p)];
}

// The pointer leads into the bar's own string and holds until that label is changed.
const char* TimeLineBar::getScaleLabel(uint32_t index) const {
  if (index >= scaleCount) return nullptr;
  return scaleLabels[index].c_str();
}

void TimeLineBar::setScaleLabel(uint32_t index, const char* text) {
  if (index >= scaleCount) return;
  scaleLabels[index] = text ? text : "";
}

// A list of another length would leave cells without labels or labels without cells: only the
// labels the bar has cells for are taken, and missing ones become empty.
void TimeLineBar::setScaleLabels(const char* const* list) {
  if (!scaleList || !list) return;
  bool ended = false;
  // Once the closing null is met the list is not read further. With 5 cells, a list of 3 labels
  // leaves the last two cells empty, and of a list of 8 the first 5 are taken.
  for (uint32_t i = 0; i < scaleCount; ++i) {
    if (!ended && !list[i]) ended = true;
    setScaleLabel(i, ended ? "" : list[i]);
  }
  // Back to the start of the range, or to lastPosition if that is the smaller one.
  position = firstPosition < lastPosition ? firstPosition : lastPosition;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

RECT TimeLineBar::GetCell(uint32_t i) const { return i < scaleCount ? cells[i] : RECT{0, 0, 0, 0}; }

// Takes the places of the play button, sound button and slider in the parent's coordinates and
// makes one window that encloses them. With play at (10,10), sound at (10,40) and a slider of 300
// by 50 at (40,10), the window covers (10,10) to (340,60) and the slider starts at (30,0) inside
// it.
int TimeLineBar::CreateW(HWND parent, int playX, int playY, int soundX, int soundY, int sliderX, int sliderY,
                         int sliderWidth, int sliderHeight) {
  RECT slider{sliderX, sliderY, sliderX + sliderWidth, sliderY + sliderHeight};
  RECT playRect{playX, playY, playX + 20, playY + 20};
  RECT soundRect{soundX, soundY, soundX + 20, soundY + 20};
  RECT all;
  UnionRect(&all, &slider, &playRect);
  UnionRect(&all, &all, &soundRect);
  if (!ChildWindow::CreateW(parent, nullptr, "ChildClass", "", WS_CHILD,
                            Rect(all.left, all.top, all.right - all.left, all.bottom - all.top)))
    return 0;
  // From here on the rectangles are relative to the bar's window, as child windows and drawing
  // need them.
  OffsetRect(&playRect, -all.left, -all.top);
  OffsetRect(&soundRect, -all.left, -all.top);
  OffsetRect(&slider, -all.left, -all.top);
  HWND bar = GetHandle();
  const Rect play(playRect.left, playRect.top, 20, 20);
  const Rect sound(soundRect.left, soundRect.top, 20, 20);
  const DWORD style = WS_CHILD | BS_OWNERDRAW;
  const bool made = playButton.CreateW(bar, style, &play) && stopButton.CreateW(bar, style, &play) &&
                    soundOnButton.CreateW(bar, style, &sound) && soundOffButton.CreateW(bar, style, &sound);
  // The chain above stops at the first button that fails; Destroy then removes the ones already
  // made together with the bar.
  if (!made) {
    Destroy();
    return 0;
  }
  // Play and stop share one spot, as do the two sound buttons, so one of each pair has to be
  // hidden.
  ShowWindow(stopButton.GetHandle(), SW_HIDE);
  ShowWindow(soundOffButton.GetHandle(), SW_HIDE);
  if (movie && theSoundManager.narrationOff) {
    ShowWindow(soundOnButton.GetHandle(), SW_HIDE);
    ShowWindow(soundOffButton.GetHandle(), SW_SHOWNA);
  }
  // The scale strip lies along the top of the slider and the frame below it: for a slider from 0
  // to 50 the strip runs from -1 to 15 and the frame from 20 to 46.
  frameRect = RECT{slider.left, slider.top + 20, slider.right, slider.bottom - 4};
  stripRect = RECT{slider.left, slider.top - 1, slider.right, slider.top + 15};
  // Whole pixels per cell: 300 pixels for 7 labels give 42 each, and the 6 left over at the right
  // belong to no cell.
  const int32_t width = scaleCount ? static_cast<int32_t>(static_cast<uint32_t>(sliderWidth) / scaleCount) : 0;
  for (uint32_t i = 0; i < scaleCount; ++i) {
    const int32_t left = stripRect.left + static_cast<int32_t>(i) * width;
    // The right edge is the cell's last pixel: cell 0 runs from 0 to 41 and cell 1 starts at 42.
    // Since hitCell counts both edges as inside, neighbouring cells neither overlap nor leave a
    // gap.
    cells[i] = RECT{left, stripRect.top + 3, left + width - 1, stripRect.bottom};
  }
  stripBitmap = MakeSolidColourBitmap(kStripColour, stripRect.right - stripRect.left, stripRect.bottom - stripRect.top);
  return 1;
}

// Both ends of the range are allowed positions.
int32_t TimeLineBar::clamp(int32_t value) const {
  if (value < firstPosition) return firstPosition;
  return value < lastPosition ? value : lastPosition;
}

// A position outside the scale is taken as the nearest end cell, so the index stays valid. A cell
// from 42 to 83 has its centre at 42 + 42 / 2 = 63. Without a scale the thumb stands at the
// strip's left end.
int32_t TimeLineBar::thumbCentre() const {
  if (scaleCount == 0) return stripRect.left;
  const uint32_t i = position < 0 ? 0 : (static_cast<uint32_t>(position) < scaleCount ? position : scaleCount - 1);
  return cells[i].left + (cells[i].right - cells[i].left + 1) / 2;
}

// Covers the strip, half a thumb beyond either end and the thumb's height below, so one repaint
// takes in both the old and the new place of the thumb.
RECT TimeLineBar::thumbArea() const {
  return RECT{stripRect.left - thumbWidth / 2, stripRect.top, stripRect.right + thumbWidth / 2,
              stripRect.bottom + thumbHeight};
}

// Looks at x alone; the height is up to the caller. Answers -1 outside the cells.
int32_t TimeLineBar::hitCell(int32_t x) const {
  for (uint32_t i = 0; i < scaleCount; ++i)
    if (x >= cells[i].left && x <= cells[i].right) return static_cast<int32_t>(i);
  return -1;
}

// The bar is repainted at once, before the movie draws its frame for the new position, so the
// thumb does not lag behind the picture.
void TimeLineBar::moveTo(int32_t p) {
  position = clamp(p);
  const RECT area = thumbArea();
  RedrawWindow(GetHandle(), &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (movie) movie->DrawFrame(position, nullptr);
}

// Judges the space by the first label alone, in the font selected in dc. With a client width of
// 320 the room is 300; a label 40 wide fits 7 times, so 30 labels give 30 / 7 = 4 and every fourth
// is drawn. Five labels give 0, which is raised to 1 because drawScale uses the answer as its loop
// step.
uint32_t TimeLineBar::LabelEvery(HDC dc) const {
  if (scaleCount == 0) return 1;
  SIZE first{0, 0};
  GetTextExtentPoint32(dc, scaleLabels[0].c_str(), static_cast<int>(scaleLabels[0].size()), &first);
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  const int32_t room = client.right - 20;
  // A label of no width, or one wider than the room, would make the count of labels a line holds
  // meaningless: every label is drawn then, or only the first.
  if (first.cx <= 0) return 1;
  const uint32_t perLine = room > 0 ? static_cast<uint32_t>(room) / static_cast<uint32_t>(first.cx) : 0;
  // A step of scaleCount ends the loop in drawScale after label 0.
  if (perLine == 0) return scaleCount;
  const uint32_t every = scaleCount / perLine;
  return every ? every : 1;
}

void TimeLineBar::drawScale(HDC dc, const RECT* clip) {
  // The font must be selected before LabelEvery measures with it.
  HGDIOBJ oldFont = SelectObject(dc, scaleFont);
  if (stripBitmap) {
    HDC strip = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(strip, stripBitmap);
    BitBlt(dc, stripRect.left, 1, stripRect.right - stripRect.left, stripRect.bottom - stripRect.top, strip, 0, 0,
           SRCCOPY);
    SelectObject(strip, old);
    DeleteDC(strip);
  }
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(dc);
  const uint32_t every = LabelEvery(dc);
  for (uint32_t i = 0; i < scaleCount; i += every) {
    // The current position stands out in white only when its label is among those drawn; a skipped
    // label is not added for it.
    SetTextColor(dc, static_cast<int32_t>(i) == position ? kCurrentScaleColour : kScaleTextColour);
    RECT meet;
    // Labels outside the area to be repainted are skipped; a null clip draws them without this
    // test.
    if (clip && !IntersectRect(&meet, clip, &cells[i])) continue;
    RECT cell = cells[i];
    DrawText(dc, scaleLabels[i].c_str(), -1, &cell, kLabelFormat);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// While thumbHidden is set, this wipes the thumb instead of drawing it, by repainting the parent
// and then the bar at that spot. Paint calls it only when the flag is clear, so the repaint does
// not lead back here. Otherwise the thumb carries the label of the position, or is the pointer
// thumb when that label is blank.
void TimeLineBar::drawThumb(HDC dc) {
  const int x = thumbCentre() - thumbWidth / 2;
  if (thumbHidden) {
    RECT r{x, frameRect.top - 4, x + thumbWidth, frameRect.top - 4 + thumbHeight};
    HWND parent = GetParent(GetHandle());
    if (parent) {
      RECT inParent = r;
      MapWindowPoints(GetHandle(), parent, reinterpret_cast<POINT*>(&inParent), 2);
      RedrawWindow(parent, &inParent, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
    RedrawWindow(GetHandle(), &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    return;
  }
  if (IsBlank(getLabel(position))) {
    if (pointerThumbBitmap) DrawBitmapTransparent(dc, pointerThumbBitmap, x, frameRect.top - 8, kThumbKey);
    return;
  }
  if (thumbBitmap) DrawBitmapTransparent(dc, thumbBitmap, x, frameRect.top - 8, kThumbKey);
  drawThumbText(dc, x, frameRect.top + 6);
}

void TimeLineBar::drawThumbText(HDC dc, int x, int y) {
  DrawThumbText(dc, thumbFont, getLabel(position), x, y, thumbWidth, thumbHeight);
}

// Recolours two labels directly, without a repaint of the strip; play uses it when a pass starts
// over. The plain one is drawn first, so if both indexes are the same the label ends up white. A
// negative index or one past the scale is skipped.
void TimeLineBar::redrawScaleLabels(HDC dc, int32_t plainIndex, int32_t whiteIndex) {
  const int saved = SaveDC(dc);
  SelectObject(dc, scaleFont);
  SetBkMode(dc, TRANSPARENT);
  const struct {
    int32_t index;
    COLORREF colour;
  } two[] = {{plainIndex, kScaleTextColour}, {whiteIndex, kCurrentScaleColour}};
  for (const auto& label : two) {
    const char* text = getScaleLabel(static_cast<uint32_t>(label.index));
    if (label.index < 0 || !text) continue;
    RECT cell = cells[label.index];
    OffsetRect(&cell, 0, 3);
    SetTextColor(dc, label.colour);
    DrawText(dc, text, -1, &cell, kLabelFormat);
  }
  RestoreDC(dc, saved);
}

// The flag is set before drawThumb, which decides by it whether to draw or to wipe. With a null dc
// only the flag changes, here and in hideThumb.
void TimeLineBar::showThumb(HDC dc) {
  thumbHidden = 0;
  if (dc) drawThumb(dc);
}

void TimeLineBar::hideThumb(HDC dc) {
  thumbHidden = 1;
  if (dc) drawThumb(dc);
}

// Puts the picture together in a memory bitmap and copies it to the window in one step, so no
// half-drawn state shows. If the bitmap cannot be made nothing is drawn, but EndPaint still closes
// the paint.
LRESULT TimeLineBar::Paint(UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(GetHandle(), &ps);
  if (!dc) return 0;
  const bool palette = GetDisplayBitsPerPixel() == 8 && TheProgramPalette.handle;
  HPALETTE oldPalette = palette ? SelectPalette(dc, TheProgramPalette.handle, FALSE) : nullptr;
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP picture = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
  if (picture) {
    HGDIOBJ oldPicture = SelectObject(memory, picture);
    if (MainWindowObject && MainWindowObject->backgroundBitmap && MainWindowObject->GetHandle()) {
      POINT origin{0, 0};
      // The bar's corner in the main window's coordinates picks the piece of background that lies
      // beneath it.
      MapWindowPoints(GetHandle(), MainWindowObject->GetHandle(), &origin, 1);
      HDC back = CreateCompatibleDC(dc);
      HGDIOBJ oldBack = SelectObject(back, MainWindowObject->backgroundBitmap);
      BitBlt(memory, 0, 0, client.right, client.bottom, back, origin.x, origin.y, SRCCOPY);
      SelectObject(back, oldBack);
      DeleteDC(back);
    }
    if (framed) {
      HGDIOBJ oldPen = SelectObject(memory, GetStockObject(BLACK_PEN));
      HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(LTGRAY_BRUSH));
      Rectangle(memory, frameRect.left, frameRect.top, frameRect.right, frameRect.bottom);
      SelectObject(memory, oldBrush);
      SelectObject(memory, oldPen);
    }
    // The scale and then the thumb go on last, so that the thumb lies over the frame and the
    // strip.
    drawScale(memory, &ps.rcPaint);
    if (!thumbHidden) drawThumb(memory);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldPicture);
    DeleteObject(picture);
  }
  if (memory) DeleteDC(memory);
  if (palette) {
    RealizePalette(dc);
    SelectPalette(dc, oldPalette, FALSE);
  }
  EndPaint(GetHandle(), &ps);
  return 0;
}

// Owner-drawn buttons send their drawing requests to the parent, here the bar, which passes them
// on by control id. An unknown id answers 0.
LRESULT TimeLineBar::Process_DRAWITEM(UINT, WPARAM, LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (!item) return 0;
  switch (item->CtlID) {
    case kPlayId: return playButton.OREDrawImage(item);
    case kStopId: return stopButton.OREDrawImage(item);
    case kSoundOnId: return soundOnButton.OREDrawImage(item);
    case kSoundOffId: return soundOffButton.OREDrawImage(item);
    default: return 0;
  }
}

// Presses are ignored during play and when x lies in no cell. On the thumb, a press starts a drag
// with the mouse captured; elsewhere in a cell the bar jumps there at once, provided the cell lies
// within firstPosition to lastPosition.
LRESULT TimeLineBar::ProcessLeftBD(UINT, WPARAM, LPARAM lParam) {
  if (playing) return 0;
  const int32_t x = XOf(lParam), y = YOf(lParam);
  const int32_t cell = hitCell(x);
  if (cell < 0) return 0;
  const int32_t centre = thumbCentre();
  if (x >= centre - thumbWidth / 2 && x <= centre + thumbWidth / 2 && y >= frameRect.top && y <= frameRect.bottom) {
    SetCapture(GetHandle());
    dragging = 1;
    return 0;
  }
  if (cell != position && cell >= firstPosition && cell <= lastPosition) moveTo(cell);
  return 0;
}

LRESULT TimeLineBar::Process_MOUSEMOVE(UINT, WPARAM, LPARAM lParam) {
  if (playing || !dragging) return 0;
  int32_t cell = hitCell(XOf(lParam));
  // Outside the cells the thumb stays where it is, and the test below then finds nothing to do.
  if (cell < 0) cell = position;
  // Moves within one cell do not redraw the movie frame; a cell outside the allowed range is
  // ignored, not replaced by the nearest one.
  if (cell != position && cell >= firstPosition && cell <= lastPosition) moveTo(cell);
  return 0;
}

LRESULT TimeLineBar::ProcessLeftUp(UINT, WPARAM, LPARAM) {
  if (playing) return 0;
  if (dragging) {
    dragging = 0;
    ReleaseCapture();
  }
  return 0;
}

LRESULT TimeLineBar::ProcessCommand(UINT, WPARAM wParam, LPARAM) {
  // The whole wParam is compared: its high word is the notification code, which is 0 for a click,
  // so other notifications of these buttons fall through to the default.
  switch (wParam) {
    case kPlayId:
      play();
      break;
    case kSoundOnId:
    case kSoundOffId:
      if (IsWindowVisible(soundOnButton.GetHandle())) {
        ShowWindow(soundOnButton.GetHandle(), SW_HIDE);
        ShowWindow(soundOffButton.GetHandle(), SW_SHOWNA);
      } else if (movie && !theSoundManager.narrationOff) {
        ShowWindow(soundOnButton.GetHandle(), SW_SHOWNA);
        ShowWindow(soundOffButton.GetHandle(), SW_HIDE);
      }
      if (movie) movie->ToggleNarration();
      // play sets this flag when it starts and a press of Stop clears it, so playing that ended in
      // another way is taken up again after the sound click. If the bar is still playing, play
      // returns at once.
      if (resumeAfterSound) play();
      break;
    default:
      break;
  }
  return 0;
}

LRESULT TimeLineBar::Process_ERASEBKGND(UINT, WPARAM wParam, LPARAM) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  if (!dc) return 1;
  RECT client{0, 0, 0, 0};
  GetClientRect(GetHandle(), &client);
  const int oldMapping = SetMapMode(dc, MM_TEXT);
  // The null brush paints nothing; together with the answer 1 this leaves the old pixels until
  // Paint covers them.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  SetMapMode(dc, oldMapping);
  return 1;
}

// Runs the movie in passes from the next position to lastPosition, over and over until stopped,
// and does not return before then. Messages are taken from the queue between frames, so the
// program still reacts; the test on playing keeps a call made from such a message from starting a
// second loop.
void TimeLineBar::play() {
  if (!movie || playing) return;
  // A movie without a frame rate steps once a second.
  const DWORD stepTime = movie->rate > 0 ? static_cast<DWORD>(1000 / movie->rate) : 1000;
  ShowWindow(stopButton.GetHandle(), SW_SHOWNA);
  ShowWindow(playButton.GetHandle(), SW_HIDE);
  HWND bar = GetHandle();
  HDC dc = GetDC(bar);
  // Without a DC the buttons are switched back, as playing has not begun yet.
  if (!dc) {
    ShowWindow(stopButton.GetHandle(), SW_HIDE);
    ShowWindow(playButton.GetHandle(), SW_SHOWNA);
    return;
  }
  // Starts after the current position, whose frame is already up. From the last position the first
  // pass is therefore empty and the loop goes on to start over.
  int32_t next = position + 1;
  playing = 1;
  resumeAfterSound = 1;
  bool stopped = false, restart = false, restoreButtons = true;
  const HWND stopWindow = stopButton.GetHandle();

  // Turns the outcome of one message into the loop's flags. Stopping to the main window also
  // leaves the buttons and the thumb untouched at the end; pressing Stop also cancels the resuming
  // after a sound click; a stop by click keeps it.
  auto take = [&](const MSG& msg) {
    switch (TakePlayLoopMessage(msg, {.main = MainWindowHandle, .stop = stopWindow})) {
      case PlayLoopAction::StoppedToMain:
        restoreButtons = false;
        stopped = true;
        return;
      case PlayLoopAction::StopPressed:
        resumeAfterSound = 0;
        stopped = true;
        return;
      case PlayLoopAction::StoppedByClick:
        stopped = true;
        return;
      case PlayLoopAction::Dispatched:
      case PlayLoopAction::Dropped:
        return;
    }
  };

  while (playing && !stopped) {
    // Skipped on the first pass, which goes on from where the bar stood; later passes go back to
    // firstPosition and move the white label from the last cell to the first.
    if (restart) {
      redrawScaleLabels(dc, lastPosition, firstPosition);
      position = clamp(firstPosition);
      next = firstPosition;
    }
    restart = true;
    showThumb(dc);
    while (next <= lastPosition && playing && !stopped) {
      const DWORD t0 = GetTickCount();
      // Set before the repaint, since Paint takes the thumb's place and the white label from
      // position.
      position = clamp(next);
      const RECT area = thumbArea();
      RedrawWindow(bar, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      movie->DrawFrame(next, nullptr);
      // Waits out the rest of the step while handling messages, at most one per turn, and a stop
      // ends the wait early. The unsigned difference stays right when the tick count wraps: from
      // 0xFFFFFFF0 to 0x10 is 32 milliseconds.
      while (GetTickCount() - t0 < stepTime && !stopped) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) take(msg);
      }
      // A step of 0 would never reach the end of the pass.
      next += positionStep > 0 ? positionStep : 1;
    }
    // Wipes the thumb at the end of the pass while position still names the last place; showThumb
    // brings it back once position is reset.
    if (!stopped) hideThumb(dc);
  }
  if (restoreButtons) {
    showThumb(dc);
    ShowWindow(stopButton.GetHandle(), SW_HIDE);
    ShowWindow(playButton.GetHandle(), SW_SHOWNA);
  }
  // Cleared after the thumb and buttons are restored; until then the mouse handlers and a second
  // call of play do nothing.
  playing = 0;
  ReleaseDC(bar, dc);
}
