#include "datakit/features.h"

#include <algorithm>
#include <cmath>

#include "datakit/earth.h"
#include "datakit/places.h"

namespace datakit {

const std::vector<FeatureFact>& VolcanoFacts() {
  // Summit positions and heights (metres above sea level).
  static const std::vector<FeatureFact> facts = {
      {"Agung", -8.342, 115.508, 3031},        {"Arenal", 10.463, -84.703, 1670},
      {"Asama", 36.406, 138.523, 2568},        {"Aso", 32.884, 131.104, 1592},
      {"Augustine", 59.363, -153.435, 1260},   {"Bezymianny", 55.972, 160.595, 2882},
      {"Bromo", -7.942, 112.950, 2329},        {"Cameroon", 4.203, 9.170, 4040},
      {"Chimborazo", -1.469, -78.817, 6263},   {"Colima", 19.514, -103.620, 3850},
      {"Cotopaxi", -0.677, -78.436, 5897},     {"Damavand", 35.951, 52.109, 5610},
      {"El Chichón", 17.360, -93.228, 1150},   {"Erebus", -77.530, 167.170, 3794},
      {"Erta Ale", 13.600, 40.670, 613},       {"Etna", 37.751, 14.993, 3357},
      {"Eyjafjallajökull", 63.630, -19.620, 1651}, {"Fuji", 35.361, 138.727, 3776},
      {"Galeras", 1.221, -77.370, 4276},       {"Hekla", 63.983, -19.700, 1491},
      {"Katla", 63.633, -19.050, 1512},        {"Kelud", -7.930, 112.308, 1731},
      {"Kilauea", 19.406, -155.283, 1247},     {"Kilimanjaro", -3.067, 37.356, 5895},
      {"Klyuchevskaya", 56.056, 160.642, 4750}, {"Krakatau", -6.102, 105.423, 813},
      {"Lascar", -23.370, -67.730, 5592},      {"Lassen Peak", 40.488, -121.505, 3187},
      {"Mauna Kea", 19.821, -155.468, 4207},   {"Mauna Loa", 19.475, -155.608, 4169},
      {"Mayon", 13.257, 123.685, 2462},        {"Merapi", -7.540, 110.446, 2930},
      {"Nevado del Ruiz", 4.892, -75.324, 5321}, {"Ngauruhoe", -39.157, 175.632, 2291},
      {"Nyiragongo", -1.520, 29.250, 3470},    {"Ojos del Salado", -27.109, -68.541, 6893},
      {"Ol Doinyo Lengai", -2.764, 35.914, 2962}, {"Paricutín", 19.493, -102.251, 2800},
      {"Pelée", 14.809, -61.165, 1397},        {"Pinatubo", 15.130, 120.350, 1486},
      {"Popocatépetl", 19.023, -98.622, 5426}, {"Rainier", 46.853, -121.760, 4392},
      {"Redoubt", 60.485, -152.742, 3108},     {"Ruapehu", -39.281, 175.568, 2797},
      {"Sakurajima", 31.585, 130.657, 1117},   {"Santa María", 14.756, -91.552, 3772},
      {"Santorini", 36.404, 25.396, 367},      {"Shasta", 41.409, -122.193, 4322},
      {"Soufrière Hills", 16.720, -62.180, 915}, {"St. Helens", 46.200, -122.180, 2549},
      {"Stromboli", 38.789, 15.213, 924},      {"Surtsey", 63.303, -20.604, 155},
      {"Taal", 14.002, 120.993, 311},          {"Tambora", -8.250, 118.000, 2850},
      {"Teide", 28.272, -16.642, 3715},        {"Tolbachik", 55.832, 160.326, 3682},
      {"Unzen", 32.761, 130.299, 1483},        {"Vesuvius", 40.821, 14.426, 1281},
      {"Villarrica", -39.420, -71.930, 2847},  {"Vulcano", 38.404, 14.962, 500},
  };
  return facts;
}

const std::vector<FeatureFact>& OceanDepthFacts() {
  // Deepest soundings (metres below sea level).
  static const std::vector<FeatureFact> facts = {
      {"Aleutian Trench", 50.9, -173.5, 7679},      {"Atacama Trench", -23.3, -71.3, 8065},
      {"Bougainville Trench", -6.4, 154.4, 9140},   {"Calypso Deep", 36.57, 21.13, 5267},
      {"Cayman Trough", 19.2, -80.4, 7686},         {"Challenger Deep", 11.35, 142.20, 10994},
      {"Diamantina Deep", -33.5, 101.5, 7019},      {"Hjort Trench", -57.4, 157.4, 6727},
      {"Izu-Bonin Trench", 29.1, 142.8, 9780},      {"Japan Trench", 38.5, 143.9, 8412},
      {"Java Trench", -10.3, 110.0, 7290},          {"Kermadec Trench", -31.9, -177.3, 10047},
      {"Kuril Trench", 44.1, 150.2, 9600},          {"Manila Trench", 15.0, 119.4, 5400},
      {"Mariana Trench", 15.5, 147.5, 8000},        {"Middle America Trench", 14.0, -93.5, 6669},
      {"Molloy Deep", 79.14, 2.80, 5550},           {"Palau Trench", 7.5, 135.2, 8054},
      {"Philippine Trench", 10.4, 126.7, 10540},    {"Puerto Rico Trench", 19.77, -66.93, 8376},
      {"Puysegur Trench", -47.5, 165.0, 6300},      {"Romanche Trench", -0.2, -18.4, 7761},
      {"Ryukyu Trench", 26.0, 128.6, 7460},         {"Sirena Deep", 12.07, 144.57, 10809},
      {"South Sandwich Trench", -55.67, -26.17, 8265}, {"Tonga Trench", -23.25, -174.73, 10800},
      {"Weber Deep", -5.6, 131.7, 7440},            {"Yap Trench", 8.5, 138.1, 8527},
  };
  return facts;
}

std::string CheckFacts(const Earth& earth, const std::vector<FeatureFact>& facts, bool depths) {
  std::string wrong;
  for (const FeatureFact& f : facts) {
    // The grid's extreme within about 30 km: 5-minute cells smooth peaks and trenches alike.
    double extreme = depths ? 1e9 : -1e9;
    bool land = false;
    for (double dy = -0.3; dy <= 0.3001; dy += 0.05)
      for (double dx = -0.3; dx <= 0.3001; dx += 0.05) {
        double lat = std::clamp(f.latitude + dy, -89.9, 89.9);
        double lon = f.longitude + dx / std::max(0.2, std::cos(f.latitude * M_PI / 180));
        double m = earth.elevation.Sample(lat, lon);
        land = land || earth.raster.At(lat, lon) != 0;
        extreme = depths ? std::min(extreme, m) : std::max(extreme, m);
      }
    // Steep cones narrower than a cell sink into its mean, and small volcanic islands into the
    // sea around them: high ground or an outline of land must remain near the summit.
    bool ok = depths ? extreme < -0.5 * f.value : (extreme > std::min(0.1 * f.value, 100.0) || land);
    if (!ok)
      wrong += std::string(f.name) + " (grid " + std::to_string(int(extreme)) + " m, fact " +
               std::to_string(depths ? -f.value : f.value) + " m); ";
  }
  return wrong;
}

namespace {

std::vector<placewriter::Place> Places(const std::vector<FeatureFact>& facts, int16_t code, int16_t icon) {
  std::vector<placewriter::Place> places;
  for (const FeatureFact& f : facts) {
    placewriter::Place p;
    p.name = ToMacRoman(f.name, f.name);
    p.latitude = DegreesToBinaryAngle(f.latitude);
    p.longitude = DegreesToBinaryAngle(f.longitude);
    p.value = f.value;
    p.code = code;
    p.mapPinField = icon;
    places.push_back(p);
  }
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return NameLess(a.name, b.name); });
  return places;
}

bool WriteKind(const Kit& kit, int firstId, const std::string& stem, const std::vector<placewriter::Place>& places,
               std::string* rc, std::string* error) {
  placewriter::KindTables t = placewriter::EncodeFeatureKind(places);
  const std::vector<uint8_t>* parts[6] = {&t.names, &t.records, &t.listBox, &t.quant, &t.byLatitude, &t.byLongitude};
  static const char* suffix[6] = {"names", "recs", "list", "quant", "lat", "long"};
  for (int i = 0; i < 6; ++i) {
    std::string file = stem + suffix[i] + ".bin";
    if (!WriteFile(kit.Resources() / file, *parts[i], error)) return false;
    *rc += placewriter::RcDataLine(firstId + i, file) + "\r\n";
  }
  return true;
}

}  // namespace

bool WriteFeatureTables(const Kit& kit, const Earth& earth, std::string* rc, std::string* error) {
  std::string wrong = CheckFacts(earth, VolcanoFacts(), false) + CheckFacts(earth, OceanDepthFacts(), true);
  if (!wrong.empty()) {
    *error = "facts that disagree with the elevation grid: " + wrong;
    return false;
  }
  if (!WriteKind(kit, 16013, "volc", Places(VolcanoFacts(), kCodeVolcano, 6), rc, error) ||
      !WriteKind(kit, 16047, "deep", Places(OceanDepthFacts(), kCodeOceanDepth, 4), rc, error))
    return false;
  Progress("volcanoes: " + std::to_string(VolcanoFacts().size()) + ", ocean depths: " +
           std::to_string(OceanDepthFacts().size()) + " (checked against the elevation grid)");
  return true;
}

}  // namespace datakit
