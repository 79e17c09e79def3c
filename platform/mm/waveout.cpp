// Wave output: PCM buffers queued by the program, played through a stream voice of the mixer
// and handed back in order as MM_WOM_DONE at the virtual time their last sample has played.
// The volume calls set the program-wide gain of the mixer.
#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>

#include "platform/kernel/handles.h"
#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"
#include "platform/user.h"
#include "platform/user/wake.h"

namespace plat::mm {
namespace {

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// The header stays the program's own memory and must remain valid until Done has run on it. Ends
// are cumulative in the format's own rate, not the mixer's: buffers of 1000 and 500 frames end at
// 1000 and 1500.
struct Queued {
  LPWAVEHDR hdr;
  uint64_t end_frame;  // device frames written up to and including this buffer
};

// One open output. What has played is not asked of the mixer but computed from the clock, so
// `base_frames`, `base_clock` and `paused` must change together whenever playing stops, resumes or
// starts over.
struct WaveOut {
  HWAVEOUT handle = nullptr;
  WAVEFORMATEX format{};
  DWORD callback_kind = CALLBACK_NULL;
  // A window handle or a function pointer, depending on `callback_kind`; `instance` is handed back
  // to the function as it came.
  DWORD_PTR callback = 0, instance = 0;
  int voice = 0;
  std::deque<Queued> queue;
  uint64_t written = 0;  // frames written since open or reset
  // Position on the clock: `base_frames` had played at `base_clock`.
  uint64_t base_frames = 0, base_clock = 0;
  bool paused = false;
  int wake = 0;
};

using WaveOutTable = plat::HandleTable<WaveOut, plat::HandleKind::WaveOut>;

WaveOutTable& Devices() {
  static auto& table = *new WaveOutTable();  // never destroyed: see platform/layer.h
  return table;
}

WaveOut* Lookup(HWAVEOUT h) { return Devices().Find(h); }

// Frames played since open or reset. At 22050 Hz with base 0 at clock 1000, clock 1500 gives
// 11025. The cap at `written` holds the position still once the output has run dry, and a pause
// freezes it at `base_frames`.
uint64_t Position(const WaveOut& w, uint64_t now) {
  if (w.paused) return w.base_frames;
  uint64_t played = w.base_frames + MulDiv(now - w.base_clock, w.format.nSamplesPerSec, 1000);
  return std::min(played, w.written);
}

// A window gets the message posted and handles it later; a function runs right here, inside the
// call that caused it, and may call the waveOut functions itself.
void Callback(WaveOut& w, UINT msg, DWORD_PTR param) {
  switch (w.callback_kind) {
    case CALLBACK_WINDOW:
      PostMessage(reinterpret_cast<HWND>(w.callback), msg, reinterpret_cast<WPARAM>(w.handle), LPARAM(param));
      break;
    case CALLBACK_FUNCTION:
      if (w.callback) reinterpret_cast<WAVEOUTPROC>(w.callback)(w.handle, msg, w.instance, param, 0);
      break;
    default:
      break;
  }
}

// The flags change before the callback, so a program that writes the same header again from inside
// it is not refused as still playing.
void Done(WaveOut& w, LPWAVEHDR hdr) {
  hdr->dwFlags = (hdr->dwFlags & ~DWORD(WHDR_INQUEUE)) | WHDR_DONE;
  Callback(w, MM_WOM_DONE, reinterpret_cast<DWORD_PTR>(hdr));
}

// When the buffer at the head of the queue ends, rounded up to a whole millisecond. 100 frames at
// 22050 Hz last 4.54 ms: at 4 ms only 88 have played and OnTime would hand nothing back, at 5 ms
// it does.
uint64_t NextDue(const WaveOut& w) {
  if (w.queue.empty() || w.paused) return kNever;
  uint64_t frames = w.queue.front().end_frame - w.base_frames;
  return w.base_clock + MulDivUp(frames, 1000, w.format.nSamplesPerSec);
}

// Hands back, oldest first, the buffers whose end the clock has reached. Each leaves the queue
// before its callback runs, and `paused` is tested every round because a callback may pause the
// output.
void OnTime(WaveOut& w, uint64_t now) {
  uint64_t pos = Position(w, now);
  while (!w.queue.empty() && !w.paused && w.queue.front().end_frame <= pos) {
    LPWAVEHDR hdr = w.queue.front().hdr;
    w.queue.pop_front();
    Done(w, hdr);
  }
}

MMRESULT CheckHeader(LPWAVEHDR hdr, UINT size) {
  if (!hdr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  return MMSYSERR_NOERROR;
}

}  // namespace
}  // namespace plat::mm

using namespace plat::mm;

UINT WINAPI waveOutGetNumDevs(void) { return EnsureAudio() ? 1 : 0; }

MMRESULT WINAPI waveOutGetDevCaps(UINT_PTR device, LPWAVEOUTCAPS caps, UINT size) {
  if (!caps) return MMSYSERR_INVALPARAM;
  // The device may also be an open output's handle passed in place of a number.
  if (device != 0 && device != UINT_PTR(WAVE_MAPPER) && !Lookup(reinterpret_cast<HWAVEOUT>(device))) return MMSYSERR_BADDEVICEID;
  if (!EnsureAudio()) return MMSYSERR_NODRIVER;
  WAVEOUTCAPS c{};
  c.vDriverVersion = 0x0100;
  // The struct was zeroed and the copy stops one byte short, so the name always ends in a zero.
  strncpy(c.szPname, "Orbel mixer", sizeof c.szPname - 1);
  c.dwFormats = 0xfff;  // every 11/22/44 kHz PCM format
  c.wChannels = 2;
  c.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SAMPLEACCURATE;
  // A caller with a smaller struct gets just the part that fits.
  memcpy(caps, &c, std::min<size_t>(size, sizeof c));
  return MMSYSERR_NOERROR;
}

// Checks run from the format outwards: a WAVE_FORMAT_QUERY is answered before `out` is looked at,
// so it may be null there, and before any voice or handle exists.
MMRESULT WINAPI waveOutOpen(LPHWAVEOUT out, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                            DWORD_PTR instance, DWORD flags) {
  if (!format) return MMSYSERR_INVALPARAM;
  if (device != 0 && device != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
  // The block size must agree with the other fields, 4 for 16-bit stereo. It is also never zero
  // then, which waveOutWrite relies on when it divides by it.
  bool pcm = format->wFormatTag == WAVE_FORMAT_PCM && (format->wBitsPerSample == 8 || format->wBitsPerSample == 16) &&
             (format->nChannels == 1 || format->nChannels == 2) && format->nSamplesPerSec >= 1000 &&
             format->nSamplesPerSec <= 192000 && format->nBlockAlign == format->nChannels * format->wBitsPerSample / 8;
  if (!pcm) return WAVERR_BADFORMAT;
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (!out) return MMSYSERR_INVALPARAM;
  DWORD kind = flags & CALLBACK_TYPEMASK;
  if (kind != CALLBACK_NULL && kind != CALLBACK_WINDOW && kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (kind == CALLBACK_WINDOW && callback && !IsWindow(reinterpret_cast<HWND>(callback))) return MMSYSERR_INVALPARAM;
  if (!EnsureAudio()) return MMSYSERR_NODRIVER;
  auto owned = std::make_unique<WaveOut>();
  WaveOut* w = owned.get();
  w->format = *format;
  w->format.cbSize = 0;
  w->callback_kind = kind;
  w->callback = callback;
  w->instance = instance;
  w->voice = StartStreamVoice();
  w->base_clock = Now();
  // Copied out because `w` must not be touched after an add that failed.
  const int voice = w->voice;
  HWAVEOUT h = static_cast<HWAVEOUT>(Devices().Add(std::move(owned)));
  if (!h) {
    StopVoice(voice);  // the device went with the refused add
    return MMSYSERR_NOMEM;
  }
  w->handle = h;
  plat::user::WakeSource source;
  // The wake source holds the bare pointer, so it has to be removed before the device leaves the
  // table; waveOutClose keeps that order.
  source.next_due = [w] { return NextDue(*w); };
  source.on_time = [w](uint64_t now) { OnTime(*w, now); };
  source.sound = true;
  w->wake = plat::user::AddWakeSource(std::move(source));
  *out = h;
  // Comes last, when the handle is stored and the wake source is set up, so the program can
  // already use the output from its callback.
  Callback(*w, MM_WOM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

// Refused while buffers are queued; the program calls waveOutReset first to get them back.
// MM_WOM_CLOSE goes out while the handle is still valid, and the device is removed only after its
// wake source and voice are gone.
MMRESULT WINAPI waveOutClose(HWAVEOUT hwo) {
  WaveOut* w = Lookup(hwo);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (!w->queue.empty()) return WAVERR_STILLPLAYING;
  Callback(*w, MM_WOM_CLOSE, 0);
  plat::user::RemoveWakeSource(w->wake);
  StopVoice(w->voice);
  Devices().Remove(hwo);
  return MMSYSERR_NOERROR;
}

// Preparing only sets the flag that waveOutWrite asks for; doing it twice is harmless.
MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR hdr, UINT size) {
  if (!Lookup(hwo)) return MMSYSERR_INVALHANDLE;
  if (MMRESULT rc = CheckHeader(hdr, size)) return rc;
  if (hdr->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  hdr->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR hdr, UINT size) {
  if (!Lookup(hwo)) return MMSYSERR_INVALHANDLE;
  if (MMRESULT rc = CheckHeader(hdr, size)) return rc;
  if (hdr->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  hdr->dwFlags &= ~DWORD(WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

// Converts the buffer to 16-bit samples, resamples it for the mixer and appends it to the voice.
// The data is read here and now, so later changes to it are not heard, but the header stays queued
// until its end is reached on the clock.
MMRESULT WINAPI waveOutWrite(HWAVEOUT hwo, LPWAVEHDR hdr, UINT size) {
  WaveOut* w = Lookup(hwo);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (MMRESULT rc = CheckHeader(hdr, size)) return rc;
  if (!(hdr->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (hdr->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  if (!hdr->lpData && hdr->dwBufferLength) return MMSYSERR_INVALPARAM;
  uint64_t now = Now();
  // An output that ran dry starts again now, not in the past.
  if (!w->paused && Position(*w, now) >= w->written) {
    // For example, 22050 frames written at clock 0 at 22050 Hz have played by 1000. If the next
    // 22050 come at 3000, the base moves to frame 22050 at clock 3000; with the old base they
    // would count as played at once.
    w->base_frames = w->written;
    w->base_clock = now;
  }
  const WAVEFORMATEX& f = w->format;
  // Bytes beyond the last whole frame are ignored: 1001 bytes at 4 a frame make 250 frames.
  size_t frames = hdr->dwBufferLength / f.nBlockAlign;
  std::vector<int16_t> samples(frames * f.nChannels);
  const auto* bytes = reinterpret_cast<const uint8_t*>(hdr->lpData);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = f.wBitsPerSample == 8 ? int16_t((int(bytes[i]) - 128) << 8) : int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  StereoBuffer mixed = Resample(samples.data(), frames, f.nChannels, int(f.nSamplesPerSec));
  // The mixer's samples are interleaved stereo, so two make a frame. `written` below still grows
  // by the source frames, the unit Position counts in.
  AppendToVoice(w->voice, mixed.data(), mixed.size() / 2);
  hdr->dwFlags = (hdr->dwFlags & ~DWORD(WHDR_DONE)) | WHDR_INQUEUE;
  w->written += frames;
  w->queue.push_back({hdr, w->written});
  // An empty buffer ends where the one before it ends. If everything ahead has played it is handed
  // back within this call; otherwise, or while paused, it waits its turn.
  if (frames == 0) OnTime(*w, now);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutPause(HWAVEOUT hwo) {
  WaveOut* w = Lookup(hwo);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (w->paused) return MMSYSERR_NOERROR;
  uint64_t now = Now();
  // Buffers that have already finished go back first, since OnTime and NextDue do nothing once the
  // output is paused.
  OnTime(*w, now);
  // Must come before `paused` is set: from then on Position just returns `base_frames`.
  w->base_frames = Position(*w, now);
  w->paused = true;
  PauseVoice(w->voice, true);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutRestart(HWAVEOUT hwo) {
  WaveOut* w = Lookup(hwo);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (!w->paused) return MMSYSERR_NOERROR;
  w->paused = false;
  // Only the clock side of the base moves, so the time spent paused does not count: paused at
  // frame 5000 and restarted at clock 9000, the output is at frame 5000 at 9000.
  w->base_clock = Now();
  PauseVoice(w->voice, false);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutReset(HWAVEOUT hwo) {
  WaveOut* w = Lookup(hwo);
  if (!w) return MMSYSERR_INVALHANDLE;
  ClearVoice(w->voice);
  std::deque<Queued> queue;
  // The loop walks a local list, which a waveOutWrite from a callback cannot change. The buffers
  // come back in order, marked done although they may not have played.
  queue.swap(w->queue);
  for (const Queued& q : queue) Done(*w, q.hdr);
  w->written = 0;
  w->base_frames = 0;
  w->base_clock = Now();
  w->paused = false;
  PauseVoice(w->voice, false);
  return MMSYSERR_NOERROR;
}

// The position counts from the open or the last reset. The caller has to read `wType` again
// afterwards, as it may have been changed to bytes. Values are cut to 32 bits: 16-bit stereo at
// 44100 Hz wraps in bytes after about 6.8 hours.
MMRESULT WINAPI waveOutGetPosition(HWAVEOUT hwo, LPMMTIME time, UINT size) {
  WaveOut* w = Lookup(hwo);
  if (!w) return MMSYSERR_INVALHANDLE;
  if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  uint64_t frames = Position(*w, Now());
  switch (time->wType) {
    case TIME_SAMPLES:
      time->u.sample = DWORD(frames);
      break;
    case TIME_MS:
      time->u.ms = DWORD(MulDiv(frames, 1000, w->format.nSamplesPerSec));
      break;
    default:  // what the device cannot answer comes back in bytes, as on the platform
      time->wType = TIME_BYTES;
      time->u.cb = DWORD(frames * w->format.nBlockAlign);
      break;
  }
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutGetVolume(HWAVEOUT hwo, LPDWORD volume) {
  // No handle, the mapper and any open output are all accepted and read the same gain.
  if (hwo && reinterpret_cast<UINT_PTR>(hwo) != UINT_PTR(WAVE_MAPPER) && !Lookup(hwo)) return MMSYSERR_INVALHANDLE;
  if (!volume) return MMSYSERR_INVALPARAM;
  *volume = Gain();
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutSetVolume(HWAVEOUT hwo, DWORD volume) {
  if (hwo && reinterpret_cast<UINT_PTR>(hwo) != UINT_PTR(WAVE_MAPPER) && !Lookup(hwo)) return MMSYSERR_INVALHANDLE;
  SetGain(volume);
  return MMSYSERR_NOERROR;
}

// The code is looked up before the buffer is checked, so an unknown one gives MMSYSERR_BADERRNUM
// even without a buffer. Longer texts are cut to fit and still end in a zero: with size 5, "No
// error." becomes "No e".
MMRESULT WINAPI waveOutGetErrorText(MMRESULT error, LPSTR text, UINT size) {
  const char* s;
  switch (error) {
    case MMSYSERR_NOERROR: s = "No error."; break;
    case MMSYSERR_ERROR: s = "The sound device failed."; break;
    case MMSYSERR_BADDEVICEID: s = "There is no sound device with that number."; break;
    case MMSYSERR_NOTENABLED: s = "The sound device is not enabled."; break;
    case MMSYSERR_ALLOCATED: s = "The sound device is in use."; break;
    case MMSYSERR_INVALHANDLE: s = "The sound device handle is not valid."; break;
    case MMSYSERR_NODRIVER: s = "There is no sound driver."; break;
    case MMSYSERR_NOMEM: s = "There is not enough memory."; break;
    case MMSYSERR_NOTSUPPORTED: s = "The sound device does not offer that function."; break;
    case MMSYSERR_INVALFLAG: s = "A flag is not valid."; break;
    case MMSYSERR_INVALPARAM: s = "A parameter is not valid."; break;
    case WAVERR_BADFORMAT: s = "The sound device cannot play that format."; break;
    case WAVERR_STILLPLAYING: s = "The buffer is still playing."; break;
    case WAVERR_UNPREPARED: s = "The buffer has not been prepared."; break;
    default: return MMSYSERR_BADERRNUM;
  }
  if (!text || size == 0) return MMSYSERR_INVALPARAM;
  size_t n = std::min<size_t>(strlen(s), size - 1);
  memcpy(text, s, n);
  text[n] = 0;
  return MMSYSERR_NOERROR;
}
