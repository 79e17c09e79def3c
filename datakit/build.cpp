// The build of a whole installation: the sources loaded once, then every product written in turn
// with a progress line and the globe movies laid out by the tiling tables; a failure stops it.
#include "datakit/build.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "datakit/aboutpics.h"
#include "datakit/backgrounds.h"
#include "datakit/buttons.h"
#include "datakit/cardtest.h"
#include "datakit/cityzoom.h"
#include "datakit/colourtables.h"
#include "datakit/contents.h"
#include "datakit/credits.h"
#include "datakit/earth.h"
#include "datakit/effects.h"
#include "datakit/features.h"
#include "datakit/fontfile.h"
#include "datakit/gamecountries.h"
#include "datakit/gamemovies.h"
#include "datakit/help.h"
#include "datakit/hiddenpics.h"
#include "datakit/infotexts.h"
#include "datakit/minicons.h"
#include "datakit/movies.h"
#include "datakit/music.h"
#include "datakit/narration.h"
#include "datakit/printmap.h"
#include "datakit/questions.h"
#include "datakit/palette.h"
#include "datakit/picons.h"
#include "datakit/postcards.h"
#include "datakit/places.h"
#include "datakit/render.h"
#include "datakit/sanfran.h"
#include "datakit/startup.h"
#include "datakit/stories.h"
#include "datakit/timelapse.h"
#include "datakit/tours.h"
#include "datakit/statistics.h"
#include "datakit/gamedata.h"
#include "datakit/pinfiles.h"
#include "datakit/strips.h"
#include "datakit/tiles.h"
#include "datakit/topicglobes.h"

namespace datakit {

namespace fs = std::filesystem;
using plat::vfw::AviCodec;

// A build runs as one long sequence over shared state: the loaded Earth yields the palette, the
// palette yields the colour indexer and the packed colour words, and the writers that follow draw
// on these. Writers return false and fill one error string, which Check turns into a thrown
// Failure that ends the build with 1. The resource script grows as tables are written, so it is
// saved after its last contributor. For movies, Cells fixes which view each frame number means,
// and ViewOf turns that cell into a camera. The level count returned here caps those cells: 9
// levels for the full profile, 2 for the test one.
int RenderedLevels(const Kit& kit) { return kit.full() ? 9 : 2; }

namespace {

// Thrown by Check and caught at the end of BuildInstallation, so helpers such as GlobeMovies can
// stop the build without returning a status.
struct Failure {
  std::string message;
};

// The error is taken by reference on purpose: callers fill the same string inside the first
// argument, and it is read only after both arguments are evaluated. A by-value parameter could be
// copied before the writer had set it.
void Check(bool ok, const std::string& error) {
  if (!ok) throw Failure{error};
}

// Land fraction of a square, from the heights (sampled on a 7 x 7 lattice).
double LandShare(const Earth& earth, double lat, double lon, double size) {
  int land = 0;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      // Samples sit at the centres of a 7 x 7 grid, not on its edges: a size of 7 degrees gives
      // offsets of -3, -2, -1, 0, 1, 2 and 3 from the centre latitude.
      double la = lat + size * ((i + 0.5) / 7 - 0.5);
      // Longitude steps widen by 1/cos(latitude) to keep the square about as wide as it is high on
      // the ground. At 60 degrees a size of 7 spans offsets of -6 to 6. The floor of 0.2 takes
      // over beyond about 78 degrees, limiting the widening to five times and avoiding a division
      // by nearly zero at the poles.
      double lo = lon + size * ((j + 0.5) / 7 - 0.5) / std::max(0.2, std::cos(lat * M_PI / 180));
      // Rows of a square near a pole can run past 90 degrees, so latitude is held within 89.9;
      // such rows then repeat the same latitude. Longitude is passed on unwrapped.
      if (earth.IsLand(std::clamp(la, -89.9, 89.9), lo)) ++land;
    }
  // The answer runs from 0 to 1 in steps of 1/49.
  return land / 49.0;
}

// The frames of a table's views up to `levels` zoom levels, in frame order.
std::vector<ViewCell> Cells(const TileTableSpec& t, int levels) {
  // A cell's position in this list is its frame number in the movie, so the filter must keep the
  // order of TableCells. Levels count from 0: a limit of 1 keeps just the level 0 views.
  std::vector<ViewCell> cells;
  for (const ViewCell& c : TableCells(t))
    if (c.level < levels) cells.push_back(c);
  return cells;
}

View ViewOf(const TileTableSpec& t, const ViewCell& c, int size) {
  // Levels of 15 and above take the scale of level 0, which also keeps the index below 15. The
  // callers here ask for at most 9 levels, so their cells use their own scale.
  int level = c.level < 15 ? c.level : 0;
  return {c.latitude, c.longitude, t.header.levelScale[level], t.header.cameraDistance, size, size};
}

void GlobeMovie(const Kit& kit, const std::string& name, const TileTableSpec& t, int levels, int size, AviCodec codec,
                std::vector<uint32_t> palette, const std::function<void(const View&, int, uint8_t*)>& draw) {
  // Lives until WriteMovie returns, because the drawing callback refers to it for each frame.
  std::vector<ViewCell> cells = Cells(t, levels);
  MovieSpec spec{kit.Folder("avi") / name, size, size, int(cells.size()), codec, std::move(palette)};
  std::string error;
  // The callback depends on nothing but its frame number and the pixel buffer it is given, so no
  // frame relies on another having been drawn first. The cell's level is handed to draw as well,
  // since the small globe's movie picks its imagery by it.
  Check(WriteMovie(spec, kit.threads, [&](int f, uint8_t* px) { draw(ViewOf(t, cells[size_t(f)], size), cells[size_t(f)].level, px); },
                   &error),
        error);
  Progress(name + ": " + std::to_string(cells.size()) + " frames of " + std::to_string(size) + " x " +
           std::to_string(size));
}

// Several movies of one table's views made in one pass: each view's rays are cast once for all
// of their looks. A movie of fewer frames takes the first views; one whose look is another's
// (`copyOf`) takes that movie's frames as they are.
struct GlobeLook {
  std::string name;
  // An upper limit: INT_MAX asks for as many frames as there are views, as GlobeMovies cuts it to
  // the cell count.
  int frames;
  std::vector<uint32_t> palette;
  // Set either this or grey and leave the other null; GlobeMovies passes a null pointer for an
  // empty function.
  ColourLook colour;                            // or
  std::function<uint8_t(double, double)> grey;  // a grey frame without palette
  // Index of the source movie within the same list, or -1 to render. The source must itself be
  // rendered, have at least as many frames and use the same palette, because its pixel bytes are
  // copied unchanged.
  int copyOf = -1;
};

void GlobeMovies(const Kit& kit, const TileTableSpec& t, int levels, const ColourIndexer& indexer,
                 const std::vector<GlobeLook>& looks) {
  const std::vector<ViewCell> cells = Cells(t, levels);
  constexpr int size = 312;
  std::vector<MovieSpec> specs;
  for (const GlobeLook& l : looks)
    specs.push_back({kit.Folder("avi") / l.name, size, size, std::min(l.frames, int(cells.size())), AviCodec::Png, l.palette});
  std::string error;
  Check(WriteMovies(specs, kit.threads,
                    [&](int f, const std::vector<uint8_t*>& px) {
                      std::vector<LookFrame> frames;
                      // One entry per look, in the order of looks, so index k means the same movie
                      // in looks, frames and px. A copied look gets a null target here and is
                      // filled after the rendering.
                      for (size_t k = 0; k < looks.size(); ++k)
                        frames.push_back({looks[k].colour ? &looks[k].colour : nullptr,
                                          looks[k].grey ? &looks[k].grey : nullptr,
                                          looks[k].copyOf < 0 ? px[k] : nullptr});
                      RenderLooks(ViewOf(t, cells[size_t(f)], size), frames, &indexer);
                      // Copying has to wait until RenderLooks has filled the source's buffer. A
                      // null px[k] means this movie takes no frame here and is passed over;
                      // otherwise 312 x 312 = 97344 bytes are copied.
                      for (size_t k = 0; k < looks.size(); ++k)
                        if (looks[k].copyOf >= 0 && px[k]) std::copy_n(px[size_t(looks[k].copyOf)], size * size, px[k]);
                    },
                    &error),
        error);
  for (const MovieSpec& m : specs)
    Progress(m.path.filename().string() + ": " + std::to_string(m.frames) + " frames of " + std::to_string(size) + " x " +
             std::to_string(size));
}

// Whether the first `count` views of two tables are the same views.
bool SameViews(const TileTableSpec& a, int levelsA, const TileTableSpec& b, int levelsB, size_t count) {
  const std::vector<ViewCell> ca = Cells(a, levelsA), cb = Cells(b, levelsB);
  // Guards the indexing below; a table with too few views cannot share its frames.
  if (ca.size() < count || cb.size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    // Both views are built at the same size, so only position, scale and camera distance can
    // differ. They are compared exactly: the slightest difference answers false, and the caller
    // then renders the topic globes in a pass of their own.
    const View va = ViewOf(a, ca[i], 312), vb = ViewOf(b, cb[i], 312);
    if (va.latitude != vb.latitude || va.longitude != vb.longitude || va.scale != vb.scale ||
        va.cameraDistance != vb.cameraDistance)
      return false;
  }
  return true;
}

std::string IniText() {
  std::string s;
  // Ends each line with CR LF, the usual form of a Windows ini file.
  auto line = [&](const std::string& l) { s += l + "\r\n"; };
  line("[InstallPaths]");
  for (const char* k : {"sounds", "bitmaps", "jpegs", "stats", "avi", "pins", "help"}) {
    std::string folder = k;
    // Two keys share one folder: both "bitmaps" and "jpegs" are written as ".\dibs\", while the
    // other keys name a folder like themselves, as in "avi=.\avi\".
    if (folder == "bitmaps" || folder == "jpegs") folder = "dibs";
    line(std::string(k) + "=.\\" + folder + "\\");
  }
  line("postcard=.");
  line("game=.");
  line("");
  line("[Sounds]");
  line("Music=0");
  line("Narration=1");
  line("Volume=4");
  line("");
  line("[Preferences]");
  line("Time Zone=-8");
  line("");
  // The credits have no file category of their own: the About box finds them here.
  line("[Specific Files]");
  line("credits.=.\\credits.");
  return s;
}

}  // namespace

int BuildInstallation(const Kit& kit) {
  try {
    std::string error;
    Progress(std::string("building the ") + (kit.full() ? "full" : "test") + " installation in " + kit.out.string());
    // The old stamp goes first and the new one is written last, so a build that stops part way
    // leaves no stamp vouching for a half-replaced folder.
    fs::remove(kit.out / "datakit.stamp");
    Earth earth;
    Check(LoadEarth(kit, &earth, &error), error);
    Progress("sources: imagery " + std::to_string(earth.day.width) + " x " + std::to_string(earth.day.height) +
             ", heights " + std::to_string(earth.elevation.width) + " x " + std::to_string(earth.elevation.height) +
             ", " + std::to_string(earth.countries.countries.size()) + " countries, states and territories");

    // Colour tables.
    Palette palette = BuildProgramPalette(PaletteSamples(earth));
    Check(WriteText(kit.Folder("stats") / "orbelpal.sts", PaletteFileText(palette), &error), error);
    Check(WriteFile(kit.Folder("stats") / "paltable.sts", BuildLookupTable(palette), &error), error);
    Check(WriteFile(kit.Folder("stats") / "POLICLUT.STS", PoliticalColourTable(earth.political), &error), error);
    Check(WriteFile(kit.Folder("stats") / "blends.sts", BlendTables(palette), &error), error);
    Progress("orbelpal.sts, paltable.sts, POLICLUT.STS, blends.sts");
    // Built from the finished palette and shared by the picture and movie writers below, so their
    // pixel indices agree with the colours in orbelpal.sts.
    const ColourIndexer indexer(palette);
    const std::vector<uint32_t> words = PaletteWords(palette);

    // Tiling tables.
    TileTableSpec main = MainTable([&](double lat, double lon, double size) { return LandShare(earth, lat, lon, size); });
    // The list holds a copy of the main table; main itself is used again for the quiz mix and the
    // globe movies, which keeps their views in step with the resource written here.
    std::vector<TileTableSpec> tables = {main, TopicTable(), SmallGlobeTable(), PoleBandTable(16103),
                                         CityViewTable(), TimeGridTable(), PoleBandTable(16106)};
    // Grows through each writer that is handed &rc, so those calls must come before orbelgen.rc is
    // written; a line added later would be lost.
    std::string rc = "// Generated by the data kit: the binary resources of the sample installation.\r\n";
    for (const TileTableSpec& t : tables) {
      std::string file = "tile" + std::to_string(t.id) + ".bin";
      Check(WriteFile(kit.Resources() / file, EncodeTable(t), &error), error);
      // A table with id 16103 is stored as tile16103.bin and adds the line: 16103 TILE
      // "tile16103.bin".
      rc += std::to_string(t.id) + " TILE \"" + file + "\"\r\n";
    }
    // Filled by WritePlaceTables and read by the flag, mini icon, postcard and game country
    // writers, which therefore have to follow it.
    std::vector<CountryPlace> places;
    Check(WritePlaceTables(kit, earth, &rc, &places, &error), error);
    Check(WriteFeatureTables(kit, earth, &rc, &error), error);
    Check(WriteCityZoom(kit, earth, indexer, words, &rc, &error), error);
    Check(WriteFlagPicons(kit, places, indexer, words, &rc, &error), error);
    Check(WriteMiniIcons(kit, places, palette, indexer, &rc, &error), error);
    Check(WriteExhibitPicons(kit, earth, indexer, words, &rc, &error), error);
    Check(WriteStartupPictures(kit, earth, palette, indexer, &error), error);
    Check(WriteHiddenPictures(kit, earth, palette, indexer, &rc, &error), error);
    Check(WriteStatistics(kit, earth.countries, earth.elevation, &rc, &error), error);
    Check(WriteCustomQuestions(kit, &error), error);
    Progress("game\\customqu.txt: the quiz's questions from world-countries and the mountain, river and lake tables");
    Check(WriteGameMix(kit, main, &error), error);
    Check(WriteEmptyPinText(kit, &error), error);
    Progress("gamemix.sts (the quiz's writer on the main globe) and emptypin.sts");
    Check(WritePinFiles(kit, earth, indexer, palette, &error), error);
    Check(WritePostcards(kit, earth, places, palette, indexer, &rc, &error), error);
    Progress("postcards: RCDATA 27200 and a folder for each country, state and territory");
    Check(WriteGameCountries(kit, places, palette, indexer, &rc, &error), error);
    Check(WriteText(kit.Resources() / "orbelgen.rc", rc, &error), error);
    Progress("orbelgen.rc: the script of the generated resources");

    // What the main window shows from its start: backgrounds, strips, buttons, sounds.
    Check(WriteBackgrounds(kit, earth, palette, indexer, &error), error);
    Progress("backgrounds: " + std::to_string(BackgroundLayouts().size()) + " pictures, scalephy.bmp, scalegeo.bmp, scalehyd.bmp");
    Check(WriteListStrips(kit, palette, indexer, &error), error);
    Progress("list strips envstr, phystr, polstr, othstr (8 and 24 bits)");
    Check(WriteContentsStrips(kit, earth, palette, indexer, &error), error);
    Progress("Contents menu strips contents.bmp and cont_hil.bmp");
    Check(WriteModeButtons(kit, palette, indexer, &error), error);
    Progress("button files: " + std::to_string(ButtonFiles().size()));
    Check(WriteSoundEffects(kit, &error), error);
    Progress("trans.wav and quizsnd0-9.wav");
    Check(WriteModeMusic(kit, &error), error);
    Progress("musicenv.wav, musicphy.wav, musicpol.wav (OpenMSX tunes, MIDI beside them)");
    Check(WriteInfoTexts(kit, &error), error);
    Progress("info texts: " + std::to_string(InfoTexts().size()) + " .sts files");
    Check(WriteNarrations(kit, &error), error);
    Progress("narrations: " + std::to_string(Narrations().size()) + " spoken by espeak-ng");
    Check(WriteAboutPictures(kit, earth, palette, indexer, &error), error);
    Progress("about.bmp and ptelvex.bmp");
    Check(WriteCardTestPictures(kit, earth, palette, indexer, &error), error);
    Progress("video card test: tbig8.bmp, tbig24.bmp, tshnk8/16/24/32.bmp (shrunk by the layer's StretchBlt)");
    Check(WriteHelp(kit, &error), error);
    Progress("help: the HTML rendition of 3dorbel.hlp, " + std::to_string(HelpPages().size()) + " pages");
    Check(WriteCountryPrintMap(kit, earth, palette, &error), error);
    Progress("cntryprn.bmp: the countries for printing, 1440 x 720");
    Progress("TILE 16100-16106: main table " + std::to_string(main.rects.size()) + " rectangles, " +
             std::to_string(main.frames) + " frames");

    // Globe movies.
    const int levels = RenderedLevels(kit);
    std::vector<uint32_t> grey;
    // Entry i has all three components equal to i, so a pixel's byte is its brightness: 128
    // becomes 0x808080.
    for (uint32_t i = 0; i < 256; ++i) grey.push_back(i << 16 | i << 8 | i);
    // The main globes share their views' rays; so do the topic table's day and night globes,
    // whose views are the main table's first level (then the day globe's frames are genv's).
    const ColourLook day = [&](double la, double lo) { return earth.Day(la, lo); };
    const ColourLook night = [&](double la, double lo) { return earth.Night(la, lo); };
    // Counts the level 0 views, the only ones the day and night globes use.
    const int topicFrames = int(Cells(TopicTable(), 1).size());
    // Sharing needs the main table to begin with exactly these views in the same order, since a
    // shorter movie takes the first frames of the pass.
    const bool topicShared = SameViews(main, levels, TopicTable(), 1, size_t(topicFrames));
    // The order matters: genv.avi must stay first, because the day globe below refers to it by
    // index 0.
    std::vector<GlobeLook> mainLooks = {
        {"genv.avi", INT_MAX, words, day, nullptr},
        {"gphys.avi", INT_MAX, words, [&](double la, double lo) { return earth.Physical(la, lo); }, nullptr},
        {"gshaded.avi", INT_MAX, grey, nullptr, [&](double la, double lo) { return earth.Shaded(la, lo); }}};
    if (topicShared) {
      // Copying from entry 0 works because genv.avi has the same day imagery and the same palette
      // words. The night globe has other imagery, so it shares the rays but is rendered.
      mainLooks.push_back({"GDAY.AVI", topicFrames, words, day, nullptr, 0});
      mainLooks.push_back({"gnight.avi", topicFrames, words, night, nullptr});
    }
    GlobeMovies(kit, main, levels, indexer, mainLooks);
    // RenderIndex is given no colour indexer: the country pixel values go into the frame as they
    // are, not matched to the nearest palette colour.
    GlobeMovie(kit, "gcountry.avi", main, levels, 312, AviCodec::Rle8, words, [&](const View& v, int, uint8_t* px) {
      RenderIndex(v, [&](double la, double lo) { return earth.CountryPixel(la, lo); }, px);
    });
    // Here the level selects the imagery: level 0 shows the day picture, 1 the physical one and 2
    // the political one, which is why exactly 3 levels are asked for.
    GlobeMovie(kit, "gslave.avi", SmallGlobeTable(), 3, 64, AviCodec::Png, words,
               [&](const View& v, int look, uint8_t* px) {
                 if (look == 0) return RenderColour(v, [&](double a, double b) { return earth.Day(a, b); }, indexer, px);
                 if (look == 1) return RenderColour(v, [&](double a, double b) { return earth.Physical(a, b); }, indexer, px);
                 RenderColour(v, [&](double a, double b) { return earth.Political(a, b); }, indexer, px);
               });
    // When the views differ, both movies still get made, in a separate pass over the topic table;
    // neither is marked as a copy, since genv.avi is not in this list.
    if (!topicShared) GlobeMovies(kit, TopicTable(), 1, indexer, {{"GDAY.AVI", INT_MAX, words, day, nullptr},
                                                                  {"gnight.avi", INT_MAX, words, night, nullptr}});
    Check(WriteTopicGlobes(kit, earth, indexer, words, &error), error);
    Check(WriteSanFrancisco(kit, earth, indexer, words, &error), error);
    Check(WriteTimeLapseMovies(kit, earth, indexer, words, &error), error);
    Check(WriteTourMovies(kit, earth, indexer, words, &error), error);
    Check(WriteStoryMovies(kit, earth, indexer, words, &error), error);
    Check(WriteGameMovies(kit, earth, indexer, words, &error), error);

    // The font file, beside orbel.ini where the program adds it from.
    const fs::path liberation = "/usr/share/fonts/truetype/liberation";
    std::vector<std::vector<uint8_t>> fonts;
    for (const BitmapFaceSpec& face : {BitmapFaceSpec{"Orbel 10", liberation / "LiberationSans-Regular.ttf", 10, 400},
                                       BitmapFaceSpec{"OrbelB 11", liberation / "LiberationSans-Bold.ttf", 11, 700},
                                       BitmapFaceSpec{"OrbelXB 11", liberation / "LiberationSans-Bold.ttf", 11, 800}}) {
      // The empty entry is added first so that RasteriseFace can fill it in place; the pointer to
      // it is used before the vector grows again.
      fonts.emplace_back();
      Check(RasteriseFace(face, &fonts.back(), &error), error);
    }
    // The faces are passed in the order in which the description string names them.
    Check(WriteFile(kit.out / "orbelft.fon", BuildFontFile(fonts, "FONTRES 100,96,96 : Orbel 10, OrbelB 11, OrbelXB 11"),
                    &error),
          error);
    Progress("orbelft.fon: Orbel 10, OrbelB 11, OrbelXB 11");
    Check(WriteText(kit.out / "orbel.ini", IniText(), &error), error);
    Progress("orbel.ini: [InstallPaths], [Sounds], [Preferences], [Specific Files]");
    Check(WriteCredits(kit, &error), error);
    Progress("credits.");
    // Comes after the last product, so it is reached only if no check above has thrown. A test
    // build writes "profile=test" and then the kit's version on the next line.
    Check(WriteText(kit.out / "datakit.stamp",
                    std::string("profile=") + (kit.full() ? "full" : "test") + "\nversion=" + kKitVersion + "\n", &error),
          error);
    Progress("done");
    return 0;
  } catch (const Failure& f) {
    // Products written before the failure stay on disk; nothing is rolled back here.
    std::fprintf(stderr, "datakit: %s\n", f.message.c_str());
    return 1;
  }
}

}  // namespace datakit
