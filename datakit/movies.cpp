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

namespace {

// One movie being written: its writer, its temporary file and the sound laid so far.
class MovieOutput {
 public:
  explicit MovieOutput(const MovieSpec& spec) : spec_(spec), part_(spec.path.string() + ".part") {}

  bool Create(std::string* error) {
    plat::vfw::AviVideoOptions video;
    video.width = spec_.width;
    video.height = spec_.height;
    video.bits = 8;
    video.codec = spec_.codec;
    video.palette = spec_.palette;
    video.rate = spec_.fps;
    video.key_interval = spec_.keyInterval;
    std::error_code ec;
    std::filesystem::create_directories(spec_.path.parent_path(), ec);
    plat::vfw::AviAudioOptions audio;
    audio.channels = spec_.soundChannels;
    audio.rate = spec_.soundRate;
    audio.bits = 16;
    if (!writer_.Create(part_.string(), video, Sound() ? &audio : nullptr)) return Fail(writer_.error(), error);
    return true;
  }

  // Frame `frame`, then the sound that belongs to it.
  bool Add(int frame, const uint8_t* pixels, std::string* error) {
    bool ok = writer_.AddFrame(pixels, spec_.width);
    const size_t end = SoundUpTo(frame + 1);
    if (ok && Sound() && end > soundDone_) {
      ok = writer_.AddAudio(&spec_.sound[soundDone_], (end - soundDone_) * 2);
      soundDone_ = end;
    }
    return ok || Fail(writer_.error(), error);
  }

  bool Close(std::string* error) { return writer_.Close() || Fail(writer_.error(), error); }

  // The closed movie takes its name.
  bool Commit(std::string* error) {
    std::error_code ec;
    std::filesystem::rename(part_, spec_.path, ec);
    if (ec) return Fail("cannot rename the finished movie: " + ec.message(), error);
    committed_ = true;
    return true;
  }

  // Gives up the movie, whether or not it has been committed: no file is left behind.
  void Abandon() {
    writer_.Close();
    std::error_code ec;
    std::filesystem::remove(part_, ec);
    if (committed_) std::filesystem::remove(spec_.path, ec);
  }

 private:
  bool Sound() const { return !spec_.sound.empty(); }
  size_t SoundUpTo(int frame) const {
    if (frame >= spec_.frames) return spec_.sound.size();
    size_t samples = size_t(double(frame) * spec_.soundRate / spec_.fps);
    return std::min(spec_.sound.size(), samples * size_t(spec_.soundChannels));
  }
  bool Fail(const std::string& why, std::string* error) {
    *error = spec_.path.string() + ": " + why;
    Abandon();
    return false;
  }

  const MovieSpec& spec_;
  const std::filesystem::path part_;
  plat::vfw::AviWriter writer_;
  size_t soundDone_ = 0;
  bool committed_ = false;
};

}  // namespace

bool WriteMovie(const MovieSpec& spec, int threads, const std::function<void(int, uint8_t*)>& render,
                std::string* error) {
  return WriteMovies({spec}, threads, [&](int frame, const std::vector<uint8_t*>& pixels) { render(frame, pixels[0]); },
                     error);
}

bool WriteMovies(const std::vector<MovieSpec>& specs, int threads,
                 const std::function<void(int, const std::vector<uint8_t*>&)>& render, std::string* error) {
  std::vector<std::unique_ptr<MovieOutput>> movies;
  int frames = 0;
  for (const MovieSpec& spec : specs) {
    movies.push_back(std::make_unique<MovieOutput>(spec));
    frames = std::max(frames, spec.frames);
  }
  auto abandon = [&] {
    for (auto& m : movies) m->Abandon();
    return false;
  };
  for (auto& m : movies)
    if (!m->Create(error)) return abandon();
  const int batch = std::max(1, threads) * 8;
  // Frames are drawn a batch at a time on the workers while the batch before is compressed and
  // written, each movie's frames in order (one writing thread per movie when there are several).
  struct Buffers {
    std::vector<std::vector<uint8_t>> movie;  // a batch of frames per movie
  };
  Buffers buffers[2];
  for (Buffers& b : buffers)
    for (const MovieSpec& spec : specs)
      b.movie.emplace_back(size_t(spec.width) * size_t(spec.height) * size_t(std::min(batch, std::max(1, spec.frames))));
  auto draw = [&](int first, Buffers* into) {
    const int count = std::min(batch, frames - first);
    auto next = std::make_shared<std::atomic<int>>(0);
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t)
      pool.emplace_back([&render, &specs, next, count, first, into] {
        std::vector<uint8_t*> pixels(specs.size());
        for (int i; (i = next->fetch_add(1)) < count;) {
          const int frame = first + i;
          for (size_t k = 0; k < specs.size(); ++k)
            pixels[k] = frame < specs[k].frames
                            ? into->movie[k].data() + size_t(specs[k].width) * size_t(specs[k].height) * size_t(i)
                            : nullptr;
          render(frame, pixels);
        }
      });
    return pool;
  };
  auto join = [](std::vector<std::thread>& pool) {
    for (std::thread& t : pool) t.join();
    pool.clear();
  };
  std::vector<std::string> errors(specs.size());
  auto write = [&](size_t k, int first, const Buffers& from) {
    const MovieSpec& spec = specs[k];
    const size_t frameBytes = size_t(spec.width) * size_t(spec.height);
    for (int frame = first; frame < std::min(first + batch, spec.frames) && errors[k].empty(); ++frame)
      movies[k]->Add(frame, &from.movie[k][frameBytes * size_t(frame - first)], &errors[k]);
  };
  std::vector<std::thread> drawing;
  if (frames > 0) drawing = draw(0, &buffers[0]);
  for (int first = 0, b = 0; first < frames; first += batch, b ^= 1) {
    join(drawing);
    if (first + batch < frames) drawing = draw(first + batch, &buffers[b ^ 1]);
    if (movies.size() == 1) {
      write(0, first, buffers[b]);
    } else {
      std::vector<std::thread> writing;
      for (size_t k = 0; k < movies.size(); ++k) writing.emplace_back(write, k, first, std::cref(buffers[b]));
      join(writing);
    }
    for (const std::string& e : errors)
      if (!e.empty()) {
        join(drawing);
        *error = e;
        return abandon();
      }
  }
  for (auto& m : movies)
    if (!m->Close(error)) return abandon();
  for (auto& m : movies)
    if (!m->Commit(error)) return abandon();
  return true;
}

}  // namespace datakit
