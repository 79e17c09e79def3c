// The build's check of the kit's own fact tables against the elevation grid.
#include <gtest/gtest.h>

#include "datakit/earth.h"
#include "datakit/features.h"
#include "datakit/rivers.h"

namespace {

TEST(FeatureFacts, SizeRanksRunFromSmallLakesToThePacific) {
  EXPECT_EQ(datakit::SizeRank(10), 20);
  EXPECT_EQ(datakit::SizeRank(165250000), 100);
  EXPECT_LT(datakit::SizeRank(68000), datakit::SizeRank(371000));  // the Aral Sea below the Caspian
}

TEST(FeatureFacts, TheGridRejectsMisplacedPlacesAndAcceptsTheTables) {
  datakit::Earth earth;
  std::string error;
  datakit::Kit kit = datakit::MakeKit(datakit::Profile::Test, "/nonexistent");
  ASSERT_TRUE(datakit::LoadEarth(kit, &earth, &error)) << error;

  EXPECT_EQ(datakit::CheckFacts(earth, datakit::VolcanoFacts(), datakit::FactKind::Volcano), "");
  EXPECT_EQ(datakit::CheckFacts(earth, datakit::MountainFacts(), datakit::FactKind::Mountain), "");
  EXPECT_EQ(datakit::CheckFacts(earth, datakit::OceanDepthFacts(), datakit::FactKind::Depth), "");
  EXPECT_EQ(datakit::CheckFacts(earth, datakit::SeaLakeFacts(), datakit::FactKind::Water), "");
  const std::vector<datakit::FeatureFact> water = {{"Red Sea", 20.0, 18.5, 438000}};  // in the Sahara
  EXPECT_NE(datakit::CheckFacts(earth, water, datakit::FactKind::Water).find("Red Sea"), std::string::npos);

  // Everest with its longitude's sign lost lies in the Atlantic; the Mariana deep moved onto
  // the Philippines; a peak with a height it does not have near its place.
  const std::vector<datakit::FeatureFact> mountains = {{"Everest", 27.988, -86.925, 8849},
                                                      {"Brocken", 51.800, 10.617, 6000}};
  const std::vector<datakit::FeatureFact> depths = {{"Challenger Deep", 11.35, 122.20, 10994}};
  std::string wrong = datakit::CheckFacts(earth, mountains, datakit::FactKind::Mountain);
  EXPECT_NE(wrong.find("Everest"), std::string::npos) << wrong;
  EXPECT_NE(wrong.find("Brocken"), std::string::npos) << wrong;
  EXPECT_NE(datakit::CheckFacts(earth, depths, datakit::FactKind::Depth).find("Challenger"), std::string::npos);

  // Rivers: the whole table passes (the Jordan's label lies below sea level, inside its country);
  // a label moved out to sea and lengths outside 100-7000 km are refused with their reason.
  EXPECT_EQ(datakit::CheckFacts(earth, datakit::RiverFacts(), datakit::FactKind::River), "");
  struct Misplaced {
    datakit::FeatureFact fact;
    const char* reason;
  } rivers[] = {
      {{"Amazon", -1.90, -25.52, 6400}, "in the sea"},    // the longitude 30 degrees off: mid-Atlantic
      {{"Thames", 52.50, 3.00, 346}, "in the sea"},        // out in the North Sea
      {{"Nile", 24.09, 32.90, 7650}, "length 7650 km"},
      {{"Tweed", 55.60, -2.43, 56}, "length 56 km"},
  };
  for (const Misplaced& r : rivers) {
    std::string why = datakit::CheckFacts(earth, {r.fact}, datakit::FactKind::River);
    EXPECT_NE(why.find(std::string(r.fact.name) + " ("), std::string::npos) << why;
    EXPECT_NE(why.find(r.reason), std::string::npos) << why;
  }
}

}  // namespace
