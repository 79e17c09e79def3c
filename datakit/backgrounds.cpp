// The modes' background designs (the rectangles each keeps clear and where its title goes), the
// drawing of the dimmed Earth behind them, and the colour keys with their labels in feet or metres.
#include "datakit/backgrounds.h"

#include <cmath>
#include <functional>

#include "datakit/dibfile.h"
#include "datakit/movies.h"
#include "datakit/topickeys.h"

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
constexpr Area kGoBackLarge = {476, 355, 66, 66};      // 509 - 33, 388 - 33
constexpr Area kGoBackSmall = {512, 356, 45, 45};
constexpr Area kCityGoBack = {476, 355, 67, 66};       // 476 or 477
constexpr Area kNarration = {61, 410, 24, 24};
constexpr Area kPlay = {94, 410, 20, 20};
constexpr Area kDateBar = {118, 399, 266, 49};         // the bar (129, 410, 243, 38) and its sunken ring
constexpr Area kClockPanel = {402, 237, 238, 120};     // the World Clock panel and its time-zone label
constexpr Area kFlyMovie = {142, 140, 364, 300};       // the movie (152, 150) 320 x 240, its play bar, Super Play
constexpr Area kFlyScreen = {152, 150, 320, 240};
constexpr Area kFlyGoBack = {543, 341, 66, 67};
constexpr Area kStoryMovie = {50, 110, 374, 300};      // the movie (60, 120) 320 x 240, its play bar, Super Play
constexpr Area kStoryScreen = {60, 120, 320, 240};
constexpr Area kLapseMovie = {60, 87, 416, 312};
constexpr Area kLapseBar = {119, 400, 367, 37};        // the time line (129, 410, 347, 17) and its ring
constexpr Area kOzoneButtons = {382, 87, 153, 170};
constexpr Area kOzoneBar = {119, 400, 264, 37};
constexpr Area kChartArea = {28, 73, 364, 392};
constexpr Area kStatPanel = {414, 87, 194, 350};
constexpr Area kYearBar = {60, 421, 312, 38};
constexpr Area kGameArea = {0, 76, 640, 404};
constexpr Area kPostcardPage = {59, 88, 416, 312};
constexpr Area kPostcardButtons = {58, 416, 62, 27};
constexpr Area kPostcardLine = {130, 418, 345, 34};

// The colour key of the physical globe: heights and depths along a bar, labels beneath.
constexpr Area kScalePiece = {0, 0, 396, 74};
constexpr Area kScaleBar = {16, 22, 364, 14};
constexpr Area kScaleLabels = {0, 38, 396, 36};
constexpr double kDeepest = -8000, kHighest = 6000;

enum class Look { Day, Physical, Political, Night };
// The colour key a background holds at its top left: the physical globe's heights and depths,
// the Geosphere's classes of height or the Hydrosphere's classes of depth.
enum class Key { None, Relief, Geo, Hydro };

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
  Key key = Key::None;
};

std::vector<Design> Designs() {
  const std::vector<Area> globeKept = {kGlobe, kSmallGlobe, kPicons, kListBorder, kGlobeButtons, kInfoLine};
  const std::vector<Area> globeBlack = {kGlobe, kSmallGlobe, kInfoLine};
  std::vector<Design> d;
  d.push_back({0, "bgenv.bmp", "Environmental Globe", kPanelTan, Look::Day, 20, globeKept, globeBlack, {kListPanel}});
  d.push_back({1, "bgphy.bmp", "Physical Globe", kPanelBlueGrey, Look::Physical, -60, globeKept, globeBlack,
               {kListPanel}, Key::Relief});
  d.push_back({2, "bgpol.bmp", "Political Globe", kPanelBrown, Look::Political, 100, globeKept, globeBlack,
               {kListPanel}});

  // The Earth-science and story globes: the globe, the lists, the info line and the buttons
  // under the globe; the three timed topics add the date or year bar.
  struct Topic {
    int index;
    const char* file;
    const char* title;
    Rgb panel;
    Look look;
    double centre;
  };
  const Topic topics[] = {{3, "bgatmos.bmp", "Atmosphere", kPanelBlueGrey, Look::Day, -30},
                          {4, "bgbiosph.bmp", "Biosphere", kPanelTan, Look::Day, 20},
                          {5, "bgcontdr.bmp", "Continental Drift", kPanelBlueGrey, Look::Physical, -20},
                          {6, "bgcrust.bmp", "Earth's Crust", kPanelBlueGrey, Look::Physical, 150},
                          {7, "bgnight.bmp", "Earth By Night", kPanelBlueGrey, Look::Night, 10},
                          {8, "bggeosph.bmp", "Geosphere", kPanelBlueGrey, Look::Physical, 90},
                          {9, "bghydros.bmp", "Hydrosphere", kPanelBlueGrey, Look::Day, -150},
                          {10, "bgtecton.bmp", "Tectonic Plates", kPanelBlueGrey, Look::Physical, 170},
                          {11, "bgclock.bmp", "World Clock", kPanelBlueGrey, Look::Night, 0},
                          {42, "glextinc.bmp", "Extinction", kPanelBlueGrey, Look::Day, 40},
                          {43, "glhabita.bmp", "Habitat Loss", kPanelBlueGrey, Look::Day, -60},
                          {44, "glnuclea.bmp", "Nuclear Energy", kPanelBlueGrey, Look::Political, 30},
                          {45, "gloilpol.bmp", "Oil Pollution", kPanelBlueGrey, Look::Political, 50},
                          {46, "gloverfi.bmp", "Overfishing", kPanelBlueGrey, Look::Physical, -30},
                          {48, "glpopula.bmp", "Population", kPanelBlueGrey, Look::Night, 80},
                          {49, "gltoxicw.bmp", "Toxic Waste", kPanelBlueGrey, Look::Political, 0}};
  for (const Topic& t : topics) {
    std::vector<Area> kept = {kGlobe, kListBorder, kInfoLine, kGoBackLarge, kNarration};
    if (t.index >= 3 && t.index <= 5) kept.insert(kept.end(), {kDateBar, kPlay});
    if (t.index == 43 || t.index == 44 || t.index == 45 || t.index == 49) kept.push_back(kGlobeButtons);
    if (t.index == 11) kept.push_back(kClockPanel);
    const Key key = t.index == 8 ? Key::Geo : t.index == 9 ? Key::Hydro : Key::None;
    d.push_back({t.index, t.file, t.title, t.panel, t.look, t.centre, kept, {kGlobe, kInfoLine}, {kListPanel}, key});
  }

  // Fly-overs and biomes: the movie and its play bar in the middle, the go-back button at the right.
  struct Movie {
    int index;
    const char* file;
    const char* title;
    Look look;
    double centre;
  };
  const Movie movies[] = {{12, "alps.bmp", "The Alps", Look::Physical, 10},
                          {13, "himalaya.bmp", "The Himalayas", Look::Physical, 85},
                          {14, "rockies.bmp", "The Rockies", Look::Physical, -110},
                          {15, "sheepmou.bmp", "Sheep Mountain", Look::Physical, -110},
                          {16, "bdesert.bmp", "Desert", Look::Day, 10},
                          {17, "bmed.bmp", "Mediterranean", Look::Day, 15},
                          {18, "bmountai.bmp", "Mountain", Look::Physical, 80},
                          {19, "brainfor.bmp", "Rainforest", Look::Day, -60},
                          {20, "bsavanna.bmp", "Savanna", Look::Day, 25},
                          {21, "btaiga.bmp", "Taiga", Look::Day, 100},
                          {22, "btempfor.bmp", "Temperate Forest", Look::Day, 0},
                          {23, "btempgra.bmp", "Temperate Grassland", Look::Day, -100},
                          {24, "btundra.bmp", "Tundra", Look::Day, -100}};
  for (const Movie& m : movies)
    d.push_back({m.index, m.file, m.title, kPanelBrown, m.look, m.centre, {kFlyMovie, kFlyGoBack}, {kFlyScreen}, {}});

  // Cities: the city view in the globe area, its zoom and narration buttons, the go-back button.
  const Movie cities[] = {{25, "bgbombay.bmp", "Bombay", Look::Night, 73},
                          {26, "bglondon.bmp", "London", Look::Night, 0},
                          {27, "bgmoscow.bmp", "Moscow", Look::Night, 38},
                          {28, "bgnewyor.bmp", "New York", Look::Night, -74},
                          {29, "bgsanfra.bmp", "San Francisco", Look::Night, -122},
                          {30, "bgtokyo.bmp", "Tokyo", Look::Night, 140}};
  for (const Movie& c : cities)
    d.push_back({c.index, c.file, c.title, kPanelBlueGrey, c.look, c.centre, {kGlobe, kGlobeButtons, kCityGoBack},
                 {kGlobe}, {}});

  // Stories: the movie at (60, 120) with its play bar, the go-back button.
  const Movie stories[] = {{31, "stacidra.bmp", "Acid Rain", Look::Day, 0},
                           {32, "stextinc.bmp", "Extinction", Look::Day, 40},
                           {33, "stglobal.bmp", "Global Warming", Look::Day, -40},
                           {34, "sthabita.bmp", "Habitat Loss", Look::Day, -60},
                           {35, "stnuclea.bmp", "Nuclear Energy", Look::Night, 30},
                           {36, "stoilpol.bmp", "Oil Pollution", Look::Day, 50},
                           {37, "stoverfi.bmp", "Overfishing", Look::Physical, -30},
                           {38, "stozone.bmp", "Ozone", Look::Day, 0},
                           {39, "stpopula.bmp", "Population", Look::Night, 80},
                           {40, "sttoxicw.bmp", "Toxic Waste", Look::Day, 0},
                           {41, "stwateru.bmp", "Water Use", Look::Day, 60}};
  for (const Movie& s : stories)
    d.push_back({s.index, s.file, s.title, kPanelBlueGrey, s.look, s.centre, {kStoryMovie, kGoBackLarge},
                 {kStoryScreen}, {}});

  // Time-lapse movies: the 416 x 312 movie, its time line and the small go-back button.
  const Movie lapses[] = {{50, "tlapacid.bmp", "Acid Rain", Look::Day, -30},
                          {51, "aralsea.bmp", "Aral Sea", Look::Day, 60},
                          {52, "pinatubo.bmp", "Mount Pinatubo", Look::Day, 120},
                          {54, "plankton.bmp", "Plankton", Look::Day, -30},
                          {55, "sealevel.bmp", "Sea Level Rise", Look::Physical, 0},
                          {56, "urbcairo.bmp", "Urbanization in Cairo", Look::Night, 31}};
  for (const Movie& l : lapses)
    d.push_back({l.index, l.file, l.title, kPanelTan, l.look, l.centre, {kLapseMovie, kLapseBar, kGoBackSmall},
                 {kLapseMovie}, {}});
  d.push_back({53, "glozone.bmp", "Ozone", kPanelTan, Look::Day, 0,
               {kGlobe, kOzoneButtons, kNarration, kPlay, kOzoneBar, kGoBackLarge}, {kGlobe}, {}});

  // Statistics, the quiz and the postcards.
  d.push_back({57, "bgstat.bmp", "Statistics", kPanelBlueGrey, Look::Political, 10, {kChartArea, kStatPanel, kYearBar},
               {kChartArea}, {kStatPanel}});
  d.push_back({58, "game.bmp", "Quiz Game", kPanelTan, Look::Day, -20, {kGameArea}, {}, {}});
  d.push_back({59, "bgpcard.bmp", "Postcards", kPanelTan, Look::Political, 20,
               {kPostcardPage, kPostcardButtons, kPostcardLine, kGoBackSmall}, {kPostcardPage}, {kPostcardLine}});
  for (Design& x : d)
    if (x.key != Key::None) x.kept.push_back(kScalePiece);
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

// The Geosphere's and Hydrosphere's keys: a box of each class's colour along the bar, the class
// limits beneath.
const std::vector<KeyClass>& ClassesOf(Key key) { return key == Key::Geo ? GeoClasses() : HydroClasses(); }

double ClassBoxX(size_t i, size_t n) { return kScaleBar.x + double(kScaleBar.width) * double(i) / double(n); }

void DrawClassKey(Drawing& c, Key key) {
  const std::vector<KeyClass>& classes = ClassesOf(key);
  c.Blend(kScalePiece, {0, 0, 0}, 0.55);
  c.Text(key == Key::Geo ? "Height of the land" : "Depth of the sea", kScaleBar.x, kScaleBar.y - 6, 12, true,
         {235, 235, 235});
  for (size_t i = 0; i < classes.size(); ++i) {
    const int x0 = int(std::lround(ClassBoxX(i, classes.size()))), x1 = int(std::lround(ClassBoxX(i + 1, classes.size())));
    c.Fill({x0, kScaleBar.y, x1 - x0, kScaleBar.height}, classes[i].colour);
  }
  c.Frame({kScaleBar.x - 1, kScaleBar.y - 1, kScaleBar.width + 2, kScaleBar.height + 2}, {20, 20, 20});
}

void DrawClassLabels(Drawing& c, Key key, bool metric) {
  const std::vector<KeyClass>& classes = ClassesOf(key);
  for (size_t i = 0; i < classes.size(); ++i) {
    const int x = int(std::lround(ClassBoxX(i, classes.size())));
    const double m = classes[i].from;
    c.Fill({x, kScaleLabels.y, 1, 4}, {235, 235, 235});
    c.Text(Thousands(int(std::lround(metric ? m : m / 0.3048))), x, kScaleLabels.y + 15, 10, false, {235, 235, 235},
           i == 0 ? Align::Left : Align::Centre);
  }
  const char* what = key == Key::Geo ? "above sea level, from" : "below sea level, from";
  c.Text(std::string(metric ? "metres " : "feet ") + what, kScaleLabels.x + 8, kScaleLabels.y + 30, 10, false,
         {210, 210, 210});
}

std::function<Rgb(double, double)> LookOf(const Earth& earth, Look look) {
  switch (look) {
    case Look::Physical: return [&earth](double a, double b) { return earth.Physical(a, b); };
    case Look::Political: return [&earth](double a, double b) { return earth.Political(a, b); };
    case Look::Night: return [&earth](double a, double b) { return earth.Night(a, b); };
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
  // A thin rule round the picture areas and the small globe, outside what the program draws.
  for (const Area& a : d.black)
    if (a.width >= 300) c.Frame({a.x - 2, a.y - 2, a.width + 4, a.height + 4}, ScaleRgb(d.panel, 0.8));
  for (const Area& a : d.black)
    if (a.x == kSmallGlobe.x && a.y == kSmallGlobe.y) c.Ring(a.x + 32, a.y + 32, 35, 1.5, ScaleRgb(d.panel, 0.8));
}

}  // namespace

std::vector<BackgroundLayout> BackgroundLayouts() {
  std::vector<BackgroundLayout> out;
  for (const Design& d : Designs()) out.push_back({d.index, d.file, d.title, TitleBox(d), d.kept, d.black});
  return out;
}

std::vector<ScaleLayout> ScaleLayouts() {
  return {{2001, "scalephy.bmp", 1, kScalePiece, kScaleLabels},
          {2106, "scalegeo.bmp", 8, kScalePiece, kScaleLabels},
          {2107, "scalehyd.bmp", 9, kScalePiece, kScaleLabels}};
}

bool WriteBackgrounds(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                      std::string* error) {
  const auto dibs = kit.Folder("dibs");
  const std::vector<Design> designs = Designs();
  // Each picture is drawn on its own, on whichever worker is free; the first failure in the
  // designs' order is the one reported.
  std::vector<std::string> errors(designs.size());
  ParallelFor(int(designs.size()), kit.threads, [&](int i) {
    const Design& d = designs[size_t(i)];
    std::string* failure = &errors[size_t(i)];
    const Area title = TitleBox(d);
    for (const Area& k : d.kept)
      if (title.Meets(k)) {
        *failure = std::string(d.file) + ": the title would cover a rectangle the program draws into";
        return;
      }
    Drawing c = Backdrop(earth, d);
    DrawKept(c, d);
    c.Text(d.title, 607, 51, kTitleSize, true, {0, 0, 0}, Align::Right);
    c.Text(d.title, 606, 50, kTitleSize, true, MixRgb(d.panel, {255, 255, 255}, 0.55), Align::Right);
    if (d.key != Key::None) {
      if (d.key == Key::Relief) DrawKey(c);
      else DrawClassKey(c, d.key);
      // The metric piece: the same corner, labelled in metres.
      Drawing metric(kScalePiece.width, kScalePiece.height);
      for (int y = 0; y < metric.height(); ++y)
        for (int x = 0; x < metric.width(); ++x) metric.Set(x, y, c.At(x, y));
      const char* file = d.key == Key::Relief ? "scalephy.bmp" : d.key == Key::Geo ? "scalegeo.bmp" : "scalehyd.bmp";
      if (d.key == Key::Relief) {
        DrawKeyLabels(metric, true);
        DrawKeyLabels(c, false);
      } else {
        DrawClassLabels(metric, d.key, true);
        DrawClassLabels(c, d.key, false);
      }
      if (!SaveBmp8(dibs / file, metric.Indexed(indexer), metric.width(), metric.height(), palette, failure)) return;
    }
    SaveBmp8(dibs / d.file, c.Indexed(indexer), c.width(), c.height(), palette, failure);
  });
  for (const std::string& e : errors)
    if (!e.empty()) {
      *error = e;
      return false;
    }
  return true;
}

}  // namespace datakit
