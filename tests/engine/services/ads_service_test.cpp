/*
 * Steps an AdsService by hand, with update() as its clock, and judges it by the results its
 * callbacks receive. The fixture's record() appends each result to a shared vector, so a test sees
 * both the outcome and how often it was delivered. The tests follow a video from refusal before
 * initialize(), through running out its time or being skipped, to a callback that starts the next
 * one.
 */
#include "engine/services/ads_service.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using engine::AdResult;
using engine::AdsService;

namespace {

class AdsServiceTest : public ::testing::Test {
protected:
    std::function<void(AdResult)> record() {
        return [this](AdResult r) { results.push_back(r); };
    }
    AdsService ads;
    std::vector<AdResult> results;
};

TEST_F(AdsServiceTest, NotReadyUntilInitialisedAndAvailable) {
    EXPECT_FALSE(ads.isReady("rewarded"));
    // A refused show() still answers: its callback has run with Failed by the time show() returns,
    // with no update() needed.
    ads.show("rewarded", record());
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
    EXPECT_FALSE(ads.showing());

    ads.initialize("game-1", true);
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_TRUE(ads.isReady("rewarded"));
    EXPECT_FALSE(ads.isReady(""));

    ads.setAvailable(false);
    EXPECT_FALSE(ads.isReady("rewarded"));
    ads.show("rewarded", record());
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
    EXPECT_FALSE(ads.showing());
}

TEST_F(AdsServiceTest, CompletesAfterThePlaceholderTime) {
    ads.initialize("game-1", false);
    ads.show("rewarded", record());
    EXPECT_TRUE(ads.showing());
    EXPECT_EQ(ads.placement(), "rewarded");
    EXPECT_FALSE(ads.isReady("rewarded")); // one video at a time
    std::vector<AdResult> second;
    ads.show("other", [&](AdResult r) { second.push_back(r); });
    EXPECT_EQ(second, std::vector<AdResult>{AdResult::Failed});
    EXPECT_EQ(ads.placement(), "rewarded");
    EXPECT_FLOAT_EQ(ads.remaining(), 2.0f);

    // The default length is 2 seconds, so 1.5 leaves 0.5, and the later step of 0.5 ends the video
    // exactly.
    ads.update(1.5f);
    ads.update(-1.0f); // a bad clock step does not add time
    ads.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(results.empty());
    EXPECT_FLOAT_EQ(ads.remaining(), 0.5f);
    ads.update(0.5f);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Completed});
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.remaining(), 0.0f);
    ads.update(5.0f); // nothing more once finished
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(ads.isReady("rewarded"));
}

TEST_F(AdsServiceTest, SkipFinishesAtOnce) {
    ads.initialize("game-1", false);
    ads.placeholderSeconds = 10.0f;
    ads.show("rewarded", record());
    ads.update(1.0f);
    ads.skip();
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
    EXPECT_FALSE(ads.showing());
    // Neither a second skip() nor running past the full ten seconds may deliver another result.
    ads.skip();
    ads.update(20.0f);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AdsServiceTest, CallbackMayShowTheNextVideo) {
    ads.initialize("game-1", false);
    int chained = 0;
    ads.show("first", [&](AdResult r) {
        results.push_back(r);
        // This runs while the first result is being delivered, so the first video must already
        // count as finished; otherwise "second" would be refused as Failed.
        ads.show("second", [&](AdResult r2) { results.push_back(r2), ++chained; });
    });
    ads.update(2.0f);
    EXPECT_TRUE(ads.showing());
    EXPECT_EQ(ads.placement(), "second");
    ads.update(2.0f);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Completed, AdResult::Completed}));
    EXPECT_EQ(chained, 1);
}

} // namespace
