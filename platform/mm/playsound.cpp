// The simple sound player (sndPlaySound, PlaySound): one sound at a time from a WAV file or a
// WAV image in memory, synchronously (the call returns when it has played, moving the headless
// clock) or asynchronously, once or looping.
#include <cstring>
#include <limits>

#include "platform/backend/backend.h"
#include "platform/kernel.h"
#include "platform/kernel/hostpath.h"
#include "platform/kernel/winerror.h"
#include "platform/mm/mci.h"
#include "platform/mm/mixer.h"
#include "platform/mm/wav.h"
#include "platform/user/wake.h"

namespace plat::mm {
namespace {

struct Player {
  std::shared_ptr<StereoBuffer> sound;
  int voice = 0;
  uint64_t ends = kNever;
  uint64_t length_ms = 0;
  bool loop = false;
  int wake = 0;
};

Player& P() {
  static auto& p = *new Player();  // never destroyed: see platform/layer.h
  return p;
}

void StopPlayer() {
  Player& p = P();
  if (p.voice) StopVoice(p.voice);
  p.voice = 0;
  p.ends = kNever;
  p.sound.reset();
  if (p.wake) plat::user::RemoveWakeSource(p.wake);
  p.wake = 0;
}

void StartPlayer() {
  Player& p = P();
  if (p.voice) StopVoice(p.voice);
  p.voice = StartVoice(p.sound, 0, p.sound->size() / 2);
  p.ends = Now() + p.length_ms;
}

void EnsureWake() {
  Player& p = P();
  if (p.wake) return;
  plat::user::WakeSource source;
  source.next_due = [] { return P().ends; };
  source.on_time = [](uint64_t now) {
    Player& q = P();
    if (now < q.ends) return;
    if (q.loop && q.length_ms > 0)
      StartPlayer();
    else
      StopPlayer();
  };
  source.sound = true;
  p.wake = plat::user::AddWakeSource(std::move(source));
}

BOOL Play(LPCSTR sound, DWORD flags) {
  Player& p = P();
  if (!sound || (flags & SND_PURGE)) {
    StopPlayer();
    return TRUE;
  }
  if ((flags & SND_NOSTOP) && p.voice && p.ends != kNever) return FALSE;
  Pcm pcm;
  WavError e;
  if (flags & SND_MEMORY) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(sound);
    if (memcmp(bytes, "RIFF", 4) != 0) return FALSE;
    uint32_t size = uint32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24);
    e = ParseWav(bytes, size_t(size) + 8, pcm);
  } else if ((flags & SND_ALIAS) == SND_ALIAS || (flags & SND_RESOURCE) == SND_RESOURCE) {
    // No system sounds and no sound resources: nothing to play, as on a machine without them.
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  } else {
    e = LoadWav(plat::kernel::HostPath(sound), pcm);
  }
  if (e != WavError::None || pcm.frames() == 0) {
    SetLastError(e == WavError::None ? ERROR_INVALID_DATA : plat::kernel::LastErrorOf(e));  // None: no samples
    return FALSE;
  }
  StopPlayer();
  p.sound = std::make_shared<StereoBuffer>(Resample(pcm.samples.data(), pcm.frames(), pcm.channels, pcm.rate));
  p.length_ms = MulDivUp(pcm.frames(), 1000, uint64_t(pcm.rate));
  p.loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
  EnsureWake();
  StartPlayer();
  if (!(flags & SND_ASYNC)) {
    const auto& backend = plat::backend::Current();
    while (p.ends != kNever) {
      uint64_t now = Now();
      if (p.ends > now) backend.sleep_ms(uint32_t(std::min<uint64_t>(p.ends - now, 1000)));
      plat::user::RunDueWakeSources();
      if (p.ends <= Now()) StopPlayer();
    }
  }
  return TRUE;
}

}  // namespace
}  // namespace plat::mm

BOOL WINAPI sndPlaySound(LPCSTR sound, UINT flags) {
  return plat::mm::Play(sound, flags & (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP));
}

BOOL WINAPI PlaySound(LPCSTR sound, HMODULE module, DWORD flags) { return plat::mm::Play(sound, flags); }
