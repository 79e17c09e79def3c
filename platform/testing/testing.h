// What tests drive: the whole layer started on the headless backend, input injected at screen
// points as a person would give it, the virtual clock moved on, the queue run until nothing is
// left to do, and the screen read, saved or compared with a PNG file.
//
// Every input call queues its events and then runs the queue until idle, so that when it returns
// the program has seen the input and painted what it paints (SetAutoRun(false) only queues, for a
// test that looks at the messages themselves). Points are screen pixels; colours are 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat::testing {

struct StartOptions {
  int width = 800;  // the screen
  int height = 600;
  int bpp = 32;                   // 8 emulates the palette device, 4 a 16-colour display
  const char* profile = nullptr;  // "win32" or "win16"; null: the build's own
};

// Resets the headless backend (clock, input, screen), selects it and starts the layer. Answers
// false when the layer cannot start. Printing stays off CUPS and goes to a temporary folder
// (ORBEL_PRINT_CUPS=0, ORBEL_PRINT_FOLDER) unless the test set those itself.
bool Start(const StartOptions& options = {});
// Stops the layer; safe to call when it is not started.
void Stop();

// ---- input ---------------------------------------------------------------------------------
void SetAutoRun(bool run_after_input);  // default true

void MoveMouse(int x, int y);
void MouseDown(int x, int y, int button = 1);  // 1 left, 2 right, 3 middle
void MouseUp(int x, int y, int button = 1);
// Moves there, presses and releases.
void Click(int x, int y, int button = 1);
// Two clicks at once on the clock, so they count as a double click for CS_DBLCLKS windows.
void DoubleClick(int x, int y, int button = 1);
// Presses at the start, moves in `steps` even steps (at least 1) and releases at the end; with
// auto-run on, the program runs after each step (waiting moves would be merged into one).
void Drag(int x0, int y0, int x1, int y1, int steps = 8, int button = 1);
void Wheel(int x, int y, int clicks);

void KeyDown(int vk);
void KeyUp(int vk);
// Down and up; with `shift`, `ctrl` or `alt` held around it.
void PressKey(int vk, bool shift = false, bool ctrl = false, bool alt = false);
// Types printable ASCII, '\n' (Return), '\t' (Tab) and '\b' (Backspace) on a US keyboard: each
// character becomes its key (with Shift where the layout needs it). Answers false, typing nothing,
// when a character has no key.
bool TypeText(const std::string& text);
// The virtual key and Shift state that type `c` on a US keyboard; false when no key types it.
bool KeyForChar(char c, int* vk, bool* shift);

void DropFiles(int x, int y, const std::vector<std::string>& host_paths);
// The desktop asks the program to quit (the window's close box of the real backend).
void RequestQuit();

// ---- time and the queue --------------------------------------------------------------------
uint64_t Now();
// Moves the virtual clock `ms` on, stopping at every timer and wake source due on the way and
// running the queue there, so each fires at its own time and in order.
void AdvanceClock(uint64_t ms);
// Runs the queue until nothing is left to do without moving the clock (posted messages, input,
// painting, timers due now).
void RunUntilIdle();
// For a test that runs the program's own message loop: called when that loop would wait forever
// (nothing injected, nothing due). The hook gives the program something to do (input, WM_QUIT)
// and answers true; without a hook, or when it answers false, the process stops with a message.
// An empty function removes the hook; Stop removes it too.
void SetIdleHook(std::function<bool()> hook);
// For a test that drives a program on the real clock: called each time one of the program's
// message loops that wait for input (its main loop, a menu's, a dialog's) has nothing left to take
// and is about to wait. Input given then is taken as a person's would be; a busy loop that only
// peeks at its messages, and drops the clicks and keys made meanwhile, never calls it. The hook
// answers true when it gave the program something. An empty function removes it; Stop removes it too.
void SetWaitHook(std::function<bool()> hook);

// ---- the desktop ---------------------------------------------------------------------------------
// The URLs the program had opened in the browser (help pages), in order.
std::vector<std::string> OpenedUrls();

// ---- files ----------------------------------------------------------------------------------
// Makes the n-th (from 1) write, flush or rename of the file calls from now on fail with the host
// error `err` (ENOSPC, EIO…): the run time's plat_fwrite, plat_fflush, _commit and rename, and the
// kernel's MoveFileEx. Each kind is armed on its own; Start, Stop and ClearFileFaults disarm all.
enum class FileCall { Write, Flush, Rename };
void FailFileCall(FileCall call, int nth, int err);
void ClearFileFaults();

// ---- sound ----------------------------------------------------------------------------------
// The headless sound device plays by the virtual clock: every millisecond the clock moves pulls
// that much audio from the layer's mixer. With capture on, the newest `max_frames` frames pulled
// are kept (interleaved 16-bit samples), so a test can see that real samples were mixed.
void CaptureAudio(size_t max_frames);
std::vector<int16_t> TakeCapturedAudio();
// Whether the layer opened the sound device, and at what rate and channel count.
bool AudioDeviceOpen(int* rate = nullptr, int* channels = nullptr);

// ---- the screen ----------------------------------------------------------------------------
// Presents what was drawn and answers the screen's pixels (width * height, top row first).
std::vector<uint32_t> ReadScreen();
int ScreenWidth();
int ScreenHeight();
uint32_t Pixel(int x, int y);  // 0xFFFFFFFF outside the screen
// The pixels of a rectangle (clipped to the screen; w * h, missing pixels 0xFFFFFFFF).
std::vector<uint32_t> ReadRegion(int x, int y, int w, int h);
// How many pixels of the rectangle have exactly this colour.
int CountPixels(int x, int y, int w, int h, uint32_t colour);

bool SaveScreen(const std::string& png_path);
bool SaveRegion(const std::string& png_path, int x, int y, int w, int h);

struct Comparison {
  bool same = false;
  int differing = 0;  // pixels whose channels differ by more than the tolerance
  int first_x = -1, first_y = -1;  // the first of them, in the compared rectangle
  uint32_t expected = 0, actual = 0;
  std::string message;  // what differs and where the actual picture was saved
};
// Compares the screen (or a rectangle of it) with a PNG of the same size. On a difference the
// actual picture is saved beside the system's temporary folder and named in the message. With
// ORBEL_UPDATE_PICTURES=1 in the environment a missing or different file is written instead.
Comparison CompareScreen(const std::string& png_path, int tolerance = 0);
Comparison CompareRegion(const std::string& png_path, int x, int y, int w, int h, int tolerance = 0);
// The same comparison of any pixels (w * h, top row first) with a PNG.
Comparison ComparePixels(const std::vector<uint32_t>& pixels, int w, int h, const std::string& png_path,
                         int tolerance = 0);

}  // namespace plat::testing
