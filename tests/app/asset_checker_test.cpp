// The asset checker's charge-meter rule: a meter whose step interval reaches
// its limit before the meter is empty would leave the skill unusable.
#include "app/asset_checker.hpp"
#include "app/game_world.hpp"

#include "../support/case_name.hpp"
#include "../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace hadal;

namespace {

struct MeterCase {
    const char* name;
    float start, decrease, min;
    bool firstStops, laterStop; // which countdowns are refused
};

void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.name; }

const MeterCase kMeterCases[] = {
    {"both countdowns empty", 2, 0.015f, 0.1f, false, false},
    {"a limit below zero for fast later countdowns", 2, 0.06f, -5, false, false},
    {"the first countdown stops", 1, 0.015f, 0.1f, true, false},
    {"the later countdowns stop", 3, 0.02f, 0.5f, false, true},
    {"both stop", 0.5f, 0.02f, 0.2f, true, true},
    // 100 shrinks land exactly on the limit: the last step is refused.
    {"landing on the limit stops", 1.78125f, 0.0078125f, 1, true, false},
    {"an interval that grows empties", 0.5f, -0.01f, 0.2f, false, false},
};

// A build with one scene holding a meter, and a template holding the same one.
void writeAssets(const std::filesystem::path& root, const MeterCase& c) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates/ui");
    std::ofstream(root / "build.json") << R"({ "scenes": ["Run"] })";
    const std::string meter = fmt::format(
        R"({{ "name": "Skill", "components": [ {{ "type": "GameUi", "startTimeBtwSpawn": {}, "decreaseTime": {}, "minTime": {} }} ] }})",
        c.start, c.decrease, c.min);
    std::ofstream(root / "scenes/Run.json") << R"({ "objects": [ { "name": "Canvas", "children": [ )" << meter
                                             << " ] } ] }";
    std::ofstream(root / "templates/ui/meter.json") << meter;
}

} // namespace

class CheckerMeter : public ::testing::TestWithParam<MeterCase> {};

TEST_P(CheckerMeter, RefusesAMeterThatCanNeverEmptyNamingTheFileAndField) {
    const MeterCase& c = GetParam();
    const testing_support::TempDir dir("hadal-meter");
    writeAssets(dir.path(), c);
    GameWorldSetup setup;
    setup.assetsDir = dir.path();
    setup.captureLog = true;
    auto world = makeGameWorld(setup);
    std::ostringstream out;
    const bool clean = checkAssets(*world, out);
    const std::string report = out.str();

    EXPECT_EQ(clean, !c.firstStops && !c.laterStop) << report;
    for (const char* file : {"scenes/Run.json: 'Canvas/Skill' GameUi", "templates/ui/meter.json: 'Skill' GameUi"}) {
        const std::string first = fmt::format("{} startTimeBtwSpawn {}: the first countdown stops", file, c.start);
        const std::string later = fmt::format("{} decreaseTime {}, minTime {}: every countdown after the first", file,
                                              c.decrease, c.min);
        EXPECT_EQ(report.find(first) != std::string::npos, c.firstStops) << first << "\n" << report;
        EXPECT_EQ(report.find(later) != std::string::npos, c.laterStop) << later << "\n" << report;
    }
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, CheckerMeter, ::testing::ValuesIn(kMeterCases), testing_support::ByName());
