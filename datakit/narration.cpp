// Turns each mode's info text into spoken text (brackets dropped, the test installation's first
// sentence only) and speaks it into the mode's narration file.
#include "datakit/narration.h"

#include <filesystem>
#include <thread>

#include "datakit/infotexts.h"
#include "datakit/wave.h"

namespace datakit {

namespace fs = std::filesystem;

namespace {

// Brackets are read silently: what they hold is for the eye (licences, abbreviations).
std::string WithoutBrackets(const std::string& s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

std::string FirstSentence(const std::string& s) {
  const size_t end = s.find(". ");
  return end == std::string::npos ? s : s.substr(0, end + 1);
}

bool Speak(const Kit& kit, const Narration& n, const fs::path& folder, std::string* error) {
  const InfoText* t = FindInfoText(n.text);
  if (!t) {
    *error = n.wav + ": no info text " + n.text;
    return false;
  }
  const std::string words = kit.full() ? SpokenText(n.text) : FirstSentence(t->shows);
  const fs::path temporary = folder / (n.wav + ".part.wav");
  if (!RunTool({"espeak-ng", "-v", "en-us", "-s", "140", "-w", temporary.string(), words}, error)) return false;
  Wave wave;
  if (!ReadWave(temporary, &wave, error)) return false;
  std::error_code ec;
  fs::remove(temporary, ec);
  if (wave.channels != 1 || wave.rate != 22050) {
    *error = n.wav + ": espeak-ng gave another format than mono 22,050 Hz";
    return false;
  }
  Normalise(&wave, 0.8);
  return WriteWave(folder / n.wav, wave, error);
}

}  // namespace

std::string SpokenText(const std::string& name) {
  const InfoText* t = FindInfoText(name);
  if (!t) return "";
  std::string s = t->shows;
  if (!t->notShown.empty()) s += " " + t->notShown;
  s += " The data come from: " + t->sources;
  std::string out = WithoutBrackets(s);
  std::string tidy;
  for (char c : out) {
    if (c == ' ' && !tidy.empty() && tidy.back() == ' ') continue;
    if ((c == '.' || c == ',') && !tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    tidy += c;
  }
  return tidy;
}

bool WriteNarrations(const Kit& kit, std::string* error) {
  const fs::path folder = kit.Folder("sounds");
  const std::vector<Narration>& all = Narrations();
  std::vector<std::string> errors(all.size());
  // espeak-ng runs a process per narration; a few at a time.
  const size_t width = size_t(std::max(1, std::min(kit.threads, 8)));
  for (size_t start = 0; start < all.size(); start += width) {
    std::vector<std::thread> workers;
    for (size_t i = start; i < std::min(all.size(), start + width); ++i)
      workers.emplace_back([&, i] { Speak(kit, all[i], folder, &errors[i]); });
    for (std::thread& w : workers) w.join();
  }
  for (const std::string& e : errors)
    if (!e.empty()) {
      *error = e;
      return false;
    }
  return true;
}

}  // namespace datakit
