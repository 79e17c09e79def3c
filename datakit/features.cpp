// The kit's own tables of volcanoes, mountains, seas, lakes and ocean deeps, their check against
// the elevation grid, and the place tables and resource lines written from them.
#include "datakit/features.h"

#include <algorithm>
#include <cmath>

#include "datakit/earth.h"
#include "datakit/places.h"
#include "datakit/rivers.h"

namespace datakit {

// The table is built on the first call and kept for the life of the program, so callers may hold
// the reference. Row order carries no meaning because Places sorts by name. CheckFacts passes a
// volcano when the grid near it rises above a tenth of its height, capped at 100 m, or when a
// country outline lies near. Surtsey at 155 m needs 15.5 m of ground, while Fuji at 3776 m needs
// only 100 m.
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

// A height of 0 is a marker and not a measurement. CheckFacts then asks only for land near the
// position, and Places replaces the 0 with the result of GridHeight. Any other height is held to a
// fifth of its value in the grid, so a wrong position or a slipped digit tends to stop the run in
// WriteFeatureTables.
const std::vector<FeatureFact>& MountainFacts() {
  // Summit positions and heights (metres above sea level). Sheep Mountain, a ridge of the
  // Bighorn Basin, has no height of its own in the table: the grid gives it.
  static const std::vector<FeatureFact> facts = {
      {"Aconcagua", -32.653, -70.011, 6961},
      {"Aletschhorn", 46.465, 7.993, 4193},
      {"Alpamayo", -8.879, -77.655, 5947},
      {"Ama Dablam", 27.861, 86.861, 6812},
      {"Ancohuma", -15.851, -68.566, 6427},
      {"Aneto", 42.631, 0.657, 3404},
      {"Annapurna", 28.596, 83.820, 8091},
      {"Apo", 6.987, 125.271, 2954},
      {"Ararat", 39.702, 44.298, 5137},
      {"Aspiring", -44.384, 168.728, 3033},
      {"Assiniboine", 50.870, -115.651, 3618},
      {"Ausangate", -13.787, -71.227, 6384},
      {"Baltoro Kangri", 35.640, 76.673, 7312},
      {"Bartle Frere", -17.398, 145.813, 1622},
      {"Barre des Écrins", 44.922, 6.360, 4102},
      {"Baruntse", 27.872, 86.980, 7129},
      {"Batura Sar", 36.510, 74.524, 7795},
      {"Belukha", 49.807, 86.590, 4506},
      {"Ben Nevis", 56.797, -5.004, 1345},
      {"Bernina", 46.382, 9.908, 4049},
      {"Blanca Peak", 37.577, -105.486, 4374},
      {"Bona", 61.386, -141.749, 5044},
      {"Bonete", -28.018, -68.754, 6759},
      {"Borah Peak", 44.137, -113.781, 3859},
      {"Broad Peak", 35.811, 76.568, 8051},
      {"Brocken", 51.800, 10.617, 1141},
      {"Carrauntoohil", 51.999, -9.743, 1039},
      {"Cerro Torre", -49.293, -73.098, 3128},
      {"Chirripó", 9.484, -83.489, 3820},
      {"Cho Oyu", 28.094, 86.661, 8188},
      {"Chogolisa", 35.613, 76.576, 7665},
      {"Chomolhari", 27.827, 89.269, 7326},
      {"Cinto", 42.379, 8.945, 2706},
      {"Columbia", 52.147, -117.441, 3747},
      {"Cook", -43.595, 170.142, 3724},
      {"Corno Grande", 42.469, 13.566, 2912},
      {"Coropuna", -15.520, -72.660, 6377},
      {"Cristóbal Colón", 10.838, -73.687, 5730},
      {"Dachstein", 47.475, 13.606, 2995},
      {"Denali", 63.069, -151.007, 6190},
      {"Dent Blanche", 46.034, 7.612, 4357},
      {"Dhaulagiri", 28.697, 83.487, 8167},
      {"Distaghil Sar", 36.326, 75.188, 7885},
      {"Doi Inthanon", 18.588, 98.487, 2565},
      {"Dom", 46.094, 7.859, 4545},
      {"Duarte", 19.023, -70.998, 3098},
      {"Dufourspitze", 45.937, 7.867, 4634},
      {"Dykh-Tau", 43.053, 43.133, 5205},
      {"Eiger", 46.577, 8.005, 3967},
      {"Elbert", 39.118, -106.445, 4401},
      {"Elbrus", 43.355, 42.439, 5642},
      {"Everest", 27.988, 86.925, 8849},
      {"Fansipan", 22.303, 103.775, 3143},
      {"Fitz Roy", -49.271, -73.043, 3405},
      {"Foraker", 62.961, -151.398, 5304},
      {"Galdhøpiggen", 61.636, 8.313, 2469},
      {"Gannett Peak", 43.184, -109.654, 4209},
      {"Gasherbrum I", 35.725, 76.696, 8080},
      {"Gasherbrum II", 35.758, 76.653, 8035},
      {"Gauri Sankar", 27.953, 86.335, 7134},
      {"Gerlachovsky Stit", 49.164, 20.134, 2655},
      {"Glittertind", 61.651, 8.557, 2465},
      {"Gongga Shan", 29.595, 101.879, 7556},
      {"Gran Paradiso", 45.517, 7.267, 4061},
      {"Grand Teton", 43.741, -110.802, 4199},
      {"Grandes Jorasses", 45.869, 6.988, 4208},
      {"Grossglockner", 47.074, 12.694, 3798},
      {"Gunnbjørn Fjeld", 68.919, -29.899, 3694},
      {"Gurla Mandhata", 30.438, 81.298, 7694},
      {"Gyachung Kang", 28.098, 86.742, 7952},
      {"Harvard", 38.924, -106.321, 4396},
      {"Hermon", 33.416, 35.857, 2814},
      {"Himalchuli", 28.435, 84.640, 7893},
      {"Hkakabo Razi", 28.333, 97.533, 5881},
      {"Hoverla", 48.160, 24.500, 2061},
      {"Huascarán", -9.122, -77.604, 6768},
      {"Humphreys Peak", 35.346, -111.678, 3851},
      {"Illimani", -16.650, -67.783, 6438},
      {"Ismoil Somoni", 38.942, 72.015, 7495},
      {"Istor-o-Nal", 36.380, 71.900, 7403},
      {"Jannu", 27.683, 88.044, 7710},
      {"Jengish Chokusu", 42.035, 80.125, 7439},
      {"Jungfrau", 46.537, 7.962, 4158},
      {"K2", 35.881, 76.513, 8611},
      {"Kailash", 31.067, 81.313, 6638},
      {"Kamet", 30.920, 79.592, 7756},
      {"Kangchenjunga", 27.703, 88.148, 8586},
      {"Kangto", 27.866, 92.533, 7060},
      {"Kanjut Sar", 36.205, 75.418, 7760},
      {"Katahdin", 45.904, -68.921, 1606},
      {"Kazbek", 42.697, 44.518, 5047},
      {"Kebnekaise", 67.901, 18.545, 2097},
      {"Kenya", -0.152, 37.308, 5199},
      {"Khan Tengri", 42.211, 80.175, 7010},
      {"Kinabalu", 6.075, 116.558, 4095},
      {"Kings Peak", 40.776, -110.373, 4123},
      {"Kongur Tagh", 38.594, 75.313, 7649},
      {"Korab", 41.790, 20.546, 2764},
      {"Kosciuszko", -36.456, 148.263, 2228},
      {"Koshtan-Tau", 43.050, 43.233, 5151},
      {"Kula Kangri", 28.227, 90.615, 7538},
      {"Lhotse", 27.962, 86.933, 8516},
      {"Logan", 60.567, -140.405, 5959},
      {"Longs Peak", 40.255, -105.615, 4346},
      {"Lucania", 61.021, -140.466, 5226},
      {"Machapuchare", 28.495, 83.949, 6993},
      {"Mafadi", -29.202, 29.357, 3450},
      {"Makalu", 27.889, 87.089, 8485},
      {"Manaslu", 28.550, 84.559, 8163},
      {"Mansfield", 44.544, -72.814, 1340},
      {"Marcy", 44.113, -73.924, 1629},
      {"Margherita Peak", 0.386, 29.872, 5109},
      {"Marmolada", 46.434, 11.851, 3343},
      {"Masherbrum", 35.641, 76.305, 7821},
      {"Massive", 39.187, -106.476, 4398},
      {"Matterhorn", 45.976, 7.658, 4478},
      {"Mercedario", -31.979, -70.113, 6720},
      {"Mitchell", 35.765, -82.265, 2037},
      {"Moldoveanu", 45.599, 24.736, 2544},
      {"Mont Blanc", 45.833, 6.865, 4808},
      {"Monte Perdido", 42.675, 0.034, 3355},
      {"Monte Viso", 44.667, 7.093, 3841},
      {"Muztagh Ata", 38.276, 75.116, 7546},
      {"Mulhacén", 37.053, -3.311, 3479},
      {"Musala", 42.179, 23.585, 2925},
      {"Namcha Barwa", 29.630, 95.055, 7782},
      {"Nanda Devi", 30.376, 79.971, 7816},
      {"Nanga Parbat", 35.237, 74.589, 8126},
      {"Narodnaya", 65.034, 60.115, 1895},
      {"Noshaq", 36.433, 71.829, 7492},
      {"Nuptse", 27.967, 86.886, 7861},
      {"Olympus", 40.086, 22.358, 2918},
      {"Ortler", 46.509, 10.545, 3905},
      {"Ossa", -41.871, 146.035, 1617},
      {"Pikes Peak", 38.841, -105.044, 4302},
      {"Pissis", -27.755, -68.799, 6793},
      {"Piz Palü", 46.378, 9.961, 3900},
      {"Pulag", 16.583, 120.883, 2922},
      {"Pumori", 28.015, 86.828, 7161},
      {"Puncak Jaya", -4.079, 137.158, 4884},
      {"Puncak Trikora", -4.267, 138.667, 4750},
      {"Rakaposhi", 36.142, 74.489, 7788},
      {"Ras Dashen", 13.236, 38.372, 4550},
      {"Robson", 53.110, -119.156, 3954},
      {"Rysy", 49.179, 20.088, 2503},
      {"Saint Elias", 60.292, -140.931, 5489},
      {"Salcantay", -13.333, -72.550, 6271},
      {"Saser Kangri", 34.867, 77.752, 7672},
      {"Scafell Pike", 54.454, -3.212, 978},
      {"Sheep", 44.630, -108.130, 0},
      {"Shishapangma", 28.352, 85.780, 8027},
      {"Shkhara", 42.997, 43.113, 5193},
      {"Sinai", 28.539, 33.975, 2285},
      {"Snezka", 50.736, 15.740, 1603},
      {"Snowdon", 53.068, -4.076, 1085},
      {"Table Mountain", -33.963, 18.404, 1085},
      {"Tahat", 23.289, 5.534, 2908},
      {"Tasman", -43.566, 170.160, 3497},
      {"Thabana Ntlenyana", -29.467, 29.267, 3482},
      {"Tilicho", 28.683, 83.808, 7134},
      {"Tirich Mir", 36.255, 71.842, 7708},
      {"Toubkal", 31.060, -7.916, 4167},
      {"Triglav", 46.378, 13.837, 2864},
      {"Uluru", -25.345, 131.036, 863},
      {"Uncompahgre", 38.072, -107.462, 4361},
      {"Ushba", 43.125, 42.669, 4710},
      {"Vignemale", 42.774, -0.147, 3298},
      {"Vinson", -78.525, -85.617, 4892},
      {"Waddington", 51.374, -125.264, 4019},
      {"Washington", 44.270, -71.303, 1917},
      {"Weisshorn", 46.101, 7.716, 4506},
      {"Wheeler Peak", 36.557, -105.417, 4013},
      {"Whitney", 36.579, -118.292, 4421},
      {"Wildspitze", 46.885, 10.867, 3768},
      {"Wilhelm", -5.780, 145.030, 4509},
      {"Yerupajá", -10.267, -76.900, 6635},
      {"Yushan", 23.470, 120.957, 3952},
      {"Zinalrothorn", 46.065, 7.690, 4221},
      {"Zugspitze", 47.421, 10.985, 2962},
  };
  return facts;
}

// Unlike the other tables, the value here is an area and never reaches the written tables as it
// stands: WriteFeatureTables turns it into a rank with SizeRank first. The wording of a name
// matters, since IsInlandWater decides from it whether a country outline may count as water. Rows
// need no alphabetical order, so Lake Manasarovar can stand last.
const std::vector<FeatureFact>& SeaLakeFacts() {
  // A point in the water for the label, and the area in km².
  static const std::vector<FeatureFact> facts = {
      {"Adriatic Sea", 43.0, 15.5, 138600},
      {"Aegean Sea", 39.0, 25.0, 214000},
      {"Andaman Sea", 10.0, 96.0, 797700},
      {"Arabian Sea", 15.0, 65.0, 3862000},
      {"Arafura Sea", -9.5, 135.0, 650000},
      {"Aral Sea", 45.0, 59.7, 68000},
      {"Arctic Ocean", 85.0, 0.0, 14056000},
      {"Atlantic Ocean", 0.0, -25.0, 106460000},
      {"Baffin Bay", 73.0, -66.0, 689000},
      {"Baltic Sea", 58.0, 20.0, 377000},
      {"Banda Sea", -5.5, 127.0, 470000},
      {"Barents Sea", 74.0, 40.0, 1400000},
      {"Bay of Bengal", 15.0, 88.0, 2172000},
      {"Bay of Biscay", 45.0, -4.0, 223000},
      {"Beaufort Sea", 72.0, -140.0, 476000},
      {"Bering Sea", 58.0, -178.0, 2000000},
      {"Black Sea", 43.0, 35.0, 436400},
      {"Bohai Sea", 38.5, 120.0, 78000},
      {"Caribbean Sea", 15.0, -75.0, 2754000},
      {"Caspian Sea", 42.0, 50.5, 371000},
      {"Celebes Sea", 3.0, 122.0, 280000},
      {"Chesapeake Bay", 37.8, -76.1, 11600},
      {"Chukchi Sea", 69.0, -171.0, 620000},
      {"Coral Sea", -18.0, 155.0, 4791000},
      {"Dead Sea", 31.5, 35.5, 605},
      {"East China Sea", 29.0, 125.0, 1249000},
      {"East Siberian Sea", 73.0, 160.0, 987000},
      {"English Channel", 50.2, -1.5, 75000},
      {"Flores Sea", -7.5, 121.0, 240000},
      {"Great Bear Lake", 66.0, -121.0, 31153},
      {"Great Salt Lake", 41.1, -112.5, 4400},
      {"Great Slave Lake", 61.5, -114.5, 27200},
      {"Greenland Sea", 76.0, -5.0, 1205000},
      {"Gulf of Aden", 12.5, 48.0, 530000},
      {"Gulf of Alaska", 57.0, -145.0, 1533000},
      {"Gulf of Bothnia", 62.5, 20.0, 117000},
      {"Gulf of California", 27.5, -111.0, 160000},
      {"Gulf of Carpentaria", -14.0, 139.0, 300000},
      {"Gulf of Finland", 60.0, 26.5, 30000},
      {"Gulf of Guinea", 2.0, 3.0, 2350000},
      {"Gulf of Maine", 43.0, -68.5, 93000},
      {"Gulf of Mannar", 8.5, 79.0, 10500},
      {"Gulf of Mexico", 25.0, -90.0, 1550000},
      {"Gulf of Oman", 24.5, 58.5, 181000},
      {"Gulf of Riga", 57.6, 23.5, 18100},
      {"Gulf of St. Lawrence", 48.5, -62.0, 226000},
      {"Gulf of Thailand", 9.5, 101.5, 320000},
      {"Gulf of Tonkin", 20.0, 107.5, 126250},
      {"Hudson Bay", 60.0, -85.0, 1230000},
      {"Indian Ocean", -20.0, 80.0, 70560000},
      {"Ionian Sea", 38.0, 18.5, 169000},
      {"Irish Sea", 53.7, -5.0, 46000},
      {"Java Sea", -5.0, 111.0, 320000},
      {"Kara Sea", 76.0, 70.0, 880000},
      {"Kattegat", 56.8, 11.5, 30000},
      {"Labrador Sea", 58.0, -55.0, 841000},
      {"Laccadive Sea", 8.0, 75.0, 786000},
      {"Lake Alakol", 46.1, 81.7, 2650},
      {"Lake Albert", 1.7, 30.9, 5300},
      {"Lake Argentino", -50.3, -72.8, 1466},
      {"Lake Assal", 11.65, 42.4, 54},
      {"Lake Athabasca", 59.2, -109.5, 7850},
      {"Lake Atitlán", 14.7, -91.2, 130},
      {"Lake Baikal", 53.5, 108.0, 31500},
      {"Lake Balaton", 46.85, 17.7, 592},
      {"Lake Balkhash", 46.5, 74.5, 16400},
      {"Lake Biwa", 35.25, 136.1, 670},
      {"Lake Chad", 13.2, 14.1, 1350},
      {"Lake Champlain", 44.5, -73.3, 1269},
      {"Lake Chapala", 20.2, -103.0, 1100},
      {"Lake Como", 46.0, 9.27, 146},
      {"Lake Constance", 47.6, 9.4, 536},
      {"Lake Dongting", 29.3, 112.9, 2820},
      {"Lake Edward", -0.35, 29.6, 2325},
      {"Lake Erie", 42.2, -81.2, 25700},
      {"Lake Eyre", -28.4, 137.3, 9500},
      {"Lake Gairdner", -31.6, 135.8, 4349},
      {"Lake Garda", 45.65, 10.67, 370},
      {"Lake Geneva", 46.45, 6.5, 580},
      {"Lake Huron", 44.8, -82.4, 59600},
      {"Lake Inari", 69.0, 27.8, 1040},
      {"Lake Issyk-Kul", 42.4, 77.3, 6236},
      {"Lake Kariba", -17.0, 27.8, 5580},
      {"Lake Khanka", 45.0, 132.4, 4190},
      {"Lake Khövsgöl", 51.0, 100.5, 2760},
      {"Lake Kivu", -2.0, 29.2, 2700},
      {"Lake Kyoga", 1.5, 33.0, 1720},
      {"Lake Ladoga", 60.8, 31.5, 17700},
      {"Lake Maggiore", 46.0, 8.65, 212},
      {"Lake Malawi", -12.0, 34.5, 29600},
      {"Lake Managua", 12.3, -86.4, 1042},
      {"Lake Manitoba", 51.0, -98.8, 4624},
      {"Lake Maracaibo", 9.8, -71.6, 13210},
      {"Lake Mead", 36.2, -114.4, 640},
      {"Lake Michigan", 44.0, -87.0, 58000},
      {"Lake Mistassini", 51.0, -73.3, 2335},
      {"Lake Mweru", -9.0, 28.7, 5120},
      {"Lake Mälaren", 59.4, 17.0, 1140},
      {"Lake Nasser", 23.0, 32.7, 5250},
      {"Lake Neusiedl", 47.8, 16.75, 315},
      {"Lake Nicaragua", 11.6, -85.4, 8264},
      {"Lake Nipigon", 49.8, -88.5, 4848},
      {"Lake Ohrid", 41.0, 20.75, 358},
      {"Lake Okeechobee", 26.95, -80.8, 1890},
      {"Lake Onega", 61.7, 35.5, 9700},
      {"Lake Ontario", 43.7, -77.9, 18960},
      {"Lake Peipus", 58.7, 27.5, 3555},
      {"Lake Poopó", -18.8, -67.1, 1000},
      {"Lake Poyang", 29.1, 116.3, 3585},
      {"Lake Qinghai", 36.9, 100.2, 4317},
      {"Lake Saimaa", 61.3, 28.2, 4400},
      {"Lake Sevan", 40.3, 45.3, 1242},
      {"Lake Superior", 47.7, -87.5, 82100},
      {"Lake Tahoe", 39.1, -120.0, 496},
      {"Lake Taihu", 31.2, 120.2, 2250},
      {"Lake Tana", 12.0, 37.3, 3000},
      {"Lake Tanganyika", -6.0, 29.5, 32900},
      {"Lake Taupo", -38.8, 175.9, 616},
      {"Lake Taymyr", 74.5, 102.5, 4560},
      {"Lake Tengiz", 50.4, 69.0, 1590},
      {"Lake Titicaca", -15.8, -69.4, 8372},
      {"Lake Toba", 2.6, 98.8, 1130},
      {"Lake Tonlé Sap", 12.9, 104.1, 2700},
      {"Lake Torrens", -31.0, 137.9, 5745},
      {"Lake Turkana", 3.6, 36.1, 6405},
      {"Lake Tuz", 38.7, 33.4, 1665},
      {"Lake Urmia", 37.7, 45.3, 5200},
      {"Lake Van", 38.6, 42.9, 3755},
      {"Lake Victoria", -1.0, 33.0, 68800},
      {"Lake Volta", 7.5, -0.2, 8502},
      {"Lake Vänern", 58.9, 13.3, 5650},
      {"Lake Vättern", 58.4, 14.6, 1893},
      {"Lake Winnipeg", 52.5, -97.8, 24514},
      {"Lake Zaysan", 48.0, 84.0, 1810},
      {"Lake of the Woods", 49.2, -94.9, 4350},
      {"Laptev Sea", 76.0, 125.0, 672000},
      {"Loch Ness", 57.3, -4.45, 56},
      {"Lough Neagh", 54.6, -6.4, 392},
      {"Mediterranean Sea", 35.0, 18.0, 2500000},
      {"Molucca Sea", 0.5, 126.0, 200000},
      {"Mozambique Channel", -18.0, 41.0, 1400000},
      {"Nam Co", 30.7, 90.6, 1920},
      {"Nettilling Lake", 66.5, -70.5, 5542},
      {"North Sea", 56.0, 3.0, 575000},
      {"Norwegian Sea", 69.0, 2.0, 1383000},
      {"Pacific Ocean", 0.0, -160.0, 165250000},
      {"Pechora Sea", 69.5, 55.0, 81263},
      {"Persian Gulf", 27.0, 51.0, 251000},
      {"Philippine Sea", 20.0, 130.0, 5695000},
      {"Red Sea", 20.0, 38.5, 438000},
      {"Reindeer Lake", 57.3, -102.3, 6650},
      {"Ross Sea", -75.0, -175.0, 637000},
      {"Salton Sea", 33.3, -115.8, 890},
      {"Sargasso Sea", 28.0, -60.0, 5200000},
      {"Scotia Sea", -57.0, -45.0, 900000},
      {"Sea of Azov", 46.0, 36.5, 39000},
      {"Sea of Japan", 40.0, 135.0, 978000},
      {"Sea of Marmara", 40.7, 28.2, 11350},
      {"Sea of Okhotsk", 53.0, 150.0, 1583000},
      {"Skagerrak", 57.8, 9.0, 32000},
      {"Solomon Sea", -8.0, 153.0, 720000},
      {"South China Sea", 12.0, 113.0, 3500000},
      {"Southern Ocean", -65.0, 60.0, 21960000},
      {"Sulu Sea", 8.0, 120.0, 260000},
      {"Tasman Sea", -40.0, 160.0, 2300000},
      {"Timor Sea", -11.0, 127.0, 610000},
      {"Tyrrhenian Sea", 40.0, 12.0, 275000},
      {"Weddell Sea", -72.0, -45.0, 2800000},
      {"White Sea", 65.5, 38.0, 90000},
      {"Yellow Sea", 36.0, 123.0, 380000},
      {"Lake Manasarovar", 30.7, 81.5, 410},
  };
  return facts;
}

// Areas run from tens to over a hundred million square kilometres, so a linear scale would press
// nearly all of them against the bottom. Lake Baikal with 31500 km² gives t of about 0.43 and the
// rank 54. The inner max keeps the logarithm defined for an area of zero or less, which then ends
// at rank 20.
int SizeRank(int areaKm2) {
  // 20 for a lake of 50 km² up to 100 for the Pacific, by the logarithm of the area.
  double t = (std::log10(std::max(areaKm2, 1)) - std::log10(50.0)) / (std::log10(165.25e6) - std::log10(50.0));
  // The clamp holds the rank within 20 to 100 even for areas outside the two reference sizes.
  // Rounding merges close sizes at the low end: 54 km² still gives 20, and 56 km² gives 21. As the
  // result is never 0, Places does not take a ranked water for one with a missing value.
  return int(std::lround(20 + 80 * std::clamp(t, 0.0, 1.0)));
}

// Depths are written as positive numbers although the grid holds them as negative heights.
// CheckFacts turns the sign when it compares and reports, and Places stores the positive figure. A
// new row must therefore be positive, or its test against the grid would lose its meaning.
const std::vector<FeatureFact>& OceanDepthFacts() {
  // Deepest soundings (metres below sea level), one per feature: the Mariana Trench is its
  // deepest point, Challenger Deep (Sirena Deep is a second named deep of it).
  static const std::vector<FeatureFact> facts = {
      {"Aleutian Trench", 50.9, -173.5, 7679},      {"Atacama Trench", -23.3, -71.3, 8065},
      {"Bougainville Trench", -6.4, 154.4, 9140},   {"Calypso Deep", 36.57, 21.13, 5267},
      {"Cayman Trough", 19.2, -80.4, 7686},         {"Challenger Deep", 11.35, 142.20, 10994},
      {"Diamantina Deep", -33.5, 101.5, 7019},      {"Hjort Trench", -57.4, 157.4, 6727},
      {"Izu-Bonin Trench", 29.1, 142.8, 9780},      {"Japan Trench", 38.5, 143.9, 8412},
      {"Java Trench", -10.3, 110.0, 7290},          {"Kermadec Trench", -31.9, -177.3, 10047},
      {"Kuril Trench", 44.1, 150.2, 9600},          {"Manila Trench", 15.0, 119.4, 5400},
      {"Litke Deep", 82.4, 19.52, 5449},            {"Middle America Trench", 14.0, -93.5, 6669},
      {"Molloy Deep", 79.14, 2.80, 5550},           {"Palau Trench", 7.5, 135.2, 8054},
      {"Philippine Trench", 10.4, 126.7, 10540},    {"Puerto Rico Trench", 19.77, -66.93, 8376},
      {"Puysegur Trench", -47.5, 165.0, 6300},      {"Romanche Trench", -0.2, -18.4, 7761},
      {"Ryukyu Trench", 26.0, 128.6, 7460},         {"Sirena Deep", 12.07, 144.57, 10809},
      {"South Sandwich Trench", -55.67, -26.17, 8265}, {"Tonga Trench", -23.25, -174.73, 10800},
      {"Weber Deep", -5.6, 131.7, 7440},            {"Yap Trench", 8.5, 138.1, 8527},
  };
  return facts;
}

// Decides by name alone, since the table has no field for the kind of water. The answer matters in
// two places: it lets CheckFacts accept a water that lies inside a country outline, and it selects
// the rows of RankedLakeFacts. A new lake whose name holds none of these words has to be added to
// the list.
bool IsInlandWater(const std::string& name) {
  // The words are looked for anywhere in the name and with their case, so "Lake" finds Great Bear
  // Lake as well as Lake Como. The blank after "Loch " and "Lough " keeps them from matching the
  // start of a longer word.
  for (const char* w : {"Lake", "Loch ", "Lough ", "Nam Co", "Aral Sea", "Dead Sea", "Salton Sea"})
    if (name.find(w) != std::string::npos) return true;
  return false;
}

// Returns copies of the matching rows in the order of SeaLakeFacts, with the value still an area
// in km² and not the rank from SizeRank. A caller that needs them by size has to sort them.
std::vector<FeatureFact> RankedLakeFacts() {
  std::vector<FeatureFact> lakes;
  // The Caspian Sea is named here because IsInlandWater does not count it, and the Aral Sea is
  // taken out because IsInlandWater does. The brackets matter: the Aral test must apply to both
  // alternatives before it.
  for (const FeatureFact& f : SeaLakeFacts())
    if ((IsInlandWater(f.name) || std::string(f.name) == "Caspian Sea") && std::string(f.name) != "Aral Sea")
      lakes.push_back(f);
  return lakes;
}

namespace {

// Why a river's fact is wrong, or empty. Labels on deltas and coasts may fall in a sea cell of the
// 5-minute grid, so a land cell within 0.15 degrees will do; valleys below sea level (the Jordan)
// are land where a country's outline covers them.
std::string RiverWrong(const Earth& earth, const FeatureFact& f) {
  // For a river the value is a length in kilometres, and both limits are allowed. This also
  // refuses 0, so a river never reaches Places with a value that would be replaced by a ground
  // height.
  if (f.value < 100 || f.value > 7000) return " (length " + std::to_string(f.value) + " km, not 100-7000)";
  // Any nonzero pixel counts as land, the small island value included. This test comes first
  // because it settles most inland labels without a search and is the one that accepts land lying
  // below sea level, where the height test further down could fail.
  if (earth.raster.At(f.latitude, f.longitude) != 0) return "";
  // Seven steps each way give up to 49 samples, stopping at the first that is not below sea level.
  // The step of 0.05 degrees is finer than a 5-minute cell of about 0.083, so no cell inside the
  // box is stepped over. The limit is 0.1501 because 0.05 has no exact binary form, and the summed
  // steps could end just above 0.15 and lose the last row or column.
  for (double dy = -0.15; dy <= 0.1501; dy += 0.05)
    for (double dx = -0.15; dx <= 0.1501; dx += 0.05)
      if (earth.elevation.Sample(std::clamp(f.latitude + dy, -89.9, 89.9), f.longitude + dx) >= 0) return "";
  return " (label in the sea)";
}

}  // namespace

// Gathers every disagreement into one text instead of stopping at the first, so a single run shows
// all rows that need attention. An empty result means that all facts passed. The facts only have
// to be plausible: the limits are loose because the grid averages whole cells and a label may lie
// a little off the extreme point.
std::string CheckFacts(const Earth& earth, const std::vector<FeatureFact>& facts, FactKind kind) {
  // Depths turn the search round: the lowest sample is the one that counts, and the fact is shown
  // as a negative number in the message. Every other kind looks for the highest sample.
  const bool depths = kind == FactKind::Depth;
  std::string wrong;
  for (const FeatureFact& f : facts) {
    // Rivers leave the loop before the height search, because their value is a length and
    // comparing it with metres of elevation would mean nothing.
    if (kind == FactKind::River) {
      std::string why = RiverWrong(earth, f);
      if (!why.empty()) wrong += f.name + why + "; ";
      continue;
    }
    // The grid's extreme within about 30 km: 5-minute cells smooth peaks and trenches alike.
    double extreme = depths ? 1e9 : -1e9;
    // Kept apart from the extreme because a water needs its lowest sample while its extreme, like
    // that of mountains, is the highest. Only the test for waters reads it.
    double lowest = 1e9;
    bool land = false;
    // Thirteen steps each way, 169 samples for a fact. The limit lies slightly above 0.3 so that
    // rounding in the repeated additions cannot drop the last step.
    for (double dy = -0.3; dy <= 0.3001; dy += 0.05)
      for (double dx = -0.3; dx <= 0.3001; dx += 0.05) {
        // Keeps the samples short of the poles, where adding the offset to a far northern or
        // southern latitude could run past 90 degrees.
        double lat = std::clamp(f.latitude + dy, -89.9, 89.9);
        // A degree of longitude shrinks with the cosine of the latitude, so the offset is
        // stretched to keep the box about as wide as it is high. At 60 degrees the cosine is 0.5
        // and the reach becomes 0.6 degrees each way. The floor of 0.2 limits the stretch to five
        // times, or 1.5 degrees, which takes effect beyond about 78.5 degrees. The latitude of the
        // fact is used for all rows, so each has the same longitudes.
        double lon = f.longitude + dx / std::max(0.2, std::cos(f.latitude * M_PI / 180));
        double m = earth.elevation.Sample(lat, lon);
        // One sample inside a country outline is enough, and once it is found the raster is not
        // read again for this fact.
        land = land || earth.raster.At(lat, lon) != 0;
        lowest = std::min(lowest, m);
        extreme = depths ? std::min(extreme, m) : std::max(extreme, m);
      }
    // Steep cones narrower than a cell sink into its mean, and small volcanic islands into the
    // sea around them: high ground or an outline of land must remain near the summit.
    bool ok = depths ? extreme < -0.5 * f.value : (extreme > std::min(0.1 * f.value, 100.0) || land);
    // Replaces the volcano rule above with a stricter one: a mountain with a known height needs
    // real high ground, and an outline of land alone does not save it. Everest at 8849 m requires
    // a sample above 1769.8 m, and Table Mountain at 1085 m one above 217 m. With a height of 0
    // there is nothing to compare, so only land is asked for.
    if (kind == FactKind::Mountain) ok = f.value ? extreme > 0.2 * f.value : land;
    // Seas reach below sea level near their label; lakes lie within the countries' outlines.
    if (kind == FactKind::Water) ok = lowest < 0 || (IsInlandWater(f.name) && earth.raster.At(f.latitude, f.longitude) != 0);
    // Waters have a message of their own without numbers, because their value is an area and
    // cannot be set beside a height from the grid.
    if (!ok && kind == FactKind::Water) wrong += std::string(f.name) + " (on dry land); ";
    if (!ok && kind != FactKind::Water)
      wrong += std::string(f.name) + " (grid " + std::to_string(int(extreme)) + " m, fact " +
               std::to_string(depths ? -f.value : f.value) + " m); ";
  }
  return wrong;
}

namespace {

// The highest value of the grid within about 10 km, in whole metres.
int GridHeight(const Earth& earth, double lat, double lon) {
  // Starts below any real elevation, so the first sample always replaces it, even where the ground
  // lies under sea level.
  double best = -1e9;
  // Nine steps each way at 0.025 degrees, again with a limit just above the end so the last step
  // is kept. The longitude is not stretched as in CheckFacts, so the box grows narrower away from
  // the equator: at the 44.63 degrees of Sheep it reaches about 11 km north and south but only
  // about 8 km east and west.
  for (double dy = -0.1; dy <= 0.1001; dy += 0.025)
    for (double dx = -0.1; dx <= 0.1001; dx += 0.025) best = std::max(best, earth.elevation.Sample(lat + dy, lon + dx));
  return int(std::lround(best));
}

// Turns facts of any kind into the records that WriteKind encodes. What the value means depends on
// the table passed in: metres for summits and depths, kilometres for rivers and a rank for seas
// and lakes. Code and icon are the same for every record of one call, so each kind needs its own
// call.
std::vector<placewriter::Place> Places(const Earth& earth, const std::vector<FeatureFact>& facts, int16_t code,
                                       int16_t icon) {
  std::vector<placewriter::Place> places;
  for (const FeatureFact& f : facts) {
    placewriter::Place p;
    // The tables here are written in UTF-8, and the conversion comes before the sort below, so the
    // order is decided on the converted names that are stored.
    p.name = ToMacRoman(f.name, f.name);
    p.latitude = DegreesToBinaryAngle(f.latitude);
    p.longitude = DegreesToBinaryAngle(f.longitude);
    // Zero means that the height is to be read from the grid. Of the facts written here only the
    // mountain Sheep has it, since rivers below 100 km are refused by CheckFacts and SizeRank
    // never returns less than 20.
    p.value = f.value ? f.value : GridHeight(earth, f.latitude, f.longitude);
    p.code = code;
    p.mapPinField = icon;
    places.push_back(p);
  }
  // Sets the final order whatever the order of the source table. A stable sort leaves records that
  // NameLess finds equal in table order, so the same facts give the same sequence on every run.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return NameLess(a.name, b.name); });
  return places;
}

// Writes one kind as six files and appends a resource line for each to rc. The ids run from
// firstId to firstId + 5, so "volc" at 16013 takes 16013 to 16018 and the rivers follow directly
// at 16019. The seas from 16041 likewise end just before the deeps at 16047. A seventh table would
// collide with these neighbours unless the starting ids were moved.
bool WriteKind(const Kit& kit, int firstId, const std::string& stem, const std::vector<placewriter::Place>& places,
               std::string* rc, std::string* error) {
  placewriter::KindTables t = placewriter::EncodeFeatureKind(places);
  // The order of these pointers must match the suffixes below, because one index picks the
  // contents, the file name and the id offset. Swapping entries in one list only would store a
  // table under the name and id of another. The pointers refer to members of t, which lives until
  // the function returns.
  const std::vector<uint8_t>* parts[6] = {&t.names, &t.records, &t.listBox, &t.quant, &t.byLatitude, &t.byLongitude};
  static const char* suffix[6] = {"names", "recs", "list", "quant", "lat", "long"};
  for (int i = 0; i < 6; ++i) {
    std::string file = stem + suffix[i] + ".bin";
    // A failed write ends the work at once. Files already written stay on disk and their lines
    // stay in rc, so a caller should not use rc after a false result.
    if (!WriteFile(kit.Resources() / file, *parts[i], error)) return false;
    *rc += placewriter::RcDataLine(firstId + i, file) + "\r\n";
  }
  return true;
}

}  // namespace

// Checks all five sets of facts first and then writes each kind. Earth must already hold the
// elevation grid and the country raster, as LoadEarth leaves them; the imagery is not used. Lines
// are appended to rc, so what the caller has put there before is kept.
bool WriteFeatureTables(const Kit& kit, const Earth& earth, std::string* rc, std::string* error) {
  std::string wrong = CheckFacts(earth, VolcanoFacts(), FactKind::Volcano) +
                      CheckFacts(earth, MountainFacts(), FactKind::Mountain) +
                      CheckFacts(earth, OceanDepthFacts(), FactKind::Depth) +
                      CheckFacts(earth, SeaLakeFacts(), FactKind::Water) +
                      CheckFacts(earth, RiverFacts(), FactKind::River);
  // Nothing has been written at this point, so a single implausible fact leaves the files and rc
  // untouched. The message holds the failures of all kinds together.
  if (!wrong.empty()) {
    *error = "facts that disagree with the elevation grid: " + wrong;
    return false;
  }
  // Each call gives the first id, the file stem, the code and the icon of a kind. The calls are
  // joined with ||, so the first failure skips the rest and its error text is not overwritten by a
  // later one.
  if (!WriteKind(kit, 16013, "volc", Places(earth, VolcanoFacts(), kCodeVolcano, 6), rc, error) ||
      !WriteKind(kit, 16033, "mount", Places(earth, MountainFacts(), kCodeMountain, 3), rc, error) ||
      !WriteKind(kit, 16047, "deep", Places(earth, OceanDepthFacts(), kCodeOceanDepth, 4), rc, error) ||
      !WriteKind(kit, 16019, "river", Places(earth, RiverFacts(), kCodeRiver, 5), rc, error))
    return false;
  // A copy is taken because the shared table must keep its areas in km² for RankedLakeFacts. Only
  // the copy gets ranks, so the tables written for seas and lakes hold values from 20 to 100: 100
  // for the Pacific Ocean and 54 for Lake Baikal.
  std::vector<FeatureFact> ranked = SeaLakeFacts();
  for (FeatureFact& f : ranked) f.value = SizeRank(f.value);
  if (!WriteKind(kit, 16041, "sea", Places(earth, ranked, kCodeSeaLake, 13), rc, error)) return false;
  // Reached only when every check and every write has succeeded, so the counts describe complete
  // tables.
  Progress("seas and lakes: " + std::to_string(ranked.size()) + ", mountains: " + std::to_string(MountainFacts().size()) + ", volcanoes: " +
           std::to_string(VolcanoFacts().size()) + ", ocean depths: " +
           std::to_string(OceanDepthFacts().size()) + ", rivers: " + std::to_string(RiverFacts().size()) +
           " (checked against the elevation grid)");
  return true;
}

}  // namespace datakit
