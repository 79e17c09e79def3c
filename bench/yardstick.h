// Each benchmark here times the program's path and a yardstick for the same work in the same run,
// one after the other in every iteration, so that both see the same machine: the report gives
// both medians, their ratio and the ratio the path aims at (0 when it has none).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace yardstick {

// Memory aligned to a cache line and touched, so that no copy pays for fresh pages.
class Buffer {
 public:
  explicit Buffer(size_t bytes, uint8_t fill = 0)
      : size_(bytes), data_(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64))) {
    std::memset(data_, fill, (bytes + 63) / 64 * 64);
  }
  ~Buffer() { std::free(data_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  uint8_t* data() { return data_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  uint8_t* data_;
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Register the benchmark with ->UseManualTime(): its time is the program's path alone.
template <typename Ours, typename Peer>
void Compare(benchmark::State& state, double aim, Ours&& ours, Peer&& peer) {
  using Clock = std::chrono::steady_clock;
  // Warm both: caches, lazily made tables, first-touch pages.
  for (int i = 0; i < 3; ++i) {
    ours();
    peer();
  }
  std::vector<double> mine, theirs;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours();
    auto t1 = Clock::now();
    peer();
    auto t2 = Clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count(), b = std::chrono::duration<double>(t2 - t1).count();
    mine.push_back(a * 1e6);
    theirs.push_back(b * 1e6);
    state.SetIterationTime(a);
  }
  const double m = Median(mine), p = Median(theirs);
  state.counters["ours_us"] = m;
  state.counters["peer_us"] = p;
  state.counters["ratio"] = p > 0 ? m / p : 0;
  state.counters["aim"] = aim;
}

}  // namespace yardstick
