// Wake sources: things other than timers that become due on the layer's clock.
#include "platform/user/wake.h"

#include <algorithm>
#include <vector>

#include "platform/user/internal.h"

namespace plat::user {

namespace {
struct Entry {
  int id;
  WakeSource source;
};

// The sources that wake a wait: timers of the mixer, MCI plays and wave outputs.
struct WakeState {
  std::vector<Entry> sources;
  int next_id = 1;
};

WakeState& Wake() {
  static auto& state = *new WakeState();  // never destroyed: see platform/layer.h
  return state;
}

}  // namespace

int AddWakeSource(WakeSource source) {
  int id = Wake().next_id++;
  Wake().sources.push_back(Entry{id, std::move(source)});
  return id;
}

void RemoveWakeSource(int id) {
  Wake().sources.erase(std::remove_if(Wake().sources.begin(), Wake().sources.end(), [id](const Entry& e) { return e.id == id; }),
                  Wake().sources.end());
}

void RunDueWakeSources() {
  const uint64_t now = Now();
  // A source may add or remove sources while it runs: walk a copy of the ids.
  std::vector<int> ids;
  for (const Entry& e : Wake().sources) ids.push_back(e.id);
  for (int id : ids) {
    auto it = std::find_if(Wake().sources.begin(), Wake().sources.end(), [id](const Entry& e) { return e.id == id; });
    if (it == Wake().sources.end() || !it->source.next_due || !it->source.on_time) continue;
    if (it->source.next_due() > now) continue;
    auto on_time = it->source.on_time;  // the entry may go away inside the call
    on_time(now);
  }
}

uint64_t NextWakeDue(bool sounds) {
  uint64_t due = UINT64_MAX;
  for (const Entry& e : Wake().sources)
    if (e.source.next_due && (sounds || !e.source.sound)) due = std::min(due, e.source.next_due());
  return due;
}

// The ids keep counting, so a source removed late by an id from before the reset removes nothing.
void ResetWakeSources() {
  WakeState fresh;
  fresh.next_id = Wake().next_id;
  Wake() = std::move(fresh);
}

}  // namespace plat::user
