// AudioSource on the null backend: play from the start, stop, one-shots, volume, play on load;
// every clip made while the scene loads.
#include "../core/recorder.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/template_library.hpp"
#include "engine/services/log.hpp"
#include "../../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Gives each test a fresh World whose null backend records starts and stops as events, so playback
// can be checked without sound output.
struct Sources : ::testing::Test {
    Sources() : world(testing_support::testOptions()) {}
    // The cast relies on testOptions() selecting the null backend.
    NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(world.audio().backend()); }
    // Sets clip, flag and volume before addToScene, because a source with playOnLoad starts as it
    // goes live. The world owns the object afterwards, and the reference stays usable until the
    // object is removed.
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
    // Five calls, five events: Play, Play, OneShot, OneShot, Stop. The second play() restarts the
    // clip without recording a Stop of its own.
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
    // Without the flag, switching the object back on must not start anything.
    AudioSource& quiet = source("blip", false);
    quiet.gameObject().setActive(false);
    quiet.gameObject().setActive(true);
    EXPECT_FALSE(quiet.isPlaying());
    // Removes a source that is still playing and runs a frame afterwards; the test only asks that
    // this completes.
    world.remove(s.gameObject());
    world.frame(0.01f);
}

TEST_F(Sources, VolumeStaysWithinZeroAndOne) {
    AudioSource& s = source("blip");
    // NaN needs its own case, as ordered comparisons with it are false and a plain min/max clamp
    // could let it through; the rule is silence.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{-1, 0}, {2, 1}, {0.25f, 0.25f}, {NAN, 0}}) {
        s.setVolume(in);
        EXPECT_FLOAT_EQ(s.volume(), out) << in;
    }
    s.setVolume(0.8f);
    // Muting does not stop play(): the event is still recorded, at volume 0 instead of 0.8.
    s.setMute(true);
    s.play();
    EXPECT_FLOAT_EQ(backend().events().back().volume, 0.0f) << "muted sources play silently";
}

TEST_F(Sources, TheFadeGainScalesTheVolumeWithoutChangingIt) {
    // Play on load gives the source a running voice, whose volume the backend can then be asked
    // for.
    AudioSource& s = source("blip", true, 0.8f);
    EXPECT_FLOAT_EQ(s.gain(), 1.0f) << "no fade unless code sets one";
    s.setGain(0.5f);
    // The backend gets volume times gain: 0.8 x 0.5 = 0.4. The two are kept apart, so volume 0
    // silences the voice and a return to 0.8 gives 0.4 again.
    EXPECT_FLOAT_EQ(backend().volume(s.voice()), 0.4f);
    s.setVolume(0); // the sound switch off, in the middle of a fade
    EXPECT_FLOAT_EQ(backend().volume(s.voice()), 0.0f);
    EXPECT_FLOAT_EQ(s.gain(), 0.5f) << "the fade goes on underneath";
    s.setVolume(0.8f);
    EXPECT_FLOAT_EQ(backend().volume(s.voice()), 0.4f) << "back on where the fade is";
    s.setGain(2);
    EXPECT_FLOAT_EQ(s.gain(), 1.0f);
    s.setGain(NAN);
    EXPECT_FLOAT_EQ(s.gain(), 0.0f);
    s.setGain(1);
    s.setMute(true);
    EXPECT_FLOAT_EQ(backend().volume(s.voice()), 0.0f);
    s.setMute(false);
    s.playOneShot();
    // One-shots take the same product, here 0.8 x 1.
    EXPECT_FLOAT_EQ(backend().events().back().volume, 0.8f);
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
    // Two plays of the broken clip leave one line, so the failure is remembered instead of being
    // reported on each attempt.
    EXPECT_EQ(errors, 1);
}

TEST(SoundsAtLoad, ASceneLoadMakesTheClipsOfItsSourcesAndOfWhatItCanSpawnOnce) {
    // Spawned later or first heard mid-run, a clip is already made: no frame waits for synthesis.
    const testing_support::TempDir assets("hadal-sounds-at-load");
    const auto write = [&](const std::string& name, const std::string& text) {
        // An output stream does not create directories, so they are made first for nested names
        // such as sounds/cues/deep/b.json.
        std::filesystem::create_directories((assets / name).parent_path());
        std::ofstream(assets / name) << text;
    };
    const std::string blip = R"({ "voices": [ { "duration": 0.05, "frequency": 440 } ] })";
    write("sounds/a.json", blip);
    write("sounds/cues/deep/b.json", blip);
    write("sounds/music/unheard.json", blip);
    // The voice has no frequency: the load has to report it and still make the remaining clips.
    write("sounds/bad.json", R"({ "voices": [ { "duration": 0.05 } ] })");
    write("sounds/cues/click.json", blip);
    write("sounds/cues/press.json", blip);
    write("sounds/cues/slide.json", blip);
    // Widgets' bindings name clips too: a click sound is made before the first click.
    write("scenes/Here.json", R"({ "objects": [
        { "name": "First", "components": [ { "type": "AudioSource", "clip": "a" } ] },
        { "name": "Broken", "components": [ { "type": "AudioSource", "clip": "bad" } ] },
        { "name": "Widgets", "components": [
            { "type": "Button", "onClick": [ { "object": "First", "method": "PlayAudio", "clip": "cues/click" } ] },
            { "type": "Toggle", "onPress": [ { "object": "First", "method": "PlayAudio", "clip": "cues/press" } ] },
            { "type": "Slider", "onValueChanged": [ { "object": "First", "method": "PlayAudio", "clip": "cues/slide" } ] } ] } ] })");
    WorldOptions o = testing_support::testOptions();
    o.assetsRoot = assets.path();
    // Declared after the temporary directory, so the world is destroyed before its asset files go.
    World world(std::move(o));
    auto carrier = std::make_unique<GameObject>("Sparkle");
    carrier->addComponent<AudioSource>().clip = "cues/deep/b";
    // No object in the scene names this clip; only the template does, so the load has to look
    // through the templates as well.
    const GameObject& templ = world.templates().add("sparkle", std::move(carrier));
    EXPECT_FALSE(world.audio().has("a")) << "nothing is made before a scene needs it";

    world.loadSceneFile(assets / "scenes/Here.json", "Here");
    // 'bad' is expected too: has() tells that a clip was dealt with, not that it can play.
    for (const char* path : {"a", "cues/deep/b", "bad", "cues/click", "cues/press", "cues/slide"})
        EXPECT_TRUE(world.audio().has(path)) << path;
    EXPECT_FALSE(world.audio().has("music/unheard")) << "a scene does not pay for sounds it cannot play";
    const AudioClip* b = world.audio().clip("cues/deep/b");
    ASSERT_NE(b, nullptr);

    world.spawn(templ, Vec2{0, 0}).getComponent<AudioSource>()->play();
    auto& backend = static_cast<NullAudioBackend&>(world.audio().backend());
    // One event in all: the load made the clips without playing them.
    ASSERT_EQ(backend.events().size(), 1u);
    EXPECT_EQ(backend.events()[0].clip, "sounds/cues/deep/b.json");
    EXPECT_EQ(world.audio().clip("cues/deep/b"), b) << "made once, kept";
    int errors = 0;
    // Comparing with 0 counts only lines that begin with this file and path.
    for (const auto& l : world.log().captured()) errors += l.text.find("sounds/bad.json: /voices/0/frequency") == 0;
    EXPECT_EQ(errors, 1) << "a bad definition is reported once, at load";
}
