// Runs the lettering generator's own tests (tests/tools/make_lettering_test.py)
// with Debian's Python, the one that has fontTools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(MakeLettering, WritesDrawableOutlinesOfEachLanguagesWordsAndRefusesWhatItCannotDraw) {
    if (std::system("/usr/bin/python3 -c 'import fontTools' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "/usr/bin/python3 has no fontTools (python3-fonttools) on this machine";
    const std::string script = std::string(HADAL_TEST_FIXTURES) + "/../tools/make_lettering_test.py";
    const std::string command = "/usr/bin/python3 '" + script + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see the output above: " << script;
}
