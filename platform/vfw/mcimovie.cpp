// The "avivideo" MCI device: a movie file shown frame by frame in a window on the layer's clock,
// with its sound track mixed in step, in a window of its own while playing full screen.
#include <algorithm>
#include <limits>
#include <map>

#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"
#include "platform/mm/wav.h"
#include "platform/user.h"
#include "platform/vfw/avifile.h"
#include "platform/vfw/codec.h"
#include "platform/vfw/drawdib.h"
#include "platform/vfw/movie.h"

namespace plat::vfw {
namespace {

using plat::mm::MciMode;
using plat::mm::MulDiv;
using plat::mm::MulDivUp;
using plat::mm::Now;

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
constexpr char kScreenClass[] = "OrbelMovieScreen";

class MovieDevice;
std::map<MCIDEVICEID, MovieDevice*>& Movies() {
  static std::map<MCIDEVICEID, MovieDevice*> m;
  return m;
}

LRESULT CALLBACK ScreenProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

class MovieDevice final : public plat::mm::MciDevice {
 public:
  ~MovieDevice() override {
    Shutdown();
    if (getter_) AVIStreamGetFrameClose(getter_);
    if (video_) AVIStreamRelease(video_);
    if (own_palette_) DeleteObject(own_palette_);
  }

  MCIERROR Load(const std::shared_ptr<AviShared>& shared) {
    int v = FindStream(shared->data, streamtypeVIDEO, 0);
    if (v < 0) return MCIERR_INVALID_FILE;
    video_ = NewStream(shared, size_t(v));
    const StreamData& d = shared->data.streams[size_t(v)];
    rate_ = d.rate;
    scale_ = d.scale;
    if (rate_ == 0 || scale_ == 0) return MCIERR_INVALID_FILE;
    length_ = uint64_t(AVIStreamLength(video_));
    BITMAPINFOHEADER want{};
    want.biSize = sizeof want;
    want.biPlanes = 1;
    want.biBitCount = 0;  // the movie's own depth
    getter_ = AVIStreamGetFrameOpen(video_, &want);
    if (!getter_) return MCIERR_INVALID_FILE;
    if (d.format.size() >= 12) {
      width_ = int(Get32(d.format.data() + 4));
      height_ = std::abs(int32_t(Get32(d.format.data() + 8)));
    }
    dest_ = {0, 0, width_, height_};
    source_ = dest_;
    MakePalette(d);
    LoadSound(shared);
    return 0;
  }

  UINT DeviceType() const override { return MCI_DEVTYPE_DIGITAL_VIDEO; }
  const char* TypeName() const override { return "avivideo"; }

  void Shutdown() override {
    StopPlay();
    Movies().erase(id);
  }
  void Register() { Movies()[id] = this; }

  uint64_t NextDue() const override {
    if (mode_ != MciMode::Playing) return kNever;
    uint64_t end = TimeOf(end_);
    if (shown_ >= 0 && uint64_t(shown_) + 1 < end_) return std::min(end, TimeOf(uint64_t(shown_) + 1));
    return end;
  }

  void OnTime(uint64_t now) override {
    if (mode_ != MciMode::Playing) return;
    uint64_t f = FrameAt(now);
    if (f < end_) {
      pos_ = f;
      Show(f);
      return;
    }
    if (end_ > 0) Show(end_ - 1);
    pos_ = end_;
    if (repeat_ && end_ > from_) {
      StartAt(from_, Now());
      return;
    }
    StopPlay();
    PlayEnded();
  }

  MCIERROR Command(UINT msg, DWORD flags, DWORD_PTR param) override {
    Register();
    switch (msg) {
      case MCI_PLAY:
        return Play(flags, reinterpret_cast<MCI_PLAY_PARMS*>(param));
      case MCI_STOP:
        Settle();
        StopPlay();
        return 0;
      case MCI_PAUSE:
        if (mode_ == MciMode::Playing) {
          Settle();
          mode_ = MciMode::Paused;
          if (voice_) plat::mm::PauseVoice(voice_, true);
        }
        return 0;
      case MCI_RESUME:
        if (mode_ == MciMode::Paused) {
          started_ = Now();
          start_pos_ = pos_;
          mode_ = MciMode::Playing;
          if (voice_) plat::mm::PauseVoice(voice_, false);
        }
        return 0;
      case MCI_SEEK:
        return Seek(flags, reinterpret_cast<MCI_SEEK_PARMS*>(param));
      case MCI_STATUS:
        return Status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(param));
      case MCI_SET:
        return Set(flags, reinterpret_cast<MCI_SET_PARMS*>(param));
      case MCI_WINDOW:
        return Window(flags, reinterpret_cast<MCI_DGV_WINDOW_PARMS*>(param));
      case MCI_WHERE:
      case MCI_PUT:
        return Rect(msg == MCI_PUT, flags, reinterpret_cast<MCI_DGV_RECT_PARMS*>(param));
      case MCI_REALIZE:
        return Realize((flags & MCI_DGV_REALIZE_BKGD) != 0);
      case MCI_UPDATE: {
        auto* p = reinterpret_cast<MCI_DGV_UPDATE_PARMS*>(param);
        if (!p || !(flags & MCI_DGV_UPDATE_HDC) || !p->hDC) return MCIERR_MISSING_PARAMETER;
        Paint(p->hDC);
        return 0;
      }
      case MCI_GETDEVCAPS: {
        auto* p = reinterpret_cast<MCI_GETDEVCAPS_PARMS*>(param);
        if (!p || !(flags & MCI_GETDEVCAPS_ITEM)) return MCIERR_MISSING_PARAMETER;
        switch (p->dwItem) {
          case MCI_GETDEVCAPS_DEVICE_TYPE: p->dwReturn = MCI_DEVTYPE_DIGITAL_VIDEO; return 0;
          case MCI_GETDEVCAPS_HAS_AUDIO: p->dwReturn = sound_ != nullptr; return 0;
          case MCI_GETDEVCAPS_HAS_VIDEO:
          case MCI_GETDEVCAPS_CAN_PLAY:
          case MCI_GETDEVCAPS_USES_FILES: p->dwReturn = TRUE; return 0;
          default: p->dwReturn = FALSE; return 0;
        }
      }
      case MCI_CUE:
        return 0;
      default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }

  // The current frame into `dc` at the destination rectangle.
  void Paint(HDC dc) {
    if (length_ == 0 || !video_on_) return;
    uint64_t f = std::min(pos_, length_ - 1);
    void* dib = AVIStreamGetFrame(getter_, LONG(f));
    if (!dib) return;
    if (palette_) {
      SelectPalette(dc, palette_, TRUE);
      RealizePalette(dc);
    }
    if (screen_) {
      RECT r;
      GetClientRect(screen_, &r);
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
  void set_palette(HPALETTE p) { palette_ = p ? p : own_palette_; }

  // A key or a click on the full-screen picture ends the play there.
  void Interrupt() {
    if (mode_ != MciMode::Playing && mode_ != MciMode::Paused) return;
    Settle();
    StopPlay();
    PlayEnded(MCI_NOTIFY_ABORTED);
  }

 private:
  uint64_t TimeOf(uint64_t frame) const {
    return started_ + MulDivUp(frame - std::min(frame, start_pos_), uint64_t(scale_) * 1000, rate_);
  }
  uint64_t FrameAt(uint64_t now) const { return start_pos_ + MulDiv(now - started_, rate_, uint64_t(scale_) * 1000); }

  uint64_t ToFrames(DWORD v) const { return format_ == MCI_FORMAT_FRAMES ? v : MulDiv(v, rate_, uint64_t(scale_) * 1000); }
  DWORD FromFrames(uint64_t f) const { return DWORD(format_ == MCI_FORMAT_FRAMES ? f : MulDiv(f, uint64_t(scale_) * 1000, rate_)); }

  void MakePalette(const StreamData& d) {
    VideoFormat f;
    if (!ParseVideoFormat(d.format.data(), d.format.size(), d.handler, f) || f.palette.empty()) return;
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(std::min<size_t>(f.palette.size(), 256));
    for (size_t i = 0; i < lp->palNumEntries; ++i) {
      uint32_t q = f.palette[i];
      lp->palPalEntry[i] = {BYTE(q >> 16), BYTE(q >> 8), BYTE(q), 0};
    }
    own_palette_ = CreatePalette(lp);
    palette_ = own_palette_;
  }

  void LoadSound(const std::shared_ptr<AviShared>& shared) {
    int a = FindStream(shared->data, streamtypeAUDIO, 0);
    if (a < 0) return;
    const StreamData& d = shared->data.streams[size_t(a)];
    if (d.sample_size == 0 || d.IndexedSamples() == 0) return;
    uint64_t bytes = d.IndexedSamples() * d.sample_size;
    if (bytes > (uint64_t(256) << 20)) return;
    std::vector<uint8_t> data(static_cast<size_t>(bytes));
    PAVISTREAM s = NewStream(shared, size_t(a));
    LONG got = 0, samples = 0;
    HRESULT hr = AVIStreamRead(s, LONG(d.start), LONG(d.IndexedSamples()), data.data(), LONG(data.size()), &got, &samples);
    AVIStreamRelease(s);
    if (hr != AVIERR_OK) return;
    plat::mm::Pcm pcm;
    if (plat::mm::DecodeWave(d.format.data(), d.format.size(), data.data(), size_t(got), pcm) != plat::mm::WavError::None)
      return;
    sound_ = std::make_shared<plat::mm::StereoBuffer>(plat::mm::Resample(pcm.samples.data(), pcm.frames(), pcm.channels, pcm.rate));
  }

  void Show(uint64_t f) {
    if (shown_ == int64_t(f)) return;
    shown_ = int64_t(f);
    HWND target = screen_ ? screen_ : window_;
    if (!target || !IsWindow(target)) return;
    HDC dc = GetDC(target);
    if (!dc) return;
    Paint(dc);
    ReleaseDC(target, dc);
  }

  void Settle() {
    if (mode_ == MciMode::Playing) pos_ = std::min(end_, FrameAt(Now()));
  }

  void StartAt(uint64_t from, uint64_t now) {
    if (voice_) plat::mm::StopVoice(voice_);
    voice_ = 0;
    pos_ = from;
    start_pos_ = from;
    started_ = now;
    shown_ = -1;
    mode_ = MciMode::Playing;
    if (sound_) {
      size_t a = size_t(MulDiv(from, uint64_t(scale_) * plat::mm::kMixRate, rate_));
      size_t b = size_t(MulDiv(end_, uint64_t(scale_) * plat::mm::kMixRate, rate_));
      voice_ = plat::mm::StartVoice(sound_, a, b);
      plat::mm::MuteVoice(voice_, !audio_on_);
    }
    Show(std::min(from, length_ ? length_ - 1 : 0));
  }

  void StopPlay() {
    if (voice_) plat::mm::StopVoice(voice_);
    voice_ = 0;
    if (mode_ == MciMode::Playing || mode_ == MciMode::Paused) mode_ = MciMode::Stopped;
    if (screen_) {
      HWND s = screen_;
      screen_ = nullptr;
      DestroyWindow(s);
      if (window_ && IsWindow(window_)) InvalidateRect(window_, nullptr, FALSE);
    }
  }

  MCIERROR Play(DWORD flags, MCI_PLAY_PARMS* p) {
    if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_DGV_PLAY_REVERSE) return MCIERR_UNSUPPORTED_FUNCTION;
    Settle();
    uint64_t from = (flags & MCI_FROM) ? ToFrames(p->dwFrom) : pos_;
    uint64_t to = (flags & MCI_TO) ? ToFrames(p->dwTo) : length_;
    if (from > length_ || to > length_ || from > to) return MCIERR_OUTOFRANGE;
    if (from == length_ && !(flags & MCI_FROM) && length_ > 0) from = 0;  // playing at the end starts again
    bool full = (flags & (MCI_MCIAVI_PLAY_FULLSCREEN | MCI_MCIAVI_PLAY_FULLBY2)) != 0;
    bool running = mode_ == MciMode::Playing || mode_ == MciMode::Paused;
    if (running && HasPending() && (to != end_ || full != (screen_ != nullptr))) AbortPending();
    if (flags & MCI_NOTIFY) SetPending(reinterpret_cast<HWND>(p->dwCallback));
    if (!full && screen_) StopPlay();
    if (full && !screen_ && !OpenScreen((flags & MCI_MCIAVI_PLAY_FULLBY2) != 0)) return MCIERR_CREATEWINDOW;
    end_ = to;
    from_ = from;
    repeat_ = (flags & MCI_DGV_PLAY_REPEAT) != 0;
    StartAt(from, Now());
    if (from >= to) OnTime(Now());
    return 0;
  }

  bool OpenScreen(bool by2) {
    WNDCLASS wc{};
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
    SetWindowLongPtr(screen_, GWLP_USERDATA, LONG_PTR(id));
    return true;
  }

  MCIERROR Seek(DWORD flags, MCI_SEEK_PARMS* p) {
    uint64_t to;
    if (flags & MCI_SEEK_TO_START) {
      to = 0;
    } else if (flags & MCI_SEEK_TO_END) {
      to = length_;
    } else if (flags & MCI_TO) {
      if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
      to = ToFrames(p->dwTo);
      if (to > length_) return MCIERR_OUTOFRANGE;
    } else {
      return MCIERR_MISSING_PARAMETER;
    }
    StopPlay();
    pos_ = to;
    shown_ = -1;
    if (length_) Show(std::min(to, length_ - 1));
    return 0;
  }

  MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    Settle();
    switch (p->dwItem) {
      case MCI_STATUS_LENGTH: p->dwReturn = FromFrames(length_); return 0;
      case MCI_STATUS_POSITION: p->dwReturn = (flags & MCI_STATUS_START) ? 0 : FromFrames(pos_); return 0;
      case MCI_STATUS_MODE:
        p->dwReturn = mode_ == MciMode::Playing ? MCI_MODE_PLAY : mode_ == MciMode::Paused ? MCI_MODE_PAUSE : MCI_MODE_STOP;
        return 0;
      case MCI_STATUS_READY:
      case MCI_STATUS_MEDIA_PRESENT: p->dwReturn = TRUE; return 0;
      case MCI_STATUS_TIME_FORMAT: p->dwReturn = format_; return 0;
      case MCI_STATUS_NUMBER_OF_TRACKS:
      case MCI_STATUS_CURRENT_TRACK: p->dwReturn = 1; return 0;
      case MCI_DGV_STATUS_HWND: p->dwReturn = reinterpret_cast<DWORD_PTR>(window_); return 0;
      case MCI_DGV_STATUS_HPAL: p->dwReturn = reinterpret_cast<DWORD_PTR>(palette_); return 0;
      default: return MCIERR_UNSUPPORTED_FUNCTION;
    }
  }

  MCIERROR Set(DWORD flags, MCI_SET_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_SET_TIME_FORMAT) {
      if (p->dwTimeFormat != MCI_FORMAT_FRAMES && p->dwTimeFormat != MCI_FORMAT_MILLISECONDS) return MCIERR_BAD_TIME_FORMAT;
      format_ = p->dwTimeFormat;
    }
    if (flags & (MCI_SET_AUDIO | MCI_SET_VIDEO)) {
      if (!(flags & (MCI_SET_ON | MCI_SET_OFF)) || (flags & MCI_SET_ON && flags & MCI_SET_OFF)) return MCIERR_MISSING_PARAMETER;
      bool on = (flags & MCI_SET_ON) != 0;
      if (flags & MCI_SET_AUDIO) {
        audio_on_ = on;
        if (voice_) plat::mm::MuteVoice(voice_, !on);
      }
      if (flags & MCI_SET_VIDEO) video_on_ = on;
    }
    if (flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED)) return MCIERR_UNSUPPORTED_FUNCTION;
    return 0;
  }

  MCIERROR Window(DWORD flags, MCI_DGV_WINDOW_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_DGV_WINDOW_HWND) {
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
    if (flags & (MCI_DGV_WHERE_DESTINATION)) r = &dest_;
    if (flags & MCI_DGV_WHERE_WINDOW) {
      if (!window_) return MCIERR_NO_WINDOW;
      if (put) {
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
  RECT dest_{}, source_{};
  HWND window_ = nullptr, screen_ = nullptr;
  bool full_by2_ = false;
  HPALETTE palette_ = nullptr, own_palette_ = nullptr;
  std::shared_ptr<plat::mm::StereoBuffer> sound_;
  int voice_ = 0;
  MciMode mode_ = MciMode::Stopped;
  DWORD format_ = MCI_FORMAT_FRAMES;
  uint64_t pos_ = 0, end_ = 0, from_ = 0, start_pos_ = 0, started_ = 0;
  int64_t shown_ = -1;
  bool repeat_ = false, audio_on_ = true, video_on_ = true;
};

MovieDevice* Movie(MCIDEVICEID id) {
  auto it = Movies().find(id);
  return it == Movies().end() ? nullptr : it->second;
}

LRESULT CALLBACK ScreenProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MovieDevice* m = Movie(MCIDEVICEID(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (m && dc) m->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (m) m->Interrupt();
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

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

// The core gives the device its id after the factory: the movie table learns it on first use.
static MovieDevice* Registered(MCIDEVICEID id) {
  if (MovieDevice* m = Movie(id)) return m;
  auto* dev = dynamic_cast<MovieDevice*>(plat::mm::FindDevice(id));
  if (dev) dev->Register();
  return dev;
}

bool PaintMovie(MCIDEVICEID id, HDC dc) {
  MovieDevice* m = Registered(id);
  if (!m || !dc) return false;
  m->Paint(dc);
  return true;
}

bool MovieSize(MCIDEVICEID id, int* width, int* height) {
  MovieDevice* m = Registered(id);
  if (!m) return false;
  if (width) *width = m->width();
  if (height) *height = m->height();
  return true;
}

HPALETTE MoviePalette(MCIDEVICEID id) {
  MovieDevice* m = Registered(id);
  return m ? m->palette() : nullptr;
}

bool SetMoviePalette(MCIDEVICEID id, HPALETTE palette) {
  MovieDevice* m = Registered(id);
  if (!m) return false;
  m->set_palette(palette);
  return true;
}

}  // namespace plat::vfw
