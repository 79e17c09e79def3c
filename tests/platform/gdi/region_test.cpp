/*
 * Checks regions as sets of pixels, first on their own and then as clips and fill areas on a
 * memory DC. Regions are combined, moved, compared and probed with points and rectangles whose
 * answers can be worked out by hand. The drawing tests set a clip, paint, and usually drop the
 * clip again before reading pixels. Throughout, a rectangle includes its left and top edges and
 * excludes its right and bottom ones.
 */
#include "gdi_fixture.h"

namespace {

using Regions = GdiScreen;

TEST_F(Regions, CombineGivesEachModeOnOverlappingSquares) {
  // Each row gives the expected kind and the answers at three probes: (2, 2) lies in a alone, (7,
  // 7) in both squares and (12, 12) in b alone.
  struct Case {
    int mode;
    int kind;
    bool in_a_only, in_both, in_b_only;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, false, true, false},
      {RGN_OR, COMPLEXREGION, true, true, true},
      {RGN_XOR, COMPLEXREGION, true, false, true},
      {RGN_DIFF, COMPLEXREGION, true, false, false},
      {RGN_COPY, SIMPLEREGION, true, true, false},
  };
  HRGN a = Keep(CreateRectRgn(0, 0, 10, 10));
  HRGN b = Keep(CreateRectRgn(5, 5, 15, 15));
  // CombineRgn needs an existing destination region, so an empty one is made first and overwritten
  // by each mode.
  HRGN r = Keep(CreateRectRgn(0, 0, 0, 0));
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.kind) << c.mode;
    EXPECT_EQ(PtInRegion(r, 2, 2), c.in_a_only) << c.mode;
    EXPECT_EQ(PtInRegion(r, 7, 7), c.in_both) << c.mode;
    EXPECT_EQ(PtInRegion(r, 12, 12), c.in_b_only) << c.mode;
  }
  // The overlap of (0, 0)-(10, 10) and (5, 5)-(15, 15) is (5, 5)-(10, 10).
  CombineRgn(r, a, b, RGN_AND);
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(r, a, b, 99), ERROR);
}

TEST_F(Regions, UnionOfAdjacentRectanglesIsOneRectangleAndEqual) {
  HRGN left = Keep(CreateRectRgn(0, 0, 5, 10));
  HRGN right = Keep(CreateRectRgn(5, 0, 10, 10));
  HRGN whole = Keep(CreateRectRgn(0, 0, 10, 10));
  HRGN u = Keep(CreateRectRgn(0, 0, 0, 0));
  // Column 5 is excluded from left and is the first of right, so the two meet without gap or
  // overlap and merge into one rectangle.
  EXPECT_EQ(CombineRgn(u, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(u, whole));
  OffsetRgn(u, 3, 4);
  RECT box{};
  GetRgnBox(u, &box);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 4);
  EXPECT_FALSE(EqualRgn(u, whole));
  // The region is now (3, 4)-(13, 14), so this probe shares just column 12 and row 13 with it.
  RECT probe{12, 13, 20, 20};
  EXPECT_TRUE(RectInRegion(u, &probe));
  // Starts at x = 13 and ends at y = 4, touching the region's edges without sharing a pixel.
  RECT away{13, 0, 20, 4};
  EXPECT_FALSE(RectInRegion(u, &away));
}

TEST_F(Regions, EllipseAndPolygonCoverTheirInsideOnly) {
  HRGN e = Keep(CreateEllipticRgn(0, 0, 20, 20));
  EXPECT_TRUE(PtInRegion(e, 10, 10));
  EXPECT_TRUE(PtInRegion(e, 10, 0));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  EXPECT_FALSE(PtInRegion(e, 19, 19));
  RECT box{};
  GetRgnBox(e, &box);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 20);
  POINT tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN t = Keep(CreatePolygonRgn(tri, 3, ALTERNATE));
  EXPECT_TRUE(PtInRegion(t, 1, 1));
  EXPECT_FALSE(PtInRegion(t, 8, 8));
  // A self-overlapping star: the middle is out under ALTERNATE and in under WINDING.
  POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  HRGN alt = Keep(CreatePolygonRgn(star, 5, ALTERNATE));
  HRGN wind = Keep(CreatePolygonRgn(star, 5, WINDING));
  // The star's outline goes round its middle twice: an even number of crossings is outside under
  // ALTERNATE, while a nonzero winding is inside under WINDING.
  EXPECT_FALSE(PtInRegion(alt, 10, 10));
  EXPECT_TRUE(PtInRegion(wind, 10, 10));
}

TEST_F(Regions, EllipticClipLeavesTheCornersUntouched) {
  HDC dc = MemDC(20, 20);
  Fill(dc, 0, 0, 20, 20, RGB(0, 0, 0));
  HRGN e = Keep(CreateEllipticRgn(0, 0, 20, 20));
  EXPECT_EQ(SelectClipRgn(dc, e), COMPLEXREGION);
  Fill(dc, 0, 0, 20, 20, RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
  // The clip has to go before the corners are read, since GetPixel returns CLR_INVALID outside it.
  SelectClipRgn(dc, nullptr);
  for (POINT c : {POINT{0, 0}, POINT{19, 0}, POINT{0, 19}, POINT{19, 19}}) EXPECT_EQ(GetPixel(dc, c.x, c.y), RGB(0, 0, 0));
  // The clip is a copy: changing the region afterwards does not move it.
  SelectClipRgn(dc, e);
  SetRectRgn(e, 0, 0, 1, 1);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 20);
}

TEST_F(Regions, ClipRectanglesIntersectAndExclude) {
  HDC dc = MemDC(10, 10);
  IntersectClipRect(dc, 2, 2, 8, 8);
  // Cutting the middle out of one rectangle leaves a ring, which takes several rectangles to
  // describe.
  EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
  Fill(dc, 0, 0, 10, 10, RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);  // outside the clip
  EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
  // An empty clip region clips everything.
  HRGN empty = Keep(CreateRectRgn(0, 0, 0, 0));
  // An empty region differs from a null handle: the first lets nothing through, the second removes
  // the clip.
  EXPECT_EQ(SelectClipRgn(dc, empty), NULLREGION);
  Fill(dc, 0, 0, 10, 10, RGB(255, 0, 0));
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
}

TEST_F(Regions, FillAndFrameRegionPaintInsideAndAlongTheEdge) {
  HDC dc = MemDC(10, 10);
  HRGN r = Keep(CreateRectRgn(1, 1, 9, 9));
  HBRUSH red = Keep(CreateSolidBrush(RGB(255, 0, 0)));
  // The frame lies inside the region, two pixels thick, so columns 1 and 2 are painted and (3, 3)
  // is not.
  FrameRgn(dc, r, red, 2, 2);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  FillRgn(dc, r, red);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 0));
}

}  // namespace
