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
std::vector<Entry> g_sources;
int g_next_id = 1;
}  // namespace

int AddWakeSource(WakeSource source) {
  int id = g_next_id++;
  g_sources.push_back(Entry{id, std::move(source)});
  return id;
}

void RemoveWakeSource(int id) {
  g_sources.erase(std::remove_if(g_sources.begin(), g_sources.end(), [id](const Entry& e) { return e.id == id; }),
                  g_sources.end());
}

void RunDueWakeSources() {
  const uint64_t now = Now();
  // A source may add or remove sources while it runs: walk a copy of the ids.
  std::vector<int> ids;
  for (const Entry& e : g_sources) ids.push_back(e.id);
  for (int id : ids) {
    auto it = std::find_if(g_sources.begin(), g_sources.end(), [id](const Entry& e) { return e.id == id; });
    if (it == g_sources.end() || !it->source.next_due || !it->source.on_time) continue;
    if (it->source.next_due() > now) continue;
    auto on_time = it->source.on_time;  // the entry may go away inside the call
    on_time(now);
  }
}

uint64_t NextWakeDue() {
  uint64_t due = UINT64_MAX;
  for (const Entry& e : g_sources)
    if (e.source.next_due) due = std::min(due, e.source.next_due());
  return due;
}

void ResetWakeSources() { g_sources.clear(); }

}  // namespace plat::user
