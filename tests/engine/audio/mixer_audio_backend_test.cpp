// The SDL2_mixer backend under SDL's dummy audio driver, which plays in real
// time to nowhere, so these run on machines without sound hardware.
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer_audio_backend.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/services/log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

using namespace engine;

namespace {

// Drives the SDL_mixer backend through the AudioBackend interface and checks it against SDL's own
// view. The fixture points SDL at the dummy driver, turns on log capture and opens the device, in
// that order, before each test body. The tests then start clips on voices or as one-shots and read
// back isPlaying as well as the mixer's counters, using a voice id directly as a mixer channel
// number. One test names a driver that does not exist to reach the silent fallback, and the last
// three call toDeviceSamples with no device at all.
AudioClip clipOf(const char* name, float seconds, int rate = AudioClip::kDefaultSampleRate) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    // The count is truncated to whole samples: 10 s at 22050 gives 220500. Zero seconds gives an
    // empty clip, which the conversion tests fill by hand.
    c.samples.assign(static_cast<std::size_t>(seconds * rate), 0.25f);
    return c;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset has to be removed again; setting it to an empty string would
        // leave a different environment for later tests.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Capture comes before the open, so a reason logged while opening can be printed by the
        // assertion below.
        log.setCapture(true);
        audio = openAudioDevice(log);
        // openAudioDevice can hand back the null backend instead of failing, so the type is
        // checked. A fatal failure in SetUp makes gtest skip the test body, which would otherwise
        // run against the wrong backend.
        ASSERT_NE(dynamic_cast<MixerAudioBackend*>(audio.get()), nullptr)
            << "the dummy driver should open: " << (log.captured().empty() ? "" : log.captured().front().text);
    }

    // Bounded: the dummy driver plays in real time, so a short clip ends within milliseconds.
    bool silentWithin2s(int voice) {
        // At most 1000 polls of 2 ms, so about two seconds, leaving as soon as the voice falls
        // silent.
        for (int i = 0; i < 1000 && audio->isPlaying(voice); ++i) SDL_Delay(2);
        return !audio->isPlaying(voice);
    }

    // Declared first so that it is destroyed last: the device and the log are gone before the
    // variable gets its old value back.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    Log log;
    std::unique_ptr<AudioBackend> audio;
    const AudioClip music = clipOf("sounds/music.json", 20.0f); // never ends within a test
    const AudioClip blip = clipOf("sounds/blip.json", 0.02f);
};

} // namespace

TEST_F(MixerAudio, AVoicePlaysUntilStopped) {
    const int v = audio->createVoice();
    EXPECT_GE(v, 0);
    EXPECT_FALSE(audio->isPlaying(v)) << "a new voice is silent";
    audio->play(v, &music, 1.0f, false);
    EXPECT_TRUE(audio->isPlaying(v));
    audio->stop(v);
    EXPECT_FALSE(audio->isPlaying(v));
    audio->stop(v);
    EXPECT_FALSE(audio->isPlaying(v)) << "stopping a silent voice does nothing";
}

TEST_F(MixerAudio, PlayingAgainReplacesTheSoundAndItsLoopFlag) {
    const int v = audio->createVoice();
    audio->play(v, &music, 1.0f, true);
    // The same call again on a busy voice: the restart must not leave the voice stopped.
    audio->play(v, &music, 1.0f, true);
    EXPECT_TRUE(audio->isPlaying(v)) << "a restart keeps the voice playing";
    // Both the clip and the loop flag have to change. If either the 20 s music or the old looping
    // survived, the wait below would run out.
    audio->play(v, &blip, 1.0f, false);
    EXPECT_TRUE(silentWithin2s(v)) << "the short unlooped clip replaced the looping music and ended";
    audio->play(v, &blip, 1.0f, false);
    EXPECT_TRUE(audio->isPlaying(v)) << "a voice whose sound ended plays again";
}

TEST_F(MixerAudio, ALoopingVoiceOutlivesItsClip) {
    const int looped = audio->createVoice(), once = audio->createVoice();
    audio->play(looped, &blip, 1.0f, true);
    audio->play(once, &blip, 1.0f, false);
    // The unlooped voice serves as the clock: once it is silent, a full pass of the clip has gone
    // by, with no guess at how long to sleep.
    ASSERT_TRUE(silentWithin2s(once));
    EXPECT_TRUE(audio->isPlaying(looped)) << "the same clip, started at the same time, has ended once already";
}

TEST_F(MixerAudio, OneShotsOverlapAndNeverTakeAVoicesChannel) {
    const int musicVoice = audio->createVoice(), idle = audio->createVoice();
    audio->play(musicVoice, &music, 0.3f, true);

    const int burst = MixerAudioBackend::kOneShotChannels + 8; // past the first pool, so it grows
    for (int i = 0; i < burst; ++i) audio->playOneShot(&music, 1.0f);
    EXPECT_TRUE(audio->isPlaying(musicVoice));
    EXPECT_FALSE(audio->isPlaying(idle)) << "a silent voice's reserved channel stays free of one-shots";
    // Mix_Playing(-1) counts the busy channels: one for the music voice plus one for each
    // one-shot. The idle voice must add nothing.
    EXPECT_EQ(Mix_Playing(-1), 1 + burst) << "every one-shot plays at once";

    // Asks for a full cap's worth on top of the burst, so the requests exceed the cap by the size
    // of the burst and that many must be dropped.
    for (int i = 0; i < MixerAudioBackend::kMaxOneShotChannels; ++i) audio->playOneShot(&music, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1 + MixerAudioBackend::kMaxOneShotChannels) << "past the cap, one-shots are dropped";
    // Passing -1 only asks how many channels exist. The 2 stands for the music voice and the idle
    // one.
    EXPECT_LE(Mix_AllocateChannels(-1), 2 + MixerAudioBackend::kMaxOneShotChannels);
    EXPECT_TRUE(audio->isPlaying(musicVoice));
    EXPECT_FALSE(audio->isPlaying(idle));

    // Created while the one-shot pool is full, so its channel may have been playing a moment
    // earlier.
    const int late = audio->createVoice();
    EXPECT_FALSE(audio->isPlaying(late)) << "a channel taken from the busy one-shot pool starts silent";
    audio->playOneShot(&music, 1.0f);
    EXPECT_FALSE(audio->isPlaying(late));
}

TEST_F(MixerAudio, DestroyedIdsAreReusedWithoutDisturbingOthers) {
    const int a = audio->createVoice(), b = audio->createVoice(), c = audio->createVoice();
    audio->play(a, &music, 1.0f, true);
    audio->play(b, &music, 1.0f, true);
    audio->play(c, &music, 1.0f, false);

    // Destroyed while its loop is still sounding, so the id can only come back silent if
    // destroying also stops the channel.
    audio->destroyVoice(b);
    const int d = audio->createVoice();
    EXPECT_EQ(d, b);
    EXPECT_FALSE(audio->isPlaying(d)) << "the reused id does not inherit the destroyed voice's sound";
    EXPECT_TRUE(audio->isPlaying(a));
    EXPECT_TRUE(audio->isPlaying(c));

    for (int i = 0; i < 40; ++i) audio->createVoice(); // grows the mixer under playing voices
    EXPECT_TRUE(audio->isPlaying(a));
    EXPECT_TRUE(audio->isPlaying(c));
    audio->play(d, &music, 1.0f, false);
    EXPECT_TRUE(audio->isPlaying(d));
}

// Covers both ways of setting a volume, since play and setVolume each have to clamp.
TEST_F(MixerAudio, VolumeIsClampedToTheMixerRange) {
    struct Case {
        float volume;
        int mixer;
    };
    // Half volume maps to half of MIX_MAX_VOLUME, and values outside 0..1 land on the nearer end.
    // NaN compares false with everything, so a plain pair of comparisons could let it through; it
    // must come out as silence.
    const Case cases[] = {{1.0f, MIX_MAX_VOLUME}, {0.5f, MIX_MAX_VOLUME / 2}, {0.0f, 0}, {-1.0f, 0},
                          {2.0f, MIX_MAX_VOLUME}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    const int v = audio->createVoice();
    for (const Case& c : cases) {
        audio->play(v, &music, c.volume, true);
        // Mix_Volume with -1 reads the channel's volume without changing it.
        EXPECT_EQ(Mix_Volume(v, -1), c.mixer) << "play at " << c.volume;
        // Moves the volume away from what play just set. A quarter matches none of the expected
        // values, so a setVolume that did nothing would be caught.
        audio->setVolume(v, 0.25f);
        audio->setVolume(v, c.volume);
        EXPECT_EQ(Mix_Volume(v, -1), c.mixer) << "setVolume " << c.volume;
        EXPECT_TRUE(audio->isPlaying(v)) << "a volume change keeps the sound going";
    }
}

TEST_F(MixerAudio, ClipsAtOtherRatesPlayAndEmptyClipsAreSilent) {
    const AudioClip slow = clipOf("sounds/slow.json", 10.0f, 22050);
    const AudioClip empty = clipOf("sounds/empty.json", 0.0f);
    const int v = audio->createVoice();
    audio->play(v, &slow, 1.0f, false);
    EXPECT_TRUE(audio->isPlaying(v));
    audio->play(v, &empty, 1.0f, false);
    EXPECT_FALSE(audio->isPlaying(v)) << "an empty clip still replaces what the voice was playing";
    audio->playOneShot(&empty, 1.0f);
    // Zero covers two things: the slow clip was stopped by the empty one, and the empty one-shot
    // took no channel.
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Capture has been on since before the device opened, so this also says that a successful open
    // logs nothing.
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(MixerAudio, ClosingLeavesOtherSdlSubsystemsRunning) {
    // The fixture's device is closed first, so the flag read next shows the audio subsystem
    // without this backend.
    audio.reset();
    const Uint32 audioBefore = SDL_WasInit(SDL_INIT_AUDIO);
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();

    audio = openAudioDevice(log);
    ASSERT_NE(dynamic_cast<MixerAudioBackend*>(audio.get()), nullptr);
    // Leaves a long sound playing, so the close below happens with a busy channel.
    audio->playOneShot(&music, 1.0f);
    audio.reset();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "closing the sound device leaves the window's video alone";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), audioBefore) << "the audio subsystem it opened is closed again";

    audio = openAudioDevice(log);
    EXPECT_NE(dynamic_cast<MixerAudioBackend*>(audio.get()), nullptr) << "the device opens again after closing";
    // Balances the SDL_InitSubSystem above; SDL counts these calls per subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A plain TEST rather than the fixture, whose SetUp insists on the mixer backend.
TEST(MixerAudioDevice, NoDeviceGivesTheNullBackendAndOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "hadal-no-such-driver");
    const Uint32 audioBefore = SDL_WasInit(SDL_INIT_AUDIO);
    Log log;
    log.setCapture(true);
    auto audio = openAudioDevice(log);
    ASSERT_NE(dynamic_cast<NullAudioBackend*>(audio.get()), nullptr);
    ASSERT_EQ(log.captured().size(), 1u);
    const LogLine& line = log.captured().front();
    EXPECT_EQ(line.level, LogLevel::Plain);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(line.text.rfind("No sound device (", 0), 0u) << line.text;
    EXPECT_NE(line.text.find("hadal-no-such-driver"), std::string::npos) << "SDL's reason is in the line: " << line.text;
    EXPECT_NE(line.text.find("); the game runs silently."), std::string::npos) << line.text;
    // A failed open must also undo whatever it started in SDL.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), audioBefore);

    const AudioClip clip = clipOf("sounds/blip.json", 1.0f);
    const int v = audio->createVoice();
    audio->play(v, &clip, 1.0f, true);
    EXPECT_TRUE(audio->isPlaying(v)) << "the game carries on against the silent backend";
}

namespace {

// Reinterprets the bytes by copying, which avoids the alignment and aliasing trouble of casting
// the pointer.
std::vector<float> floatsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> out(bytes.size() / sizeof(float));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float)); // memcpy takes no null, even for 0 bytes
    return out;
}

} // namespace

TEST(MixerAudioConversion, SameRateCopiesEachSampleToEveryChannel) {
    AudioClip clip = clipOf("sounds/steps.json", 0.0f);
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f};
    const auto bytes = toDeviceSamples(clip, 44100, AUDIO_S16SYS, 2);
    // Five samples, two channels and two bytes each make 20 bytes.
    ASSERT_EQ(bytes.size(), clip.samples.size() * 2 * sizeof(Sint16));
    std::vector<Sint16> s(bytes.size() / sizeof(Sint16));
    std::memcpy(s.data(), bytes.data(), bytes.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        EXPECT_EQ(s[2 * i], s[2 * i + 1]) << "left and right match at frame " << i;
        // The tolerance of 1.5 steps admits either rounding direction and a full scale of 32767 or
        // 32768.
        EXPECT_NEAR(s[2 * i], clip.samples[i] * 32767.0f, 1.5f) << "frame " << i;
    }
    EXPECT_EQ(floatsOf(toDeviceSamples(clip, 44100, AUDIO_F32SYS, 1)), clip.samples) << "the device's own format is untouched";
}

// Going from 22050 to 44100 puts output i at input position i / 2. Output 7 sits at 3.5, halfway
// between the last sample, -1, and the first, 0, which gives -0.5; holding the last sample would
// give -1. The values are exact in float, so plain equality works.
TEST(MixerAudioConversion, ResamplingWrapsAtTheEndSoLoopsStaySeamless) {
    AudioClip clip = clipOf("sounds/wave.json", 0.0f, 22050);
    clip.samples = {0.0f, 1.0f, 0.0f, -1.0f};
    const std::vector<float> out = floatsOf(toDeviceSamples(clip, 44100, AUDIO_F32SYS, 1));
    const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f};
    EXPECT_EQ(out, expected) << "the last frame leads back into the first";
}

TEST(MixerAudioConversion, LengthFollowsTheRateAndEmptyClipsGiveNothing) {
    struct Case {
        int from, to;
        std::size_t frames, expected;
    };
    // Expected frames are frames * to / from, so one second at any rate stays one second: 48000
    // frames at 48000 become 44100 at 44100.
    const Case cases[] = {{48000, 44100, 48000, 44100}, {22050, 48000, 22050, 48000}, {44100, 44100, 10, 10}, {44100, 48000, 0, 0}};
    for (const Case& c : cases) {
        AudioClip clip = clipOf("sounds/tone.json", 0.0f, c.from);
        clip.samples.assign(c.frames, 0.1f);
        EXPECT_EQ(floatsOf(toDeviceSamples(clip, c.to, AUDIO_F32SYS, 1)).size(), c.expected) << c.from << " -> " << c.to;
    }
    AudioClip broken = clipOf("sounds/broken.json", 0.0f, 0);
    // Samples are added by hand because clipOf makes none at rate 0; the result must be empty
    // because of the rate, not for lack of data.
    broken.samples.assign(100, 0.1f);
    EXPECT_TRUE(toDeviceSamples(broken, 44100, AUDIO_S16SYS, 2).empty()) << "a clip with no rate has nothing to play";
}
