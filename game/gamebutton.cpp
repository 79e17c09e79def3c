// The quiz game's owner-drawn button: its face bitmap and centred text lines, drawn up or pressed,
// and flashed to show the right answer.
#include "game/gamebutton.h"

#include <cstring>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/textconv.h"
#include "platform/win.h"

// Paints a push button from three stored things: a bitmap id, a font and a text. Windows' draw
// messages arrive at OREDrawImage and pass through HandleSelectionState, while drawPressed and
// FlashButton paint straight to the window between messages. These paths all end in
// DrawBitmapAndText, and each loads the face for itself and deletes it afterwards. CreateW has to
// succeed before any drawing, because it alone sets the font.
ClassDescriptor GameButton::classDescriptor("GameButton");

GameButton::GameButton(int32_t id, int16_t bitmapId) : Button(id, 0), bitmap(bitmapId), text("") {}

GameButton::~GameButton() = default;

const ClassDescriptor& GameButton::isA() const { return classDescriptor; }

// Claims the background is already erased, so Windows fills nothing in before the face is painted
// and the button does not flicker.
LRESULT GameButton::Process_ERASEBKGND(UINT, WPARAM, LPARAM) { return 1; }

int GameButton::IsOwnerDrawn() { return 1; }

int GameButton::CreateW(HWND parent, HFONT buttonFont, const char* buttonText, DWORD style, Rect rect) {
  // A second call keeps the first window with its text and font; the new arguments are ignored.
  if (GetHandle()) return 1;
  // The window's own caption stays empty because the text is drawn from the member.
  if (!ChildWindow::CreateW(parent, buttonFont, "button", "", style | WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect)) {
    ReportError(kErrorOwnText, 0, "GameButton::CreateW - failed to create window.");
    return 0;
  }
  text = buttonText;
  ShowWindow(GetHandle(), SW_HIDE);
  font = buttonFont;
  return 1;
}

void GameButton::setText(const char* newText) {
  text = String(newText);  // a copy first: the new text may be the button's own
  // Without a window the text is only stored, and a later CreateW replaces it with its own.
  if (!GetHandle()) return;
  InvalidateRect(GetHandle(), nullptr, FALSE);
  UpdateWindow(GetHandle());
}

int GameButton::OREDrawImage(DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) return 1;
  switch (item->itemAction) {
    case ODA_DRAWENTIRE:
    // Pressing and releasing repaint the whole face too; only the ODS_SELECTED bit tells the two
    // looks apart.
    case ODA_SELECT:
      HandleSelectionState(item->hDC, item->itemState);
      break;
    // No focus mark is drawn, so a change of focus alters nothing on the button.
    case ODA_FOCUS:
      break;
    default:
      ReportError(kErrorOwnText, 0, "GameButton::OREDrawImage - found non-catered for DrawItem action.");
  }
  return 1;
}

HBITMAP GameButton::loadFace() const { return LoadBitmap(GetAppInstance(), MAKEINTRESOURCE(bitmap)); }

void GameButton::HandleSelectionState(HDC dc, UINT state) {
  if (!dc) {
    ReportError(kErrorOwnText, 0, "GameButton::HandleSelectionState - found NULL DC from DRAWITEMSTRUCT struct.");
    return;
  }
  HBITMAP face = loadFace();
  if (!face) {
    ReportError(kErrorOwnText, 0, "GameButton::HandleSelectionState - failed to load bitmap of resource id : %d",
                static_cast<int>(bitmap));
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    DeleteObject(face);
    ReportError(kErrorOwnText, 0, "GameButton::HandleSelectionState - found NULL compat DC.");
    return;
  }
  DrawBitmapAndText(dc, memory, state & ODS_SELECTED, face);
  // The context goes before the bitmap, and the given dc is left alone because it belongs to the
  // draw message.
  DeleteDC(memory);
  DeleteObject(face);
}

// Changes only the pixels, not the control's own state, so the next draw message paints the true
// state over it. Failures are silent here.
void GameButton::drawPressed(int pressed) {
  HWND window = GetHandle();
  HDC dc = GetDC(window);
  if (!dc) return;
  HBITMAP face = loadFace();
  HDC memory = CreateCompatibleDC(dc);
  if (face && memory) DrawBitmapAndText(dc, memory, pressed ? ODS_SELECTED : 0, face);
  if (memory) DeleteDC(memory);
  if (face) DeleteObject(face);
  ReleaseDC(window, dc);
}

void GameButton::FlashButton(int count, DWORD wait) {
  HBITMAP face = loadFace();
  if (!face) {
    ReportError(kErrorOwnText, 0, "GameButton::FlashButton - failed to load bitmap of resource id : %d",
                static_cast<int>(bitmap));
    return;
  }
  HWND window = GetHandle();
  HDC dc = GetDC(window);
  if (!dc) {
    DeleteObject(face);
    ReportError(kErrorOwnText, 0, "GameButton::FlashButton - failed to create screen hdc.");
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    ReleaseDC(window, dc);
    DeleteObject(face);
    ReportError(kErrorOwnText, 0, "GameButton::FlashButton - failed to create compat DC.");
    return;
  }
  // Blocks the caller for two waits a flash, so a count of 3 takes six, and ends with the button
  // drawn up.
  for (int i = 0; i < count; ++i) {
    DrawBitmapAndText(dc, memory, ODS_SELECTED, face);
    BusyWait(wait);
    DrawBitmapAndText(dc, memory, 0, face);
    BusyWait(wait);
  }
  DeleteDC(memory);
  ReleaseDC(window, dc);
  DeleteObject(face);
}

void GameButton::DrawBitmapAndText(HDC screenDC, HDC compatDC, UINT state, HBITMAP face) {
  if (!face) {
    ReportError(kErrorOwnText, 0, "GameButton::DrawBitmapAndText - passed a NULL bmp");
    return;
  }
  if (!screenDC) {
    ReportError(kErrorOwnText, 0, "GameButton::DrawBitmapAndText - passed a NULL screenDC.");
    return;
  }
  if (!compatDC) {
    ReportError(kErrorOwnText, 0, "GameButton::DrawBitmapAndText - passed a NULL compat DC.");
    return;
  }
  if (!font) {
    ReportError(kErrorOwnText, 0, "GameButton::DrawBitmapAndText - has a NULL font handle.");
    return;
  }
  // The text goes into the face bitmap itself. When FlashButton uses one face repeatedly, the same
  // lines are drawn over the earlier ones in the other colour.
  HGDIOBJ oldBitmap = SelectObject(compatDC, face);
  SetTextColor(compatDC, (state & ODS_SELECTED) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  SetBkMode(compatDC, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(compatDC, font);
  const uint32_t length = text.length();
  if (length > 0 && length <= kLongestText) {
    // The wrap breaks the stored text itself, so the next drawing finds the same lines.
    char lines[kLongestText + 1];
    std::memcpy(lines, text.str(), length + 1);
    const int count = WrapTextAtWidth(lines, kWrapWidth);
    text = lines;
    TEXTMETRIC metrics{};
    GetTextMetrics(compatDC, &metrics);
    const int lineHeight = metrics.tmHeight;
    int top = (kHeight - count * lineHeight) / 2;
    const char* line = lines;
    for (;;) {
      // A carriage return parts the lines; the last line has none, which ends the loop.
      const char* end = std::strchr(line, '\r');
      const int n = static_cast<int>(end ? end - line : std::strlen(line));
      SIZE size{0, 0};
      GetTextExtentPoint32(compatDC, line, n, &size);
      TextOut(compatDC, (kWidth - size.cx) / 2, top, line, n);
      top += lineHeight;
      if (!end) break;
      line = end + 1;
    }
  } else if (length > kLongestText) {
    TextOut(compatDC, 1, 1, "Text too long", 13);
  }
  // Has to run while the face is still selected, since the memory context reads its pixels from
  // it.
  BitBlt(screenDC, 0, 0, kWidth, kHeight, compatDC, 0, 0, SRCCOPY);
  SelectObject(compatDC, oldFont);
  // GDI will not delete a bitmap that is selected into a context, so the callers' DeleteObject
  // depends on this.
  SelectObject(compatDC, oldBitmap);
}
