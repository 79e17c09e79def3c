// The quiz game's movies: the scenery and the little figures the cartoons are drawn with, the
// twenty turn cartoons, the victory's fireworks, the intro's turning Earth, and their tunes.
#include "datakit/gamemovies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "datakit/canvas.h"
#include "datakit/drawing.h"
#include "datakit/movies.h"
#include "datakit/timelapse.h"
#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

// The order is a contract: WriteGameMovies takes entry 0 as the intro, entry 1 as the victory and
// entry m from 2 on as cartoon m - 2 of kCartoons, and TurnTune picks the tune by that same
// number. The last number of an entry is the length in seconds.
const std::vector<GameMovie>& GameMovies() {
  static const std::vector<GameMovie> movies = {
      {"intro.avi", 320, 240, 6},    {"victory.avi", 240, 180, 4},  {"train.avi", 240, 180, 3},
      {"wingcoll.avi", 240, 180, 3}, {"wingjump.avi", 240, 180, 3}, {"roketbik.avi", 240, 180, 3},
      {"bench.avi", 240, 180, 3},    {"wingfall.avi", 240, 180, 3}, {"pedalply.avi", 240, 180, 3},
      {"rowboat.avi", 240, 180, 3},  {"pogogirl.avi", 240, 180, 3}, {"helocar.avi", 240, 180, 3},
      {"rowboat2.avi", 240, 180, 3}, {"sledge.avi", 240, 180, 3},   {"trikemen.avi", 240, 180, 3},
      {"walkhand.avi", 240, 180, 3}, {"magntman.avi", 240, 180, 3}, {"canoes.avi", 240, 180, 3},
      {"wingrun.avi", 240, 180, 3},  {"plane.avi", 240, 180, 3},    {"waterski.avi", 240, 180, 3},
      {"roketman.avi", 240, 180, 3},
  };
  return movies;
}

namespace {

constexpr int kRate = 22050;
// y grows downwards, so in a cartoon 180 high this leaves the lowest 40 rows for the ground.
constexpr int kGround = 140;  // the ground line of the cartoons

const Rgb kSkin{240, 200, 160}, kTrousers{40, 50, 110}, kWhite{255, 255, 255}, kBlack{20, 20, 20};
const Rgb kWood{140, 90, 40}, kRed{210, 40, 40}, kYellow{250, 210, 40}, kOrange{250, 140, 30};

// Smooth start and stop: 0.25 gives 0.156, 0.5 gives 0.5. The clamp matters as much as the curve,
// because callers pass times before the start or long after the end of a movement and rely on
// getting 0 or 1.
double Ease(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

// ---- drawing -----------------------------------------------------------------------------------------

// A filled triangle, its edges smoothed by four samples a pixel.
void Triangle(Canvas& c, Point2 a, Point2 b, Point2 d, Rgb colour) {
  // The bounding box is cut to the canvas, so a triangle partly outside the picture draws just its
  // visible part.
  const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, d.x})))), x1 = std::min(c.width - 1, int(std::max({a.x, b.x, d.x})));
  const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, d.y})))), y1 = std::min(c.height - 1, int(std::max({a.y, b.y, d.y})));
  // Twice the signed area of the triangle p, q, (x, y); its sign tells on which side of the line
  // p-q the point lies.
  auto side = [](Point2 p, Point2 q, double x, double y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  const double area = side(a, b, d.x, d.y);
  // Corners on one line enclose nothing, and the area is a divisor below.
  if (area == 0) return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int in = 0;
      for (double sy : {0.25, 0.75})
        for (double sx : {0.25, 0.75}) {
          const double px = x + sx, py = y + sy;
          // Dividing by the signed area makes all three shares non-negative inside the triangle
          // whichever way round its corners are given.
          const double u = side(a, b, px, py) / area, v = side(b, d, px, py) / area, w = side(d, a, px, py) / area;
          in += u >= 0 && v >= 0 && w >= 0;
        }
      // The share of the four samples inside becomes the opacity: two of four blend the colour at
      // 0.5.
      if (in) c.Blend(x, y, colour, in / 4.0);
    }
}

// A box of w x h centred at (x, y), turned by `angle` radians (its ends rounded).
void Box(Canvas& c, double x, double y, double w, double h, double angle, Rgb colour) {
  if (w < h) {
    std::swap(w, h);
    angle += M_PI / 2;
  }
  const double dx = std::cos(angle) * (w - h) / 2, dy = std::sin(angle) * (w - h) / 2;
  c.Line(x - dx, y - dy, x + dx, y + dy, colour, h);
}

// `turn` is in radians. With y downwards a growing angle turns clockwise, so a wheel rolling to
// the right over a distance x has turned by x / r. The three lines through the hub look like six
// spokes.
void Wheel(Canvas& c, double x, double y, double r, double turn) {
  c.Disc(x, y, r, kBlack);
  c.Disc(x, y, r - 2, {170, 170, 180});
  for (int k = 0; k < 3; ++k) {
    const double a = turn + k * M_PI / 3;
    c.Line(x - std::cos(a) * (r - 2), y - std::sin(a) * (r - 2), x + std::cos(a) * (r - 2), y + std::sin(a) * (r - 2), kBlack, 1);
  }
}

void Star(Canvas& c, double x, double y, double r, Rgb colour) {
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 4;
    c.Line(x - std::cos(a) * r, y - std::sin(a) * r, x + std::cos(a) * r, y + std::sin(a) * r, colour, 1.5);
  }
}

// Stars going round a dazed traveller's head.
void Dazed(Canvas& c, double x, double y, double t) {
  // Three stars a third of a turn apart on a flat ellipse, 12 wide and 4 high from its centre. At
  // 9 radians per unit of t they go round about 1.4 times in a whole cartoon.
  for (int k = 0; k < 3; ++k) {
    const double a = t * 9 + k * 2 * M_PI / 3;
    Star(c, x + 12 * std::cos(a), y + 4 * std::sin(a), 3, kYellow);
  }
}

// The body of a traveller in its own frame: feet at the origin, up is -y, turned by `angle` about
// the feet and laid at (x, y). stride swings the legs (-1 to 1); arms -1 hang, 0 reach out, 1 up.
struct Pose {
  // Callers fill x, y and sometimes angle by position, so these three must stay first and in this
  // order. The arms count in quarter turns from the horizontal.
  double x, y, angle = 0, stride = 0, arms = -0.6;
  Rgb shirt{200, 60, 60};
  bool wings = false;
  // Raises the wing tips by 16 pixels at 1 and lowers them as far at -1; without wings it has no
  // effect.
  double flap = 0;
  // Switched off for travellers who sit in something, so that no legs show through it.
  bool legs = true;
};

// Paints from back to front: wings, legs, body, arms, head, hair. Upright, the figure is about 38
// pixels tall, with its hips 14 and its shoulders 25 above the feet; the cartoons' offsets for
// seats, hands and dazed stars build on these sizes.
void Person(Canvas& c, const Pose& p) {
  const double ca = std::cos(p.angle), sa = std::sin(p.angle);
  // Turns a point of the body about the feet, then moves it into place. A positive angle leans to
  // the right: at a quarter turn the head, 32 above the feet, lies 32 to their right at ground
  // height.
  auto at = [&](double dx, double dy) { return Point2{p.x + dx * ca - dy * sa, p.y + dx * sa + dy * ca}; };
  auto line = [&](Point2 a, Point2 b, Rgb col, double w) { c.Line(a.x, a.y, b.x, b.y, col, w); };
  if (p.wings)
    for (int side : {-1, 1})
      for (int f = 0; f < 3; ++f)
        line(at(0, -24), at(side * (24 - 4 * f), -24 - 16 * p.flap + 5 * f), f == 1 ? Rgb{235, 235, 235} : kWhite, 5);
  if (p.legs) {
    line(at(0, -14), at(6 * p.stride, 0), kTrousers, 3.5);
    line(at(0, -14), at(-6 * p.stride, 0), kTrousers, 3.5);
  }
  line(at(0, -13), at(0, -26), p.shirt, 6);
  // With arms at 1 the hands meet straight above the head, 36 over the feet; at 0 they are 11 out
  // to each side at shoulder height.
  const double a = p.arms * M_PI / 2;
  for (int side : {-1, 1}) line(at(0, -25), at(side * 11 * std::cos(a), -25 - 11 * std::sin(a)), kSkin, 2.5);
  const Point2 head = at(0, -32);
  c.Disc(head.x, head.y, 5, kSkin);
  const Point2 hair = at(0, -35);
  c.Disc(hair.x, hair.y, 3.5, {90, 50, 20});
}

// ---- scenery -------------------------------------------------------------------------------------------

// A flat sky between the two colours: a gradient would band in the palette's few blues.
void Sky(Canvas& c, int bottom, Rgb top, Rgb low) { c.FillRect(0, 0, c.width, std::min(bottom, c.height), Lerp(top, low, 0.5)); }

void Clouds(Canvas& c, double drift) {
  const double xs[3] = {30, 120, 200}, ys[3] = {30, 50, 24};
  for (int k = 0; k < 3; ++k) {
    // Each cloud drifts left, the second and third two and three times as fast as the first, and
    // comes back on the right after leaving. fmod keeps the sign of a negative number, so three
    // widths are added first; on a canvas 240 wide that holds for a drift up to about 306.
    double x = std::fmod(xs[k] - drift * (k + 1) + 3 * c.width, double(c.width + 80)) - 40;
    for (int b = 0; b < 3; ++b) c.Disc(x + b * 11, ys[k] - (b == 1 ? 5 : 0), b == 1 ? 10 : 8, {250, 250, 252});
  }
}

// The drift moves just the clouds. The hill is a disc whose lower part the ground then covers, so
// it must be drawn before the ground; its top stands 30 above the ground line.
void Meadow(Canvas& c, double drift) {
  Sky(c, kGround, {110, 170, 235}, {200, 225, 245});
  Clouds(c, drift);
  c.Disc(40, kGround + 60, 90, {120, 180, 90});
  c.FillRect(0, kGround, c.width, c.height - kGround, {90, 160, 70});
  c.FillRect(0, kGround, c.width, 2, {70, 130, 55});
}

void Sea(Canvas& c, int level, double t) {
  Sky(c, level, {100, 160, 230}, {210, 230, 245});
  Clouds(c, t * 20);
  c.FillRect(0, level, c.width, c.height - level, {40, 100, 170});
  for (int row = level + 8; row < c.height; row += 12)
    for (int x = 0; x < c.width; x += 4) {
      // The row number is part of the phase, so the lines of waves do not rise and fall together.
      const double y = row + 2 * std::sin(x * 0.08 + t * 12 + row);
      c.Disc(x, y, 1.2, {120, 170, 220});
    }
}

void Snow(Canvas& c, double t) {
  Sky(c, c.height, {150, 180, 220}, {230, 235, 245});
  for (int x = 0; x < c.width; ++x) {
    // The slope falls one pixel in four, from 90 at the left edge to 150 at x = 240. Sledge
    // repeats this formula for its dogs and runners, so the two must be changed together.
    const int top = int(90 + x * 0.25);
    c.FillRect(x, top, 1, c.height - top, {245, 248, 255});
  }
  for (int k = 0; k < 40; ++k) {  // falling flakes
    // The multiples of 37 and 53, wrapped at the edges, scatter the flakes without a random
    // generator, so a frame depends on t alone. The flakes fall at three speeds: 40, 80 and 120
    // pixels in a whole cartoon.
    const double x = std::fmod(k * 37.0 + t * 10, c.width), y = std::fmod(k * 53.0 + t * 40 * (1 + k % 3), c.height);
    c.Disc(x, y, 1, kWhite);
  }
}

void Tree(Canvas& c, double x) {
  c.FillRect(int(x) - 4, kGround - 40, 8, 40, kWood);
  c.Disc(x, kGround - 52, 20, {40, 120, 50});
  c.Disc(x - 10, kGround - 40, 13, {50, 135, 55});
  c.Disc(x + 11, kGround - 42, 13, {45, 128, 52});
}

// ---- the turn cartoons ---------------------------------------------------------------------------------

void Train(Canvas& c, double t) {  // That wasn't pretty!
  Meadow(c, t * 10);
  c.FillRect(0, kGround + 8, c.width, 3, {110, 80, 50});
  // From the crash at 0.55 `front` stays at 170, just short of the rock; wagons, engine and wheels
  // are all placed from it and so stop together.
  const double stop = 0.55, front = t < stop ? -40 + 230 * Ease(t / stop * 0.9) : 170;
  c.Disc(200, kGround + 4, 12, {120, 120, 125});  // the rock on the line
  // A negative angle lifts the right-hand end, so the engine rears up against the rock, to half a
  // radian within a fifth of the cartoon.
  const double tilt = t < stop ? 0 : -0.5 * Ease((t - stop) * 5);
  for (int w = 2; w >= 1; --w) {  // the wagons
    const double x = front - 30 - 40 * w;
    Box(c, x, kGround - 8, 34, 18, 0, w == 1 ? Rgb{60, 90, 180} : Rgb{60, 150, 90});
    Wheel(c, x - 10, kGround + 4, 5, -front / 5);
    Wheel(c, x + 10, kGround + 4, 5, -front / 5);
  }
  const double ex = front - 20, ey = kGround - 10 + (tilt < 0 ? 10 * tilt : 0);
  Box(c, ex, ey, 40, 20, tilt, kRed);
  Box(c, ex - 12 + 10 * tilt, ey - 14, 14, 14, tilt, {160, 30, 30});
  Box(c, ex + 10, ey - 16 + 8 * tilt, 7, 12, tilt, kBlack);  // the chimney
  Wheel(c, ex - 12, kGround + 4, 6, -front / 6);
  Wheel(c, ex + 10, kGround + 4 + 6 * tilt, 6, -front / 6);
  for (int k = 0; k < 4; ++k) {  // smoke, and a cloud of it after the crash
    // Four puffs a quarter of a cycle apart, each rising and starting again four times during the
    // cartoon.
    const double age = std::fmod(t * 4 + k * 0.25, 1.0);
    // The last puff would begin the crash cloud with a radius of 8 - 9 = -1, which is why the disc
    // below takes at least 2.
    const double r = t < stop ? 4 + 6 * age : 8 + 14 * Ease((t - stop) * 2) - 3 * k;
    c.Disc(ex + 10 - 30 * age + (t < stop ? 0 : 10 * k), ey - 26 - 30 * age, std::max(2.0, r), {200, 200, 200}, 0.7);
  }
  if (t > stop) Dazed(c, ex - 12, ey - 36, t);
}

// He runs until 0.5, lifting off at 0.2 in a hop 20 high at its top. Then he starts 20 above the
// ground at the trunk and slides down at 60 a unit, reaching the ground at about 0.83.
void WingCollision(Canvas& c, double t) {  // Short flight!
  Meadow(c, 0);
  Tree(c, 190);
  const double hit = 0.5;
  Pose p{20 + 150 * Ease(t / hit * 0.95), kGround};
  p.wings = true;
  p.flap = std::sin(t * 40);
  if (t < hit) {
    p.y = kGround - 20 * std::sin(M_PI * std::clamp((t - 0.2) / 0.3, 0.0, 1.0));
    p.stride = std::sin(t * 50);
    p.arms = 0;
  } else {  // slides down the trunk and sits dazed
    p.x = 172;
    p.y = std::min(double(kGround), kGround - 20 + 60 * (t - hit));
    p.flap = -0.5;
    p.angle = -0.3;
    Person(c, p);
    if (t > hit + 0.15) Dazed(c, p.x, p.y - 38, t);
    return;
  }
  Person(c, p);
}

void WingJump(Canvas& c, double t) {  // Tough landing!
  Meadow(c, t * 10);
  c.Disc(30, kGround + 30, 60, {100, 150, 70});  // the hill he jumps from
  const double land = 0.6, u = std::min(t / land, 1.0);
  // A straight line from the hill to the landing place with a half sine of 50 on top: halfway he
  // is at y = 110 + 15 - 50 = 75.
  Pose p{20 + 160 * u, kGround - 30 + 30 * u - 50 * std::sin(M_PI * u)};
  p.wings = true;
  p.flap = std::sin(t * 30);
  p.arms = 0;
  if (t >= land) {
    p.y = kGround;
    p.angle = M_PI / 2 * Ease((t - land) * 6);  // over he goes
    p.flap = 0.4;
  }
  Person(c, p);
  // He has fallen to the right, so his head, and the stars with it, is about 30 beside his feet.
  if (t > land + 0.15) Dazed(c, p.x + 30, p.y - 8, t);
}

void RocketBike(Canvas& c, double t) {  // Would training wheels help?
  Meadow(c, t * 30);
  const double fall = 0.55;
  // Both halves give 134 at the fall (-20 + 280 x 0.55), so the bicycle does not jump there; a
  // change to one needs the matching change to the other.
  const double x = t < fall ? -20 + 280 * t : 134 + 20 * Ease((t - fall) * 4);
  const double wobble = t < fall ? 0.15 * std::sin(t * 40) : M_PI / 2 * Ease((t - fall) * 5);
  const double ca = std::cos(wobble), sa = std::sin(wobble);
  // The bicycle's own frame has its origin on the ground between the wheels, so it wobbles and
  // tips over about that point. Frame, rocket, flames and seat all go through it and stay
  // together.
  auto at = [&](double dx, double dy) { return Point2{x + dx * ca - dy * sa, kGround + dx * sa + dy * ca}; };
  const Point2 back = at(-14, -9), front = at(14, -9), seat = at(-4, -24);
  c.Line(back.x, back.y, seat.x, seat.y, kRed, 2.5);
  c.Line(seat.x, seat.y, front.x, front.y, kRed, 2.5);
  c.Line(back.x, back.y, front.x, front.y, kRed, 2.5);
  Wheel(c, back.x, back.y, 9, x / 9);
  Wheel(c, front.x, front.y, 9, x / 9);
  const Point2 rocket = at(-18, -28);
  Box(c, rocket.x, rocket.y, 22, 8, wobble, {170, 170, 190});
  if (t < fall + 0.2)
    for (int k = 0; k < 3; ++k) {
      const Point2 f = at(-32 - 6 * k - 4 * std::sin(t * 60 + k), -28);
      c.Disc(f.x, f.y, 5 - k, k ? kOrange : kYellow);
    }
  // The feet are set 10 below the seat, which puts the hips, 14 above the feet, just over it; the
  // rider takes the bicycle's angle.
  Pose p{seat.x, seat.y + 10, wobble};
  p.stride = std::sin(t * 30) * 0.5;
  p.arms = 0.2;
  p.shirt = {60, 120, 200};
  Person(c, p);
  if (t > fall + 0.25) Dazed(c, x + 30, kGround - 14, t);
}

void Bench(Canvas& c, double t) {  // Good hang time!
  Meadow(c, t * 5);
  // A plank on a block: he jumps on the high end, the low end flings his friend up.
  const double drop = std::clamp((t - 0.25) * 8, 0.0, 1.0), tilt = 0.25 - 0.5 * Ease(drop);
  c.FillRect(112, kGround - 14, 16, 14, {110, 110, 110});
  Box(c, 120, kGround - 16, 120, 6, tilt, kWood);
  // The riders stand 55 from the middle on opposite sides, and dy counts with opposite signs for
  // them, so one sinks as the other rises.
  const double dx = 55 * std::cos(tilt), dy = 55 * std::sin(tilt);
  Pose jumper{120 + dx, kGround - 16 + dy - 3};
  // He drops from 60 above and arrives at 0.25, the moment the plank begins to move.
  if (t < 0.25) jumper.y -= 60 * (1 - t / 0.25);
  jumper.arms = 1;
  jumper.shirt = {60, 150, 90};
  Person(c, jumper);
  Pose flier{120 - dx, kGround - 16 - dy - 3};
  if (t > 0.3) {  // up he goes, hangs at the top with his arms wide, and comes down
    const double u = std::clamp((t - 0.3) / 0.7, 0.0, 1.0);
    // The square root steepens the start and flattens the top of the arc: after a tenth of the
    // flight he is already 61 of the 110 pixels up.
    flier.y -= 110 * std::pow(std::sin(M_PI * u), 0.5);
    flier.arms = 0.8;
    flier.stride = std::sin(t * 20) * 0.6;
  }
  Person(c, flier);
}

void WingFall(Canvas& c, double t) {  // Flap harder!
  Sky(c, c.height, {110, 170, 235}, {200, 225, 245});
  Clouds(c, t * 10);
  c.FillRect(0, 80, 70, 100, {130, 110, 90});  // the cliff
  c.FillRect(0, 80, 70, 4, {90, 150, 60});
  const double leap = 0.35;
  // Both halves meet at x = 62 (20 + 120 x 0.35), shortly before the cliff's edge at 70.
  Pose p{t < leap ? 20 + 120 * t : 62 + 60 * (t - leap), 80};
  p.wings = true;
  p.flap = std::sin(t * (t < leap ? 20 : 70));
  p.stride = t < leap ? std::sin(t * 40) : 0;
  p.arms = 0;
  if (t > leap) {
    const double u = t - leap;
    // A small hop of 15 lasts 0.15, then the fall grows with the square of the time: 12 pixels at
    // t = 0.6, 300 at the end, well below the picture.
    p.y = 80 - 15 * std::sin(M_PI * std::min(u / 0.15, 1.0)) + 400 * std::max(0.0, u - 0.15) * std::max(0.0, u - 0.15) * 3;
  }
  Person(c, p);
  if (t > 0.6) {
    const std::string text = "Flap!";
    // The height is capped at 170 so that the word stays in view after he has dropped out of it.
    DrawCaption(c, int(p.x) + 20, int(std::min(p.y, 170.0)) - 40, text, 12, kWhite, Weight::Bold);
  }
}

void PedalPlane(Canvas& c, double t) {  // Short flight!
  Meadow(c, t * 20);
  const double u = t;
  // The plane rolls, flies from 0.2 to 0.75 in a half sine 35 high and rolls again; the clamp
  // keeps the height at zero on both sides.
  const double x = -30 + 230 * u, y = kGround - 8 - 35 * std::sin(M_PI * std::clamp((u - 0.2) / 0.55, 0.0, 1.0));
  Box(c, x, y, 50, 12, 0, {230, 200, 60});                                // the body
  c.Line(x - 8, y - 3, x + 14, y - 3, {200, 60, 60}, 4);                  // the wing
  Box(c, x - 24, y - 6, 6, 14, 0, {230, 200, 60});                         // the tail
  // The propeller seen from the side: the cosine shortens and lengthens its line as it spins.
  const double prop = 10 * std::cos(t * 80);
  c.Line(x + 26, y - prop, x + 26, y + prop, kBlack, 2);
  Wheel(c, x - 10, y + 9, 4, x / 4);
  Wheel(c, x + 12, y + 9, 4, x / 4);
  Pose p{x, y - 2};
  p.legs = false;
  p.arms = 0;
  Person(c, p);
}

// A boat's hull (a trapezium) at the water line y, its length w.
void Hull(Canvas& c, double x, double y, double w, Rgb colour) {
  // Two triangles make up the trapezium, its bottom 8 shorter than the deck at each end: a hull of
  // 56 has a bottom of 40.
  Triangle(c, {x - w / 2, y - 6}, {x + w / 2, y - 6}, {x + w / 2 - 8, y + 6}, colour);
  Triangle(c, {x - w / 2, y - 6}, {x + w / 2 - 8, y + 6}, {x - w / 2 + 8, y + 6}, colour);
}

void RowBoat(Canvas& c, double t) {  // Row, row, row your boat!
  Sea(c, 110, t);
  const double x = 20 + 200 * t, y = 135 + 2 * std::sin(t * 20);
  const double stroke = std::sin(t * 25);
  Pose p{x, y - 4};
  p.legs = false;
  p.arms = -0.1;
  Person(c, p);
  for (int side : {-1, 1}) c.Line(x + side * 4, y - 18, x - 22 - 8 * stroke, y + 6, kWood, 2.5);
  // The hull comes last so that it hides the lower part of the rower and the oars.
  Hull(c, x, y, 56, kWood);
}

void PogoGirl(Canvas& c, double t) {  // The ups and downs of world travel!
  Meadow(c, t * 15);
  // The absolute sine gives five hops in a cartoon, touching the ground at 0, 0.2, 0.4 and so on,
  // with sharp turns there and round tops.
  const double x = 10 + 220 * t, hop = std::abs(std::sin(t * 5 * M_PI)), y = kGround - 50 * hop;
  c.Line(x, y, x, y - 30, {90, 90, 100}, 3);
  c.Line(x - 8, y - 10, x + 8, y - 10, {90, 90, 100}, 3);
  Pose p{x, y - 12};
  p.shirt = {220, 90, 170};
  p.arms = -0.2;
  p.stride = 0.3;
  Person(c, p);
  // Her pony tails.
  c.Disc(x - 7, y - 44 + 6 * hop, 3, {90, 50, 20});
  // The tails hang 6 lower against the head at the top of a hop and are level with its centre at
  // the landing.
  c.Disc(x + 7, y - 44 + 6 * hop, 3, {90, 50, 20});
  if (hop < 0.2) c.Line(x - 10, kGround + 2, x + 10, kGround + 2, {60, 110, 45}, 2);
}

void FlyingWasher(Canvas& c, double t) {  // A flying washing machine?
  Meadow(c, 0);
  // Ease clamps its argument, so the machine stays at its place until 0.2, shaking by 2 pixels,
  // and then moves forward and up on the same curve.
  const double lift = Ease((t - 0.2) / 0.8), x = 60 + 140 * lift, y = kGround - 16 - 90 * lift + 2 * std::sin(t * 50);
  Box(c, x, y, 32, 32, 0.1 * lift, {235, 235, 240});
  c.Ring(x, y + 2, 9, {120, 120, 130}, 2);
  c.Disc(x, y + 2, 7, {110, 160, 220});
  c.Line(x, y - 16, x, y - 24, kBlack, 2);
  const double blade = 26 * std::cos(t * 90);
  c.Line(x - blade, y - 24, x + blade, y - 24, kBlack, 2.5);
  Pose p{x - 6, y - 14};
  p.legs = false;
  p.arms = 0.9;
  p.shirt = {240, 150, 40};
  Person(c, p);
}

void SailBoat(Canvas& c, double t) {  // Bon voyage!
  Sea(c, 115, t);
  c.FillRect(0, 95, 50, 20, {120, 100, 80});  // the quay, a friend waving from it
  Pose friendPose{25, 95};
  friendPose.arms = 0.6 + 0.4 * std::sin(t * 30);
  friendPose.shirt = {60, 150, 90};
  Person(c, friendPose);
  // Ease lets the boat leave the quay slowly and settle towards the end.
  const double x = 70 + 150 * Ease(t), y = 138 + 2 * std::sin(t * 15);
  c.Line(x, y - 6, x, y - 58, kWood, 2);
  Triangle(c, {x + 2, y - 56}, {x + 2, y - 10}, {x + 34, y - 12}, kWhite);
  Triangle(c, {x - 2, y - 50}, {x - 2, y - 10}, {x - 24, y - 12}, {240, 240, 230});
  Pose p{x - 10, y - 4};
  p.legs = false;
  p.arms = 0.7 + 0.3 * std::sin(t * 30 + 1);
  Person(c, p);
  Hull(c, x, y, 64, {60, 70, 160});
}

// (x, y) is the ground under the dog. The two values of k swing the legs of each pair in opposite
// directions.
void Dog(Canvas& c, double x, double y, double t) {
  Box(c, x, y - 10, 20, 9, 0.15, {150, 110, 70});
  c.Disc(x + 11, y - 15, 5, {150, 110, 70});
  c.Disc(x + 15, y - 14, 2, kBlack);
  const double s = std::sin(t * 60);
  for (int k : {-1, 1}) {
    c.Line(x - 7, y - 7, x - 7 + 4 * s * k, y, {120, 85, 55}, 2);
    c.Line(x + 6, y - 8, x + 6 - 4 * s * k, y + 1, {120, 85, 55}, 2);
  }
}

void Sledge(Canvas& c, double t) {  // Mush!
  Snow(c, t);
  const double x = -40 + 280 * t;
  // The same slope as in Snow, so that dogs, rope and sledge rest on the drawn snow.
  auto ground = [](double px) { return 90 + px * 0.25; };
  Dog(c, x + 40, ground(x + 40), t);
  Dog(c, x + 66, ground(x + 66), t + 0.1);
  c.Line(x + 14, ground(x + 14) - 8, x + 56, ground(x + 56) - 9, kBlack, 1);
  const double sy = ground(x);
  // 0.25 radian is nearly the angle of a slope of one in four (0.245), so the sledge lies along
  // it.
  Box(c, x, sy - 8, 30, 6, 0.25, kWood);
  c.Line(x - 16, sy - 2, x + 16, sy + 6, kBlack, 1.5);
  Pose p{x - 10, sy - 10};
  p.arms = 0.3;
  p.shirt = {200, 40, 40};
  Person(c, p);
}

void Trike(Canvas& c, double x, double t, Rgb shirt) {
  // Each centre is one radius above the ground. Dividing the distance by the wheel's own radius
  // makes the small wheel turn twice as fast as the big one.
  Wheel(c, x + 12, kGround - 10, 10, x / 10);
  Wheel(c, x - 10, kGround - 5, 5, x / 5);
  c.Line(x - 10, kGround - 5, x + 12, kGround - 10, shirt, 2.5);
  Pose p{x, kGround - 14};
  // The position is part of the phase, so two riders at different places do not pedal in step.
  p.stride = std::sin(t * 40 + x);
  p.arms = 0;
  p.shirt = shirt;
  Person(c, p);
}

void Tricycles(Canvas& c, double t) {  // Off to the races!
  Meadow(c, t * 10);
  for (int k = 0; k < 5; ++k) c.FillRect(220, kGround - 60 + 8 * k, 6, 8, k % 2 ? kBlack : kWhite);  // the finish
  c.Line(222, kGround - 60, 222, kGround, kBlack, 1.5);
  Trike(c, -20 + 230 * t, t, {200, 60, 60});
  // The first rider keeps a steady pace and ends at 210; this one starts further back, moves by
  // Ease and ends at 180.
  Trike(c, -40 + 220 * Ease(t), t, {60, 120, 200});
}

void HandWalk(Canvas& c, double t) {  // A handy way to travel!
  Meadow(c, t * 8);
  // Half a turn puts the feet, the origin of the pose, on top. The raised hands reach 36 below it,
  // 3 above the ground line, where the two discs below complete them.
  Pose p{10 + 200 * t, kGround - 39, M_PI};
  p.arms = 1;
  p.stride = std::sin(t * 30) * 0.8;
  p.shirt = {120, 60, 180};
  Person(c, p);
  // The hands step in turn.
  const double s = std::sin(t * 30);
  c.Disc(p.x - 3 + 3 * s, kGround - 1, 2.5, kSkin);
  c.Disc(p.x + 3 - 3 * s, kGround - 1, 2.5, kSkin);
}

void MagnetMan(Canvas& c, double t) {  // Attraction to travel!
  Meadow(c, t * 20);
  const double lorry = 40 + 220 * Ease(t);
  Box(c, lorry, kGround - 22, 50, 30, 0, {150, 150, 160});
  Box(c, lorry + 32, kGround - 16, 18, 18, 0, {60, 90, 160});
  Wheel(c, lorry - 14, kGround - 5, 6, lorry / 6);
  Wheel(c, lorry + 30, kGround - 5, 6, lorry / 6);
  // The man keeps a fixed 60 behind the lorry, so he seems to be pulled along at its speed.
  const double man = lorry - 60;
  for (int k = 1; k <= 3; ++k) c.Ring(man + 16, kGround - 24, 4.0 * k + 2 * std::sin(t * 30), {120, 120, 255}, 1);
  // The magnet held out in front: a red U with silver ends.
  c.Line(man + 8, kGround - 30, man + 16, kGround - 30, kRed, 4);
  c.Line(man + 8, kGround - 18, man + 16, kGround - 18, kRed, 4);
  c.Line(man + 8, kGround - 30, man + 8, kGround - 18, kRed, 4);
  c.FillRect(int(man) + 15, kGround - 32, 4, 4, {220, 220, 230});
  c.FillRect(int(man) + 15, kGround - 20, 4, 4, {220, 220, 230});
  Pose p{man, kGround, 0.25};
  p.arms = 0;
  p.shirt = {220, 120, 40};
  Person(c, p);
  // Skates on the feet.
  c.Line(man - 8, kGround - 1, man + 8, kGround - 1, kBlack, 2);
}

void Canoes(Canvas& c, double t) {  // Paddling ahead!
  Sea(c, 100, t);
  for (int k = 0; k < 2; ++k) {
    // The second canoe starts 40 ahead and loses half of that by the end, so the first gains on
    // it.
    const double x = -20 + 240 * t + 40 * k - 20 * k * t, y = 125 + 25 * k + 2 * std::sin(t * 18 + k);
    const double stroke = std::sin(t * 22 + k * 1.5);
    Pose p{x, y - 2};
    p.legs = false;
    p.arms = 0.3 * stroke;
    p.shirt = k ? Rgb{250, 200, 40} : Rgb{60, 180, 180};
    Person(c, p);
    c.Line(x - 14 * stroke, y - 24, x + 14 * stroke, y + 6, kWood, 2);
    Triangle(c, {x - 30, y - 5}, {x + 30, y - 5}, {x, y + 4}, k ? Rgb{200, 50, 50} : Rgb{220, 120, 40});
  }
}

void WingRun(Canvas& c, double t) {  // Winging it!
  const double off = Ease((t - 0.4) / 0.6);
  Sky(c, c.height, {110, 170, 235}, {200, 225, 245});
  Clouds(c, t * 20);
  c.FillRect(0, int(kGround + 60 * off), c.width, c.height, {90, 160, 70});
  // The ground sinks by 60 while he rises by 40 in the picture, so he gains 100 over it without
  // leaving the frame.
  Pose p{20 + 120 * t + 60 * off, kGround + 60 * off - 100 * off};
  p.wings = true;
  p.flap = std::sin(t * (t < 0.4 ? 30 : 45));
  p.stride = t < 0.4 ? std::sin(t * 50) : 0.2;
  p.arms = 0;
  p.angle = 0.6 * off;
  Person(c, p);
}

void Plane(Canvas& c, double t) {  // Making a get-away!
  Sky(c, kGround, {110, 170, 235}, {210, 230, 245});
  Clouds(c, t * 25);
  c.FillRect(0, kGround, c.width, c.height - kGround, {110, 110, 110});
  // The remainder of a negative number is negative or zero in C++, from -39 to 0, so 40 is added
  // to get a start between 1 and 40. The stripes run to the left, which makes the plane seem to
  // race ahead.
  for (int x = int(-t * 200) % 40 + 40; x < c.width; x += 40) c.FillRect(x, kGround + 18, 20, 3, kWhite);
  const double climb = Ease((t - 0.35) / 0.65), x = 20 + 150 * t + 60 * climb, y = kGround - 14 - 110 * climb;
  // The nose lifts by up to 0.35 radian, most at a third of the climb, and is level again from two
  // thirds on.
  const double angle = -0.35 * std::sin(M_PI * std::min(climb * 1.5, 1.0));
  Box(c, x, y, 70, 14, angle, {230, 230, 235});
  Box(c, x - 30 * std::cos(angle), y - 30 * std::sin(angle) - 8, 10, 18, angle, kRed);
  c.Line(x - 4, y + 2, x + 16, y + 2, {160, 170, 190}, 5);
  c.Disc(x + 20 * std::cos(angle), y + 20 * std::sin(angle) - 5, 5, {120, 190, 240});
  // The wheels are drawn until a tenth of the climb is done, then they are gone as if drawn in.
  if (climb < 0.1) {
    Wheel(c, x - 10, y + 10, 4, x);
    Wheel(c, x + 14, y + 10, 4, x);
  }
}

void WaterSki(Canvas& c, double t) {  // Fabulous!
  Sea(c, 105, t);
  const double x = -20 + 280 * t;
  Hull(c, x + 70, 130, 40, kRed);
  Pose driver{x + 66, 126};
  driver.legs = false;
  Person(c, driver);
  // Over the ramp in the middle.
  Triangle(c, {100, 140}, {130, 140}, {130, 128}, {200, 180, 120});
  double sx = x, sy = 142;
  // Between x = 100 and 190 he flies a half sine 50 high, its top at 145; at both ends the sine is
  // zero, so he leaves and meets the water without a jump.
  if (sx > 100 && sx < 190) sy -= 50 * std::sin(M_PI * (sx - 100) / 90);
  c.Line(sx + 8, sy - 24, x + 50, 126, kBlack, 1);
  c.Line(sx - 12, sy, sx + 12, sy, kYellow, 3);
  Pose p{sx, sy - 1};
  // In the air, more than 12 above the water, he throws up his arms; the star below appears from
  // 22 up.
  p.arms = sy < 130 ? 1 : 0.1;
  p.stride = 0.4;
  p.shirt = {60, 180, 120};
  Person(c, p);
  if (sy < 120) Star(c, sx, sy - 50, 4, kYellow);
}

void RocketMan(Canvas& c, double t) {  // Like a speeding bullet!
  Sky(c, c.height, {40, 80, 170}, {150, 190, 240});
  Clouds(c, t * 120);
  const double x = -30 + 300 * t, y = 110 - 50 * t;
  for (int k = 0; k < 6; ++k)  // speed lines
    c.Line(x - 40 - 20 * k, y - 20 + 8 * k, x - 80 - 20 * k, y - 20 + 8 * k, kWhite, 1, 0.6);
  // 1.3 radians is nearly a quarter turn, so he flies almost flat, his raised arms stretched out
  // ahead.
  Pose p{x, y, 1.3};
  p.arms = 1;
  p.shirt = {200, 200, 40};
  Person(c, p);
  const Point2 pack{x - 20 * std::sin(1.3) * 0.0 - 4, y - 16};
  Box(c, pack.x - 4, pack.y, 16, 8, 1.3, {150, 150, 170});
  for (int k = 0; k < 4; ++k) c.Disc(x - 22 - 8 * k + 3 * std::sin(t * 70 + k), y - 4 + k, 6 - k, k % 2 ? kYellow : kOrange);
}

using Cartoon = void (*)(Canvas&, double);
// The order must match GameMovies from its third entry on: kCartoons[k] fills the file of entry k
// + 2, so Sledge at 11 goes with "sledge.avi" at 13. FlyingWasher goes to "helocar.avi" and
// SailBoat to "rowboat2.avi".
const Cartoon kCartoons[20] = {Train,    WingCollision, WingJump, RocketBike, Bench,     WingFall, PedalPlane,
                               RowBoat,  PogoGirl,      FlyingWasher, SailBoat, Sledge,  Tricycles, HandWalk,
                               MagnetMan, Canoes,       WingRun,  Plane,      WaterSki, RocketMan};

void Victory(Canvas& c, double t) {
  Sky(c, c.height, {10, 10, 40}, {40, 40, 90});
  // Home: a house with its lit windows.
  c.FillRect(0, kGround + 10, c.width, c.height, {30, 60, 30});
  c.FillRect(90, kGround - 30, 60, 40, {200, 160, 110});
  Triangle(c, {82, kGround - 30}, {158, kGround - 30}, {120, kGround - 60}, {150, 50, 40});
  c.FillRect(98, kGround - 20, 12, 12, kYellow);
  c.FillRect(130, kGround - 20, 12, 12, kYellow);
  c.FillRect(114, kGround - 8, 12, 18, kWood);
  Pose p{60, kGround + 10};
  p.arms = 0.5 + 0.5 * std::sin(t * 40);
  Person(c, p);
  // Fireworks: bursts at their moments, each spreading and fading.
  struct Burst {
    double at, x, y;
    Rgb colour;
  } bursts[] = {{0.0, 60, 50, {250, 80, 80}},  {0.15, 170, 40, {80, 250, 120}}, {0.3, 110, 30, {250, 220, 60}},
                {0.45, 200, 70, {120, 160, 255}}, {0.6, 40, 35, {250, 120, 250}}, {0.7, 140, 55, {250, 160, 40}}};
  for (const Burst& b : bursts) {
    // A burst lives for 0.35 of the cartoon, u being its age from 0 to 1. The last one starts at
    // 0.7 and is still fading in the final frame.
    const double u = (t - b.at) / 0.35;
    if (u < 0 || u > 1) continue;
    for (int k = 0; k < 12; ++k) {
      const double a = k * M_PI / 6, r = 30 * Ease(u);
      // Each streak is the outer 40 percent of a spoke. It grows outwards with Ease, its tip
      // droops by up to 6, and its opacity falls to zero with age.
      c.Line(b.x + std::cos(a) * r * 0.6, b.y + std::sin(a) * r * 0.6, b.x + std::cos(a) * r, b.y + std::sin(a) * r + 6 * u * u,
             b.colour, 2, 1 - u);
    }
  }
  const std::string text = "Home at last!";
  if (t > 0.3) DrawCaption(c, (c.width - TextWidth(text, 20, Weight::Bold)) / 2, 168, text, 20, kYellow, Weight::Bold);
}

// The intro: the Earth turning among the stars, the title above it and the game's name below.
void Intro(const Earth& earth, Canvas& c, double seconds) {
  for (int k = 0; k < 160; ++k) {  // stars at fixed places, twinkling
    // Multiplying by a large odd number, modulo 2 to the 32nd, scatters the star numbers over the
    // picture, so a star has the same place in each frame without a stored table. The remainders
    // 320 and 240 are the size of the intro's canvas, since At is given these places directly.
    const uint32_t h = uint32_t(k) * 2654435761u;
    const int x = int(h % 320u), y = int((h >> 9) % 240u);
    const int level = 120 + int(80 * (0.5 + 0.5 * std::sin(seconds * 3 + k)));
    c.At(x, y) = {uint8_t(level), uint8_t(level), uint8_t(std::min(255, level + 30))};
  }
  // The globe's canvas starts as a copy of rows 45 to 214, stars included, so pasting it back
  // leaves the stars around the globe in place.
  Canvas globe(320, 170);
  for (int y = 0; y < globe.height; ++y)
    for (int x = 0; x < globe.width; ++x) globe.At(x, y) = c.At(x, y + 45);
  // The second value grows by 25 a second, from -100 to 50 over the six seconds, which turns the
  // globe.
  const View v = RegionView(15, -100 + 25 * seconds, 78, globe.width, globe.height);
  DrawGlobe(globe, v, [&](double a, double b) { return Scaled(earth.Day(a, b), 0.6 + 0.5 * earth.shade.Sample(a, b)); });
  c.Paste(globe, 0, 45);
  // The title comes up from black in 1.5 seconds; the line below does the same from the second
  // second on. Unlike the cartoons, the intro counts in real seconds.
  const double title = Ease(seconds / 1.5);
  const std::string name = "3D Orbel";
  DrawCaption(c, (320 - TextWidth(name, 30, Weight::Bold)) / 2, 38, name, 30, Lerp({0, 0, 0}, {255, 230, 120}, title),
              Weight::Bold);
  if (seconds > 2) {
    const std::string sub = "Around the World Quiz";
    DrawCaption(c, (320 - TextWidth(sub, 18, Weight::Bold)) / 2, 232, sub, 18,
                Lerp({0, 0, 0}, {255, 255, 255}, Ease((seconds - 2) / 1.5)), Weight::Bold);
  }
}

// ---- the tunes -------------------------------------------------------------------------------------------

struct Note {
  double at;         // seconds from the start
  double semitones;  // from A 440
};

// The notes plucked by sox, each `length` seconds, the whole fitted to `seconds` and faded out.
bool Tune(const fs::path& scratch, const std::vector<Note>& notes, double length, double seconds, std::vector<int16_t>* out,
          std::string* error) {
  // Each "pluck" after synth makes a channel of its own, "delay" takes one time for each channel,
  // and "remix -" mixes them all into one. Both loops must go through the notes in the same order,
  // or notes sound at each other's times. -R makes sox's random numbers repeatable, so a run gives
  // the same sound again.
  std::vector<std::string> argv = {"sox", "-R", "-n", "-r", std::to_string(kRate), "-b", "16", "-c", "1", "-e",
                                   "signed-integer", scratch.string(), "synth", std::to_string(length)};
  char text[32];
  for (const Note& n : notes) {
    // Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 and 3 gives 523.25.
    std::snprintf(text, sizeof text, "%.2f", 440.0 * std::pow(2.0, n.semitones / 12));
    argv.insert(argv.end(), {"pluck", text});
  }
  argv.push_back("delay");
  for (const Note& n : notes) {
    std::snprintf(text, sizeof text, "%.3f", n.at);
    argv.push_back(text);
  }
  argv.insert(argv.end(), {"remix", "-"});
  if (!RunTool(argv, error)) return false;
  Wave wave;
  const bool read = ReadWave(scratch, &wave, error);
  // The scratch file is removed before the result of the read is looked at, so it goes in both
  // cases.
  std::error_code ec;
  fs::remove(scratch, ec);
  if (!read) return false;
  if (wave.channels != 1 || wave.rate != kRate) {
    *error = scratch.filename().string() + ": sox gave another format than mono 22,050 Hz";
    return false;
  }
  // Pads with silence or cuts to the film's length. This has to come before the fade, or the cut
  // would take the faded end away.
  wave.samples.resize(size_t(seconds * kRate), 0);
  Normalise(&wave, 0.5);
  FadeEnds(&wave, 0.005, 0.3);
  *out = std::move(wave.samples);
  return true;
}

// A melody of semitone steps `step` seconds apart from `start`, transposed.
std::vector<Note> Melody(std::initializer_list<double> steps, double step, double start, double transpose) {
  std::vector<Note> notes;
  double at = start;
  for (double s : steps) {
    notes.push_back({at, s + transpose});
    at += step;
  }
  return notes;
}

// k is the cartoon's number in kCartoons, 0 to 19, and the limits 6 and 15 follow that order, so
// moving a cartoon can change its kind of tune.
std::vector<Note> TurnTune(int k) {
  // Four keys in turn, -3, -1, 1 and 3 semitones from A 440, so neighbouring cartoons differ in
  // key.
  const double key = (k % 4) * 2 - 3;
  if (k <= 6)  // the mishaps: up, then a tumble down
    return Melody({0, 4, 7, 12, 11, 7, 2, -5, -12}, 0.3, 0, key);
  if (k <= 15)  // on the way: a bouncing tune
    return Melody({0, 7, 4, 7, 0, 7, 4, 12, 7, 12}, 0.28, 0, key);
  return Melody({0, 4, 7, 12, 7, 12, 16, 19, 24}, 0.3, 0, key);  // off and away: a rising fanfare
}

std::vector<Note> VictoryTune() {
  std::vector<Note> notes = Melody({0, 0, 0, 4, 7, 4, 7, 12}, 0.18, 0, 3);
  // Notes with the same start form a chord. The 3 repeats the melody's transposition, keeping the
  // two chords in its key.
  for (double s : {12.0, 16.0, 19.0, 24.0}) notes.push_back({1.6, s + 3});
  for (double s : {7.0, 12.0, 16.0, 19.0}) notes.push_back({2.4, s + 3});
  return notes;
}

std::vector<Note> IntroTune() {
  std::vector<Note> notes = Melody({0, 4, 7, 9, 7, 4, 2, 4, 5, 9, 12, 7, 5, 4, 2, 0}, 0.36, 0.2, -2);
  // Six bass notes 0.96 apart, going round the four steps and taking the melody's transposition of
  // -2. The melody's last note starts at 5.6 and lasts 1.2, so Tune cuts it at the film's six
  // seconds.
  const double bass[4] = {-24, -19, -22, -17};
  for (int k = 0; k < 6; ++k) notes.push_back({0.2 + 0.96 * k, bass[k % 4] - 2});
  return notes;
}

}  // namespace

bool WriteGameMovies(const Kit& kit, const Earth& earth, const ColourIndexer& indexer,
                     const std::vector<uint32_t>& palette, std::string* error) {
  const fs::path folder = kit.Folder("game") / "movies";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::vector<GameMovie>& movies = GameMovies();
  for (size_t m = 0; m < movies.size(); ++m) {
    const GameMovie& movie = movies[m];
    const int frames = movie.seconds * kGameMovieFps;
    const bool intro = m == 0;
    MovieSpec spec{folder / movie.file, movie.width, movie.height, frames,
                   intro ? plat::vfw::AviCodec::Png : plat::vfw::AviCodec::Rle8, palette};
    spec.fps = kGameMovieFps;
    // Entry 2 is the first turn cartoon, hence the - 2 here and in the choice of the drawing
    // function.
    const std::vector<Note> tune = intro ? IntroTune() : m == 1 ? VictoryTune() : TurnTune(int(m) - 2);
    if (!Tune(folder / (std::string(movie.file) + ".tune.wav"), tune, intro ? 1.2 : 0.6, movie.seconds, &spec.sound, error))
      return false;
    // WriteMovie is given several threads to work with, so a frame must depend on f alone: the
    // canvas is made anew for each call, and what is captured is just read.
    auto render = [&](int f, uint8_t* px) {
      Canvas c(movie.width, movie.height);
      // Progress through the film, from 0 up to but not reaching 1, so the cartoons' moments are
      // fractions of their length whatever the frame rate.
      const double t = double(f) / frames;
      if (intro)
        Intro(earth, c, double(f) / kGameMovieFps);
      else if (m == 1)
        Victory(c, t);
      else
        kCartoons[m - 2](c, t);
      const std::vector<uint8_t> out = c.Indexed(indexer, intro);
      std::copy(out.begin(), out.end(), px);
    };
    if (!WriteMovie(spec, kit.threads, render, error)) return false;
    Progress(std::string("game\\movies\\") + movie.file + ": " + std::to_string(frames) + " frames of " +
             std::to_string(movie.width) + " x " + std::to_string(movie.height) + ", " + std::to_string(movie.seconds) +
             " s with its tune");
  }
  return true;
}

}  // namespace datakit
