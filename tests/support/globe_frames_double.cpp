#include "support/globe_frames_double.h"

#include "imaging/avireader.h"
#include "mainwin/orbelwin.h"

namespace {
int fetches = 0;
}  // namespace

int globe_frames_double::FetchCount() { return fetches; }
void globe_frames_double::ResetFetchCount() { fetches = 0; }

// The globe modes without colouring hand the frame back as fetched. A reader that a test built
// by hand (no frame getter) keeps the picture the test gave it, as a fresh fetch would show it.
PAVI* getModeSpecificAVIFrame(PAVI* reader, int32_t frame) {
  ++fetches;
  if (!reader) return reader;
  if (!reader->getter) {
    reader->stale = 0;
    return reader;
  }
  return getAVIFrame(reader, frame);
}
