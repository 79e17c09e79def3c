// Places, distances and map pins as a person meets them, in-process through WinMain on the test
// installation: a city typed into the search edit and chosen, a city label clicked for its line of
// facts, a measure dragged from one label to another, Set Home Location and Distance To Home; a new
// map pin named, dragged and kept, saved as "trip" in the user's folder, given a text and a picture
// in its information dialog, and after a restart opened again with its picture; and a special
// list whose Save asks for a name and leaves the installed list as it was.
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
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
#include "globe/tiling.h"
#include "mainwin/orbelwin.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/hostpath.h"
#include "platform/layer.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/testing.h"
#include "platform/user/menu_track.h"
#include "platform/win.h"
#include "resources/orbelids.h"
#include "support/app_frame_fixture.h"
#include "support/mainwin_fixture.h"
#include "e2e/work_steps.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
using orbel::test::Check;
using orbel::test::EndChild;
using namespace e2e_work;

// The queued (drawn) place of that kind whose name begins with `name`; null when none is drawn.
const QueuedPlace* DrawnPlace(PlaceType type, const std::string& name) {
  PlaceQueue* queue = MainWindowObject ? MainWindowObject->placeQueue : nullptr;
  for (int i = 0; queue && i < queue->count; ++i)
    if (queue->places[i].type == type && std::string(queue->places[i].name).rfind(name, 0) == 0) return &queue->places[i];
  return nullptr;
}
// Another drawn city than `not`, away from the edge of the globe area.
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
// The middle of a drawn place's icon, on the screen.
POINT IconOnScreen(const QueuedPlace* p) { return OnScreen(POINT{p->icon.x + 8, p->icon.y + 8}); }

bool HomeItemEnabled(const char* path) {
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

// ---- places and distance ----------------------------------------------------------------------

struct Found {
  int paris = 0, other = 0;
  std::string otherName;
  POINT from{}, to{};
};
Found found;

void ThePlacesAndDistanceRun(const fs::path& user) {
  orbel::test::RoadFolder folder;
  HINSTANCE module = StartRun(folder, user);

  // The list-type popup dropped down by a click and Cities chosen; the cities drawn from the
  // Display menu.
  Steps().Add([] {
    const POINT centre = pt::CenterOf(MainWindowObject->popupList.GetHandle());
    pt::Click(centre.x, centre.y);
  });
  Steps().Add([] {
    // The rows are drawn by the popup itself: Cities is its first.
    Check(pt::OpenMenuLevels() >= 1, "a click on the list-type popup drops its rows down");
    const PopupList& popup = MainWindowObject->popupList;
    Check(popup.itemCount() > 0 && static_cast<const PopItem*>(popup.itemAt(0))->text.str() == std::string("Cities"),
          "the popup's first row is Cities");
    pt::ClickMenuItem(pt::OpenMenuLevels() - 1, 0);
  });
  AddMenuSteps("&Display", {"&Cities"});
  // A city typed into the search edit selects its row; Return chooses it.
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(w->modeParameters.submode == CITIES, "the popup's Cities row lists the cities");
    Check((w->DisplayFlags & kShowCities) != 0, "Display, Cities draws the cities");
    Check(GetFocus() == GetMainSearchEdit(MainWindowHandle), "the search edit has the focus");
    pt::TypeText("Paris\n");
  });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    const QueuedPlace* selected = FindSelectedQueuedPlace(w->placeQueue);
    Check(selected && GetQueuedPlaceType(selected) == CITIES && std::string(selected->name).rfind("Paris", 0) == 0,
          "the typed city is the selected place");
    if (selected) found.paris = GetQueuedPlaceID(selected);
    const std::string line = InfoLine();
    Check(line.find("Paris") != std::string::npos && line.find("Pop: ") != std::string::npos &&
              line.find(" N ") != std::string::npos,
          "the info line gives the chosen city's position, population and name (\"" + line + "\")");
    Check(HomeItemEnabled("&Edit\nSet Home &Location"), "a city chosen enables Set Home Location");
    ClickMenuBar("&Edit");
  });
  Steps().Add([] { ClickOpenMenuItem("Set Home &Location"); });
  Steps().Add([] {
    OrbelWin* w = MainWindowObject;
    Check(std::string(w->homeName).rfind("Paris", 0) == 0,
          std::string("Set Home Location makes the chosen city home (") + w->homeName + ")");
    // A click on another city's label: its own line.
    const QueuedPlace* other = OtherDrawnCity("Paris");
    Check(other != nullptr, "another city is drawn on the globe beside Paris");
    if (!other) return;
    found.other = other->number;
    found.otherName = other->name;
    SingleClick(OnScreen(POINT{other->label.x + 2, other->label.y + 4}));
  });
  Steps().Add([] {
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
    pt::MoveMouse(found.from.x, found.from.y);
    pt::MouseDown(found.from.x, found.from.y);
  });
  for (int i = 1; i <= 4; ++i)
    Steps().Add([i] {
      const POINT a = found.from, b = found.to;
      pt::MoveMouse(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
    });
  Steps().Add([] { pt::MouseUp(found.to.x, found.to.y); });
  Steps().Add([] {
    const std::string line = InfoLine();
    const double miles = MilesBetween(found.other, found.paris, CITIES);
    const double shown = LeadingNumber(line);
    Check(line.find(" miles from " + found.otherName) != std::string::npos && line.find(" to Paris") != std::string::npos,
          "the dragged measure names both ends (\"" + line + "\")");
    Check(std::fabs(shown - miles) <= miles * 0.01 + 1,
          "the measure gives the great-circle miles (" + std::to_string(shown) + " against " + std::to_string(miles) + ")");
    Check(MainWindowObject->distanceMeasure != nullptr, "the measure stays drawn after the release");
    CheckScreen("work-distance-measure.png");
    // The measure's origin clicked again: its own line, the measure gone.
    const QueuedPlace* other = DrawnPlace(CITIES, found.otherName);
    if (other) SingleClick(OnScreen(POINT{other->label.x + 2, other->label.y + 4}));
  });
  Steps().Add([] {
    const std::string line = InfoLine();
    Check(line.find(found.otherName) != std::string::npos && line.find(" from ") == std::string::npos,
          "a click on the city alone gives its own line again (\"" + line + "\")");
    ClickMenuBar("&Edit");
  });
  Steps().Add([] { ClickOpenMenuItem("Distance To &Home..."); });
  Steps().Add([] {
    const std::string line = InfoLine();
    const double miles = MilesBetween(found.other, found.paris, CITIES);
    Check(line.find(" miles from " + found.otherName) != std::string::npos && line.find(" to Paris") != std::string::npos,
          "Distance To Home measures from the chosen city to home (\"" + line + "\")");
    Check(std::fabs(LeadingNumber(line) - miles) <= miles * 0.01 + 1, "Distance To Home gives the great-circle miles");
    CheckScreen("work-distance-home.png");
  });
  AddExitSteps();

  const int answer = WinMain(module, nullptr, const_cast<char*>(""), 1);
  char home[80] = "";
  GetPrivateProfileString("Home Location", "Home Location Name", "", home, sizeof home, ".\\orbel.ini");
  Check(std::string(home).rfind("Paris", 0) == 0, std::string("the home location is kept in orbel.ini (") + home + ")");
  EndChild(answer);
}

TEST(PlacesAndDistance, ASearchALabelClickADraggedMeasureAndTheDistanceToHome) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  const fs::path user = fs::path(folders.path()) / "user";
  EXPECT_EXIT(ThePlacesAndDistanceRun(user), testing::ExitedWithCode(0), testing::IsEmpty());
}

// ---- map pins ----------------------------------------------------------------------------------

constexpr char kPinName[] = "Cusco";
constexpr char kPinText[] = "Cusco, 3400 m";

struct PinRun {
  fs::path user;     // the user's folder: windows\ and 3dorbel\ inside
  fs::path picture;  // the BMP dropped on the pin's information dialog
  BinaryAngle latitude = 0, longitude = 0;  // where the drag ended
  POINT from{}, to{};
  std::string special;  // the installed special list's bytes before its Save
  char specialPath[260] = "";
};
PinRun pins;

HWND MapPinDialogShown() {
  HWND dialog = GetMapPinDialog();
  return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

// The drawn map pin of that name, clicked on its label.
bool ClickDrawnPin(const char* name) {
  const QueuedPlace* pin = DrawnPlace(MAPPINS, name);
  Check(pin != nullptr, std::string("the pin ") + name + " is drawn on the globe");
  if (!pin) return false;
  SingleClick(OnScreen(POINT{pin->label.x + 2, pin->label.y + 4}));
  return true;
}

// The bytes a user's pin file holds for the one pin line: the count line, the line, and the
// check line whose value is the count line's length and each pin line's plus two.
std::string OnePinFile(const std::string& line) {
  const std::string count = "Count = 1\n";
  return count + line + "\n\x1a" + "CRC(" + std::to_string(count.size() + line.size() + 2) + ")";
}

void TheFirstPinRun() {
  orbel::test::RoadFolder folder;
  HINSTANCE module = StartRun(folder, pins.user);

  AddMenuSteps("&Edit", {"&New Map Pin..."});
  Steps().Add([] {
    HWND dialog = MapPinDialogShown();
    Check(dialog != nullptr, "Edit, New Map Pin opens the Map Pins dialog");
    if (!dialog) return;
    ReplaceField(dialog, kPinNameField, kPinName);
  });
  // The pin dragged on the globe while the dialog stays open.
  Steps().Add([] {
    const int top = GlobeAreaTop();
    const POINT a{200, top + 150}, b{250, top + 190};
    pins.from = OnScreen(a);
    pins.to = OnScreen(b);
    Check(GlobePointToLatLong(theMainGlobe, ScreenPoint{b.x, b.y}, &pins.latitude, &pins.longitude) == 0,
          "the drag ends on the Earth");
    pt::MoveMouse(pins.from.x, pins.from.y);
    pt::MouseDown(pins.from.x, pins.from.y);
  });
  for (int i = 1; i <= 4; ++i)
    Steps().Add([i] {
      const POINT a = pins.from, b = pins.to;
      pt::MoveMouse(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
    });
  Steps().Add([] { pt::MouseUp(pins.to.x, pins.to.y); });
  Steps().Add([] {
    HWND dialog = MapPinDialogShown();
    Check(dialog != nullptr, "the Map Pins dialog stays open after the drag");
    if (dialog) pt::PressButton(dialog, IDOK);
  });
  Steps().Add([] {
    Check(GetMapPinDialog() == nullptr, "OK closes the Map Pins dialog");
    Check(GetMapPinCount() == 1, "OK keeps the new pin (" + std::to_string(GetMapPinCount()) + " pins)");
    if (GetMapPinCount() != 1) return;
    const int id = GetMapPinIDList()[0];
    Check(std::string(GetMapPinName(id)) == kPinName, std::string("the pin has the typed name (") + GetMapPinName(id) + ")");
    const PlaceRecord* r = GetMapPinRecord(id);
    Check(r && std::fabs(BinaryAngleToDegrees(r->latitude) - BinaryAngleToDegrees(pins.latitude)) < 0.001 &&
              std::fabs(BinaryAngleToDegrees(r->longitude) - BinaryAngleToDegrees(pins.longitude)) < 0.001,
          "the pin stands where the drag ended");
    CheckScreen("work-pin-new.png");
    ClickMenuBar("&File");
  });
  Steps().Add([] { ClickOpenMenuItem("Save Map Pin List &As..."); });
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Save Map-pin file", "Save As opens the Save dialog");
    if (!dialog) return;
    ReplaceField(dialog, 1152, "trip");
  });
  Steps().Add([] { pt::PressButton(pt::OpenDialog(), IDOK); });
  Steps().Add([] {
    const fs::path trip = pins.user / "3dorbel" / "trip.pin";
    Check(fs::exists(trip), "Save As writes C:\\...\\3dorbel\\trip.pin in the user's folder");
    const std::string bytes = Bytes(trip);
    const size_t eol = bytes.find('\n', 10);
    const std::string line = eol == std::string::npos || bytes.size() < 10 ? "" : bytes.substr(10, eol - 10);
    Check(line.find("nullpinfilename nullpinfilename \"Cusco\"") != std::string::npos && bytes == OnePinFile(line),
          "trip.pin holds the count, one pin line and its check value (\"" + bytes + "\")");
    ClickDrawnPin(kPinName);
  });
  AddMenuSteps("&Edit", {"&Show Map Pin Info"});
  // The information dialog: a picture dropped on it and a text typed, then OK.
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == kPinName, "Show Map Pin Info opens the pin's information dialog");
    if (!dialog) return;
    POINT drop{380, 40};  // above the picture, off the controls
    ClientToScreen(dialog, &drop);
    pt::DropFiles(drop.x, drop.y, {pins.picture.string()});
  });
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(PinInfoHasPicture() != 0, "the dropped BMP shows in the dialog");
    ReplaceField(dialog, kPinInfoText, kPinText);
  });
  Steps().Add([] { pt::PressButton(pt::OpenDialog(), IDOK); });
  Steps().Add([] {
    const fs::path folder = pins.user / "3dorbel";
    Check(Bytes(folder / "pint0.txt") == kPinText,
          "OK writes the typed text into the numbered pint0.txt (\"" + Bytes(folder / "pint0.txt") + "\")");
    Check(fs::exists(folder / "pini0.bmp") && Bytes(folder / "pini0.bmp") == Bytes(pins.picture),
          "OK keeps the dropped picture as the numbered pini0.bmp");
    ClickMenuBar("&File");
  });
  Steps().Add([] { ClickOpenMenuItem("&Save Map Pin List"); });
  Steps().Add([] {
    const std::string bytes = Bytes(pins.user / "3dorbel" / "trip.pin");
    Check(bytes.find("\\3dorbel\\pint0.txt ") != std::string::npos &&
              bytes.find("\\3dorbel\\pini0.bmp \"Cusco\"") != std::string::npos,
          "Save keeps the pin's two files in trip.pin (\"" + bytes + "\")");
  });
  AddExitSteps();
  EndChild(WinMain(module, nullptr, const_cast<char*>(""), 1));
}

void TheSecondPinRun() {
  orbel::test::RoadFolder folder;
  HINSTANCE module = StartRun(folder, pins.user);

  AddMenuSteps("&File", {"&Open Map Pin List..."});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog != nullptr, "Open Map Pin List opens the Open dialog");
    if (dialog) ReplaceField(dialog, 1152, "trip.pin");
  });
  Steps().Add([] { pt::PressButton(pt::OpenDialog(), IDOK); });
  Steps().Add([] {
    const char* file = GetCurrentPinFileName();
    Check(file && std::string(file).size() > 17 &&
              std::string(file).substr(std::string(file).size() - 17) == "\\3dorbel\\trip.pin",
          std::string("the Open dialog starts in the user's folder (") + (file ? file : "none") + ")");
    Check(GetMapPinCount() == 1 && std::string(GetMapPinName(GetMapPinIDList()[0])) == kPinName,
          "trip.pin gives its pin back");
    Check(!(MainWindowObject->DisplayFlags & kShowMapPins), "the map pins start hidden");
    ClickMenuBar("&Display");
  });
  Steps().Add([] { ClickOpenMenuCommand(IDM_MAPPINS); });
  Steps().Add([] {
    Check((MainWindowObject->DisplayFlags & kShowMapPins) != 0, "the Display menu's pin list item shows the pins");
    ClickDrawnPin(kPinName);
  });
  AddMenuSteps("&Edit", {"&Show Map Pin Info"});
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == kPinName, "the pin's information dialog opens after the restart");
    if (!dialog) return;
    Check(pt::ControlText(dialog, kPinInfoText) == kPinText, "the pin's text is back");
    Check(PinInfoHasPicture() != 0, "the pin's picture is back");
    RECT r{};
    GetWindowRect(dialog, &r);
    const pt::Comparison same =
        pt::CompareRegion((kPictures / "work-pin-info.png").string(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    Check(same.same, "work-pin-info.png: " + same.message);
    pt::PressButton(dialog, IDCANCEL);
  });
  // A special list opened, and its plain Save: the Save dialog, cancelled; the installed list stays.
  Steps().Add([] {
    Check(GetModeSpecificMappinFileName(IDM_TENLARGESTCITIES, pins.specialPath) != nullptr, "the special list has a file");
    pins.special = Bytes(plat::kernel::HostPath(pins.specialPath));
    Check(!pins.special.empty(), std::string("the installed list is read (") + pins.specialPath + ", " +
                                     plat::kernel::HostPath(pins.specialPath) + " in " + fs::current_path().string() + ")");
    ClickMenuBar("&File");
  });
  Steps().Add([] { ClickOpenMenuItem("Open Special &List"); });
  Steps().Add([] { ClickOpenMenuItem("Ten Largest &Cities"); });
  Steps().Add([] {
    Check(GetMapPinCount() == 10, "Ten Largest Cities opens ten pins (" + std::to_string(GetMapPinCount()) + ")");
    ClickMenuBar("&File");
  });
  Steps().Add([] { ClickOpenMenuItem("&Save Map Pin List"); });
  Steps().Add([] {
    HWND dialog = pt::OpenDialog();
    Check(dialog && pt::Caption(dialog) == "Save Map-pin file", "a special list's Save opens the Save dialog");
    if (dialog) pt::PressButton(dialog, IDCANCEL);
  });
  Steps().Add([] {
    Check(Bytes(plat::kernel::HostPath(pins.specialPath)) == pins.special, "the installed list is byte for byte as it was");
  });
  AddExitSteps();
  EndChild(WinMain(module, nullptr, const_cast<char*>(""), 1));
}

TEST(MapPins, ANewPinSavedWithItsTextAndPictureComesBackAfterARestartAndASpecialListStays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const orbel::test::ChildFolders folders;
  pins.user = fs::path(folders.path()) / "user";
  pins.picture = fs::path(folders.path()) / "cusco.bmp";
  ASSERT_TRUE(app_test::WriteSolidBmp(pins.picture.string(), 40, 30, RGB(200, 40, 40), RGB(20, 20, 220), 10, 10));
  EXPECT_EXIT(TheFirstPinRun(), testing::ExitedWithCode(0), testing::IsEmpty());
  EXPECT_EXIT(TheSecondPinRun(), testing::ExitedWithCode(0), testing::IsEmpty());
}

}  // namespace
