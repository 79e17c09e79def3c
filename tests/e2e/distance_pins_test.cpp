// Places, distances and map pins as a person meets them, through the whole program on the test
// installation: a city typed into the search edit and chosen, a city label clicked for its line of
// facts, a measure dragged from one label to another, Set Home Location and Distance To Home; a new
// map pin named, dragged and kept, saved as "trip" in the user's folder, given a text and a picture
// in its information dialog, and after a restart opened again with its picture; and a special
// list whose Save asks for a name and leaves the installed list as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/popuplist.h"
#include "app/program.h"
#include "features/mappindialog.h"
#include "features/mappins.h"
#include "features/pindialog.h"
#include "features/pinfile.h"
#include "features/pininfo.h"
#include "globe/camera.h"
#include "globe/labels.h"
#include "globe/places.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel/hostpath.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/app_frame_fixture.h"
#include "support/e2e_fixture.h"
#include "support/files.h"
#include "support/mainwin_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::e2e::Check;
using orbel::e2e::Program;
using orbel::e2e::Queue;
using orbel::e2e::Queued;
using orbel::test::FileBytes;

// A click on its own: the clock first moves past the double-click time, so that a click soon
// after another at the same place is not taken as a double click.
void SingleClick(POINT at) {
  pt::AdvanceClock(GetDoubleClickTime() + 10);
  pt::Click(at.x, at.y);
}

// Types into a dialog's edit field in place of what it holds: a click into it, its text selected
// from the end to the start by the page and line keys (the pin text takes no Ctrl moves), then
// the keys.
void ReplaceField(HWND dialog, int id, const std::string& text) {
  const POINT at = pt::CenterOf(GetDlgItem(dialog, id));
  pt::Click(at.x, at.y);
  for (int i = 0; i < 3; ++i) pt::PressKey(VK_NEXT);
  pt::PressKey(VK_END);
  for (int i = 0; i < 3; ++i) pt::PressKey(VK_PRIOR, true);
  pt::PressKey(VK_HOME, true);
  pt::TypeText(text);
}

// The queued (drawn) place of that kind whose name begins with `name`; null when none is drawn.
const QueuedPlace* DrawnPlace(PlaceType type, const std::string& name) {
  PlaceQueue* queue = MainWindowObject ? MainWindowObject->placeQueue : nullptr;
  for (int i = 0; queue && i < queue->count; ++i)
    if (queue->places[i].type == type && std::string(queue->places[i].name).rfind(name, 0) == 0) return &queue->places[i];
  return nullptr;
}
// Another drawn city than `notThis`, away from the edge of the globe area.
const QueuedPlace* OtherDrawnCity(const std::string& notThis) {
  PlaceQueue* queue = MainWindowObject ? MainWindowObject->placeQueue : nullptr;
  for (int i = 0; queue && i < queue->count; ++i) {
    const QueuedPlace& p = queue->places[i];
    if (p.type == CITIES && std::string(p.name).rfind(notThis, 0) != 0 && p.icon.x > 80 && p.icon.x < 340 &&
        p.icon.y > 110 && p.icon.y < 360)
      return &p;
  }
  return nullptr;
}
POINT IconOnScreen(const QueuedPlace* p) { return orbel::e2e::ClientOnScreen(p->icon.x + 8, p->icon.y + 8); }
POINT LabelOnScreen(const QueuedPlace* p) { return orbel::e2e::ClientOnScreen(p->label.x + 2, p->label.y + 4); }

bool ItemEnabled(const char* path) {
  HMENU popup = nullptr;
  int position = -1;
  findMenuItemByPath(path, MainWindowObject, &popup, &position);
  return popup && !(GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED);
}

std::string InfoLine() { return MainWindowObject ? MainWindowObject->infoLineText.str() : ""; }

// The great-circle distance in miles between two places of the installation (a sphere of the
// Earth's mean radius), to check the program's figure against.
double MilesBetween(int a, int b, PlaceType type) {
  BinaryAngle la = 0, oa = 0, lb = 0, ob = 0;
  GetPlaceLatLong(GetAppInstance(), a, type, &la, &oa);
  GetPlaceLatLong(GetAppInstance(), b, type, &lb, &ob);
  const double r = M_PI / 180;
  const double p1 = BinaryAngleToDegrees(la) * r, p2 = BinaryAngleToDegrees(lb) * r;
  const double dl = (BinaryAngleToDegrees(ob) - BinaryAngleToDegrees(oa)) * r;
  const double h = std::sin((p2 - p1) / 2) * std::sin((p2 - p1) / 2) +
                   std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * 3958.76 * std::asin(std::sqrt(h));
}
// The leading number of a line such as "213 miles from Paris to London" (commas dropped), -1 for none.
double LeadingNumber(const std::string& line) {
  std::string digits;
  for (char c : line) {
    if (c == ',') continue;
    if (c < '0' || c > '9') break;
    digits += c;
  }
  return digits.empty() ? -1 : std::atof(digits.c_str());
}

// A drag with the button held, a move a step, each move drawn by the program's loop.
void AddDragSteps(Program& p, const std::string& what, POINT* from, POINT* to) {
  p.Step(what + ": the press", Queued([from] {
           pt::MoveMouse(from->x, from->y);
           pt::MouseDown(from->x, from->y);
         }));
  for (int i = 1; i <= 4; ++i)
    p.Step(what + ": a move", Queued([from, to, i] {
             pt::MoveMouse(from->x + (to->x - from->x) * i / 4, from->y + (to->y - from->y) * i / 4);
           }));
  p.Step(what + ": the release", Queued([to] { pt::MouseUp(to->x, to->y); }));
}

// ---- places and distance ----------------------------------------------------------------------

struct Found {
  int paris = 0, other = 0;
  std::string otherName;
  POINT from{}, to{};
};
Found found;

void PlacesAndDistance(Program& p) {
  // The list-type popup dropped down by a click and Cities chosen; the cities drawn from the
  // Display menu.
  p.Step("a click on the list-type popup", Queued([] {
           const POINT centre = pt::CenterOf(MainWindowObject->popupList.GetHandle());
           pt::Click(centre.x, centre.y);
         }));
  p.Step("the popup's Cities row", Queued([] {
           // The rows are drawn by the popup itself: Cities is its first.
           Check(pt::OpenMenuLevels() >= 1, "a click on the list-type popup drops its rows down");
           const PopupList& popup = MainWindowObject->popupList;
           Check(popup.itemCount() > 0 &&
                     static_cast<const PopItem*>(popup.itemAt(0))->text.str() == std::string("Cities"),
                 "the popup's first row is Cities");
           pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 0);
         }));
  p.Menu({"&Display", "&Cities"});
  // A city typed into the search edit selects its row; Return chooses it.
  p.Step("Paris typed", Queued([] {
           OrbelWin* w = MainWindowObject;
           Check(w->modeParameters.submode == CITIES, "the popup's Cities row lists the cities");
           Check((w->DisplayFlags & kShowCities) != 0, "Display, Cities draws the cities");
           Check(GetFocus() == GetMainSearchEdit(MainWindowHandle), "the search edit has the focus");
           pt::TypeText("Paris\n");
         }));
  p.Step("Paris chosen", [] {
    OrbelWin* w = MainWindowObject;
    const QueuedPlace* selected = FindSelectedQueuedPlace(w->placeQueue);
    Check(selected && GetQueuedPlaceType(selected) == CITIES && std::string(selected->name).rfind("Paris", 0) == 0,
          "the typed city is the selected place");
    if (selected) found.paris = GetQueuedPlaceID(selected);
    const std::string line = InfoLine();
    Check(line.find("Paris") != std::string::npos && line.find("Pop: ") != std::string::npos &&
              line.find(" N ") != std::string::npos,
          "the info line gives the chosen city's position, population and name (\"" + line + "\")");
    Check(ItemEnabled("&Edit\nSet Home &Location"), "a city chosen enables Set Home Location");
  });
  p.Menu({"&Edit", "Set Home &Location"});
  p.Step("another city's label clicked", Queued([] {
           OrbelWin* w = MainWindowObject;
           Check(std::string(w->homeName).rfind("Paris", 0) == 0,
                 std::string("Set Home Location makes the chosen city home (") + w->homeName + ")");
           const QueuedPlace* other = OtherDrawnCity("Paris");
           Check(other != nullptr, "another city is drawn on the globe beside Paris");
           if (!other) return;
           found.other = other->number;
           found.otherName = other->name;
           SingleClick(LabelOnScreen(other));
         }));
  p.Step("the clicked city's line", [] {
    OrbelWin* w = MainWindowObject;
    const QueuedPlace* selected = FindSelectedQueuedPlace(w->placeQueue);
    Check(selected && selected->number == found.other, "a click on a city's label selects it");
    const std::string line = InfoLine();
    Check(line.find(found.otherName) != std::string::npos && line.find("Pop: ") != std::string::npos,
          "the label click puts the city's line on the info line (\"" + line + "\")");
    // A measure dragged from that city to Paris, the button held while the loop draws it.
    const QueuedPlace* from = DrawnPlace(CITIES, found.otherName);
    const QueuedPlace* to = DrawnPlace(CITIES, "Paris");
    Check(from && to, "both cities are drawn for the measure");
    if (!from || !to) return;
    found.from = IconOnScreen(from);
    found.to = IconOnScreen(to);
  });
  AddDragSteps(p, "the measure", &found.from, &found.to);
  p.Step("the measure's line", Queued([] {
           const std::string line = InfoLine();
           const double miles = MilesBetween(found.other, found.paris, CITIES);
           const double shown = LeadingNumber(line);
           Check(line.find(" miles from " + found.otherName) != std::string::npos &&
                     line.find(" to Paris") != std::string::npos,
                 "the dragged measure names both ends (\"" + line + "\")");
           Check(std::fabs(shown - miles) <= miles * 0.01 + 1, "the measure gives the great-circle miles (" +
                                                                    std::to_string(shown) + " against " +
                                                                    std::to_string(miles) + ")");
           Check(MainWindowObject->distanceMeasure != nullptr, "the measure stays drawn after the release");
           orbel::e2e::CheckScreenPicture("work-distance-measure");
           // The measure's origin clicked again: its own line, the measure gone.
           if (const QueuedPlace* other = DrawnPlace(CITIES, found.otherName)) SingleClick(LabelOnScreen(other));
         }));
  p.Step("the city alone again", [] {
    const std::string line = InfoLine();
    Check(line.find(found.otherName) != std::string::npos && line.find(" from ") == std::string::npos,
          "a click on the city alone gives its own line again (\"" + line + "\")");
  });
  p.Menu({"&Edit", "Distance To &Home..."});
  p.Step("the distance to home", [] {
    const std::string line = InfoLine();
    const double miles = MilesBetween(found.other, found.paris, CITIES);
    Check(line.find(" miles from " + found.otherName) != std::string::npos && line.find(" to Paris") != std::string::npos,
          "Distance To Home measures from the chosen city to home (\"" + line + "\")");
    Check(std::fabs(LeadingNumber(line) - miles) <= miles * 0.01 + 1, "Distance To Home gives the great-circle miles");
    orbel::e2e::CheckScreenPicture("work-distance-home");
  });
  p.Exit();
}

TEST(PlacesAndDistance, ASearchALabelClickADraggedMeasureAndTheDistanceToHome) { orbel::e2e::Run(PlacesAndDistance); }

// ---- map pins ----------------------------------------------------------------------------------

constexpr char kPinName[] = "Cusco";
constexpr char kPinText[] = "Cusco, 3400 m";
constexpr char kSaveCaption[] = "Save Map-pin file";

struct PinRun {
  fs::path home;     // the user's home, kept over both runs
  fs::path picture;  // the BMP dropped on the pin's information dialog
  BinaryAngle latitude = 0, longitude = 0;  // where the drag ended
  POINT from{}, to{};
  std::string special;  // the installed special list's bytes before its Save
  char specialPath[260] = "";
};
PinRun pins;

// The user's data folder, C:\3dorbel\.
fs::path UserFolder() { return pins.home / ".local/share/orbel/3dorbel"; }

// Both runs are one user's: the home (and so drive C:) is the test's own, not the run's fresh one.
orbel::e2e::Options SameUser() {
  orbel::e2e::Options options;
  options.home = pins.home.string();
  return options;
}

// The drawn map pin of that name, clicked on its label.
void ClickDrawnPin(const char* name) {
  const QueuedPlace* pin = DrawnPlace(MAPPINS, name);
  Check(pin != nullptr, std::string("the pin ") + name + " is drawn on the globe");
  if (pin) SingleClick(LabelOnScreen(pin));
}

// The bytes a user's pin file holds for the one pin line: the count line, the line, and the
// check line whose value is the count line's length and each pin line's plus two.
std::string OnePinFile(const std::string& line) {
  const std::string count = "Count = 1\n";
  return count + line + "\n\x1a" + "CRC(" + std::to_string(count.size() + line.size() + 2) + ")";
}

void TheFirstPinRun(Program& p) {
  p.Menu({"&Edit", "&New Map Pin..."}, "Map Pins");
  p.Step("the pin's name typed", Queued([] {
           HWND dialog = GetMapPinDialog();
           Check(dialog && IsWindowVisible(dialog), "Edit, New Map Pin opens the Map Pins dialog");
           if (dialog) ReplaceField(dialog, kPinNameField, kPinName);
         }));
  // The pin dragged on the globe while the dialog stays open.
  p.Step("the drag's ends", [] {
    const int top = GlobeAreaTop();
    const POINT a{200, top + 150}, b{250, top + 190};
    pins.from = orbel::e2e::ClientOnScreen(a.x, a.y);
    pins.to = orbel::e2e::ClientOnScreen(b.x, b.y);
    Check(GlobePointToLatLong(theMainGlobe, ScreenPoint{b.x, b.y}, &pins.latitude, &pins.longitude) == 0,
          "the drag ends on the Earth");
  });
  AddDragSteps(p, "the pin's drag", &pins.from, &pins.to);
  p.Step("OK in the Map Pins dialog", Queued([] {
           HWND dialog = GetMapPinDialog();
           Check(dialog && IsWindowVisible(dialog), "the Map Pins dialog stays open after the drag");
           if (dialog) pt::PressButton(dialog, IDOK);
         }));
  p.Step("the new pin", [] {
    Check(GetMapPinDialog() == nullptr, "OK closes the Map Pins dialog");
    Check(GetMapPinCount() == 1, "OK keeps the new pin (" + std::to_string(GetMapPinCount()) + " pins)");
    if (GetMapPinCount() != 1) return;
    const int id = GetMapPinIDList()[0];
    Check(std::string(GetMapPinName(id)) == kPinName, std::string("the pin has the typed name (") + GetMapPinName(id) + ")");
    const PlaceRecord* r = GetMapPinRecord(id);
    Check(r && std::fabs(BinaryAngleToDegrees(r->latitude) - BinaryAngleToDegrees(pins.latitude)) < 0.001 &&
              std::fabs(BinaryAngleToDegrees(r->longitude) - BinaryAngleToDegrees(pins.longitude)) < 0.001,
          "the pin stands where the drag ended");
    orbel::e2e::CheckScreenPicture("work-pin-new");
  });
  p.Menu({"&File", "Save Map Pin List &As..."}, kSaveCaption);
  p.Step("the name trip typed", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog && pt::Caption(dialog) == kSaveCaption, "Save As opens the Save dialog");
           if (dialog) ReplaceField(dialog, 1152, "trip");
         }));
  p.Step("Save", Queued([] { pt::PressButton(pt::OpenDialog(), IDOK); }));
  p.Step("trip.pin", Queued([] {
           const fs::path trip = UserFolder() / "trip.pin";
           Check(fs::exists(trip), "Save As writes trip.pin in the user's 3dorbel folder");
           const std::string bytes = FileBytes(trip);
           const size_t eol = bytes.find('\n', 10);
           const std::string line = eol == std::string::npos || bytes.size() < 10 ? "" : bytes.substr(10, eol - 10);
           Check(line.find("nullpinfilename nullpinfilename \"Cusco\"") != std::string::npos && bytes == OnePinFile(line),
                 "trip.pin holds the count, one pin line and its check value (\"" + bytes + "\")");
           ClickDrawnPin(kPinName);
         }));
  p.Menu({"&Edit", "&Show Map Pin Info"}, kPinName);
  // The information dialog: a picture dropped on it and a text typed, then OK.
  p.Step("a picture dropped on the pin's dialog", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog && pt::Caption(dialog) == kPinName, "Show Map Pin Info opens the pin's information dialog");
           if (!dialog) return;
           POINT drop{380, 40};  // above the picture, off the controls
           ClientToScreen(dialog, &drop);
           pt::DropFiles(drop.x, drop.y, {pins.picture.string()});
         }));
  p.Step("the pin's text typed", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(PinInfoHasPicture() != 0, "the dropped BMP shows in the dialog");
           if (dialog) ReplaceField(dialog, kPinInfoText, kPinText);
         }));
  p.Step("OK in the pin's dialog", Queued([] { pt::PressButton(pt::OpenDialog(), IDOK); }));
  p.Step("the pin's numbered files", [] {
    const fs::path folder = UserFolder();
    Check(FileBytes(folder / "pint0.txt") == kPinText,
          "OK writes the typed text into the numbered pint0.txt (\"" + FileBytes(folder / "pint0.txt") + "\")");
    Check(fs::exists(folder / "pini0.bmp") && FileBytes(folder / "pini0.bmp") == FileBytes(pins.picture),
          "OK keeps the dropped picture as the numbered pini0.bmp");
  });
  p.Menu({"&File", "&Save Map Pin List"});
  p.Step("trip.pin with the pin's files", [] {
    const std::string bytes = FileBytes(UserFolder() / "trip.pin");
    Check(bytes.find("\\3dorbel\\pint0.txt ") != std::string::npos &&
              bytes.find("\\3dorbel\\pini0.bmp \"Cusco\"") != std::string::npos,
          "Save keeps the pin's two files in trip.pin (\"" + bytes + "\")");
  });
  p.Exit();
}

void TheSecondPinRun(Program& p) {
  p.Menu({"&File", "&Open Map Pin List..."}, "Load Map-pin file");
  p.Step("trip.pin typed", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog != nullptr, "Open Map Pin List opens the Open dialog");
           if (dialog) ReplaceField(dialog, 1152, "trip.pin");
         }));
  p.Step("Open", Queued([] { pt::PressButton(pt::OpenDialog(), IDOK); }));
  p.Step("the pin back", [] {
    const std::string file = GetCurrentPinFileName() ? GetCurrentPinFileName() : "";
    const std::string tail = "\\3dorbel\\trip.pin";
    Check(file.size() > tail.size() && file.substr(file.size() - tail.size()) == tail,
          "the Open dialog starts in the user's folder (" + file + ")");
    Check(GetMapPinCount() == 1 && std::string(GetMapPinName(GetMapPinIDList()[0])) == kPinName,
          "trip.pin gives its pin back");
    Check(!(MainWindowObject->DisplayFlags & kShowMapPins), "the map pins start hidden");
  });
  p.Menu({"&Display", IDM_MAPPINS});
  p.Step("the pin clicked", Queued([] {
           Check((MainWindowObject->DisplayFlags & kShowMapPins) != 0, "the Display menu's pin list item shows the pins");
           ClickDrawnPin(kPinName);
         }));
  p.Menu({"&Edit", "&Show Map Pin Info"}, kPinName);
  p.Step("the pin's text and picture back", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog && pt::Caption(dialog) == kPinName, "the pin's information dialog opens after the restart");
           if (!dialog) return;
           Check(pt::ControlText(dialog, kPinInfoText) == kPinText, "the pin's text is back");
           Check(PinInfoHasPicture() != 0, "the pin's picture is back");
           RECT r{};
           GetWindowRect(dialog, &r);
           const fs::path picture = fs::path(ORBEL_SOURCE_DIR) / "tests" / "e2e" / "pictures" / "work-pin-info.png";
           const pt::Comparison same =
               pt::CompareRegion(picture.string(), r.left, r.top, r.right - r.left, r.bottom - r.top);
           Check(same.same, "work-pin-info.png: " + same.message);
           pt::PressButton(dialog, IDCANCEL);
         }));
  // A special list opened, and its plain Save: the Save dialog, cancelled; the installed list stays.
  p.Step("the installed list read", [] {
    Check(GetModeSpecificMappinFileName(IDM_TENLARGESTCITIES, pins.specialPath) != nullptr, "the special list has a file");
    pins.special = FileBytes(plat::kernel::HostPath(pins.specialPath));
    Check(!pins.special.empty(), std::string("the installed list is read (") + pins.specialPath + ")");
  });
  p.Menu({"&File", "Open Special &List", "Ten Largest &Cities"});
  p.Step("the ten largest cities", [] {
    Check(GetMapPinCount() == 10, "Ten Largest Cities opens ten pins (" + std::to_string(GetMapPinCount()) + ")");
  });
  p.Menu({"&File", "&Save Map Pin List"}, kSaveCaption);
  p.Step("the Save dialog cancelled", Queued([] {
           HWND dialog = pt::OpenDialog();
           Check(dialog && pt::Caption(dialog) == kSaveCaption, "a special list's Save opens the Save dialog");
           if (dialog) pt::PressButton(dialog, IDCANCEL);
         }));
  p.Step("the installed list as it was", [] {
    Check(FileBytes(plat::kernel::HostPath(pins.specialPath)) == pins.special, "the installed list is byte for byte as it was");
  });
  p.Exit();
}

TEST(MapPins, ANewPinSavedWithItsTextAndPictureComesBackAfterARestartAndASpecialListStays) {
  // The user's folder over both runs: the folder the test's children share (the runs' own
  // folders lie inside it), removed at the test's end.
  const orbel::test::ChildFolders folders;
  ASSERT_FALSE(folders.path().empty());
  pins.home = fs::path(folders.path()) / "user";
  pins.picture = fs::path(folders.path()) / "cusco.bmp";
  ASSERT_TRUE(app_test::WriteSolidBmp(pins.picture.string(), 40, 30, RGB(200, 40, 40), RGB(20, 20, 220), 10, 10));
  orbel::e2e::Run(TheFirstPinRun, SameUser());
  orbel::e2e::Run(TheSecondPinRun, SameUser());
}

}  // namespace
