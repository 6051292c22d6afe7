// AudioSource on the null backend: play from the start, stop, one-shots, volume, play on load.
#include "../core/recorder.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/services/log.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Sources : ::testing::Test {
    Sources() : world(testing_support::testOptions()) {}
    NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(world.audio().backend()); }
    AudioSource& source(const std::string& clip, bool playOnLoad = false, float volume = 1) {
        auto o = std::make_unique<GameObject>("Cue");
        auto& s = o->addComponent<AudioSource>();
        s.clip = clip;
        s.playOnLoad = playOnLoad;
        s.setVolume(volume);
        world.addToScene(std::move(o));
        return s;
    }
    using Kind = AudioEvent::Kind;
    World world;
};

} // namespace

TEST_F(Sources, PlayRestartsStopSilencesOneShotsOverlap) {
    AudioSource& s = source("blip", false, 0.5f);
    EXPECT_TRUE(backend().events().empty()) << "nothing plays until asked";
    s.play();
    s.play();
    s.playOneShot();
    s.playOneShot();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(backend().oneShotsPlaying(), 2);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(backend().events().size(), 5u);
    const auto& e = backend().events();
    EXPECT_EQ(e[0].kind, Kind::Play);
    EXPECT_EQ(e[0].clip, "sounds/blip.json");
    EXPECT_FLOAT_EQ(e[0].volume, 0.5f);
    EXPECT_EQ(e[2].kind, Kind::OneShot);
    EXPECT_EQ(e[4].kind, Kind::Stop);
}

TEST_F(Sources, PlayOnLoadStartsWheneverLiveAndDeactivationStops) {
    AudioSource& s = source("blip", true);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying()) << "music switched back on plays again";
    AudioSource& quiet = source("blip", false);
    quiet.gameObject().setActive(false);
    quiet.gameObject().setActive(true);
    EXPECT_FALSE(quiet.isPlaying());
    world.remove(s.gameObject());
    world.frame(0.01f);
}

TEST_F(Sources, VolumeStaysWithinZeroAndOne) {
    AudioSource& s = source("blip");
    for (auto [in, out] : std::vector<std::pair<float, float>>{{-1, 0}, {2, 1}, {0.25f, 0.25f}, {NAN, 0}}) {
        s.setVolume(in);
        EXPECT_FLOAT_EQ(s.volume(), out) << in;
    }
    s.setVolume(0.8f);
    s.setMute(true);
    s.play();
    EXPECT_FLOAT_EQ(backend().events().back().volume, 0.0f) << "muted sources play silently";
}

TEST_F(Sources, ABadOrMissingClipIsLoggedOnceAndPlaysNothing) {
    AudioSource& bad = source("broken");
    AudioSource& missing = source("nowhere");
    bad.play();
    bad.play();
    missing.play();
    EXPECT_TRUE(backend().events().empty());
    EXPECT_TRUE(world.log().contains("sounds/broken.json: /voices/0/wave"));
    EXPECT_TRUE(world.log().contains("sounds/nowhere.json: no such sound"));
    int errors = 0;
    for (const auto& l : world.log().captured()) errors += l.text.find("broken") != std::string::npos;
    EXPECT_EQ(errors, 1);
}
