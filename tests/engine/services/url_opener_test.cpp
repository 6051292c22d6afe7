/*
 * Checks which addresses UrlOpener accepts, how it hands them to xdg-open, and how the processes
 * it starts are collected. Some tests pass a lambda as the launcher, which shows the arguments
 * without starting anything. The spawn tests run the real launcher against a script in a temporary
 * folder, then poll until the child has ended. Refusals and failures are read back from a Log with
 * capture on.
 */
#include "engine/services/url_opener.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Log;
using engine::UrlOpener;

namespace {

TEST(UrlOpenerTest, OnlyWebAddressesWithAHostAreAccepted) {
    // The scheme matches in any case, and a user, a port or a bracketed IPv6 host may be present.
    // Shell characters pass because the address travels as a single argument.
    const char* accepted[] = {
        "http://example.com",
        "HTTPS://Example.com/path?q=1#frag",
        "hTTp://example.com:8080",
        "https://user:pw@host:8080/x",
        "http://[::1]:8000/",
        "https://example.com/?q=a;rm$(id)`x`&b=|c'\"",
        "https://example.com/\xd0\x93\xd0\xbb\xd1\x83\xd0\xb1\xd0\xb8\xd0\xbd\xd0\xb0", // UTF-8 path
    };
    for (const char* url : accepted) EXPECT_TRUE(UrlOpener::acceptable(url)) << url;

    const std::string refused[] = {
        "",
        "example.com",
        "ftp://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "http:/example.com",
        "http://",
        "https://",
        "http:///path",
        "http://?q",
        "http://user@/",
        "http://:80/",
        "http://[::1",
        "http://[]/",
        " http://example.com",
        "http://exa mple.com",
        "http://example.com/$(touch x)",
        "http://example.com/\n--help",
        "http://example.com/\t",
        "http://example.com/\x7f",
        std::string("http://example.com/\0x", 21),
        "-http://example.com",
    };
    for (const auto& url : refused) EXPECT_FALSE(UrlOpener::acceptable(url)) << url;
}

TEST(UrlOpenerTest, RefusalsAreWarnedAndLaunchNothing) {
    Log log;
    log.setCapture(true);
    int launches = 0;
    // The comma counts the call and then reports success, so a launch made by mistake would show
    // in both checks below.
    UrlOpener opener([&](const std::vector<std::string>&) { return ++launches, true; });
    opener.setLog(log); // as the world hands over its log after making its services
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_EQ(launches, 0);
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_EQ(log.captured()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.contains("file:///etc/passwd"));
}

TEST(UrlOpenerTest, AddressIsPassedAsOneArgumentUnchanged) {
    Log log;
    log.setCapture(true);
    std::vector<std::vector<std::string>> calls;
    UrlOpener opener(log, [&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    const std::string urls[] = {
        "https://example.com/a;reboot",
        "https://example.com/$(rm)`id`&&|x>y<z",
        "http://example.com/'quoted'\"double\"",
    };
    for (const auto& url : urls) EXPECT_TRUE(opener.open(url));
    ASSERT_EQ(calls.size(), 3u);
    // Just the program and the address, with quotes and $( ) neither escaped nor removed.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], (std::vector<std::string>{"xdg-open", urls[i]}));
    EXPECT_TRUE(log.captured().empty());
}

TEST(UrlOpenerTest, FailedLaunchIsReported) {
    Log log;
    log.setCapture(true);
    // The address itself is acceptable, so the launcher's false is the sole cause of the failure.
    UrlOpener opener(log, [](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_TRUE(log.contains("https://example.com"));
}

// The real launcher, with a stand-in xdg-open first on PATH that records what it was given.
class UrlOpenerSpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("PATH");
        oldPath = old ? old : "";
        // PATH holds this folder alone, so an installed xdg-open cannot be started by accident.
        setenv("PATH", dir.c_str(), 1);
        log.setCapture(true);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
    }
    void writeFakeOpener(int exitCode) {
        const fs::path script = dir / "xdg-open";
        // The script writes its argument count on one line and its first argument on the next. The
        // stream is a temporary that closes with this statement; a script still open for writing
        // may fail to start.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args.txt").string()
                              << "\"\nexit " << exitCode << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // Polls until every child is collected (the stand-in exits at once).
    void collect(UrlOpener& opener) {
        // At most 500 waits of 10 ms, about five seconds, so a child that hangs fails the test
        // instead of blocking it.
        for (int i = 0; i < 500 && opener.runningChildren() > 0; ++i) {
            opener.pollChildren();
            if (opener.runningChildren() > 0) usleep(10000);
        }
        // A fatal failure here leaves collect() only; the calling test carries on.
        ASSERT_EQ(opener.runningChildren(), 0u);
    }
    // Call it after collect(), since until the child ends the file may be absent or incomplete; an
    // absent file reads as an empty string.
    std::string recorded() const {
        std::ifstream in(dir / "args.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing_support::TempDir temp{"hadal-url"};
    fs::path dir = temp.path();
    std::string oldPath;
    Log log;
};

TEST_F(UrlOpenerSpawnTest, StartsXdgOpenWithoutAShell) {
    writeFakeOpener(0);
    UrlOpener opener(log);
    const std::string url = "https://example.com/?a=1;touch${IFS}pwned&b=$(id)`id`";
    ASSERT_TRUE(opener.open(url));
    collect(opener);
    // The leading 1 is the argument count. A shell would have split the address at ; and & and
    // expanded ${IFS} and $(id), so an exact match rules one out.
    EXPECT_EQ(recorded(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_TRUE(log.captured().empty());
}

// Nobody needs to poll: the world's frame collects a browser launch once it has finished.
TEST_F(UrlOpenerSpawnTest, TheWorldsFramesCollectFinishedLaunches) {
    writeFakeOpener(0);
    engine::World world;
    ASSERT_TRUE(world.urls().open("https://example.com/page"));
    // The 1/60 is only the step given to the world, while the child runs in real time, hence the
    // sleeps.
    for (int i = 0; i < 500 && world.urls().runningChildren() > 0; ++i) {
        world.frame(1.0f / 60);
        if (world.urls().runningChildren() > 0) usleep(10000);
    }
    EXPECT_EQ(world.urls().runningChildren(), 0u);
}

TEST_F(UrlOpenerSpawnTest, FailuresAreLogged) {
    {
        UrlOpener opener(log);
        EXPECT_FALSE(opener.open("https://example.com/none")); // no xdg-open on PATH
        EXPECT_TRUE(log.contains("https://example.com/none"));
        EXPECT_EQ(opener.runningChildren(), 0u);
    }
    // Written only now, because the first half needs a PATH without xdg-open. Here open()
    // succeeds, since the exit status is known only once the child has ended and been collected.
    writeFakeOpener(3);
    UrlOpener opener(log);
    ASSERT_TRUE(opener.open("https://example.com/fails"));
    collect(opener);
    EXPECT_TRUE(log.contains("exit status 3"));
}

} // namespace
