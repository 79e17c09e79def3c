// The time bars of the timed modes: the date bars of Atmosphere and Biosphere, the year bar of
// Continental Drift (each control 20 over the globe's run of time steps, with the frame player
// that listens to it), and the time-line bars of the time-lapse movies; and the pause of the frame
// player while something else needs the screen.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/errors.h"
#include "app/frameplayer.h"
#include "app/program.h"
#include "app/timebars.h"
#include "app/timelinebar.h"
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "media/tmlnmovi.h"
#include "platform/win.h"

namespace {

// Taken from the y of each bar: on a small screen the layout moves up by the height of the caption
// and menu, otherwise by nothing.
int SmallScreenShift() { return SmallScreen ? CaptionMenuHeight : 0; }

constexpr int kTrackBitmap = 185;
// Both the size of the label buffer and the highest count AddDateBar lets through, so the bar is
// never given a count beyond its labels.
constexpr int kMaxDateLabels = 365;

// Month in the high byte, day in the low: 1 July is 7 * 256 + 1 = 1793. Later dates of a year
// therefore give larger values.
uint16_t Date(int month, int day) { return static_cast<uint16_t>(month << 8 | day); }

// The labels of a date bar: every position 1 January unless the mode has dates of its own.
// Answers false for a mode without dates.
bool FillDates(int32_t mode, std::vector<uint16_t>& dates) {
  // The whole buffer is filled before the mode is looked at, so positions past the mode's own
  // dates still hold a valid label.
  dates.assign(kMaxDateLabels, MonthDay{}.value);
  size_t n = 0;
  if (mode == 2101) {  // every day of January to June, then 1 July
    // February has 28 days, which gives 181 days for the six months and 182 labels with 1 July,
    // the count SetupVisualModeChanges asks for in this mode.
    static const int kDays[6] = {31, 28, 31, 30, 31, 30};
    for (int month = 1; month <= 6; ++month)
      for (int day = 1; day <= kDays[month - 1]; ++day) dates[n++] = Date(month, day);
    dates[n++] = Date(7, 1);
    return true;
  }
  // Two dates in each of twelve months and two more make 26 labels, again the count the mode is
  // set up with.
  if (mode == 2102) {  // the 3rd and 18th of each month; January and December the 30th too
    for (int month = 1; month <= 12; ++month) {
      dates[n++] = Date(month, 3);
      dates[n++] = Date(month, 18);
      if (month == 1 || month == 12) dates[n++] = Date(month, 30);
    }
    return true;
  }
  return false;
}

// Does not test the main window object, so callers must have done so. The bar is registered under
// kTimeBar before its window is made, and RemoveModeControl later finds it by that id.
template <typename Bar>
Bar* PlaceBar(Bar* bar, int x, int y, int width, int height) {
  OrbelWin* main = MainWindowObject;
  main->AddModeControl(bar, kTimeBar);
  bar->CreateW(main->GetHandle(), x, y - SmallScreenShift(), width, height);
  return bar;
}

// The labels of a time-line bar: the scale (null-terminated) and one text per position.
struct TimeLineLabels {
  const char* const* scale;
  const char* const* positions;
  // Counts the position texts, not the scale: the scale ends at its null, while the positions have
  // no terminator and are read by this number.
  int count;
};

constexpr const char* kAcidRainScale[] = {"1972", "1980", "1986", nullptr};
constexpr const char* kAralSeaScale[] = {"1965", "1975", "1986", "1991", nullptr};
constexpr const char* kPinatuboScale[] = {" ", "12", "1", "2", "3", "4",  "5", "6", "7", "8", "9", "10", "11",
                                          "12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", nullptr};
constexpr const char* kPinatuboPositions[] = {" ",     "12 PM", "1 AM",  "2 AM",  "3 AM",  "4 AM",
                                              "5 AM",  "6 AM",  "7 AM",  "8 AM",  "9 AM",  "10 AM",
                                              "11 AM", "12 AM", "1 PM",  "2 PM",  "3 PM",  "4 PM",
                                              "5 PM",  "6 PM",  "7 PM",  "8 PM",  "9 PM",  "10 PM"};
constexpr const char* kPlanktonScale[] = {" ", " ", " ", "June", " ", " ", " ", " ", nullptr};
constexpr const char* kPlanktonPositions[] = {"6-13", "6-14", "6-15", "6-16", "6-17", "6-18", "6-19", "6-20"};
constexpr const char* kSeaLevelScale[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                          "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                          "18", "19", "20", "21", "22", "23", "24", "25", nullptr};
constexpr const char* kCairoScale[] = {"1984", "1987", "1991", nullptr};
// Has 26 entries because mode 2406, the longest bar that borrows it, reads 26 of them.
constexpr const char* kEmpty[26] = {"", "", "", "", "", "", "", "", "", "", "", "", "",
                                    "", "", "", "", "", "", "", "", "", "", "", "", ""};
// 24 labels and the null that ends them.
static_assert(sizeof kPinatuboScale / sizeof *kPinatuboScale == 25);
// Must agree with the count given for mode 2403, or SetLabels would read past the array or leave
// texts out.
static_assert(sizeof kPinatuboPositions / sizeof *kPinatuboPositions == 24);

// On false the output is left as it was. 2404 has no entry; that mode gets its time line from
// OpenOzoneTimeLine.
bool LabelsOf(int32_t mode, TimeLineLabels* out) {
  switch (mode) {
    case 2401: *out = {kAcidRainScale, kEmpty, 3}; return true;
    case 2402: *out = {kAralSeaScale, kEmpty, 4}; return true;
    case 2403: *out = {kPinatuboScale, kPinatuboPositions, 24}; return true;
    case 2405: *out = {kPlanktonScale, kPlanktonPositions, 8}; return true;
    case 2406: *out = {kSeaLevelScale, kEmpty, 26}; return true;
    case 2407: *out = {kCairoScale, kEmpty, 3}; return true;
    default: return false;
  }
}

// The bar's labels take a count and then as many texts.
template <size_t... I>
void SetLabels(TimeLineBar* bar, const char* const* labels, std::index_sequence<I...>) {
  // The index sequence spreads the array into separate arguments: for three labels the call
  // becomes setLabels(3, labels[0], labels[1], labels[2]).
  bar->setLabels(static_cast<int>(sizeof...(I)), labels[I]...);
}
// Turns the run-time count into one known at compile time, which the expansion needs. A new count
// in LabelsOf needs a case here too, since any other number sets no labels.
void SetLabels(TimeLineBar* bar, const TimeLineLabels& labels) {
  switch (labels.count) {
    case 3: SetLabels(bar, labels.positions, std::make_index_sequence<3>()); break;
    case 4: SetLabels(bar, labels.positions, std::make_index_sequence<4>()); break;
    case 8: SetLabels(bar, labels.positions, std::make_index_sequence<8>()); break;
    case 24: SetLabels(bar, labels.positions, std::make_index_sequence<24>()); break;
    case 26: SetLabels(bar, labels.positions, std::make_index_sequence<26>()); break;
    default: break;
  }
}

}  // namespace

DateBar* AddDateBar(int32_t count, int x, int y, int width, int height) {
  OrbelWin* main = MainWindowObject;
  if (!main) return nullptr;
  if (count < 0) count = 0;
  if (count > kMaxDateLabels) count = kMaxDateLabels;
  // The globe's steps per view are set to the same count as the bar's positions. After the clamp
  // to 0 to 365 the value fits 16 bits.
  if (theMainGlobe) theMainGlobe->framesPerView = static_cast<int16_t>(count);
  std::vector<uint16_t> dates;
  // An unexpected mode is reported, and the bar is still built with the 1 January labels.
  if (!FillDates(main->modeParameters.mode, dates))
    ReportError(kErrorOwnText, 1, "AddDateBar in Orbelglo switching unexpectedly on mode %d",
                static_cast<int>(main->modeParameters.mode));
  return PlaceBar(new DateBar(dates.data(), count, MAKEINTRESOURCE(kTrackBitmap)), x, y, width, height);
}

YearBar* AddYearBar(int32_t count, int x, int y, int width, int height) {
  OrbelWin* main = MainWindowObject;
  if (!main) return nullptr;
  if (count < 0) count = 0;
  // Starts at zero throughout, and a mode other than 2103 keeps those zeros as its labels.
  std::vector<int32_t> years(static_cast<size_t>(count), 0);
  if (main->modeParameters.mode == 2103) {
    // With 41 positions the labels run from 600 at position 0, through 585 at position 1, to 0 at
    // position 40.
    for (int32_t i = 0; i < count; ++i) years[static_cast<size_t>(i)] = 600 - 15 * i;  // million years ago
  } else {
    ReportError(kErrorOwnText, 1, "AddYearBar in Orbelglo switching unexpectedly on mode %d",
                static_cast<int>(main->modeParameters.mode));
  }
  return PlaceBar(new YearBar(years.data(), count, MAKEINTRESOURCE(kTrackBitmap)), x, y, width, height);
}

int setUpTimeLineBar(int32_t mode) {
  OrbelWin* main = MainWindowObject;
  TimeLineLabels labels{};
  // Checked before anything is created, so a return of 0 leaves no movie or bar behind.
  if (!main || !LabelsOf(mode, &labels)) {
    ReportError(kErrorOwnText, 1, "setUpTimeLineBar has no label for current mode.");
    return 0;
  }
  const int shift = SmallScreenShift();
  char moviePath[260] = "", soundPath[260] = "";
  GetModeSpecificAVIFileName(mode, moviePath);
  const char* sound = GetModeSpecificSoundFileName(mode, soundPath);
  // The movie comes before the bar because its length gives the bar's last position. A mode
  // without a sound file passes an empty path.
  auto* movie = new TimeLineMovie(moviePath, sound ? soundPath : "", POINT{kGlobeAreaX, kGlobeAreaY - shift},
                                  main->GetHandle(), 1);
  auto* bar = new TimeLineBar(labels.scale, 0, kTimeBar);
  SetLabels(bar, labels);
  // The bar only refers to the movie. RemoveModeControls clears this pointer, removes the bar and
  // then deletes the movie itself.
  bar->movie = movie;
  bar->firstPosition = 0;
  // Positions count from 0, so a length of 100 ends at 99; a length of 0 gives 0 and not -1.
  bar->lastPosition = movie->length > 0 ? movie->length - 1 : 0;
  bar->positionStep = 1;
  main->AddModeControl(bar, kTimeBar);
  bar->CreateW(main->GetHandle(), 92, 411 - shift, 59, 411 - shift, 130, 410 - shift, 346, 45);
  if (HWND handle = bar->GetHandle()) ShowWindow(handle, SW_SHOW);
  return 1;
}

// A non-zero argument pauses and zero resumes. Pauses are not counted: one resume ends any number
// of them.
void OrbelWin::PauseFramePlayer(int pause) {
  if (!timeBarPlayer) {
    framePlayerPaused = 0;
    return;
  }
  if (pause) {
    // The flag is set only if the player was running, so a resume does not start a player that the
    // user had stopped. A second pause on a stopped player leaves the flag as the first one set
    // it.
    if (timeBarPlayer->IsPlaying()) {
      timeBarPlayer->stop();
      framePlayerPaused = 1;
    }
    return;
  }
  if (framePlayerPaused) {
    framePlayerPaused = 0;
    timeBarPlayer->play();
  }
}
