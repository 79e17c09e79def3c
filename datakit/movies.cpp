#include "datakit/movies.h"

#include <atomic>
#include <thread>

namespace datakit {

bool WriteMovie(const MovieSpec& spec, int threads, const std::function<void(int, uint8_t*)>& render,
                std::string* error) {
  plat::vfw::AviVideoOptions video;
  video.width = spec.width;
  video.height = spec.height;
  video.bits = 8;
  video.codec = spec.codec;
  video.palette = spec.palette;
  std::error_code ec;
  std::filesystem::create_directories(spec.path.parent_path(), ec);
  plat::vfw::AviWriter writer;
  if (!writer.Create(spec.path.string(), video)) {
    *error = spec.path.string() + ": " + writer.error();
    return false;
  }
  const size_t frameBytes = size_t(spec.width) * size_t(spec.height);
  const int batch = std::max(1, threads) * 8;
  std::vector<uint8_t> buffer(frameBytes * size_t(batch));
  for (int first = 0; first < spec.frames; first += batch) {
    int count = std::min(batch, spec.frames - first);
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i; (i = next.fetch_add(1)) < count;) render(first + i, &buffer[frameBytes * size_t(i)]);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (int i = 0; i < count; ++i)
      if (!writer.AddFrame(&buffer[frameBytes * size_t(i)], spec.width)) {
        *error = spec.path.string() + ": " + writer.error();
        return false;
      }
  }
  if (!writer.Close()) {
    *error = spec.path.string() + ": " + writer.error();
    return false;
  }
  return true;
}

}  // namespace datakit
