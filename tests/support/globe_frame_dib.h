// A 312 x 312 globe frame of one value, held by a frame reader as if it had just been fetched:
// the DIB locked as the reader's current frame and its row table built. The frame and the
// table go with the object.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "platform/win.h"

namespace globe_frame_dib {

struct FrameDib {
  static constexpr int kSize = 312;
  HGLOBAL handle;
  PAVI reader{};
  FrameDib(int bits, uint8_t fill, int number = 0) : handle(NewDib(bits, kSize, kSize)) {
    reader.currentFrame = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
    std::memset(DibBits(reader.currentFrame), fill, DibStride(reader.currentFrame) * kSize);
    reader.currentFrameNumber = number;
    BuildPAVIRowTable(&reader);
  }
  ~FrameDib() {
    std::free(reader.rowTable);
    GlobalUnlock(handle);
    FreeGlobalHandle(handle);
  }
  FrameDib(const FrameDib&) = delete;
  FrameDib& operator=(const FrameDib&) = delete;
};

}  // namespace globe_frame_dib
