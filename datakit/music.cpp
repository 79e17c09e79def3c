// Renders each mode tune with fluidsynth, cuts it at a bar line within its length limits and
// writes it beside its MIDI file.
#include "datakit/music.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

const fs::path kTunes = "/usr/share/games/openttd/baseset/openmsx";
const fs::path kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// musicenv plays once when the program starts; the other two repeat while their globe shows.
constexpr TuneSpec kModeTunes[] = {{"musicenv.wav", "harp_harmony.mid", false},
                                   {"musicphy.wav", "relax_song.mid", true},
                                   {"musicpol.wav", "mosey_along_redfarn.mid", true}};

// The last bar line at or before `most` seconds, not before `least`.
bool CutAt(const std::vector<double>& bars, double least, double most, double* cut) {
  *cut = 0;
  for (double t : bars)
    if (t <= most + 1e-9) *cut = t;
  return *cut >= least;
}

bool RenderTune(const Kit& kit, const TuneSpec& t, const fs::path& folder, const fs::path& work, std::string* error) {
  std::error_code ec;
  const fs::path midi = kTunes / t.midi;
  std::vector<double> bars;
  if (!fs::exists(midi)) {
    *error = "missing source " + midi.string() + " (Debian's openttd-openmsx; run scripts/setup)";
    return false;
  }
  if (!MidiBarTimes(midi, &bars, error)) return false;
  // The full installation keeps 30-60 s; the test installation a few bars.
  double cut = 0;
  if (!CutAt(bars, kit.full() ? 30 : 6, kit.full() ? 60 : 12, &cut)) {
    *error = midi.string() + ": no bar line where the tune could be cut";
    return false;
  }
  const fs::path rendered = work / (std::string(t.wav) + ".full.wav");
  if (!RunTool({"fluidsynth", "-ni", "-q", "-g", "0.5", "-r", "22050", "-T", "wav", "-O", "s16", "-F",
                rendered.string(), kSoundFont.string(), midi.string()},
               error))
    return false;
  Wave wave;
  if (!ReadWave(rendered, &wave, error)) return false;
  if (wave.channels != 2 || wave.rate != 22050) {
    *error = rendered.string() + ": fluidsynth gave another format than stereo 22,050 Hz";
    return false;
  }
  wave.samples.resize(std::min(wave.samples.size(), size_t(std::lround(cut * wave.rate)) * 2));
  Normalise(&wave, 0.89);
  FadeEnds(&wave, 0.005, t.loops ? 0.005 : 1.5);
  if (!WriteWave(folder / t.wav, wave, error)) return false;
  fs::copy_file(midi, folder / (fs::path(t.wav).stem().string() + ".mid"), fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "cannot write " + (folder / t.wav).string() + " beside its tune";
    return false;
  }
  fs::remove(rendered, ec);
  return true;
}

}  // namespace

const TuneSpec* ModeTunes(int* count) {
  *count = int(std::size(kModeTunes));
  return kModeTunes;
}

bool WriteModeMusic(const Kit& kit, std::string* error) {
  const fs::path folder = kit.Folder("sounds");
  const fs::path work = kit.out / ".music-work";
  std::error_code ec;
  fs::create_directories(work, ec);
  if (!fs::exists(kSoundFont)) {
    *error = "missing source " + kSoundFont.string() + " (Debian's timgm6mb-soundfont; run scripts/setup)";
    return false;
  }
  // The three tunes are rendered side by side; each product is written by its own thread.
  std::vector<std::string> errors(std::size(kModeTunes));
  std::vector<std::thread> workers;
  for (size_t i = 0; i < std::size(kModeTunes); ++i)
    workers.emplace_back([&, i] { RenderTune(kit, kModeTunes[i], folder, work, &errors[i]); });
  for (std::thread& w : workers) w.join();
  for (const std::string& e : errors)
    if (!e.empty()) {
      *error = e;
      fs::remove_all(work, ec);
      return false;
    }
  fs::remove_all(work, ec);
  return true;
}

}  // namespace datakit
