/*
 * Checks which directory dataDirectory() picks from a flag, XDG_DATA_HOME and HOME, and that it
 * creates the one it picks. The environment belongs to the whole process, so the fixture saves
 * both variables and restores them after each test. It redirects HOME but leaves XDG_DATA_HOME as
 * found, so a test that depends on it has to set or unset it.
 */
#include "engine/services/data_dir.hpp"
#include "../../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::dataDirectory;

namespace {

// A scratch HOME and XDG_DATA_HOME, with the real ones put back after.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        save("HOME", oldHome);
        save("XDG_DATA_HOME", oldXdg);
        setenv("HOME", (base / "home").c_str(), 1);
    }
    void TearDown() override {
        restore("HOME", oldHome);
        restore("XDG_DATA_HOME", oldXdg);
    }
    static void save(const char* name, std::optional<std::string>& into) {
        // The text is copied because a later setenv may invalidate getenv's pointer. An unset
        // variable leaves the optional empty, which restore() turns back into unset rather than
        // blank.
        const char* v = std::getenv(name);
        if (v) into = v;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }

    testing_support::TempDir temp{"hadal-datadir"};
    // Initialised from temp, so temp has to stay declared first.
    fs::path base = temp.path();
    std::optional<std::string> oldHome, oldXdg;
};

TEST_F(DataDirTest, FlagThenXdgThenHome) {
    setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    const fs::path flagged = base / "flag" / "deep";
    EXPECT_EQ(dataDirectory(flagged.string()), flagged);
    EXPECT_TRUE(fs::is_directory(flagged));

    EXPECT_EQ(dataDirectory(std::nullopt), base / "xdg" / "hadal");
    EXPECT_EQ(dataDirectory(std::string()), base / "xdg" / "hadal"); // an empty flag is no flag
    EXPECT_TRUE(fs::is_directory(base / "xdg" / "hadal"));

    const fs::path fromHome = base / "home" / ".local" / "share" / "hadal";
    for (const char* xdg : {"", "relative/data"}) { // unset in effect, or not absolute: ignored
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(dataDirectory(std::nullopt), fromHome) << "XDG_DATA_HOME=" << xdg;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dataDirectory(std::nullopt), fromHome);
    EXPECT_TRUE(fs::is_directory(fromHome));
}

TEST_F(DataDirTest, FailureToCreateIsReported) {
    // A regular file stands where a parent directory is needed, so creation cannot succeed; the
    // chosen path still comes back, with the error in ec.
    std::ofstream(base / "file") << "x";
    std::error_code ec;
    const fs::path dir = dataDirectory((base / "file" / "hadal").string(), ec);
    EXPECT_EQ(dir, base / "file" / "hadal");
    EXPECT_TRUE(ec);
}

} // namespace
