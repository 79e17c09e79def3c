#include "datakit/buttons.h"

#include <cmath>
#include <functional>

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

}  // namespace

std::vector<ButtonFile> ButtonFiles() {
  std::vector<ButtonFile> files;
  for (const Group& g : kGroups) {
    if (std::string(g.stem) != "cit")
      for (const char* s : {"u", "d"}) files.push_back({std::string(g.stem) + "mpn_" + s + ".bmp", 27, 27});
    for (const char* z : {"zin", "zot"})
      for (const char* s : {"u", "d", "x"}) files.push_back({std::string(g.stem) + z + "_" + s + ".bmp", 27, 27});
  }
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
  return true;
}

}  // namespace datakit
