// Renders a movie's frames in batches on a pool of threads and writes them in order through the
// layer's AVI writer, under a temporary name renamed when complete.
#include "datakit/movies.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace datakit {

void ParallelFor(int count, int threads, const std::function<void(int)>& work) {
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::min(threads, count); ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
}

bool WriteMovie(const MovieSpec& spec, int threads, const std::function<void(int, uint8_t*)>& render,
                std::string* error) {
  plat::vfw::AviVideoOptions video;
  video.width = spec.width;
  video.height = spec.height;
  video.bits = 8;
  video.codec = spec.codec;
  video.palette = spec.palette;
  video.rate = spec.fps;
  video.key_interval = spec.keyInterval;
  std::error_code ec;
  std::filesystem::create_directories(spec.path.parent_path(), ec);
  const std::filesystem::path part = spec.path.string() + ".part";
  plat::vfw::AviWriter writer;
  plat::vfw::AviAudioOptions audio;
  audio.channels = spec.soundChannels;
  audio.rate = spec.soundRate;
  audio.bits = 16;
  const bool sound = !spec.sound.empty();
  auto fail = [&](const std::string& why) {
    *error = spec.path.string() + ": " + why;
    writer.Close();
    std::filesystem::remove(part, ec);
    return false;
  };
  if (!writer.Create(part.string(), video, sound ? &audio : nullptr)) return fail(writer.error());
  // The sound that belongs to each frame follows it.
  const size_t soundValues = spec.sound.size();
  auto soundUpTo = [&](int frame) {
    if (frame >= spec.frames) return soundValues;
    size_t samples = size_t(double(frame) * spec.soundRate / spec.fps);
    return std::min(soundValues, samples * size_t(spec.soundChannels));
  };
  size_t soundDone = 0;
  const size_t frameBytes = size_t(spec.width) * size_t(spec.height);
  const int batch = std::max(1, threads) * 8;
  // Frames are drawn a batch at a time on the workers while the batch before is compressed and
  // written here, in frame order.
  std::vector<uint8_t> buffers[2] = {std::vector<uint8_t>(frameBytes * size_t(batch)),
                                     std::vector<uint8_t>(frameBytes * size_t(batch))};
  auto draw = [&](int first, uint8_t* into) {
    const int count = std::min(batch, spec.frames - first);
    auto next = std::make_shared<std::atomic<int>>(0);
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t)
      pool.emplace_back([&render, next, count, first, into, frameBytes] {
        for (int i; (i = next->fetch_add(1)) < count;) render(first + i, into + frameBytes * size_t(i));
      });
    return pool;
  };
  auto join = [](std::vector<std::thread>& pool) {
    for (std::thread& t : pool) t.join();
    pool.clear();
  };
  std::vector<std::thread> drawing;
  if (spec.frames > 0) drawing = draw(0, buffers[0].data());
  for (int first = 0, b = 0; first < spec.frames; first += batch, b ^= 1) {
    join(drawing);
    if (first + batch < spec.frames) drawing = draw(first + batch, buffers[b ^ 1].data());
    const int count = std::min(batch, spec.frames - first);
    for (int i = 0; i < count; ++i) {
      bool ok = writer.AddFrame(&buffers[b][frameBytes * size_t(i)], spec.width);
      const size_t end = soundUpTo(first + i + 1);
      if (ok && sound && end > soundDone) {
        ok = writer.AddAudio(&spec.sound[soundDone], (end - soundDone) * 2);
        soundDone = end;
      }
      if (!ok) {
        join(drawing);
        return fail(writer.error());
      }
    }
  }
  if (!writer.Close()) return fail(writer.error());
  std::filesystem::rename(part, spec.path, ec);
  if (ec) return fail("cannot rename the finished movie: " + ec.message());
  return true;
}

}  // namespace datakit
