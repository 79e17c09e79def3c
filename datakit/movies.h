// Writing a movie whose frames are rendered independently: frames are made in batches on all
// threads and written in order, so the file is the same whatever the thread count.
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
};

// render(frame, pixels): fills width x height bytes, top row first.
bool WriteMovie(const MovieSpec& spec, int threads, const std::function<void(int, uint8_t*)>& render,
                std::string* error);

}  // namespace datakit
