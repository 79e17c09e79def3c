// The vector shapes of the mode buttons (pin, magnifier, ear, chart symbols, enlarge) drawn on a
// bevelled face for each state, and the list of button files written from them.
#include "datakit/buttons.h"

#include <cmath>
#include <functional>
#include <tuple>

#include "datakit/backgrounds.h"
#include "datakit/drawing.h"
#include "datakit/dibfile.h"

namespace datakit {

namespace {

enum class State { Up, Down, Disabled };

struct Group {
  const char* stem;
  Rgb face;
};
constexpr Group kGroups[] = {{"env", kPanelTan}, {"phy", kPanelBlueGrey}, {"pol", kPanelBrown}, {"cit", {150, 156, 168}}};

// A bevelled face with its symbol; pressed, the face darkens and the symbol moves a pixel down
// and right; disabled, the symbol is embossed grey.
Drawing Button(int w, int h, Rgb face, State state, const std::function<void(Drawing&, double, double, Rgb)>& symbol) {
  Drawing c(w, h, state == State::Down ? ScaleRgb(face, 0.85) : face);
  c.Frame({0, 0, w, h}, {0, 0, 0});
  c.Bevel({1, 1, w - 2, h - 2}, 2, state != State::Down, MixRgb(face, {255, 255, 255}, 0.6), ScaleRgb(face, 0.45));
  const double shift = state == State::Down ? 1 : 0;
  if (state == State::Disabled) {
    symbol(c, 1, 1, MixRgb(face, {255, 255, 255}, 0.7));
    symbol(c, 0, 0, ScaleRgb(face, 0.6));
  } else {
    symbol(c, shift, shift, {16, 16, 16});
  }
  return c;
}

void Pin(Drawing& c, double dx, double dy, Rgb ink) {
  const bool live = ink.r < 40;  // the live symbol has a red head
  c.Line({13.5 + dx, 13 + dy}, {9 + dx, 22 + dy}, 1.6, ink);
  c.Disc(15.5 + dx, 10 + dy, 5, live ? Rgb{200, 30, 30} : ink);
  if (live) c.Disc(14 + dx, 8.5 + dy, 1.5, {255, 190, 190});
}

void Magnifier(Drawing& c, double dx, double dy, Rgb ink, bool plus) {
  c.Ring(11.5 + dx, 11.5 + dy, 6.5, 1.8, ink);
  c.Line({16 + dx, 16 + dy}, {21.5 + dx, 21.5 + dy}, 3, ink);
  c.Line({8.5 + dx, 11.5 + dy}, {14.5 + dx, 11.5 + dy}, 1.6, ink);
  if (plus) c.Line({11.5 + dx, 8.5 + dy}, {11.5 + dx, 14.5 + dy}, 1.6, ink);
}

void Ear(Drawing& c, double dx, double dy, Rgb ink) {
  // An ear in profile with two sound waves beside it.
  c.Ring(12 + dx, 12 + dy, 6, 1.8, ink);
  c.Line({16.5 + dx, 15 + dy}, {12 + dx, 21.5 + dy}, 1.8, ink);
  c.Disc(12 + dx, 12 + dy, 1.6, ink);
  c.Line({20 + dx, 8 + dy}, {21.5 + dx, 12 + dy}, 1.2, ink);
  c.Line({21.5 + dx, 12 + dy}, {20 + dx, 16 + dy}, 1.2, ink);
}

// A sequence button of the ozone time-lapse: its subject in two lines of bold text.
Drawing Sequence(const std::string& first, const std::string& second, bool down) {
  const Rgb face = kPanelTan;
  Drawing c(153, 50, down ? ScaleRgb(face, 0.85) : face);
  c.Frame({0, 0, 153, 50}, {0, 0, 0});
  c.Bevel({1, 1, 151, 48}, 2, !down, MixRgb(face, {255, 255, 255}, 0.6), ScaleRgb(face, 0.45));
  const int s = down ? 1 : 0;
  c.Text(first, 76 + s, 22 + s, 14, true, {16, 16, 16}, Align::Centre);
  c.Text(second, 76 + s, 39 + s, 14, true, {16, 16, 16}, Align::Centre);
  return c;
}

// The statistics chart buttons, 24 x 24: state b pressed (the chart shown), a released.
void ChartSymbol(Drawing& c, int chart, double d, Rgb ink) {
  switch (chart) {
    case 1:  // the shaded globe
      c.Ring(12 + d, 12 + d, 7.5, 1.5, ink);
      c.Line({4.5 + d, 12 + d}, {19.5 + d, 12 + d}, 1.2, ink);
      c.Line({12 + d, 4.5 + d}, {12 + d, 19.5 + d}, 1.2, ink);
      return;
    case 2:  // a line chart
      c.Line({5 + d, 17 + d}, {10 + d, 10 + d}, 1.6, ink);
      c.Line({10 + d, 10 + d}, {14 + d, 14 + d}, 1.6, ink);
      c.Line({14 + d, 14 + d}, {19 + d, 6 + d}, 1.6, ink);
      c.Line({4 + d, 19.5 + d}, {20 + d, 19.5 + d}, 1, ink);
      return;
    case 3:  // a scatter chart
      for (auto [x, y] : {std::pair{7.0, 16.0}, {10.0, 12.0}, {13.0, 14.0}, {15.0, 9.0}, {18.0, 7.0}})
        c.Disc(x + d, y + d, 1.6, ink);
      c.Line({4 + d, 19.5 + d}, {20 + d, 19.5 + d}, 1, ink);
      return;
    default:  // a ranking table
      for (int k = 0; k < 4; ++k) c.Fill({int(6 + d), int(6 + k * 3.5 + d), 12 - 2 * k, 2}, ink);
  }
}

// Super Play: the movie shown larger, a frame with four corner arrows.
void Enlarge(Drawing& c, double dx, double dy, Rgb ink) {
  c.Frame({int(9 + dx), int(9 + dy), 14, 14}, ink);
  for (auto [x, y, ex, ey] : {std::tuple{5.0, 5.0, 10.0, 10.0}, {27.0, 5.0, 22.0, 10.0}, {5.0, 27.0, 10.0, 22.0},
                              {27.0, 27.0, 22.0, 22.0}})
    c.Line({x + dx, y + dy}, {ex + dx, ey + dy}, 1.6, ink);
}

}  // namespace

std::vector<ButtonFile> ButtonFiles() {
  std::vector<ButtonFile> files;
  for (const Group& g : kGroups) {
    if (std::string(g.stem) != "cit")
      for (const char* s : {"u", "d"}) files.push_back({std::string(g.stem) + "mpn_" + s + ".bmp", 27, 27});
    for (const char* z : {"zin", "zot"})
      for (const char* s : {"u", "d", "x"}) files.push_back({std::string(g.stem) + z + "_" + s + ".bmp", 27, 27});
  }
  for (const char* n : {"altear.bmp", "alteardn.bmp"}) files.push_back({n, 27, 27});
  for (const char* n : {"ozone_up.bmp", "ozone_dn.bmp", "chlor_up.bmp", "chlor_dn.bmp", "ozoch_up.bmp", "ozoch_dn.bmp"})
    files.push_back({n, 153, 50});
  for (int k = 1; k <= 4; ++k)
    for (const char* s : {"_a", "_b"}) files.push_back({"stat" + std::to_string(k) + s + ".bmp", 24, 24});
  for (const char* n : {"splayup.bmp", "splaydo.bmp"}) files.push_back({n, 32, 32});
  return files;
}

bool WriteModeButtons(const Kit& kit, const Palette& palette, const ColourIndexer& indexer, std::string* error) {
  const auto dibs = kit.Folder("dibs");
  auto save = [&](const std::string& name, const Drawing& c) {
    return SaveBmp8(dibs / name, c.Indexed(indexer), c.width(), c.height(), palette, error);
  };
  const std::pair<const char*, State> states[] = {{"u", State::Up}, {"d", State::Down}, {"x", State::Disabled}};
  for (const Group& g : kGroups) {
    const std::string stem = g.stem;
    for (const auto& [suffix, state] : states) {
      if (stem != "cit" && state != State::Disabled &&
          !save(stem + "mpn_" + suffix + ".bmp", Button(27, 27, g.face, state, Pin)))
        return false;
      for (bool plus : {true, false}) {
        auto symbol = [plus](Drawing& c, double dx, double dy, Rgb ink) { Magnifier(c, dx, dy, ink, plus); };
        if (!save(stem + (plus ? "zin_" : "zot_") + suffix + ".bmp", Button(27, 27, g.face, state, symbol)))
          return false;
      }
    }
  }
  // The cities' narration pair (ear style): listening, and listening stopped (pressed).
  const Rgb city = kGroups[3].face;
  if (!save("altear.bmp", Button(27, 27, city, State::Up, Ear)) ||
      !save("alteardn.bmp", Button(27, 27, city, State::Down, Ear)))
    return false;
  // The ozone time-lapse's three sequences.
  const std::tuple<const char*, const char*, const char*> sequences[] = {
      {"ozone", "Ozone over", "Antarctica"}, {"chlor", "Chlorine", "monoxide"}, {"ozoch", "Ozone and", "chlorine"}};
  for (const auto& [stem, first, second] : sequences)
    if (!save(std::string(stem) + "_up.bmp", Sequence(first, second, false)) ||
        !save(std::string(stem) + "_dn.bmp", Sequence(first, second, true)))
      return false;
  // The statistics chart buttons: 1 globe, 2 line, 3 scatter, 4 ranking; b pressed, a released.
  for (int k = 1; k <= 4; ++k)
    for (bool pressed : {false, true}) {
      auto symbol = [k](Drawing& c, double dx, double, Rgb ink) { ChartSymbol(c, k, dx, ink); };
      if (!save("stat" + std::to_string(k) + (pressed ? "_b" : "_a") + ".bmp",
                Button(24, 24, kPanelBlueGrey, pressed ? State::Down : State::Up, symbol)))
        return false;
    }
  // Super Play, beside the movie's top right corner.
  return save("splayup.bmp", Button(32, 32, kPanelBrown, State::Up, Enlarge)) &&
         save("splaydo.bmp", Button(32, 32, kPanelBrown, State::Down, Enlarge));
}

}  // namespace datakit
