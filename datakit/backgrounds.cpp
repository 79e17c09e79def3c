#include "datakit/backgrounds.h"

#include <cmath>
#include <functional>

#include "datakit/dibfile.h"

namespace datakit {

namespace {

// Screen rectangles of the main window the backgrounds keep clear.
constexpr Area kGlobe = {60, 87, 312, 312};
constexpr Area kSmallGlobe = {480, 368, 64, 64};
constexpr Area kPicons = {430, 256, 160, 80};
constexpr Area kListPanel = {412, 87, 194, 144};       // popup, "Find", places list
constexpr Area kListBorder = {402, 77, 214, 164};      // the sunken ring the program draws round it
constexpr Area kGlobeButtons = {56, 411, 91, 27};      // map pin, zoom out, zoom in
constexpr Area kInfoLine = {155, 423, 216, 14};

// The colour key of the physical globe: heights and depths along a bar, labels beneath.
constexpr Area kScalePiece = {0, 0, 396, 74};
constexpr Area kScaleBar = {16, 22, 364, 14};
constexpr Area kScaleLabels = {0, 38, 396, 36};
constexpr double kDeepest = -8000, kHighest = 6000;

enum class Look { Day, Physical, Political };

struct Design {
  int index;
  const char* file;
  const char* title;
  Rgb panel;
  Look look;
  double centre;  // longitude at the picture's middle
  std::vector<Area> kept;
  std::vector<Area> black;  // kept rectangles filled black
  std::vector<Area> panels; // kept rectangles filled with the panel colour
  bool reliefKey = false;
};

std::vector<Design> Designs() {
  const std::vector<Area> globeKept = {kGlobe, kSmallGlobe, kPicons, kListBorder, kGlobeButtons, kInfoLine};
  const std::vector<Area> globeBlack = {kGlobe, kSmallGlobe, kInfoLine};
  std::vector<Design> d;
  d.push_back({0, "bgenv.bmp", "Environmental Globe", kPanelTan, Look::Day, 20, globeKept, globeBlack, {kListPanel}});
  d.push_back({1, "bgphy.bmp", "Physical Globe", kPanelBlueGrey, Look::Physical, -60, globeKept, globeBlack,
               {kListPanel}, true});
  d.push_back({2, "bgpol.bmp", "Political Globe", kPanelBrown, Look::Political, 100, globeKept, globeBlack,
               {kListPanel}});
  for (Design& x : d)
    if (x.reliefKey) x.kept.push_back(kScalePiece);
  return d;
}

constexpr int kTitleSize = 26;

Area TitleBox(const Design& d) {
  const int w = Drawing::TextWidth(d.title, kTitleSize, true);
  return {606 - w - 1, 50 - kTitleSize, w + 4, kTitleSize + kTitleSize / 4 + 3};
}

// Position along the key bar of a height in metres: the sea floor fills the left half.
double KeyX(double metres) {
  const double mid = kScaleBar.x + kScaleBar.width / 2.0;
  if (metres < 0) return mid + (metres / -kDeepest) * (kScaleBar.width / 2.0);
  return mid + (metres / kHighest) * (kScaleBar.width / 2.0);
}

std::string Thousands(int v) {
  const std::string digits = std::to_string(std::abs(v));
  std::string s = v < 0 ? "\xE2\x88\x92" : "";  // a true minus sign
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

void DrawKey(Drawing& c) {
  c.Blend(kScalePiece, {0, 0, 0}, 0.55);
  c.Text("Height and depth", kScaleBar.x, kScaleBar.y - 6, 12, true, {235, 235, 235});
  for (int x = kScaleBar.x; x < kScaleBar.right(); ++x) {
    const double mid = kScaleBar.x + kScaleBar.width / 2.0, t = (x + 0.5 - mid) / (kScaleBar.width / 2.0);
    const Rgb col = ReliefColour(t < 0 ? -t * kDeepest : t * kHighest);
    c.Fill({x, kScaleBar.y, 1, kScaleBar.height}, col);
  }
  c.Frame({kScaleBar.x - 1, kScaleBar.y - 1, kScaleBar.width + 2, kScaleBar.height + 2}, {20, 20, 20});
}

void DrawKeyLabels(Drawing& c, bool metric) {
  const double foot = 0.3048;
  const std::vector<int> marks = metric ? std::vector<int>{-8000, -4000, 0, 2000, 4000, 6000}
                                        : std::vector<int>{-25000, -15000, -5000, 0, 5000, 10000, 15000};
  for (int m : marks) {
    const double x = KeyX(metric ? m : m * foot);
    c.Fill({int(std::lround(x)), kScaleLabels.y, 1, 4}, {235, 235, 235});
    c.Text(Thousands(m), int(std::lround(x)), kScaleLabels.y + 15, 10, false, {235, 235, 235}, Align::Centre);
  }
  c.Text(metric ? "metres below and above sea level" : "feet below and above sea level", kScaleLabels.x + 8,
         kScaleLabels.y + 30, 10, false, {210, 210, 210});
}

std::function<Rgb(double, double)> LookOf(const Earth& earth, Look look) {
  switch (look) {
    case Look::Physical: return [&earth](double a, double b) { return earth.Physical(a, b); };
    case Look::Political: return [&earth](double a, double b) { return earth.Political(a, b); };
    case Look::Day: break;
  }
  return [&earth](double a, double b) { return earth.Day(a, b); };
}

// The Earth in plate carrée at 0.375 degrees a pixel, dimmed and drawn a little towards the panel colour.
Drawing Backdrop(const Earth& earth, const Design& d) {
  Drawing c(kScreenWidth, kScreenHeight);
  const auto look = LookOf(earth, d.look);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const double lat = 90 - (y + 0.5) * 180.0 / kScreenHeight;
      double lon = d.centre + (x + 0.5 - kScreenWidth / 2.0) * 180.0 / kScreenHeight;
      if (lon > 180) lon -= 360;
      if (lon < -180) lon += 360;
      c.Set(x, y, MixRgb(ScaleRgb(look(lat, lon), 0.32), ScaleRgb(d.panel, 0.35), 0.3));
    }
  // A darker band behind the title.
  for (int y = 0; y < 76; ++y) c.Blend({0, y, kScreenWidth, 1}, {0, 0, 0}, 0.5 * (1 - y / 76.0));
  return c;
}

void DrawKept(Drawing& c, const Design& d) {
  for (const Area& a : d.black) c.Fill(a, {0, 0, 0});
  for (const Area& a : d.panels) c.Fill(a, d.panel);
  // A thin rule round the globe and the small globe, outside what the program draws.
  c.Frame({kGlobe.x - 2, kGlobe.y - 2, kGlobe.width + 4, kGlobe.height + 4}, ScaleRgb(d.panel, 0.8));
  c.Ring(kSmallGlobe.x + 32, kSmallGlobe.y + 32, 35, 1.5, ScaleRgb(d.panel, 0.8));
}

}  // namespace

std::vector<BackgroundLayout> BackgroundLayouts() {
  std::vector<BackgroundLayout> out;
  for (const Design& d : Designs()) out.push_back({d.index, d.file, d.title, TitleBox(d), d.kept});
  return out;
}

std::vector<ScaleLayout> ScaleLayouts() { return {{2001, "scalephy.bmp", 1, kScalePiece, kScaleLabels}}; }

bool WriteBackgrounds(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                      std::string* error) {
  const auto dibs = kit.Folder("dibs");
  for (const Design& d : Designs()) {
    Drawing c = Backdrop(earth, d);
    const Area title = TitleBox(d);
    for (const Area& k : d.kept)
      if (title.Meets(k)) {
        *error = std::string(d.file) + ": the title would cover a rectangle the program draws into";
        return false;
      }
    DrawKept(c, d);
    c.Text(d.title, 607, 51, kTitleSize, true, {0, 0, 0}, Align::Right);
    c.Text(d.title, 606, 50, kTitleSize, true, MixRgb(d.panel, {255, 255, 255}, 0.55), Align::Right);
    if (d.reliefKey) {
      DrawKey(c);
      // The metric piece: the same corner, labelled in metres.
      Drawing metric(kScalePiece.width, kScalePiece.height);
      for (int y = 0; y < metric.height(); ++y)
        for (int x = 0; x < metric.width(); ++x) metric.Set(x, y, c.At(x, y));
      DrawKeyLabels(metric, true);
      DrawKeyLabels(c, false);
      if (!SaveBmp8(dibs / "scalephy.bmp", metric.Indexed(indexer), metric.width(), metric.height(), palette, error))
        return false;
    }
    if (!SaveBmp8(dibs / d.file, c.Indexed(indexer), c.width(), c.height(), palette, error)) return false;
  }
  return true;
}

}  // namespace datakit
