// The fuzz targets' drivers (fuzz/drivers.h) run here too, on every input in fuzz/corpus/<target>/:
// the seeds the fuzzing starts from and, added there beside them, any input that once made a
// target fail. An ordinary test run thus replays each fault the fuzzing found, under the same
// expectations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/drivers.h"

namespace caromin::fuzz {
namespace {

struct Target {
  const char* name;
  Finding (*driver)(Bytes);
};

constexpr Target kTargets[] = {
    {"data_file", runDataFile},     {"calibration_fields", runCalibrationFields},
    {"panel_keys", runPanelKeys},   {"codec", runCodec},
    {"ball_finder", runBallFinder}, {"exact_tables", runExactTables}};

std::string targetName(const ::testing::TestParamInfo<Target>& info) {
  return info.param.name;
}

class FuzzSeeds : public ::testing::TestWithParam<Target> {};

// The seeds live beside the targets, in the source tree's fuzz/corpus.
TEST_P(FuzzSeeds, RunWithoutFindings) {
  const std::filesystem::path folder = std::filesystem::path(CAROMIN_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::vector<std::uint8_t> bytes = fileBytes(entry.path());
    EXPECT_EQ(GetParam().driver(bytes), std::nullopt) << entry.path();
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << folder;
}

// No prefix, so that the tests are named FuzzSeeds.RunWithoutFindings/<target> and a filter
// of FuzzSeeds* picks them.
INSTANTIATE_TEST_SUITE_P(, FuzzSeeds, ::testing::ValuesIn(kTargets), targetName);

}  // namespace
}  // namespace caromin::fuzz
