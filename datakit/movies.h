// Writing a movie whose frames are rendered independently: frames are made in batches on all
// threads and written in order, so the file is the same whatever the thread count. The movie is
// written under a temporary name and renamed when complete; a failure leaves no file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/aviwriter.h"

namespace datakit {

struct MovieSpec {
  std::filesystem::path path;
  int width, height, frames;
  plat::vfw::AviCodec codec;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  uint32_t fps = 15;
  int keyInterval = 1;  // RLE8: a key frame every n frames, the others carrying only their changes
  // An optional sound track: 16-bit PCM samples, interleaved when stereo, laid beside the frames.
  std::vector<int16_t> sound;
  int soundRate = 22050, soundChannels = 1;
};

// work(i) for i = 0 .. count - 1 on up to `threads` threads; returns when all are done.
void ParallelFor(int count, int threads, const std::function<void(int)>& work);

// render(frame, pixels): fills width x height bytes, top row first.
bool WriteMovie(const MovieSpec& spec, int threads, const std::function<void(int, uint8_t*)>& render,
                std::string* error);

// Several movies made in one pass, for frames that share their work: render(frame, pixels) fills
// pixels[k] for each movie k that has the frame (frame < specs[k].frames), the others nullptr.
// Each movie is written as WriteMovie writes it; a failure leaves none of them behind.
bool WriteMovies(const std::vector<MovieSpec>& specs, int threads,
                 const std::function<void(int, const std::vector<uint8_t*>&)>& render, std::string* error);

}  // namespace datakit
