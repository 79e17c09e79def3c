// MoviePlayer (frames drawn with DrawDib at zoom 1 or 2, paced by the tick count) and the sound
// track streamed to wave out through a ring of buffers refilled on MM_WOM_DONE.
#include "media/aviplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "app/registry.h"
#include "imaging/avireader.h"
#include "imaging/palette.h"
#include "media/moviebar.h"
#include "imaging/picon.h"
#include "mainwin/orbelwin.h"

// Plays AVI movies in a window and streams their sound to the wave-out device. MoviePlayer opens
// the two streams, BeginDrawing sets up the DC and DrawDib, and Play steps through the frames
// against the tick count until the end, some user input or Stop. The sound side keeps its state in
// the one g_sound: AviSoundPlay opens the device and fills the ring, and an MM_WOM_DONE message
// frees a buffer for AviSoundFill to fill again. Messages must therefore keep flowing while sound
// plays. soundStart carries the sample position from a shown or paused frame to the next Play.
MovieControlBar* theMovieControlBar = nullptr;
int MovieDrawingSetUp = 0;
// One-shot flag: set when the click that ended Play was on the play button, and cleared by the
// next Play, which then returns without starting.
int MovieIgnoreNextPlay = 0;

// Gives a * b / c with a 64-bit product, truncated, and 0 for a zero divisor. At 22050 samples a
// second, frame 30 and 15 frames a second it gives 44100. The wide product matters for long
// tracks: 44100 * 60000 is 2646000000, past the 32-bit limit.
int32_t ScaleSample(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(a) * b / c);
}

// ---- the sound-track streamer ----------------------------------------------------------------
namespace {

struct SoundBuffer {
  HGLOBAL block = nullptr;
  WAVEHDR* header = nullptr;  // at the start of the locked block; the samples follow it
};

struct Streamer {
  HWAVEOUT device = nullptr;
  bool playing = false;
  PAVISTREAM stream = nullptr;
  LONG sampleSize = 0;
  DWORD samplesPerSecond = 0;
  DWORD averageBytesPerSecond = 0;
  SoundBuffer buffers[kAviSoundBuffers];
  // Counts the prepared buffers, which are the first ones of the array; the ring wraps at this
  // number, not at kAviSoundBuffers.
  int16_t made = 0;
  int16_t queued = 0;
  int16_t nextBuffer = 0;
  LONG nextSample = 0;
  LONG endSample = 0;
  LONG startSample = 0;
};

Streamer g_sound;

constexpr SIZE_T kBlockBytes = sizeof(WAVEHDR) + kAviSoundBufferBytes;

LRESULT RoutedWaveOutMessage(HWND window, UINT message, WPARAM first, LPARAM second) {
  return AviSoundOnMessage(window, message, first, second);
}

// The header has to be unprepared while the device is open and its memory still exists, hence this
// order. The block stays locked from AviSoundOpen until here.
void FreeBuffer(SoundBuffer& b) {
  if (b.header && g_sound.device) waveOutUnprepareHeader(g_sound.device, b.header, sizeof(WAVEHDR));
  if (b.block) {
    GlobalUnlock(b.block);
    GlobalFree(b.block);
  }
  b = SoundBuffer{};
}

}  // namespace

void InstallAviSoundHandler() { SetWaveOutMessageHandler(RoutedWaveOutMessage); }

// Opens the device for the stream's format and builds the ring, giving 1 on success. A device that
// is already open is kept, and the stream is then only tested for null.
int AviSoundOpen(HWND window, PAVISTREAM stream) {
  if (!stream) return 0;
  if (g_sound.device) return 1;

  AVISTREAMINFO info{};
  if (AVIStreamInfo(stream, &info, sizeof(info)) != 0) return 0;
  // Protects the division in AviSoundFill: the sample size is not zero, and at least one whole
  // sample fits a buffer.
  if (info.dwSampleSize < 1 || info.dwSampleSize > static_cast<DWORD>(kAviSoundBufferBytes)) return 0;
  LONG formatSize = 0;
  if (AVIStreamReadFormat(stream, AVIStreamStart(stream), nullptr, &formatSize) != 0 || formatSize <= 0) return 0;
  // The format block is at least a whole WAVEFORMATEX, zeroed past what the file holds.
  const LONG blockSize = std::max<LONG>(formatSize, sizeof(WAVEFORMATEX));
  HGLOBAL formatBlock = GlobalAlloc(GHND, blockSize);
  if (!formatBlock) return 0;
  auto* format = static_cast<WAVEFORMATEX*>(GlobalLock(formatBlock));
  auto freeFormat = [&] {
    GlobalUnlock(formatBlock);
    GlobalFree(formatBlock);
  };
  if (!format || AVIStreamReadFormat(stream, AVIStreamStart(stream), format, &formatSize) != 0) {
    freeFormat();
    return 0;
  }
  if (formatSize < static_cast<LONG>(sizeof(WAVEFORMATEX))) format->cbSize = 0;
  g_sound.sampleSize = static_cast<LONG>(info.dwSampleSize);
  g_sound.samplesPerSecond = format->nSamplesPerSec;
  g_sound.averageBytesPerSecond = format->nAvgBytesPerSec;

  const DWORD_PTR callback = reinterpret_cast<DWORD_PTR>(window);
  if (waveOutOpen(&g_sound.device, WAVE_MAPPER, format, callback, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
    // The simple sound player may hold the device: stop it and try once more.
    sndPlaySound(nullptr, 0);
    if (waveOutOpen(&g_sound.device, WAVE_MAPPER, format, callback, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
      g_sound.device = nullptr;
      freeFormat();
      return 0;
    }
  }
  freeFormat();

  g_sound.made = 0;
  // A failure in here ends the loop rather than the open: the ring runs with the buffers made so
  // far, if there are at least two. The failing buffer is released on the spot because made does
  // not count it, and AviSoundClose frees just the counted ones.
  for (int i = 0; i < kAviSoundBuffers; ++i) {
    SoundBuffer& b = g_sound.buffers[i];
    b.block = GlobalAlloc(GMEM_MOVEABLE, kBlockBytes);
    if (!b.block) break;
    b.header = static_cast<WAVEHDR*>(GlobalLock(b.block));
    if (!b.header) {
      GlobalFree(b.block);
      b = SoundBuffer{};
      break;
    }
    std::memset(b.header, 0, sizeof(WAVEHDR));
    b.header->lpData = reinterpret_cast<LPSTR>(b.header + 1);
    b.header->dwBufferLength = kAviSoundBufferBytes;
    if (waveOutPrepareHeader(g_sound.device, b.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      GlobalUnlock(b.block);
      GlobalFree(b.block);
      b = SoundBuffer{};
      break;
    }
    b.header->dwFlags |= WHDR_DONE;
    ++g_sound.made;
  }
  // One buffer cannot stream: the device would starve while it is refilled.
  if (g_sound.made <= 1) {
    AviSoundClose();
    return 0;
  }
  g_sound.stream = stream;
  g_sound.queued = 0;
  g_sound.nextBuffer = 0;
  g_sound.playing = false;
  return 1;
}

// Starts the track or, if one is playing, only moves its end. A negative start or end stands for
// that end of the stream, and an empty range counts as success. With wait set it returns once the
// queue has run dry or playing has stopped.
int AviSoundPlay(HWND window, PAVISTREAM stream, LONG start, LONG end, int wait) {
  if (!AviSoundOpen(window, stream)) return 0;
  const LONG streamStart = AVIStreamStart(stream);
  if (start < 0) start = streamStart;
  if (end < 0) end = streamStart + AVIStreamLength(stream);
  if (start >= end) return 1;
  if (g_sound.playing) {
    g_sound.endSample = end;
  } else {
    // Paused while the ring is filled, so that playing starts with the buffers queued instead of
    // running dry after the first.
    waveOutPause(g_sound.device);
    g_sound.nextSample = g_sound.startSample = start;
    g_sound.endSample = end;
    g_sound.playing = true;
  }
  const int filled = AviSoundFill();
  if (g_sound.device) waveOutRestart(g_sound.device);
  if (wait) {
    // Lets the done notifications run until every buffer has played (or the track stops).
    while (g_sound.playing && g_sound.queued > 0) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, MM_WOM_OPEN, MM_WOM_DONE, PM_REMOVE)) {
        DispatchMessage(&msg);
        continue;
      }
      Sleep(1);
    }
  }
  return filled ? 1 : 0;
}

// Reads and queues samples until every buffer is out or the range is used up; 0 means a call
// failed or a read came up short. A buffer counts as queued only once waveOutWrite has taken it.
// When the range is read and nothing is queued, it stops and closes the device itself, so callers
// must not count on an open device afterwards.
int AviSoundFill() {
  if (!g_sound.playing) return 1;
  const LONG perBuffer = kAviSoundBufferBytes / g_sound.sampleSize;
  while (g_sound.queued < g_sound.made && g_sound.nextSample < g_sound.endSample) {
    SoundBuffer& b = g_sound.buffers[g_sound.nextBuffer];
    const LONG want = std::min(g_sound.endSample - g_sound.nextSample, perBuffer);
    LONG bytes = 0, samples = 0;
    if (AVIStreamRead(g_sound.stream, g_sound.nextSample, want, b.header->lpData, kAviSoundBufferBytes, &bytes,
                      &samples) != 0)
      return 0;
    if (samples < want) return 0;
    b.header->dwBufferLength = static_cast<DWORD>(std::min<LONG>(bytes, kAviSoundBufferBytes));
    g_sound.nextSample += samples;
    if (waveOutWrite(g_sound.device, b.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return 0;
    ++g_sound.queued;
    // Buffers are used in strict rotation and come back in that order, so the next one is free
    // whenever queued is below made: with three buffers, 0, 1, 2, 0.
    g_sound.nextBuffer = static_cast<int16_t>((g_sound.nextBuffer + 1) % g_sound.made);
  }
  if (g_sound.queued == 0 && g_sound.nextSample >= g_sound.endSample) AviSoundStop();
  return 1;
}

LRESULT AviSoundOnMessage(HWND window, UINT message, WPARAM first, LPARAM second) {
  if (message != MM_WOM_DONE) return 0;
  // A notification of a device already closed (a late one after a stop) changes nothing.
  if (!g_sound.device || reinterpret_cast<HWAVEOUT>(first) != g_sound.device) return 0;
  if (g_sound.queued > 0) --g_sound.queued;
  return AviSoundFill();
}

LONG AviSoundTime() {
  if (!g_sound.playing || !g_sound.device) return -1;
  MMTIME time{};
  time.wType = TIME_SAMPLES;
  if (waveOutGetPosition(g_sound.device, &time, sizeof(time)) != MMSYSERR_NOERROR) return -1;
  LONG played;
  // The driver may answer in bytes though samples were asked for, so time.wType decides the
  // conversion to milliseconds: 11025 samples at 22050 a second are 500. The device counts from 0,
  // so the time of startSample is added below.
  if (time.wType == TIME_SAMPLES && g_sound.samplesPerSecond)
    played = static_cast<LONG>(static_cast<int64_t>(time.u.sample) * 1000 / g_sound.samplesPerSecond);
  else if (time.wType == TIME_BYTES && g_sound.averageBytesPerSecond)
    played = static_cast<LONG>(static_cast<int64_t>(time.u.cb) * 1000 / g_sound.averageBytesPerSecond);
  else
    return -1;
  return played + AVIStreamSampleToTime(g_sound.stream, g_sound.startSample);
}

void AviSoundStop() {
  if (!g_sound.device) return;
  // The reset makes the device give back its queued buffers, which must happen before
  // AviSoundClose can unprepare them.
  waveOutReset(g_sound.device);
  g_sound.playing = false;
  AviSoundClose();
}

void AviSoundClose() {
  if (!g_sound.device) return;
  for (int i = g_sound.made - 1; i >= 0; --i) FreeBuffer(g_sound.buffers[i]);
  g_sound.made = 0;
  g_sound.queued = 0;
  g_sound.playing = false;
  waveOutClose(g_sound.device);
  g_sound.device = nullptr;
  g_sound.stream = nullptr;
}

AviSoundState GetAviSoundState() {
  return AviSoundState{g_sound.made, g_sound.queued, g_sound.device != nullptr, g_sound.playing,
                       g_sound.nextSample, g_sound.endSample};
}

// ---- the movie player ------------------------------------------------------------------------
MoviePlayer::MoviePlayer(HWND window_, POINT position, const char* filePath, int withControlBar, int zoom_, int width_,
                         int height_) {
  x = position.x;
  y = position.y;
  width = width_;
  height = height_;
  zoom = zoom_;
  window = window_;
  std::snprintf(fileName, sizeof(fileName), "%s", filePath ? filePath : "");
  soundStart = -1;
  keepPlaying = 1;

  const HRESULT opened =
      AVIStreamOpenFromFile(&videoStream, fileName, streamtypeVIDEO, 0, OF_READ | OF_SHARE_DENY_WRITE, nullptr);
  if (opened != AVIERR_OK || !videoStream) {
    videoStream = nullptr;
    ReportError(kErrorOwnText, 0, "Video Error: %s\nFile: %s", AviErrorText(opened), fileName);
    return;
  }
  if (AVIStreamOpenFromFile(&audioStream, fileName, streamtypeAUDIO, 0, OF_READ | OF_SHARE_DENY_WRITE, nullptr) !=
      AVIERR_OK)
    audioStream = nullptr;

  AVISTREAMINFO info{};
  AVIStreamInfo(videoStream, &info, sizeof(info));
  // Whole frames per second, rounded down: 2997 over 100 gives 29. A zero here makes Play return
  // without playing.
  rate = info.dwScale ? static_cast<int32_t>(info.dwRate / info.dwScale) : 0;
  length = AVIStreamLength(videoStream);
  width = info.rcFrame.right - info.rcFrame.left;
  height = info.rcFrame.bottom - info.rcFrame.top;
  // The bar row lies under the movie, the side strip right of it. There is one bar at a time: a
  // second player asked for one while another's is up plays without.
  if (withControlBar && !theMovieControlBar) {
    controlBar_ = std::make_unique<MovieControlBar>(this, x, y + zoom * height, zoom * width, 16, x + zoom * width, y,
                                                    16, zoom * height + 16);
    theMovieControlBar = controlBar_.get();
    controlBar_->CreateW(window);
  }

  getter = ZRW_AVIStreamOpenFrame(videoStream, 8);
  if (!getter) ReportError(kErrorOwnText, 1, "Cannot open movie %s", fileName);
}

// Releases in order of dependence: the frame getter before its video stream, and the sound before
// the audio stream it reads from. The global bar pointer is cleared only if it is this player's
// bar.
MoviePlayer::~MoviePlayer() {
  if (controlBar_) {
    controlBar_->Destroy();
    if (theMovieControlBar == controlBar_.get()) theMovieControlBar = nullptr;
    controlBar_.reset();
  }
  if (getter) AVIStreamGetFrameClose(getter);
  getter = nullptr;
  EndDrawing();
  AviSoundStop();
  if (audioStream) AVIStreamRelease(audioStream);
  if (videoStream) AVIStreamRelease(videoStream);
  audioStream = videoStream = nullptr;
}

void MoviePlayer::SetZoom(int z) {
  if (z > 2)
    zoom = 2;
  else if (z < 2)
    zoom = 1;
  else
    zoom = z;
}

// Prepares the DC and DrawDib once and reuses them while they stand. A failure after the DC was
// taken gives back what was acquired, so a 0 leaves nothing for the caller to undo.
int MoviePlayer::BeginDrawing() {
  if (MovieDrawingSetUp && drawDC && drawDib) return 1;
  drawDC = (SmallScreen && zoom == 2) ? GetWindowDC(window) : GetDC(window);
  if (!drawDC) return 0;
  drawDib = DrawDibOpenAndSetPalette(TheProgramPalette.handle);
  if (!drawDib) {
    ReleaseDC(window, drawDC);
    drawDC = nullptr;
    return 0;
  }
  if (!getter) {
    ReportError(kErrorOwnText, 1, "Cannot load PGETFRAME from AviFile");
    EndDrawing();
    return 0;
  }
  auto* sample = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, std::min<LONG>(1, length - 1)));
  if (!sample) {
    ReportError(kErrorOwnText, 1, "Cannot load movie %s", fileName);
    EndDrawing();
    return 0;
  }
  // The getter's frame is valid only until its next decode: keep a copy of the header for the
  // DrawDib begin.
  const size_t headerBytes = sample->biSize + (sample->biBitCount <= 8 ? 256 * sizeof(RGBQUAD) : 0);
  const auto* headerStart = reinterpret_cast<const uint8_t*>(sample);
  formatSample_.assign(headerStart, headerStart + headerBytes);
  drawWidth_ = zoom * width;
  drawHeight_ = zoom * height;
  DrawDibBegin(drawDib, drawDC, drawWidth_, drawHeight_, reinterpret_cast<BITMAPINFOHEADER*>(formatSample_.data()),
               width, height, 0);
  MovieDrawingSetUp = 1;
  return 1;
}

int MoviePlayer::EndDrawing() {
  if (drawDC) ReleaseDC(window, drawDC);
  drawDC = nullptr;
  if (drawDib) {
    DrawDibEnd(drawDib);
    DrawDibClose(drawDib);
  }
  drawDib = nullptr;
  MovieDrawingSetUp = 0;
  return 1;
}

int MoviePlayer::ReopenDrawing() {
  EndDrawing();
  return BeginDrawing();
}

void MoviePlayer::DrawFrameAt(int32_t n) {
  auto* frame = getter ? static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(getter, n)) : nullptr;
  if (!frame) {
    ReportError(kErrorOwnText, 1, "Cannot load movie %s", fileName);
    return;
  }
  // A movie more than 320 wide after zooming goes to the corner of the drawing area: 160 at zoom 2
  // stays at x, while 176 gives 352 and moves to 0. The width decides for both coordinates.
  const int fx = frame->biWidth * zoom > 320 ? 0 : x;
  const int fy = frame->biWidth * zoom > 320 ? 0 : y;
  const int colours = frame->biBitCount <= 8 ? (frame->biClrUsed ? static_cast<int>(frame->biClrUsed) : 256) : 0;
  void* bits = reinterpret_cast<uint8_t*>(frame) + frame->biSize + colours * sizeof(RGBQUAD);
  DrawDibDraw(drawDib, drawDC, fx, fy, zoom * frame->biWidth, zoom * std::abs(frame->biHeight), frame, bits, 0, 0,
              frame->biWidth, std::abs(frame->biHeight), 0);
}

void MoviePlayer::ShowFrame(int32_t n) {
  RECT r{x, y, x + zoom * width, y + zoom * height};
  ShowFrameInRect(n, r);
}

// Shows one frame of a movie at rest, clipped to the rectangle; while playing it does nothing, as
// the loop in Play draws. The frame number is clamped, and current goes back to its old value if
// drawing cannot be set up.
void MoviePlayer::ShowFrameInRect(int32_t n, RECT rectangle) {
  if (playing || length <= 0) return;
  RECT movie{x, y, x + zoom * width, y + zoom * height};
  RECT meet;
  if (!IntersectRect(&meet, &movie, &rectangle)) return;
  const int32_t old = current;
  current = std::clamp(n, 0, length - 1);
  if (!BeginDrawing()) {
    current = old;
    return;
  }
  SaveDC(drawDC);
  IntersectClipRect(drawDC, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
  DrawFrameAt(current);
  RestoreDC(drawDC, -1);
  AVISTREAMINFO info{};
  if (audioStream) AVIStreamInfo(audioStream, &info, sizeof(info));
  const int32_t samplesPerSecond = info.dwScale ? static_cast<int32_t>(info.dwRate / info.dwScale) : 0;
  // The sound resumes at the frame after the one shown: frame 29 at 15 frames and 22050 samples a
  // second gives 44100. On the last frame it is -1, the start of the track, as Play then starts
  // over from frame 0.
  soundStart = (rate && current != length - 1) ? ScaleSample(samplesPerSecond, current + 1, rate) : -1;
}

void MoviePlayer::Stop() {
  if (controlBar_) controlBar_->ShowPlayButton();
  // Only a request: the loop in Play sees it at its next pass.
  keepPlaying = 0;
}

void MoviePlayer::Play() {
  if (MovieIgnoreNextPlay) {
    MovieIgnoreNextPlay = 0;
    return;
  }
  if (!ReopenDrawing()) return;
  if (length <= 0 || rate <= 0) return;
  if (MainWindowHandle) {
    RECT wr;
    GetWindowRect(MainWindowHandle, &wr);
    AlignWindowToFourPixels(MainWindowHandle, zoom == 2 ? 0 : x, y, 0);
  }
  if (controlBar_) controlBar_->ShowPauseButton();
  playing = 1;
  keepPlaying = 1;

  // At 15 frames a second this is 66 ms; the floor of 1 avoids a division by zero for rates above
  // 1000.
  const DWORD frameTime = std::max<DWORD>(1, 1000 / static_cast<DWORD>(rate));
  if (audioStream) AviSoundPlay(window, audioStream, soundStart, -1, 0);
  if (current >= length - 1) current = 0;
  // Reading the buttons clears their pressed-since-last-call bit, so a click made before the movie
  // started does not end it at the 0x8001 test below.
  GetAsyncKeyState(VK_LBUTTON);
  GetAsyncKeyState(VK_RBUTTON);
  const DWORD t0 = GetTickCount();
  const int32_t f0 = current;
  FlushUserInput();
  int32_t missed = 0;
  bool quit = false;

  while (current < length && keepPlaying) {
    if (current % (2 * rate) == 0) {
      if (controlBar_) controlBar_->UpdateSlider(current, 1);
      // Let a few finished sound buffers come back so the track keeps streaming.
      MSG msg;
      for (int i = 0; i < 4 && PeekMessage(&msg, window, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE); ++i)
        DispatchMessage(&msg);
    }
    DrawFrameAt(current);
    int32_t target;
    for (;;) {
      // Waits until the clock has passed the frame just drawn, then jumps to the frame now due.
      // With 66 ms a frame and a start at 0, finishing frame 3 at 400 ms gives 400 / 66 = 6, so
      // frames 4 and 5 count as missed.
      target = static_cast<int32_t>((GetTickCount() - t0) / frameTime) + f0;
      if (target > current) break;
    }
    missed += target - current - 1;
    current = target;

    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Kept for the main loop, and the movie ends.
        PostQuitMessage(static_cast<int>(msg.wParam));
        quit = true;
        break;
      }
      // The input that ends the movie is put back in the queue, so its window can still get it
      // after Play returns.
      if (IsInputMessage(&msg)) {
        PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8001) {
      // The click that paused lands on the play button shown in the pause button's place and
      // must not start the movie again.
      if (controlBar_ && controlBar_->PlayButton().GetHandle()) {
        POINT cursor;
        RECT button;
        GetCursorPos(&cursor);
        GetWindowRect(controlBar_->PlayButton().GetHandle(), &button);
        if (PtInRect(&button, cursor)) MovieIgnoreNextPlay = 1;
      }
      break;
    }
  }

  playing = 0;
  // current already points at the next frame due, so it steps back by one. At the end of a
  // 100-frame movie it is 100 or more, which becomes at least 99 and then 0, so the next Play
  // starts over.
  current = current - 1;
  if (current >= length - 1) current = 0;
  if (current < 0) current = 0;
  AVISTREAMINFO info{};
  if (audioStream) AVIStreamInfo(audioStream, &info, sizeof(info));
  const int32_t samplesPerSecond = info.dwScale ? static_cast<int32_t>(info.dwRate / info.dwScale) : 0;
  soundStart = ScaleSample(samplesPerSecond, current, rate);
  AviSoundStop();
  if (controlBar_) controlBar_->EndOfPlay();
  lastMissed = missed;
  if (quit) return;  // no box on the way out of the program
  char text[64];
  std::snprintf(text, sizeof(text), "Missed frames: %d/%d", static_cast<int>(missed), static_cast<int>(length));
  MessageBox(MainWindowHandle, text, "Movie player", MB_TASKMODAL | MB_ICONHAND);
}
