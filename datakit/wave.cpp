// WAV files read and written, the outside sound tools run without a shell, peak levels and fades,
// and the bar times read from a MIDI file.
#include "datakit/wave.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "datakit/dibfile.h"
#include "datakit/kit.h"

// WAV data is read and written byte by byte in little-endian order and MIDI sizes in big-endian,
// so the host's own byte order does not matter. ReadWave fills a Wave, which Normalise and
// FadeEnds change in place and WriteWave turns back into a file. RunTool stands apart: it starts
// another program and waits for it to end. MidiBarTimes first gathers the tempo and metre changes
// of the tracks into maps keyed by tick, then steps from bar to bar and converts each tick to
// seconds.
extern char** environ;

namespace datakit {

namespace fs = std::filesystem;

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

bool ReadWave(const fs::path& path, Wave* wave, std::string* error) {
  std::vector<uint8_t> b;
  if (!ReadFile(path, &b, error)) return false;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    *error = path.string() + " is not a WAV file";
    return false;
  }
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(&b[at + 4]);
    const uint8_t* body = &b[at + 8];
    // A chunk can claim more bytes than the file holds, so its body is cut to what is there; a
    // truncated recording still yields its samples.
    const size_t have = std::min<size_t>(size, b.size() - at - 8);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && have >= 16) {
      if (Le16(body) != 1 || Le16(body + 14) != 16) {
        *error = path.string() + " is not 16-bit PCM";
        return false;
      }
      wave->channels = Le16(body + 2);
      wave->rate = int(Le32(body + 4));
      // A data chunk is accepted only once this is set, because its samples mean nothing without a
      // rate and channel count.
      format = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0 && format) {
      wave->samples.resize(have / 2);
      for (size_t i = 0; i < wave->samples.size(); ++i) wave->samples[i] = int16_t(Le16(body + 2 * i));
      return true;
    }
    // Chunks are padded to an even length, and size leaves the padding out: a 5-byte chunk moves
    // on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  *error = path.string() + " has no sound data";
  return false;
}

bool WriteWave(const fs::path& path, const Wave& wave, std::string* error) {
  std::vector<uint8_t> b;
  const uint32_t bytes = uint32_t(wave.samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size omits its own 8-byte header: 4 bytes of WAVE, 24 of format chunk and 8 of data
  // header make the 36.
  PutLe32(b, 36 + bytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe32(b, 16);
  PutLe16(b, 1);
  PutLe16(b, uint16_t(wave.channels));
  PutLe32(b, uint32_t(wave.rate));
  PutLe32(b, uint32_t(wave.rate * wave.channels * 2));
  PutLe16(b, uint16_t(wave.channels * 2));
  PutLe16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutLe32(b, bytes);
  for (int16_t s : wave.samples) PutLe16(b, uint16_t(s));
  const fs::path temporary = path.string() + ".part";
  return WriteFile(temporary, b, error) && CommitFile(temporary, path, error);
}

bool RunTool(const std::vector<std::string>& argv, std::string* error) {
  std::vector<char*> args;
  // These pointers borrow the strings of argv, whose first entry must be the program's name; the
  // list has to end in a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    *error = "cannot run " + argv[0] + " (run scripts/setup)";
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, and status is not filled in until
  // waitpid succeeds.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal counts as failed, like one with a non-zero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string line;
    for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
    *error = argv[0] + " failed: " + line;
    return false;
  }
  return true;
}

void Normalise(Wave* wave, double peak) {
  int top = 0;
  for (int16_t s : wave->samples) top = std::max(top, std::abs(int(s)));
  if (top == 0) return;
  // With a peak of 0.9 and a loudest sample of 10000, f is about 2.949 and that sample becomes
  // 29490.
  const double f = peak * 32767.0 / top;
  for (int16_t& s : wave->samples) s = int16_t(std::clamp(std::lround(s * f), -32767L, 32767L));
}

void FadeEnds(Wave* wave, double in, double out) {
  const size_t frames = wave->samples.size() / size_t(wave->channels);
  const size_t nIn = std::min(frames, size_t(in * wave->rate)), nOut = std::min(frames, size_t(out * wave->rate));
  for (size_t f = 0; f < frames; ++f) {
    double g = 1;
    if (f < nIn) g = std::min(g, double(f) / double(nIn));
    // The last frame gets gain 0. Where the two fades overlap in a short sound, the smaller gain
    // wins.
    if (f + nOut >= frames && nOut) g = std::min(g, double(frames - 1 - f) / double(nOut));
    if (g >= 1) continue;
    for (int c = 0; c < wave->channels; ++c) {
      int16_t& s = wave->samples[f * size_t(wave->channels) + size_t(c)];
      s = int16_t(std::lround(s * g));
    }
  }
}

// The caller's list is cleared only after the whole file has been parsed, so a failure leaves it
// as it was.
bool MidiBarTimes(const fs::path& path, std::vector<double>* bars, std::string* error) {
  std::vector<uint8_t> b;
  if (!ReadFile(path, &b, error)) return false;
  auto bad = [&](const char* what) {
    *error = path.string() + ": " + what;
    return false;
  };
  if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0) return bad("not a MIDI file");
  const int tracks = b[10] << 8 | b[11];
  const int division = b[12] << 8 | b[13];
  // With the top bit clear, the division is the number of ticks in a quarter note; seconds divides
  // by it, so zero is refused too.
  if (division & 0x8000 || division == 0) return bad("time code divisions are not read");
  // Both maps start with an entry at tick 0, so each lookup finds a value; an event at tick 0
  // replaces the default.
  std::map<uint64_t, uint32_t> tempo{{0, 500000}};            // tick -> microseconds a quarter
  std::map<uint64_t, std::pair<int, int>> metre{{0, {4, 4}}};  // tick -> (beats, note value)
  uint64_t last = 0;
  size_t at = 8 + Be32(&b[4]);
  for (int t = 0; t < tracks && at + 8 <= b.size(); ++t) {
    if (std::memcmp(&b[at], "MTrk", 4) != 0) return bad("damaged track");
    const size_t end = std::min(b.size(), at + 8 + Be32(&b[at + 4]));
    size_t p = at + 8;
    uint64_t tick = 0;
    uint8_t status = 0;
    // Seven bits a byte, highest first, with the top bit set while more follow: 0x81 0x48 gives
    // 128 + 72 = 200.
    auto varlen = [&]() {
      uint32_t v = 0;
      for (int k = 0; k < 4 && p < end; ++k) {
        uint8_t c = b[p++];
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) break;
      }
      return v;
    };
    while (p < end) {
      tick += varlen();
      if (p >= end) break;
      uint8_t c = b[p];
      // A byte without the top bit is already data and stays unread: the event reuses the previous
      // status.
      if (c & 0x80) status = c, ++p;
      if (status == 0xFF) {
        if (p >= end) break;
        const uint8_t type = b[p++];
        const uint32_t len = varlen();
        if (p + len > end) return bad("damaged meta event");
        if (type == 0x51 && len == 3) tempo[tick] = uint32_t(b[p]) << 16 | uint32_t(b[p + 1]) << 8 | b[p + 2];
        if (type == 0x58 && len >= 2) metre[tick] = {b[p], 1 << b[p + 1]};
        p += len;
        status = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        p += varlen();
        status = 0;
      } else if (status >= 0x80) {
        const int kind = status & 0xF0;
        p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      } else {
        return bad("damaged event");
      }
      last = std::max(last, tick);
    }
    at = end;
  }
  // Adds up the stretches between tempo changes. At 480 ticks a quarter, with 500000 microseconds
  // changing to 250000 at tick 960, tick 1440 lies at 1.0 + 0.25 = 1.25 seconds.
  auto seconds = [&](uint64_t tick) {
    double s = 0;
    uint64_t from = 0;
    uint32_t us = 500000;
    for (const auto& [t, v] : tempo) {
      if (t >= tick) break;
      s += double(t - from) * us / division / 1e6;
      from = t, us = v;
    }
    return s + double(tick - from) * us / division / 1e6;
  };
  bars->clear();
  for (uint64_t tick = 0; tick <= last;) {
    bars->push_back(seconds(tick));
    auto m = std::prev(metre.upper_bound(tick))->second;
    // A bar's length in ticks: 6/8 at 480 ticks a quarter gives 6 * 480 * 4 / 8 = 1440.
    tick += uint64_t(m.first) * uint64_t(division) * 4 / uint64_t(m.second);
  }
  return true;
}

}  // namespace datakit
