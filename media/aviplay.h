// The program's own AVI movie player and the sound-track streamer beneath it. The player draws
// the frames of a movie itself with DrawDib at zoom 1 or 2 and paces them by the tick count; the
// streamer feeds the movie's sound track to the wave-out device through a ring of buffers, refilled
// as the device hands each one back (MM_WOM_DONE, routed here from every window object).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win.h"

class MovieControlBar;

class MoviePlayer {
 public:
  MoviePlayer(HWND window, POINT position, const char* filePath, int withControlBar, int zoom, int width,
              int height);
  virtual ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  void SetZoom(int z);
  int BeginDrawing();
  int EndDrawing();
  int ReopenDrawing();
  void DrawFrameAt(int32_t n);
  void ShowFrame(int32_t n);
  void ShowFrameInRect(int32_t n, RECT rectangle);
  void Play();
  void Stop();
  MovieControlBar* GetControlBar() const { return controlBar_.get(); }

  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  char fileName[260] = {};
  int32_t zoom = 1;
  PAVISTREAM videoStream = nullptr;
  PAVISTREAM audioStream = nullptr;
  PGETFRAME getter = nullptr;
  void* reserved = nullptr;
  HWND window = nullptr;
  HDC drawDC = nullptr;
  int32_t playing = 0;
  int32_t reserved1 = 0, reserved2 = 0;
  HDRAWDIB drawDib = nullptr;
  int32_t rate = 0;
  int32_t length = 0;
  int32_t current = 0;
  int32_t soundStart = -1;
  int32_t keepPlaying = 1;
  int32_t spare1 = 0, spare2 = 0;

  // What the last play reported (frames skipped); the box shows it too.
  int32_t lastMissed = 0;

 private:
  std::vector<uint8_t> formatSample_;  // frame 1's header and colours, for the DrawDib begin
  int32_t drawWidth_ = 0, drawHeight_ = 0;
  std::unique_ptr<MovieControlBar> controlBar_;  // this player's bar, when it has one
};

// The control bar of the player (at most one at a time), and the player's two program-wide flags.
extern MovieControlBar* theMovieControlBar;
extern int MovieDrawingSetUp;
extern int MovieIgnoreNextPlay;

// a × b / c with a 64-bit product, truncated; 0 when c is 0.
int32_t ScaleSample(int32_t a, int32_t b, int32_t c);

// ---- the sound-track streamer ----------------------------------------------------------------
constexpr int kAviSoundBuffers = 16;
constexpr int kAviSoundBufferBytes = 16384;

int AviSoundOpen(HWND window, PAVISTREAM stream);
int AviSoundPlay(HWND window, PAVISTREAM stream, LONG start, LONG end, int wait);
int AviSoundFill();
LRESULT AviSoundOnMessage(HWND window, UINT message, WPARAM first, LPARAM second);
LONG AviSoundTime();
void AviSoundStop();
void AviSoundClose();
// Hands the router's wave-out notifications to AviSoundOnMessage (done once by start-up).
void InstallAviSoundHandler();

// What tests look at: buffers made and queued, whether a track plays.
struct AviSoundState {
  int buffersMade;
  int buffersQueued;
  bool deviceOpen;
  bool playing;
  LONG nextSample, endSample;
};
AviSoundState GetAviSoundState();
