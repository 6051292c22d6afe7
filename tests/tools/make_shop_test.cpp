// Runs the shop generator's own tests (tests/tools/make_shop_test.py), so the
// suite covers the tool that writes the shop scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(MakeShop, WritesOnePanelPerDesignAtItsPriceAndRefusesWhatItCannotShow) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 on this machine";
    const std::string script = std::string(HADAL_TEST_FIXTURES) + "/../tools/make_shop_test.py";
    const std::string command = "python3 '" + script + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see the output above: " << script;
}
