// The main window's "on the globe proper" test as the framework's cursor tests need it, for as
// long as the main window itself is not linked into them: a disc centred in the record's
// rectangle, inside the 16-pixel border band.
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"

int IsPointOnGlobe(const GlobeRecord* record, int x, int y) {
  if (!record) return 0;
  const int band = 16;
  if (x < record->left + band || x >= record->right - band || y < record->top + band || y >= record->bottom - band)
    return 0;
  const double cx = (record->left + record->right) / 2.0, cy = (record->top + record->bottom) / 2.0;
  const double r = (record->right - record->left) / 2.0 - band;
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= r * r ? 1 : 0;
}
