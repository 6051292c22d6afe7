// Runs the wave generator's own tests (tests/tools/make_waves_test.py), so the
// suite covers the tool that writes the wave templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(MakeWaves, ChecksFirstWritesAWholeSetOrNothingAndTakesNewHazardsAsOneRow) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 on this machine";
    const std::string script = std::string(HADAL_TEST_FIXTURES) + "/../tools/make_waves_test.py";
    const std::string command = "python3 '" + script + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see the output above: " << script;
}
