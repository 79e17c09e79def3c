/*
 * Builds statistics series and installs a set of them as the running program's resources. Install
 * encodes the set, writes its data file and resource files into the folder, names them in a script
 * after the program's own resources, and makes the registered result the AppInstance. The other
 * two installers only prepare extra script text and files, then end in Install. Remove undoes the
 * registration, both before a new install and at destruction.
 */
#include "support/stats_fixture.h"

#include <fstream>
#include <sstream>

#include "app/program.h"
#include "globe/places.h"
#include "media/filename.h"
#include "platform/resource.h"
#include "stats/statdata.h"
#include "support/rc_support.h"

namespace stats_test {

namespace fs = std::filesystem;

statwriter::Series MakeSeries(uint16_t first, uint16_t last, uint16_t step, std::vector<int16_t> countries,
                              const std::function<float(int, int)>& value, std::string shortName, int unitsIndex) {
  statwriter::Series s;
  s.firstYear = first;
  s.lastYear = last;
  s.yearStep = step;
  s.countryIds = std::move(countries);
  const size_t count = statwriter::RecordValueCount(first, last, step, s.countryIds.size());
  const size_t years = s.countryIds.empty() ? 0 : count / s.countryIds.size();
  s.values.resize(count);
  // Values lie country by country: with 2 countries of 3 years, i = 4 gives row 4 / 3 = 1 and year
  // index 4 % 3 = 1.
  for (size_t i = 0; i < count; ++i) s.values[i] = value(int(i / years), int(i % years));
  s.shortName = shortName.empty() ? "Series " + std::to_string(first) : shortName;
  s.longName = s.shortName + " (units)";
  s.unitsIndex = unitsIndex;
  return s;
}

std::vector<int16_t> CountryIds(int n) {
  std::vector<int16_t> ids;
  for (int i = 1; i <= n; ++i) ids.push_back(int16_t(i + 50));
  return ids;
}

// Unloads before the scratch folder is deleted, so the set's files still exist while it is in use.
// A folder given to UseFolder is not removed.
StatInstall::~StatInstall() {
  Remove();
  folder_.Leave();
}

void StatInstall::Remove() {
  if (!installed_) return;
  // Unloading comes first, while AppInstance still names the module the resources came from; only
  // then is the old instance put back and the module unregistered.
  UnloadStatisticsResources();
  FreePlaceNameCache();
  AppInstance = oldInstance_;
  if (module_) plat::UnregisterResourceArchive(module_);
  module_ = nullptr;
  installed_ = false;
}

fs::path StatInstall::DataFile() const { return Folder() / "stats" / "statdata.sts"; }

bool StatInstall::Install(const statwriter::Set& set, const std::map<int, std::vector<uint8_t>>& replace,
                          const std::string& extra) {
  Remove();
  // The scratch folder is entered once and kept for later installs; a second Enter would forget
  // the first folder and the directory to return to.
  if (base_.empty() && folder_.path().empty() && !folder_.Enter("/tmp/orbel_stats_")) {
    ADD_FAILURE() << "no scratch folder";
    return false;
  }
  std::string error;
  if (!statwriter::EncodeSet(set, &encoded_, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  // Done after encoding, so the encoder never sees the damage; encoded() shows the resources as
  // swapped.
  for (const auto& [id, bytes] : replace) {
    if (bytes.empty())
      encoded_.resources.erase(id);
    else
      encoded_.resources[id] = bytes;
  }
  fs::create_directories(Folder() / "stats");
  fs::create_directories(Folder() / "res");
  if (!statwriter::WriteWhole(DataFile(), encoded_.dataFile, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  // The program's own resources (bitmaps, dialogs, menus) with the set's beside them.
  std::ifstream program(ORBEL_RC_SOURCE_DIR "/resources/orbel.rc");
  std::stringstream script;
  script << program.rdbuf() << "\n";
  for (const auto& [id, bytes] : encoded_.resources) {
    const fs::path file = Folder() / "res" / ("statdata" + std::to_string(id) + ".bin");
    if (!statwriter::WriteWhole(file, bytes, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    script << id << " STATDATA \"" << file.string() << "\"\n";
  }
  if (!set.credit.empty()) script << "STRINGTABLE\nBEGIN\n 26300, \"" << set.credit << "\"\nEND\n";
  script << extra;
  module_ = orbel::test::RegisterRcScript(script.str(), ORBEL_RC_SOURCE_DIR "/resources");
  if (!module_) return false;
  oldInstance_ = AppInstance;
  AppInstance = module_;
  ResetInstallPaths();
  // Set last: after a failed install AppInstance is untouched and Remove has nothing to undo.
  installed_ = true;
  return true;
}

bool StatInstall::InstallWithPlaces(const statwriter::Set& set, const globe_places_fixture::PlaceSet* places) {
  // The folder is needed before Install would enter it, because the place tables are written there
  // first.
  if (base_.empty() && folder_.path().empty() && !folder_.Enter("/tmp/orbel_stats_")) return false;
  const fs::path dir = Folder() / "places";
  fs::create_directories(dir);
  const globe_places_fixture::PlaceSet standard = places ? globe_places_fixture::PlaceSet{} : globe_places_fixture::StandardPlaces();
  return Install(set, {}, globe_places_fixture::PlaceTablesScript(places ? *places : standard, dir.string()));
}

bool StatInstall::InstallWithInstallation(const statwriter::Set& set, const fs::path& installation) {
  if (base_.empty() && folder_.path().empty() && !folder_.Enter("/tmp/orbel_stats_")) return false;
  // The installation's resources but its statistics set.
  const std::string script = orbel::test::InstalledResourceScript(installation, false);
  if (script.empty()) return false;
  // The pictures and colour tables the charts load by file name.
  std::error_code ec;
  for (const char* file : {"dibs/minicons.bmp", "stats/orbelpal.sts", "stats/paltable.sts", "stats/POLICLUT.STS"}) {
    fs::create_directories((Folder() / file).parent_path());
    // With ec passed, a file the installation lacks does not throw, and the install goes on
    // without it.
    fs::copy_file(installation / file, Folder() / file, fs::copy_options::overwrite_existing, ec);
  }
  return Install(set, {}, script);
}

}  // namespace stats_test
