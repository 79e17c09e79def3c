// Builds the tiling tables: the world grid of the first levels, the blocks of the deeper levels
// laid over the land's share, each cell's frame, and the encoding of the tables.
#include "datakit/tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "globe/tilewriter.h"

namespace datakit {

namespace {

// Each table function fills a header through Header and a list of rectangles whose first frames
// follow on from one another. Only MainTable looks at the land: it samples a lattice per deep
// level, joins land cells into disjoint blocks, adjusts the last level to fit the frame total,
// sorts and numbers the blocks, and links the rectangles by their index in the list. That order
// matters, since frame numbers and links depend on the final blocks and their sequence.
// EncodeTable then turns a finished table into bytes, and TableCells expands it into one camera
// position per cell.
constexpr int32_t kCameraDistance = 51022000;
constexpr int32_t kBaseScale = 500101;
// Each scale is about the square root of two times the one before, so it doubles every second
// level: 500101, 707249, 1000201. LevelStep shrinks by the same ratio from level 3 on.
constexpr int32_t kMainScales[10] = {500101, 707249, 1000201, 1414498, 2000402,
                                      2828996, 4000805, 5657992, 8001610, 11315985};

// The magic is four raw bytes with no terminator. The header starts zeroed, so the copy of at most
// size - 1 characters leaves the model name terminated. The size and the level scales stay zero
// here: the table functions set the scales and EncodeTable the size.
TileHeader Header(const char magic[4], int levels, const char* model, int32_t reserved2) {
  TileHeader h{};
  std::memcpy(&h.magic, magic, 4);
  h.version = 2;
  h.levelCount = levels;
  h.cameraDistance = kCameraDistance;
  h.baseScale = kBaseScale;
  std::strncpy(h.modelName, model, sizeof h.modelName - 1);
  h.reserved2 = reserved2;
  return h;
}

// The whole-Earth 9 x 16 grid: centres every 22.5 degrees from 90 N and 157.5 W, stored a few
// units inside the round values so that row 4, column 7 is exactly (0, 0).
ViewRectangle WorldGrid(int level, int firstFrame) {
  ViewRectangle r{};
  r.rows = 9;
  r.cols = 16;
  // Spans run from first to last centre, so 8 row steps and 15 column steps both come to
  // 0x0FFFFEB5. Four row steps make 0x3FFFFAD4, which cancels the top latitude; seven column steps
  // added to 0x9000090D make 2^32, which wraps to 0. Changing one of these four constants alone
  // breaks that exact zero.
  r.topLatitude = static_cast<BinaryAngle>(0x3FFFFAD4);
  r.leftLongitude = static_cast<BinaryAngle>(0x9000090Du);
  r.latitudeSpan = 0x7FFFF5A8u;
  r.longitudeSpan = 0xEFFFEC9Bu;
  r.zoomInLink = r.zoomOutLink = -1;
  for (int& n : r.neighbour) n = -1;
  r.firstFrame = firstFrame;
  r.level = level;
  return r;
}

// ---- the deeper levels of the main table --------------------------------------------------

struct Block {
  int row0, col0, rows, cols;  // lattice cells
  int cells() const { return rows * cols; }
};

// Cells are counted from the north pole and from 180 W; Latitude and Longitude give cell centres,
// half a step inside those edges. Scores are stored row by row.
struct Lattice {
  double step;
  int rows, cols;
  std::vector<double> score;  // land fraction per cell
  double Latitude(int row) const { return 90.0 - step / 2 - row * step; }
  double Longitude(int col) const { return -180.0 + step / 2 + col * step; }
  double Score(int row, int col) const { return score[size_t(row) * size_t(cols) + size_t(col)]; }
};

Lattice MakeLattice(double step, const LandFraction& land) {
  Lattice l;
  l.step = step;
  // Only whole cells are kept. At level 4 the step is about 15.91 degrees, which gives 11 rows and
  // 22 columns.
  l.rows = static_cast<int>(std::floor(180.0 / step));
  l.cols = static_cast<int>(std::floor(360.0 / step));
  // Centre the rows between the poles.
  l.score.resize(size_t(l.rows) * size_t(l.cols));
  for (int r = 0; r < l.rows; ++r)
    for (int c = 0; c < l.cols; ++c) l.score[size_t(r) * size_t(l.cols) + size_t(c)] = land(l.Latitude(r), l.Longitude(c), step);
  return l;
}

Block Bound(const Block& a, const Block& b) {
  int r0 = std::min(a.row0, b.row0), c0 = std::min(a.col0, b.col0);
  int r1 = std::max(a.row0 + a.rows, b.row0 + b.rows), c1 = std::max(a.col0 + a.cols, b.col0 + b.cols);
  return {r0, c0, r1 - r0, c1 - c0};
}

// Blocks are half-open, so blocks that merely share an edge do not overlap: columns 0 to 2 and a
// block starting at column 3 are apart.
bool Overlaps(const Block& a, const Block& b) {
  return a.row0 < b.row0 + b.rows && b.row0 < a.row0 + a.rows && a.col0 < b.col0 + b.cols && b.col0 < a.col0 + a.cols;
}

int Cells(const std::vector<Block>& blocks) {
  int n = 0;
  for (const Block& b : blocks) n += b.cells();
  return n;
}

// Land cells of one level, as row runs joined into blocks, then merged or split to `count`.
std::vector<Block> LevelBlocks(const Lattice& l, double threshold, int count) {
  // The blocks stay disjoint through all three stages. Runs cannot overlap, a merge is refused if
  // it would cover a third block, and a split only divides cells already held.
  std::vector<Block> blocks;
  for (int r = 0; r < l.rows; ++r) {
    int c = 0;
    while (c < l.cols) {
      if (l.Score(r, c) < threshold) {
        ++c;
        continue;
      }
      int start = c;
      while (c < l.cols && l.Score(r, c) >= threshold) ++c;
      // A run directly under one of the same span joins it.
      bool joined = false;
      // Only a block whose last row is r - 1 can match. Blocks begun in this row already end at r
      // + 1, so they are never extended by their own row.
      for (Block& b : blocks)
        if (b.row0 + b.rows == r && b.col0 == start && b.cols == c - start) {
          ++b.rows;
          joined = true;
          break;
        }
      if (!joined) blocks.push_back({r, start, 1, c - start});
    }
  }
  // Too many: merge the pair whose bounding block adds the fewest cells and covers no other.
  struct Pair {
    // Cells gained by the merge, which may be sea. A run of 3 above a run of 2 with the same start
    // has a bounding block of 6 cells, so the cost is 6 - 3 - 2 = 1.
    int cost;
    size_t i, j;
  };
  while (int(blocks.size()) > count) {
    // Rebuilt for every merge, because a merge changes both the costs and the indices.
    std::vector<Pair> pairs;
    for (size_t i = 0; i < blocks.size(); ++i)
      for (size_t j = i + 1; j < blocks.size(); ++j)
        pairs.push_back({Bound(blocks[i], blocks[j]).cells() - blocks[i].cells() - blocks[j].cells(), i, j});
    // Ties are broken by the indices, which makes the order total; the tables then do not depend
    // on how the sort treats equal costs.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
      return a.cost != b.cost ? a.cost < b.cost : (a.i != b.i ? a.i < b.i : a.j < b.j);
    });
    bool merged = false;
    for (const Pair& p : pairs) {
      Block u = Bound(blocks[p.i], blocks[p.j]);
      bool clear = true;
      for (size_t k = 0; k < blocks.size() && clear; ++k)
        if (k != p.i && k != p.j && Overlaps(u, blocks[k])) clear = false;
      if (!clear) continue;
      blocks[p.i] = u;
      // j is greater than i, so the erase does not move the merged block at i.
      blocks.erase(blocks.begin() + std::ptrdiff_t(p.j));
      merged = true;
      break;
    }
    // Every bounding block would cover some third block, so the list stays longer than `count`.
    if (!merged) break;
  }
  // Too few: split the largest along its longer side.
  while (int(blocks.size()) < count) {
    auto it = std::max_element(blocks.begin(), blocks.end(),
                               [](const Block& a, const Block& b) { return a.cells() < b.cells(); });
    // Nothing is left to split once the list is empty or its largest block is a single cell; the
    // list then stays shorter than `count`.
    if (it == blocks.end() || it->cells() < 2) break;
    Block a = *it, b = *it;
    // A square is split by columns. An odd side leaves the larger part in b: 5 columns become 2
    // and 3.
    if (a.cols >= a.rows) {
      a.cols /= 2;
      b.col0 += a.cols;
      b.cols -= a.cols;
    } else {
      a.rows /= 2;
      b.row0 += a.rows;
      b.rows -= a.rows;
    }
    *it = a;
    // This comes after the write through `it`, because growing the vector can invalidate the
    // iterator.
    blocks.push_back(b);
  }
  return blocks;
}

// Grows or shrinks one-row blocks by a cell at a time, best land first, to reach `cells`.
void TuneCells(const Lattice& l, std::vector<Block>& blocks, int cells) {
  // Keeps growth inside the lattice's columns and off cells that a block already holds. The row
  // needs no check, as it comes from an existing block.
  auto free_cell = [&](int r, int c) {
    if (c < 0 || c >= l.cols) return false;
    Block probe{r, c, 1, 1};
    for (const Block& b : blocks)
      if (Overlaps(probe, b)) return false;
    return true;
  };
  while (Cells(blocks) < cells) {
    // Below any land fraction, so even a cell with no land can be taken when nothing better is
    // free.
    double best = -1;
    Block* pick = nullptr;
    bool left = false;
    for (Block& b : blocks) {
      // Widening a taller block would add several cells at once and could overshoot the target.
      if (b.rows != 1) continue;
      if (free_cell(b.row0, b.col0 - 1) && l.Score(b.row0, b.col0 - 1) > best) {
        best = l.Score(b.row0, b.col0 - 1);
        pick = &b;
        left = true;
      }
      if (free_cell(b.row0, b.col0 + b.cols) && l.Score(b.row0, b.col0 + b.cols) > best) {
        best = l.Score(b.row0, b.col0 + b.cols);
        pick = &b;
        left = false;
      }
    }
    // No one-row block has a free cell beside it, so the total stays short of `cells`.
    if (!pick) return;
    if (left) --pick->col0;
    ++pick->cols;
  }
  while (Cells(blocks) > cells) {
    double best = 2;
    Block* pick = nullptr;
    bool left = false;
    for (Block& b : blocks) {
      // A block keeps at least one cell, so trimming never changes the number of rectangles.
      if (b.rows != 1 || b.cols < 2) continue;
      if (l.Score(b.row0, b.col0) < best) {
        best = l.Score(b.row0, b.col0);
        pick = &b;
        left = true;
      }
      if (l.Score(b.row0, b.col0 + b.cols - 1) < best) {
        best = l.Score(b.row0, b.col0 + b.cols - 1);
        pick = &b;
        left = false;
      }
    }
    if (!pick) return;
    if (left) ++pick->col0;
    --pick->cols;
  }
}

// A squared measure in degrees, fit only for comparing. The longitude difference is taken the
// short way round, so 170 E and 170 W are 20 degrees apart, and it is narrowed by the cosines of
// both latitudes. With a single row or column the corner is already the centre, so the span is not
// halved.
double CentreDistance(const ViewRectangle& a, const ViewRectangle& b) {
  auto centre = [](const ViewRectangle& r, double* lat, double* lon) {
    *lat = BinaryAngleToDegrees(r.topLatitude) - (r.rows > 1 ? r.latitudeSpan / 2.0 * 180.0 / 2147483648.0 : 0);
    *lon = BinaryAngleToDegrees(r.leftLongitude) + (r.cols > 1 ? r.longitudeSpan / 2.0 * 180.0 / 2147483648.0 : 0);
  };
  double la, oa, lb, ob;
  centre(a, &la, &oa);
  centre(b, &lb, &ob);
  double dl = std::fabs(oa - ob);
  if (dl > 180) dl = 360 - dl;
  return (la - lb) * (la - lb) + dl * dl * std::cos(la * M_PI / 180) * std::cos(lb * M_PI / 180);
}

}  // namespace

// Two levels halve the step: level 5 has 11.25 degrees and level 7 has 5.625.
double LevelStep(int level) { return level <= 3 ? 22.5 : 22.5 / std::pow(2.0, (level - 3) / 2.0); }

TileTableSpec MainTable(const LandFraction& land) {
  TileTableSpec t{16100, Header("VMNT", 9, "Earth0.Phys", 65), {}, 0};
  for (int k = 0; k < 10; ++k) t.header.levelScale[k] = kMainScales[k];
  for (int level = 0; level < 4; ++level) t.rects.push_back(WorldGrid(level, 144 * level));

  // Each deeper level covers the cells whose square is at least a fifth land; the last level's
  // threshold is then moved until the frames add up to the table's total.
  std::vector<Lattice> lattices;
  for (int level = 4; level <= 8; ++level) lattices.push_back(MakeLattice(LevelStep(level), land));
  std::vector<std::vector<Block>> levels(5);
  // The four world grids hold 144 frames each, so the deeper levels start at frame 576.
  int used = 576;
  for (int k = 0; k < 4; ++k) {
    levels[size_t(k)] = LevelBlocks(lattices[size_t(k)], 0.2, kDeepLevelRects[k]);
    used += Cells(levels[size_t(k)]);
  }
  const int want = kMainTableFrames - used;
  double lo = 0.0, hi = 1.0;
  // Raising the threshold generally leaves fewer cells, so the search halves its range towards the
  // wanted count. hi is either the untried 1.0 or a threshold that gave at most `want` cells.
  // Counts move in jumps, so TuneCells closes the gap that remains.
  for (int i = 0; i < 30; ++i) {
    double mid = (lo + hi) / 2;
    int n = Cells(LevelBlocks(lattices[4], mid, kDeepLevelRects[4]));
    if (n > want) lo = mid; else hi = mid;
  }
  levels[4] = LevelBlocks(lattices[4], hi, kDeepLevelRects[4]);
  TuneCells(lattices[4], levels[4], want);

  int frame = 576;
  for (int k = 0; k < 5; ++k) {
    std::vector<Block>& blocks = levels[size_t(k)];
    // Frames are numbered from north to south, then west to east. Disjoint blocks never share a
    // first cell, so the order is unambiguous.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
      return a.row0 != b.row0 ? a.row0 < b.row0 : a.col0 < b.col0;
    });
    const Lattice& l = lattices[size_t(k)];
    for (const Block& b : blocks) {
      ViewRectangle r = MakeGridRectangle(b.rows, b.cols, l.Latitude(b.row0), l.Longitude(b.col0), l.step, k + 4, frame);
      frame += b.cells();
      t.rects.push_back(r);
    }
  }
  // Links: the whole-Earth levels chain; a small grid points at the nearest grid one level up
  // and down, and at itself beside it (it has no neighbours, and -1 would wrap its columns).
  for (size_t i = 0; i < t.rects.size(); ++i) {
    ViewRectangle& r = t.rects[i];
    auto nearest = [&](int level) {
      // Stays -1 when no grid of that level qualifies; below level 3, grids of 16 or more columns
      // are passed over.
      int best = -1;
      double d = 1e300;
      for (size_t j = 0; j < t.rects.size(); ++j)
        if (t.rects[j].level == level && (t.rects[j].cols < 16 || level <= 3)) {
          double e = CentreDistance(r, t.rects[j]);
          if (e < d) {
            d = e;
            best = int(j);
          }
        }
      return best;
    };
    r.zoomInLink = r.level < 8 ? nearest(r.level + 1) : -1;
    r.zoomOutLink = r.level > 0 ? nearest(r.level - 1) : -1;
    if (r.level >= 4) r.neighbour[2] = r.neighbour[3] = int(i);
  }
  t.frames = frame;
  return t;
}

TileTableSpec TopicTable() {
  TileTableSpec t{16101, Header("VMNT", 1, "Earth0.Phys", 1), {WorldGrid(0, 0)}, 144};
  t.header.levelScale[0] = kBaseScale;
  return t;
}

TileTableSpec SmallGlobeTable() {
  TileTableSpec t{16102, Header("VMNT", 1, "", 1), {WorldGrid(0, 0), WorldGrid(1, 144), WorldGrid(2, 288)}, 432};
  for (int k = 0; k < 3; ++k) t.header.levelScale[k] = kBaseScale;
  return t;
}

TileTableSpec PoleBandTable(int id) {
  const bool tour = id == 16103;
  // Frames set aside for each of the ten views. With 182, the north view starts at 0, the band at
  // 182 and the south view at 1638, for 1820 in all.
  const int per = tour ? 182 : 26;
  TileTableSpec t{id, Header("VMNT", 1, "", 193), {}, 0};
  if (!tour) reinterpret_cast<uint8_t*>(&t.header.magic)[0] = 0xB6;
  t.header.levelScale[0] = kBaseScale;
  // The poles a few units short of 90 degrees, like the grids, so the camera keeps a heading.
  ViewRectangle north = MakeGridRectangle(1, 1, 0.0, 0.0, 90.0, 0, 0);
  north.topLatitude = static_cast<BinaryAngle>(0x3FFFFAD4);
  ViewRectangle band = MakeGridRectangle(2, 4, 45.0, -90.0, 90.0, 0, per);
  // The span reaches from the first row to the second, which puts the rows at 45 N and 22.5 S.
  band.latitudeSpan = static_cast<uint32_t>(DegreesToBinaryAngle(67.5));
  ViewRectangle south = MakeGridRectangle(1, 1, 0.0, 0.0, 90.0, 0, per * 9);
  south.topLatitude = -static_cast<BinaryAngle>(0x3FFFFAD4);
  t.rects = {north, band, south};
  t.frames = per * 10;
  return t;
}

TileTableSpec CityViewTable() {
  TileTableSpec t{16104, Header("VWNT", 5, "", 1), {}, 400};
  t.header.baseScale = 65536;
  for (int level = 0; level < 5; ++level) {
    t.header.levelScale[level] = kMainScales[level];
    ViewRectangle r = MakeGridRectangle(5, 16, 45.0, -157.5, 22.5, level, 80 * level);
    // There is one rectangle per level, so a level number is also the index that a link needs.
    r.zoomInLink = level < 4 ? level + 1 : -1;
    r.zoomOutLink = level > 0 ? level - 1 : -1;
    t.rects.push_back(r);
  }
  return t;
}

TileTableSpec TimeGridTable() {
  TileTableSpec t{16105, Header("VMNT", 1, "", 1), {}, 40 * 41};
  t.header.levelScale[0] = kBaseScale;
  ViewRectangle r = MakeGridRectangle(5, 8, 0.0, -135.0, 45.0, 0, 0);
  // The same top and span as the world grid, here in four steps of 0x1FFFFD6A, so the third row
  // falls exactly on the equator.
  r.topLatitude = static_cast<BinaryAngle>(0x3FFFFAD4);
  r.latitudeSpan = 0x7FFFF5A8u;
  t.rects.push_back(r);
  return t;
}

std::vector<uint8_t> EncodeTable(const TileTableSpec& table) {
  TileHeader h = table.header;
  h.size = static_cast<uint32_t>(sizeof(TileHeader) + sizeof(ViewRectangle) * table.rects.size());
  // Table 16104 is written with a size of zero, which has to be set after the computed size.
  if (table.id == 16104) h.size = 0;
  return EncodeTileTable(h, table.rects);
}

std::vector<ViewCell> TableCells(const TileTableSpec& table) {
  std::vector<ViewCell> cells;
  for (const ViewRectangle& r : table.rects) {
    // The guard avoids dividing by zero; a lone row has index 0, so its step has no effect.
    uint32_t latStep = r.rows > 1 ? r.latitudeSpan / uint32_t(r.rows - 1) : r.latitudeSpan;
    uint32_t lonStep = r.cols > 1 ? r.longitudeSpan / uint32_t(r.cols - 1) : r.longitudeSpan;
    for (int row = 0; row < r.rows; ++row)
      for (int col = 0; col < r.cols; ++col) {
        ViewCell c;
        c.latitude = static_cast<BinaryAngle>(static_cast<uint32_t>(r.topLatitude) - latStep * uint32_t(row));
        // Unsigned arithmetic wraps at the full circle, so a grid may run across 180 degrees
        // without signed overflow.
        c.longitude = static_cast<BinaryAngle>(static_cast<uint32_t>(r.leftLongitude) + lonStep * uint32_t(col));
        c.level = r.level;
        c.frame = r.firstFrame + row * r.cols + col;
        cells.push_back(c);
      }
  }
  std::sort(cells.begin(), cells.end(), [](const ViewCell& a, const ViewCell& b) { return a.frame < b.frame; });
  return cells;
}

}  // namespace datakit
