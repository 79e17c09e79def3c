// The MCI movie window: a window that opens a movie on the "avivideo" device, shows its current
// frame, and plays, stops, seeks and pauses on command; with a 16-pixel play bar (play/stop
// button and a position track) unless MCIWNDF_NOPLAYBAR. Mode changes go to the owner as
// MCIWNDM_NOTIFYMODE when the style asks for them.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/user.h"
#include "platform/vfw.h"
#include "platform/vfw/movie.h"

namespace plat::vfw {
namespace {

// MciWndProc receives each message, fetches the window's MciWnd from its user data and hands it to
// small helpers that send MCI commands to the open device. The state is allocated on WM_CREATE,
// before a movie may be opened, and lives until WM_NCDESTROY. Commands that change what is seen
// invalidate the window, and WM_PAINT then asks the device again for mode, length and position, so
// the bar keeps no copy of them. MCIWndCreate registers the class if needed and passes the flags
// and file name through the creation parameter.
constexpr int kBar = 16;

struct MciWnd {
  // Zero means no movie is open; helpers test this before they send a command.
  MCIDEVICEID device = 0;
  DWORD flags = 0;  // MCIWNDF_*
  HWND owner = nullptr;
  bool repeat = false;
  // Result of the last open, play, stop, pause, resume or seek, so a later success resets it to 0.
  // Status queries and the other commands leave it alone.
  MCIERROR error = 0;
  std::string file;
  int zoom = 100;
};

// Lives on the stack of MCIWndCreate, which is enough because WM_CREATE runs inside
// CreateWindowEx. The pointer must not be kept after that message.
struct CreateArgs {
  DWORD flags;
  const char* file;
};

// Null until WM_CREATE has stored the state, and again once WM_NCDESTROY has cleared it.
MciWnd* Data(HWND hwnd) { return reinterpret_cast<MciWnd*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

bool HasBar(const MciWnd& w) { return !(w.flags & MCIWNDF_NOPLAYBAR); }

// Answers 0 both when no movie is open and when the query fails, so a caller cannot tell these
// from a real 0.
LONG Status(const MciWnd& w, DWORD item) {
  if (!w.device) return 0;
  MCI_STATUS_PARMS p{};
  p.dwItem = item;
  if (mciSendCommand(w.device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&p))) return 0;
  return LONG(p.dwReturn);
}

RECT MovieArea(HWND hwnd, const MciWnd& w) {
  RECT r;
  GetClientRect(hwnd, &r);
  // A window lower than the bar gets an empty movie area, not a negative one: height 10 gives
  // max(0, -6) = 0.
  if (HasBar(w)) r.bottom = std::max<LONG>(r.top, r.bottom - kBar);
  return r;
}

// The destination follows the window unless the style keeps the movie's own size.
void FitMovie(HWND hwnd, MciWnd& w) {
  if (!w.device) return;
  MCI_DGV_RECT_PARMS p{};
  DWORD flags = MCI_DGV_PUT_DESTINATION;
  if (!(w.flags & MCIWNDF_NOAUTOSIZEMOVIE)) {
    RECT r = MovieArea(hwnd, w);
    // MCI reads this rectangle as left, top, width, height; the client area starts at 0,0, so
    // right and bottom serve as the size.
    p.rc = {0, 0, r.right, r.bottom};
    flags |= MCI_DGV_RECT;
  }
  mciSendCommand(w.device, MCI_PUT, flags, reinterpret_cast<DWORD_PTR>(&p));
}

// Sizes the window to the movie (zoomed) plus the play bar.
void SizeToMovie(HWND hwnd, MciWnd& w) {
  int mw = 0, mh = 0;
  if (!w.device || !MovieSize(w.device, &mw, &mh)) return;
  // A 320x240 movie at zoom 50 with the bar gives a client area of 160 by 120 + 16 = 136. The bar
  // itself is not zoomed.
  RECT r{0, 0, mw * w.zoom / 100, mh * w.zoom / 100 + (HasBar(w) ? kBar : 0)};
  DWORD style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
  // Grows the client size by the borders and caption of the current style, since SetWindowPos
  // takes the outer size.
  AdjustWindowRect(&r, style, FALSE);
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NotifyMode(HWND hwnd, const MciWnd& w) {
  if ((w.flags & MCIWNDF_NOTIFYMODE) && w.owner) SendMessage(w.owner, MCIWNDM_NOTIFYMODE, WPARAM(hwnd), Status(w, MCI_STATUS_MODE));
}

void CloseMovie(HWND hwnd, MciWnd& w) {
  if (!w.device) return;
  mciSendCommand(w.device, MCI_CLOSE, 0, 0);
  w.device = 0;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The old movie is closed first, so an empty name simply closes it and returns 0, and a failed
// open leaves the window without a movie. Closing first also releases the alias, which is the same
// for each open in this window.
LONG OpenMovie(HWND hwnd, MciWnd& w, const char* file) {
  CloseMovie(hwnd, w);
  if (!file || !*file) return 0;
  MCI_DGV_OPEN_PARMS open{};
  open.lpstrElementName = file;
  open.lpstrDeviceType = "avivideo";
  open.hWndParent = hwnd;
  // An alias of the window's own makes the same file openable in several windows.
  char alias[32];
  snprintf(alias, sizeof alias, "mciwnd%p", static_cast<void*>(hwnd));
  open.lpstrAlias = alias;
  w.error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_OPEN_ALIAS, reinterpret_cast<DWORD_PTR>(&open));
  if (w.error) {
    if ((w.flags & MCIWNDF_NOTIFYERROR) && w.owner) SendMessage(w.owner, MCIWNDM_NOTIFYERROR, WPARAM(hwnd), LPARAM(w.error));
    return LONG(w.error);
  }
  w.device = open.wDeviceID;
  w.file = file;
  MCI_DGV_WINDOW_PARMS win{};
  win.hWnd = hwnd;
  mciSendCommand(w.device, MCI_WINDOW, MCI_DGV_WINDOW_HWND, reinterpret_cast<DWORD_PTR>(&win));
  if (!(w.flags & MCIWNDF_NOAUTOSIZEWINDOW)) SizeToMovie(hwnd, w);
  // Still needed after SizeToMovie: the window may keep its size, and then no WM_SIZE arrives to
  // set the destination.
  FitMovie(hwnd, w);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LONG Play(HWND hwnd, MciWnd& w, DWORD flags, DWORD from, DWORD to) {
  if (!w.device) return LONG(MCIERR_INVALID_DEVICE_ID);
  // The window is the callback target for MM_MCINOTIFY. The from and to values count only when
  // flags holds MCI_FROM or MCI_TO, so callers pass 0 for the unused ones.
  MCI_PLAY_PARMS p{reinterpret_cast<DWORD_PTR>(hwnd), from, to};
  if (w.repeat) flags |= MCI_DGV_PLAY_REPEAT;
  // Playing at the end starts from the beginning, as the play button does.
  if (!(flags & MCI_FROM) && Status(w, MCI_STATUS_POSITION) >= Status(w, MCI_STATUS_LENGTH)) {
    // At position 300 of a movie of length 300 the play restarts from 0. An explicit MCI_FROM is
    // left as given.
    flags |= MCI_FROM;
    p.dwFrom = 0;
  }
  w.error = mciSendCommand(w.device, MCI_PLAY, flags | MCI_NOTIFY | MCI_MCIAVI_PLAY_WINDOW, reinterpret_cast<DWORD_PTR>(&p));
  NotifyMode(hwnd, w);
  InvalidateRect(hwnd, nullptr, FALSE);
  return LONG(w.error);
}

LONG Simple(HWND hwnd, MciWnd& w, UINT cmd) {
  if (!w.device) return LONG(MCIERR_INVALID_DEVICE_ID);
  w.error = mciSendCommand(w.device, cmd, 0, 0);
  NotifyMode(hwnd, w);
  InvalidateRect(hwnd, nullptr, FALSE);
  return LONG(w.error);
}

LONG Seek(HWND hwnd, MciWnd& w, LONG pos) {
  if (!w.device) return LONG(MCIERR_INVALID_DEVICE_ID);
  MCI_SEEK_PARMS p{};
  DWORD flags;
  // The two markers are compared before the clamp below, which would turn a negative value into 0.
  if (pos == MCIWND_START) {
    flags = MCI_SEEK_TO_START;
  } else if (pos == MCIWND_END) {
    flags = MCI_SEEK_TO_END;
  } else {
    flags = MCI_TO;
    p.dwTo = DWORD(std::max<LONG>(pos, 0));
  }
  w.error = mciSendCommand(w.device, MCI_SEEK, flags, reinterpret_cast<DWORD_PTR>(&p));
  InvalidateRect(hwnd, nullptr, FALSE);
  return LONG(w.error);
}

void PaintBar(HWND hwnd, HDC dc, const MciWnd& w) {
  RECT c;
  GetClientRect(hwnd, &c);
  RECT bar{c.left, std::max<LONG>(c.top, c.bottom - kBar), c.right, c.bottom};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH dark = CreateSolidBrush(RGB(0, 0, 0));
  // Polygon fills with the selected brush, while FillRect takes its brush as an argument.
  HGDIOBJ old = SelectObject(dc, dark);
  bool playing = Status(w, MCI_STATUS_MODE) == LONG(MCI_MODE_PLAY);
  int y = bar.top;
  if (playing) {  // stop: a square
    RECT sq{4, y + 4, 12, y + 12};
    FillRect(dc, &sq, dark);
  } else {  // play: a triangle
    POINT tri[3] = {{5, y + 3}, {12, y + 8}, {5, y + 13}};
    Polygon(dc, tri, 3);
  }
  // The track and the thumb at the position.
  RECT track{20, y + 7, std::max<LONG>(21, bar.right - 4), y + 9};
  FillRect(dc, &track, dark);
  LONG len = Status(w, MCI_STATUS_LENGTH), pos = Status(w, MCI_STATUS_POSITION);
  int span = int(track.right - track.left);
  // In a client area 160 wide the track runs from 20 to 156, a span of 136; position 150 of 300
  // puts the thumb at 20 + 68 = 88. The product is 64-bit so long movies don't overflow it, and a
  // length of 0 leaves the thumb at the start without dividing.
  int x = int(track.left) + (len > 0 ? int(int64_t(pos) * span / len) : 0);
  RECT thumb{x - 2, y + 2, x + 3, y + 14};
  FillRect(dc, &thumb, dark);
  // The old brush goes back first, because a brush should not be deleted while selected into a DC.
  SelectObject(dc, old);
  DeleteObject(dark);
}

LRESULT CALLBACK MciWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MciWnd* w = Data(hwnd);
  // Handled ahead of the null check below, as no state exists yet at this point.
  if (msg == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
    auto* args = static_cast<const CreateArgs*>(cs->lpCreateParams);
    auto owned = std::make_unique<MciWnd>();
    MciWnd* data = owned.get();
    data->flags = args ? args->flags : 0;
    data->owner = cs->hwndParent;
    // Stored before OpenMovie, which can resize the window and so re-enter this procedure with
    // WM_SIZE.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, LONG_PTR(owned.release()));  // freed on WM_NCDESTROY
    // The result is not returned, so a movie that fails to open still leaves a window;
    // MCIWNDM_GETERROR tells the reason.
    if (args && args->file && !(data->flags & MCIWNDF_NOOPEN)) OpenMovie(hwnd, *data, args->file);
    return 0;
  }
  if (!w) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        RECT area = MovieArea(hwnd, *w);
        if (!w->device || !PaintMovie(w->device, dc)) FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (HasBar(*w)) PaintBar(hwnd, dc, *w);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the movie covers the window
    case WM_SIZE:
      FitMovie(hwnd, *w);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT c;
      GetClientRect(hwnd, &c);
      int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
      if (!HasBar(*w) || y < c.bottom - kBar) return 0;
      if (x < 16) {
        if (Status(*w, MCI_STATUS_MODE) == LONG(MCI_MODE_PLAY))
          Simple(hwnd, *w, MCI_STOP);
        else
          Play(hwnd, *w, 0, 0, 0);
      } else if (c.right - 24 > 0) {
        LONG len = Status(*w, MCI_STATUS_LENGTH);
        // Reverses the thumb calculation in PaintBar: at width 160, a click at x = 88 gives 68 *
        // 300 / 136 = 150. Clicks beyond either end of the track are clamped to it.
        Seek(hwnd, *w, LONG(int64_t(std::clamp<int>(x - 20, 0, int(c.right) - 24)) * len / (c.right - 24)));
      }
      return 0;
    }
    // Sent by MCI for the MCI_NOTIFY in Play, for example when the movie reaches its end; the
    // repaint brings the button up to date.
    case MM_MCINOTIFY:
      NotifyMode(hwnd, *w);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case MCI_PLAY:
      return Play(hwnd, *w, 0, 0, 0);
    case MCIWNDM_PLAYFROM:
      return Play(hwnd, *w, MCI_FROM, DWORD(lp), 0);
    case MCIWNDM_PLAYTO:
      return Play(hwnd, *w, MCI_TO, 0, DWORD(lp));
    case MCI_STOP:
      return Simple(hwnd, *w, MCI_STOP);
    case MCI_PAUSE:
      return Simple(hwnd, *w, MCI_PAUSE);
    case MCI_RESUME:
      return Simple(hwnd, *w, MCI_RESUME);
    case MCI_SEEK:
      return Seek(hwnd, *w, LONG(lp));
    case MCI_CLOSE:
      CloseMovie(hwnd, *w);
      return 0;
    case MCIWNDM_OPEN:
      return OpenMovie(hwnd, *w, reinterpret_cast<const char*>(lp));
    case MCIWNDM_GETDEVICEID:
      return LRESULT(w->device);
    case MCIWNDM_GETPOSITION:
      return Status(*w, MCI_STATUS_POSITION);
    case MCIWNDM_GETSTART:
      return 0;
    case MCIWNDM_GETLENGTH:
    case MCIWNDM_GETEND:
      return Status(*w, MCI_STATUS_LENGTH);
    case MCIWNDM_GETMODE: {
      LONG mode = w->device ? Status(*w, MCI_STATUS_MODE) : LONG(MCI_MODE_NOT_READY);
      if (lp && wp) {
        const char* text = mode == LONG(MCI_MODE_PLAY) ? "playing" : mode == LONG(MCI_MODE_PAUSE) ? "paused"
                                                                     : mode == LONG(MCI_MODE_STOP) ? "stopped" : "not ready";
        snprintf(reinterpret_cast<char*>(lp), size_t(wp), "%s", text);
      }
      return mode;
    }
    case MCIWNDM_SETPALETTE:
      SetMoviePalette(w->device, reinterpret_cast<HPALETTE>(wp));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case MCIWNDM_GETPALETTE:
      return reinterpret_cast<LRESULT>(MoviePalette(w->device));
    case MCIWNDM_REALIZE: {
      if (!w->device) return LONG(MCIERR_INVALID_DEVICE_ID);
      MCI_GENERIC_PARMS p{};
      return LONG(mciSendCommand(w->device, MCI_REALIZE, wp ? MCI_DGV_REALIZE_BKGD : MCI_DGV_REALIZE_NORM, reinterpret_cast<DWORD_PTR>(&p)));
    }
    case MCIWNDM_SETTIMEFORMAT: {
      if (!w->device || !lp) return LONG(MCIERR_INVALID_DEVICE_ID);
      const char* f = reinterpret_cast<const char*>(lp);
      MCI_SET_PARMS p{};
      p.dwTimeFormat = strcasecmp(f, "frames") == 0 ? MCI_FORMAT_FRAMES : MCI_FORMAT_MILLISECONDS;
      // An unknown name has been given milliseconds above, but is refused here before anything is
      // sent. Case is ignored.
      if (strcasecmp(f, "frames") != 0 && strcasecmp(f, "ms") != 0 && strcasecmp(f, "milliseconds") != 0)
        return LONG(MCIERR_BAD_TIME_FORMAT);
      return LONG(mciSendCommand(w->device, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&p)));
    }
    case MCIWNDM_GETERROR:
      if (lp && wp) mciGetErrorString(w->error, reinterpret_cast<char*>(lp), UINT(wp));
      return LONG(w->error);
    case MCIWNDM_SETOWNER:
      w->owner = reinterpret_cast<HWND>(wp);
      return 0;
    case MCIWNDM_SETREPEAT:
      w->repeat = lp != 0;
      return 0;
    case MCIWNDM_GETREPEAT:
      return w->repeat;
    case MCIWNDM_SETZOOM:
      // The zoom is kept even with no movie open and applies to the next one that sizes the
      // window.
      w->zoom = std::clamp<int>(int(lp), 10, 1000);
      SizeToMovie(hwnd, *w);
      return 0;
    case MCIWNDM_GETZOOM:
      return w->zoom;
    case MCIWNDM_SETVOLUME: {
      if (!w->device) return LONG(MCIERR_INVALID_DEVICE_ID);
      MCI_SET_PARMS p{};
      return LONG(mciSendCommand(w->device, MCI_SET, MCI_SET_AUDIO | (lp > 0 ? MCI_SET_ON : MCI_SET_OFF),
                                 reinterpret_cast<DWORD_PTR>(&p)));
    }
    case MCIWNDM_GETSTYLES:
      return LRESULT(w->flags & 0xffff);
    case MCIWNDM_CHANGESTYLES:
      // Only bits set in wp change, taking their value from lp: flags 5 with wp 6 and lp 2 become
      // 1 | 2 = 3.
      w->flags = (w->flags & ~DWORD(wp)) | (DWORD(lp) & DWORD(wp));
      FitMovie(hwnd, *w);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_DESTROY:
      // Closes the device while the window handle is still valid; the state stays for messages
      // that come before WM_NCDESTROY.
      CloseMovie(hwnd, *w);
      return 0;
    case WM_NCDESTROY:
      // Cleared before the state is freed, so a later message finds null and goes to
      // DefWindowProc.
      SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      std::unique_ptr<MciWnd>{w};  // the window's data goes with it
      return DefWindowProc(hwnd, msg, wp, lp);
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace
}  // namespace plat::vfw

using namespace plat::vfw;

BOOL WINAPI MCIWndRegisterClass(void) {
  WNDCLASS wc{};
  // An existing registration counts as success, so repeated calls are fine.
  if (GetClassInfo(nullptr, MCIWND_WINDOW_CLASS, &wc)) return TRUE;
  wc.lpfnWndProc = MciWndProc;
  wc.lpszClassName = MCIWND_WINDOW_CLASS;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  return RegisterClass(&wc) != 0;
}

HWND WINAPI MCIWndCreate(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file) {
  if (!MCIWndRegisterClass()) return nullptr;
  // The style carries two sets: window style bits in the high half, MCIWNDF flags in the low half.
  // Defaults, including WS_VISIBLE, apply only when the high half is empty.
  DWORD ws = style & 0xffff0000u;
  if (ws == 0) ws = parent ? (WS_CHILD | WS_BORDER | WS_VISIBLE) : (WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CreateArgs args{style & 0xffffu, file};
  // A starting size of 160x120 plus the bar, which an opened movie replaces unless
  // MCIWNDF_NOAUTOSIZEWINDOW is set.
  return CreateWindowEx(0, MCIWND_WINDOW_CLASS, file ? file : "", ws, 0, 0, 160, 120 + ((style & MCIWNDF_NOPLAYBAR) ? 0 : 16),
                        parent, nullptr, instance, &args);
}
