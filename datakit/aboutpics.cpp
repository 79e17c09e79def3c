// Draws the About box's two pictures from the day imagery and writes them in the program palette.
#include "datakit/aboutpics.h"

#include "datakit/dibfile.h"
#include "datakit/drawing.h"

namespace datakit {

bool WriteAboutPictures(const Kit& kit, const Earth& earth, const Palette& palette, const ColourIndexer& indexer,
                        std::string* error) {
  struct Picture {
    const char* file;
    bool night;
    double latitude, longitude;
  } pictures[] = {{"about.bmp", false, 20, 10}, {"ptelvex.bmp", true, 35, 120}};
  for (const Picture& p : pictures) {
    Drawing c(400, 300, {6, 8, 20});
    for (int y = 0; y < 300; ++y) c.Blend({0, y, 400, 1}, {30, 40, 80}, 0.5 * y / 300.0);
    c.Globe(340, 52, 120, p.latitude, p.longitude,
            [&](double a, double b) { return p.night ? earth.Night(a, b) : earth.Day(a, b); });
    c.Text("3D Orbel", 24, 62, 34, true, {0, 0, 0});
    c.Text("3D Orbel", 22, 60, 34, true, {240, 236, 220});
    c.Text("a reference of world geography", 24, 86, 13, false, {200, 205, 215});
    // The panel the credits scroll over: dark, with a thin light edge outside the text window.
    c.Fill({31, 106, 337, 166}, {12, 14, 24});
    c.Frame({29, 104, 341, 170}, {120, 130, 150});
    if (!SaveBmp8(kit.Folder("dibs") / p.file, c.Indexed(indexer), 400, 300, palette, error)) return false;
  }
  return true;
}

}  // namespace datakit
