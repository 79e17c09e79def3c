// Things other than timers that become due at a time on the layer's clock (the end of a sound,
// a movie frame, a wave buffer played). The message queue asks every source for its next due
// time before it waits, so the headless clock can jump straight there, and calls it back once
// that time has come; the source then posts its messages.
#pragma once

#include <cstdint>
#include <functional>

namespace plat::user {

struct WakeSource {
  std::function<uint64_t()> next_due;        // UINT64_MAX when nothing is due
  std::function<void(uint64_t now)> on_time;  // called with the clock once now >= next_due()
  // The end of a sound playing. A person acts while a sound plays (music may loop without end),
  // so on the virtual clock a program whose only due things are sound ends is waiting for its
  // user: a test's idle hook is asked before the clock moves on to them.
  bool sound = false;
};

int AddWakeSource(WakeSource source);  // answers an id for RemoveWakeSource
void RemoveWakeSource(int id);
// Runs every source that is due now (the queue calls this; Sleep and busy waits may too).
void RunDueWakeSources();

}  // namespace plat::user
