// The "avivideo" MCI device: a movie file shown frame by frame in a window on the layer's clock,
// with its sound track mixed in step, in a window of its own while playing full screen.
#include <algorithm>
#include <limits>

#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"
#include "platform/mm/playback.h"
#include "platform/mm/wav.h"
#include "platform/user.h"
#include "platform/vfw/avifile.h"
#include "platform/vfw/codec.h"
#include "platform/vfw/drawdib.h"
#include "platform/vfw/movie.h"

namespace plat::vfw {
namespace {

using plat::mm::MciMode;
using plat::mm::PlaybackDevice;
using plat::mm::MulDiv;
using plat::mm::MulDivUp;
using plat::mm::Now;

// Implements a movie as an MCI playback device on top of the frame getter and DrawPackedDib.
// OpenMovieDevice opens the file and loads the device; after that the overrides for starting,
// moving, seeking and stopping keep the picture in step with the playback position. Show skips a
// frame already on display and otherwise paints into the full-screen window, if open, or the
// program's window. The window procedure and the functions at the end reach the device through its
// id, not a stored pointer.
constexpr char kScreenClass[] = "OrbelMovieScreen";

LRESULT CALLBACK ScreenProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Positions are frames; the picture shows in the device's window, or full screen in one of its own.
class MovieDevice final : public PlaybackDevice {
 public:
  MovieDevice() : PlaybackDevice(MCI_FORMAT_FRAMES, MCI_FORMAT_FRAMES) {}
  ~MovieDevice() override {
    // Called while this class's overrides and handles still exist; from the base destructor
    // virtual calls would no longer reach them.
    Shutdown();
    if (getter_) AVIStreamGetFrameClose(getter_);
    if (video_) AVIStreamRelease(video_);
    // Only the palette made here is deleted, since palette_ may hold one that belongs to the
    // program.
    if (own_palette_) DeleteObject(own_palette_);
  }

  // A usable video stream is required, while a missing or unreadable sound track just leaves the
  // movie silent. On failure the destructor releases whatever was already opened.
  MCIERROR Load(const std::shared_ptr<AviShared>& shared) {
    int v = FindStream(shared->data, streamtypeVIDEO, 0);
    if (v < 0) return MCIERR_INVALID_FILE;
    video_ = NewStream(shared, size_t(v));
    const StreamData& d = shared->data.streams[size_t(v)];
    rate_ = d.rate;
    scale_ = d.scale;
    // Together they give the frame rate, as 30000 / 1001 for about 29.97 a second, so a zero in
    // either leaves no usable time scale.
    if (rate_ == 0 || scale_ == 0) return MCIERR_INVALID_FILE;
    length_ = uint64_t(AVIStreamLength(video_));
    // Width, height and depth stay zero, which the getter takes as no demand; the zero compression
    // is BI_RGB, the one it accepts.
    BITMAPINFOHEADER want{};
    want.biSize = sizeof want;
    want.biPlanes = 1;
    want.biBitCount = 0;  // the movie's own depth
    getter_ = AVIStreamGetFrameOpen(video_, &want);
    if (!getter_) return MCIERR_INVALID_FILE;
    if (d.format.size() >= 12) {
      width_ = int(Get32(d.format.data() + 4));
      // The height is signed, with negative meaning top-down: -240 becomes 240.
      height_ = std::abs(int32_t(Get32(d.format.data() + 8)));
    }
    // Both rectangles hold left, top, width and height, so `right` and `bottom` are sizes and not
    // edges.
    dest_ = {0, 0, width_, height_};
    source_ = dest_;
    MakePalette(d);
    LoadSound(shared);
    return 0;
  }

  UINT DeviceType() const override { return MCI_DEVTYPE_DIGITAL_VIDEO; }
  const char* TypeName() const override { return "avivideo"; }

  uint64_t NextDue() const override {
    uint64_t end = PlaybackDevice::NextDue();
    // While playing, the next frame's time counts too: showing 4 with the end at 10 asks for the
    // time of 5. With the last frame showing, only the base class's time remains.
    if (mode_ == MciMode::Playing && shown_ >= 0 && uint64_t(shown_) + 1 < end_)
      return std::min(end, TimeOf(uint64_t(shown_) + 1));
    return end;
  }

  // The current frame into `dc` at the destination rectangle.
  void Paint(HDC dc) {
    if (length_ == 0 || !video_on_) return;
    // At the end the position equals the length, so the last frame is shown: 100 of 100 paints 99.
    uint64_t f = std::min(pos_, length_ - 1);
    // The DIB belongs to the getter and is overwritten by the next request, so it is used at once
    // and not freed.
    void* dib = AVIStreamGetFrame(getter_, LONG(f));
    if (!dib) return;
    if (palette_) {
      SelectPalette(dc, palette_, TRUE);
      RealizePalette(dc);
    }
    if (screen_) {
      RECT r;
      GetClientRect(screen_, &r);
      // The largest whole zoom that fits: 320 by 240 on 1024 by 768 gives 3, so 960 by 720 placed
      // at 32, 24. It is at least 1, so a larger movie is centred with its edges cut off. The
      // inner max calls prevent division by zero.
      int zoom = full_by2_ ? 2 : std::max(1, std::min(int(r.right) / std::max(width_, 1), int(r.bottom) / std::max(height_, 1)));
      int w = width_ * zoom, h = height_ * zoom;
      DrawPackedDib(dc, (r.right - w) / 2, (r.bottom - h) / 2, w, h, static_cast<BITMAPINFOHEADER*>(dib), nullptr, 0, 0, -1, -1);
      return;
    }
    DrawPackedDib(dc, dest_.left, dest_.top, dest_.right, dest_.bottom, static_cast<BITMAPINFOHEADER*>(dib), nullptr,
                  source_.left, source_.top, source_.right, source_.bottom);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  HPALETTE palette() const { return palette_; }
  // Null goes back to the movie's own palette. A palette given here stays the program's and must
  // outlive its use.
  void set_palette(HPALETTE p) { palette_ = p ? p : own_palette_; }

  // A key or a click on the full-screen picture ends the play there.
  void Interrupt() {
    // A key or click that arrives when no play is running must not report another aborted play.
    if (!Running()) return;
    Settle();
    StopPlay();
    PlayEnded(MCI_NOTIFY_ABORTED);
  }

 private:
  uint64_t Length() const override { return length_; }
  UnitsPerSecond Rate() const override { return {rate_, scale_}; }
  bool TakesFormat(DWORD format) const override {
    return format == MCI_FORMAT_FRAMES || format == MCI_FORMAT_MILLISECONDS;
  }
  bool HasVideo() const override { return true; }
  void SetVideo(bool on) override { video_on_ = on; }

  MCIERROR CheckPlay(DWORD flags) const override {
    return (flags & MCI_DGV_PLAY_REVERSE) ? MCIERR_UNSUPPORTED_FUNCTION : 0;
  }
  // Playing at the end starts again.
  uint64_t PlayFrom(DWORD flags, uint64_t from) const override {
    // With 100 frames, a play from 100 restarts at 0, but not if the program gave that position
    // itself with MCI_FROM.
    return from == length_ && !(flags & MCI_FROM) && length_ > 0 ? 0 : from;
  }
  static bool FullScreen(DWORD flags) { return (flags & (MCI_MCIAVI_PLAY_FULLSCREEN | MCI_MCIAVI_PLAY_FULLBY2)) != 0; }
  bool ChangesOutput(DWORD flags) const override { return FullScreen(flags) != (screen_ != nullptr); }
  MCIERROR PrepareOutput(DWORD flags) override {
    const bool full = FullScreen(flags);
    // Going back to the window ends the full-screen play first. A screen window that is already
    // open is kept with the zoom mode it was opened in.
    if (!full && screen_) StopPlay();
    if (full && !screen_ && !OpenScreen((flags & MCI_MCIAVI_PLAY_FULLBY2) != 0)) return MCIERR_CREATEWINDOW;
    return 0;
  }
  bool Repeats(DWORD flags) const override { return (flags & MCI_DGV_PLAY_REPEAT) != 0; }

  void StartPicture(uint64_t from) override {
    // Forgetting the shown frame forces a draw even when the play starts on the frame already
    // displayed.
    shown_ = -1;
    Show(std::min(from, length_ ? length_ - 1 : 0));
  }
  void ShowPosition(uint64_t f) override { Show(f); }
  void StopPicture() override {
    if (!screen_) return;
    HWND s = screen_;
    // Cleared before the window is destroyed, because DestroyWindow sends messages at once and
    // anything that comes back here must find no screen to close.
    screen_ = nullptr;
    DestroyWindow(s);
    // The program's window has had no frames drawn by Show while the screen was open, so it is
    // asked to repaint.
    if (window_ && IsWindow(window_)) InvalidateRect(window_, nullptr, FALSE);
  }
  void Seeked(uint64_t to) override {
    shown_ = -1;
    if (length_) Show(std::min(to, length_ - 1));
  }

  MCIERROR DeviceCommand(UINT msg, DWORD flags, DWORD_PTR param) override {
    switch (msg) {
      case MCI_WINDOW:
        return Window(flags, reinterpret_cast<MCI_DGV_WINDOW_PARMS*>(param));
      case MCI_WHERE:
      case MCI_PUT:
        return Rect(msg == MCI_PUT, flags, reinterpret_cast<MCI_DGV_RECT_PARMS*>(param));
      case MCI_REALIZE:
        return Realize((flags & MCI_DGV_REALIZE_BKGD) != 0);
      case MCI_UPDATE: {
        auto* p = reinterpret_cast<MCI_DGV_UPDATE_PARMS*>(param);
        // The program must supply the DC and say so by flag. Painting then uses the current
        // position and the rectangles set earlier.
        if (!p || !(flags & MCI_DGV_UPDATE_HDC) || !p->hDC) return MCIERR_MISSING_PARAMETER;
        Paint(p->hDC);
        return 0;
      }
      default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }
  MCIERROR DeviceStatus(DWORD_PTR item, DWORD_PTR* answer) const override {
    switch (item) {
      case MCI_DGV_STATUS_HWND:
        *answer = reinterpret_cast<DWORD_PTR>(window_);
        return 0;
      case MCI_DGV_STATUS_HPAL:
        *answer = reinterpret_cast<DWORD_PTR>(palette_);
        return 0;
      default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }

  void MakePalette(const StreamData& d) {
    VideoFormat f;
    // True-colour movies have no colour table, so palette_ stays null and painting selects none.
    if (!ParseVideoFormat(d.format.data(), d.format.size(), d.handler, f) || f.palette.empty()) return;
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(std::min<size_t>(f.palette.size(), 256));
    for (size_t i = 0; i < lp->palNumEntries; ++i) {
      uint32_t q = f.palette[i];
      // The stream's entries hold blue in the low byte while PALETTEENTRY starts with red:
      // 0xFF8000 becomes 255, 128, 0.
      lp->palPalEntry[i] = {BYTE(q >> 16), BYTE(q >> 8), BYTE(q), 0};
    }
    own_palette_ = CreatePalette(lp);
    palette_ = own_palette_;
  }

  // Decodes the whole track into memory when the movie is opened. Each failure simply returns,
  // leaving the device without sound.
  void LoadSound(const std::shared_ptr<AviShared>& shared) {
    int a = FindStream(shared->data, streamtypeAUDIO, 0);
    if (a < 0) return;
    const StreamData& d = shared->data.streams[size_t(a)];
    // With no fixed sample size the byte count cannot be worked out from the samples.
    if (d.sample_size == 0 || d.IndexedSamples() == 0) return;
    uint64_t bytes = d.IndexedSamples() * d.sample_size;
    // Caps the raw track at 256 MiB, about 25 minutes of 16-bit stereo at 44100 Hz.
    if (bytes > (uint64_t(256) << 20)) return;
    std::vector<uint8_t> data(static_cast<size_t>(bytes));
    PAVISTREAM s = NewStream(shared, size_t(a));
    LONG got = 0, samples = 0;
    HRESULT hr = AVIStreamRead(s, LONG(d.start), LONG(d.IndexedSamples()), data.data(), LONG(data.size()), &got, &samples);
    // Released before the result is examined, so the failing path gives the stream back too.
    AVIStreamRelease(s);
    if (hr != AVIERR_OK) return;
    plat::mm::Pcm pcm;
    // Only the bytes really read are decoded, which may be fewer than the buffer holds.
    if (plat::mm::DecodeWave(d.format.data(), d.format.size(), data.data(), size_t(got), pcm) != plat::mm::WavError::None)
      return;
    sound_ = std::make_shared<plat::mm::StereoBuffer>(plat::mm::Resample(pcm.samples.data(), pcm.frames(), pcm.channels, pcm.rate));
  }

  void Show(uint64_t f) {
    if (shown_ == int64_t(f)) return;
    // Recorded before the window is checked, so without a window the frame still counts as shown
    // and NextDue moves on. Paint takes its frame from pos_; `f` only decides whether to draw.
    shown_ = int64_t(f);
    HWND target = screen_ ? screen_ : window_;
    if (!target || !IsWindow(target)) return;
    HDC dc = GetDC(target);
    if (!dc) return;
    Paint(dc);
    ReleaseDC(target, dc);
  }

  bool OpenScreen(bool by2) {
    WNDCLASS wc{};
    // The class is registered at the first full-screen play and found again later, as registering
    // the same name twice would fail.
    if (!GetClassInfo(nullptr, kScreenClass, &wc)) {
      wc.lpfnWndProc = ScreenProc;
      wc.lpszClassName = kScreenClass;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      if (!RegisterClass(&wc)) return false;
    }
    full_by2_ = by2;
    screen_ = CreateWindowEx(0, kScreenClass, "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    if (!screen_) return false;
    // Messages sent during creation arrive before this is set, so ScreenProc has to cope with
    // finding no device. Storing the id means each message looks the device up afresh.
    SetWindowLongPtr(screen_, GWLP_USERDATA, LONG_PTR(id));
    return true;
  }

  MCIERROR Window(DWORD flags, MCI_DGV_WINDOW_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_DGV_WINDOW_HWND) {
      // A null window is allowed and detaches the picture. The new window is taken first, so the
      // state and text flags of the same call act on it.
      if (p->hWnd && !IsWindow(p->hWnd)) return MCIERR_NO_WINDOW;
      window_ = p->hWnd;
    }
    if ((flags & MCI_DGV_WINDOW_STATE) && window_) ShowWindow(window_, int(p->nCmdShow));
    if ((flags & MCI_DGV_WINDOW_TEXT) && window_ && p->lpstrText) SetWindowText(window_, p->lpstrText);
    return 0;
  }

  MCIERROR Rect(bool put, DWORD flags, MCI_DGV_RECT_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    RECT* r = nullptr;
    if (flags & (MCI_DGV_WHERE_SOURCE)) r = &source_;
    // Tested after the source, so the destination wins when both flags are given.
    if (flags & (MCI_DGV_WHERE_DESTINATION)) r = &dest_;
    if (flags & MCI_DGV_WHERE_WINDOW) {
      if (!window_) return MCIERR_NO_WINDOW;
      if (put) {
        // rc carries width and height in its last two fields, which is what MoveWindow expects.
        if (flags & MCI_DGV_RECT) MoveWindow(window_, p->rc.left, p->rc.top, p->rc.right, p->rc.bottom, TRUE);
        return 0;
      }
      RECT c;
      GetClientRect(window_, &c);
      p->rc = {0, 0, c.right, c.bottom};
      return 0;
    }
    if (!r) return MCIERR_MISSING_PARAMETER;
    if (!put) {
      p->rc = *r;
      return 0;
    }
    // Rectangles are left, top, width, height; without one the default comes back.
    *r = (flags & MCI_DGV_RECT) ? p->rc : RECT{0, 0, width_, height_};
    if (window_ && IsWindow(window_)) InvalidateRect(window_, nullptr, FALSE);
    return 0;
  }

  MCIERROR Realize(bool background) {
    // Having no window or palette counts as success, since there is nothing to realize.
    if (!window_ || !palette_) return 0;
    HDC dc = GetDC(window_);
    if (!dc) return 0;
    SelectPalette(dc, palette_, background);
    RealizePalette(dc);
    ReleaseDC(window_, dc);
    return 0;
  }

  PAVISTREAM video_ = nullptr;
  PGETFRAME getter_ = nullptr;
  uint32_t rate_ = 0, scale_ = 0;
  uint64_t length_ = 0;
  int width_ = 0, height_ = 0;
  // Left, top, width and height, in the movie's pixels for the source and the window's for the
  // destination.
  RECT dest_{}, source_{};
  // window_ comes from the program and is not destroyed here; screen_ is created by OpenScreen and
  // destroyed by StopPicture.
  HWND window_ = nullptr, screen_ = nullptr;
  bool full_by2_ = false;
  HPALETTE palette_ = nullptr, own_palette_ = nullptr;
  int64_t shown_ = -1;  // the frame on the screen, -1 when it must be drawn again
  bool video_on_ = true;
};

// The movie device behind an id: the core gave the device its id before its first command.
MovieDevice* Movie(MCIDEVICEID id) { return dynamic_cast<MovieDevice*>(plat::mm::FindDevice(id)); }

LRESULT CALLBACK ScreenProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MovieDevice* m = Movie(MCIDEVICEID(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (m && dc) m->Paint(dc);
      // Runs even when no device was found: without BeginPaint and EndPaint the area stays invalid
      // and WM_PAINT keeps coming.
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Ending the play may destroy this very window, so neither it nor the device is used
      // afterwards.
      if (m) m->Interrupt();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

// Opens the file and hands over a device only when loading succeeded; on an error `out` is left as
// it was. A file that cannot be opened is told apart from one that is not a usable movie.
MCIERROR OpenMovieDevice(const std::string& host_path, DWORD flags, DWORD_PTR open_params,
                         std::unique_ptr<plat::mm::MciDevice>& out) {
  std::shared_ptr<AviShared> shared;
  HRESULT hr = OpenAviShared(host_path, shared);
  if (hr == AVIERR_FILEOPEN) return MCIERR_FILE_NOT_FOUND;
  if (hr != AVIERR_OK) return MCIERR_INVALID_FILE;
  auto dev = std::make_unique<MovieDevice>();
  if (MCIERROR rc = dev->Load(shared)) return rc;
  out = std::move(dev);
  return 0;
}

bool PaintMovie(MCIDEVICEID id, HDC dc) {
  MovieDevice* m = Movie(id);
  if (!m || !dc) return false;
  m->Paint(dc);
  // True means the device was found, even if Paint drew nothing because the video is off or the
  // movie is empty.
  return true;
}

bool MovieSize(MCIDEVICEID id, int* width, int* height) {
  MovieDevice* m = Movie(id);
  if (!m) return false;
  // Either pointer may be null when the caller wants just one size.
  if (width) *width = m->width();
  if (height) *height = m->height();
  return true;
}

// Lends the palette in use without passing ownership, so the caller must not delete it. Null means
// no such device or a movie without a palette.
HPALETTE MoviePalette(MCIDEVICEID id) {
  MovieDevice* m = Movie(id);
  return m ? m->palette() : nullptr;
}

bool SetMoviePalette(MCIDEVICEID id, HPALETTE palette) {
  MovieDevice* m = Movie(id);
  if (!m) return false;
  m->set_palette(palette);
  return true;
}

}  // namespace plat::vfw
