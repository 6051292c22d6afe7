// The null backend keeps time for every sound and records what played.
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/null_audio_backend.hpp"

#include <gtest/gtest.h>

using engine::AudioClip;
using engine::AudioEvent;
using engine::NullAudioBackend;

namespace {

// Exercises the null backend's simulated playback, in which sounds advance only when a test calls
// update with a number of seconds. Clips matter here for their name and length alone, so they hold
// zeros. The tests start and stop voices and one-shots, step the time, and then read back both
// what is still playing and the record of events and counts. Those two are separate: clear empties
// the record while sounds go on.
AudioClip clipOf(const char* name, float seconds) {
    AudioClip c;
    c.name = name;
    c.samples.assign(static_cast<std::size_t>(seconds * c.sampleRate), 0.0f);
    return c;
}

class NullBackend : public ::testing::Test {
protected:
    NullAudioBackend audio;
    const AudioClip shot = clipOf("sounds/Vustrel.json", 0.5f);
    const AudioClip music = clipOf("sounds/music.json", 2.0f);
};

} // namespace

TEST_F(NullBackend, RecordsPlaysStopsAndOneShotsInOrder) {
    const int a = audio.createVoice(), b = audio.createVoice();
    EXPECT_NE(a, b);
    audio.play(a, &music, 0.4f, true);
    audio.playOneShot(&shot, 2.0f);
    audio.play(b, &shot, -1.0f, false);
    audio.stop(a);
    audio.stop(a);

    const auto& e = audio.events();
    // Two plays, one one-shot and two stops: the stop on an already silent voice is recorded too,
    // with an empty clip name.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(e[0].clip, "sounds/music.json");
    EXPECT_FLOAT_EQ(e[0].volume, 0.4f);
    EXPECT_TRUE(e[0].loop);
    EXPECT_EQ(e[0].voice, a);
    EXPECT_EQ(e[1].kind, AudioEvent::Kind::OneShot);
    // One-shots belong to no voice, and -1 marks that.
    EXPECT_EQ(e[1].voice, -1);
    EXPECT_FLOAT_EQ(e[1].volume, 1.0f) << "volumes are recorded as heard, clamped to 0..1";
    EXPECT_EQ(e[2].voice, b);
    EXPECT_FLOAT_EQ(e[2].volume, 0.0f);
    EXPECT_FALSE(e[2].loop);
    EXPECT_EQ(e[3].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(e[3].clip, "sounds/music.json");
    EXPECT_EQ(e[4].clip, "") << "a second stop finds the voice silent";

    audio.clear();
    EXPECT_TRUE(audio.events().empty());
    EXPECT_TRUE(audio.isPlaying(b)) << "clear forgets the record, not the sounds";
}

TEST_F(NullBackend, ASoundPlaysUntilItsLengthHasPassed) {
    const int v = audio.createVoice();
    EXPECT_FALSE(audio.isPlaying(v));
    audio.play(v, &shot, 1.0f, false);
    audio.update(0.3f);
    EXPECT_TRUE(audio.isPlaying(v));
    EXPECT_EQ(audio.playingClip(v), "sounds/Vustrel.json");
    // Playing again starts from the beginning.
    audio.play(v, &shot, 1.0f, false);
    audio.update(0.3f);
    EXPECT_TRUE(audio.isPlaying(v));
    // The restart set the clock back, so 0.3 + 0.2 s reaches the clip's 0.5 s only now. Had the
    // first start still counted, the voice would have ended at the update before. Reaching the
    // exact length already counts as ended.
    audio.update(0.2f);
    EXPECT_FALSE(audio.isPlaying(v));
    EXPECT_EQ(audio.playingClip(v), "");
}

TEST_F(NullBackend, ALoopPlaysUntilStoppedOrDestroyed) {
    const int v = audio.createVoice(), w = audio.createVoice();
    audio.play(v, &music, 1.0f, true);
    audio.play(w, &music, 1.0f, true);
    // 25 s in all, more than twelve passes of the 2 s clip.
    for (int i = 0; i < 100; ++i) audio.update(0.25f);
    EXPECT_TRUE(audio.isPlaying(v));
    audio.stop(v);
    EXPECT_FALSE(audio.isPlaying(v));
    audio.destroyVoice(w);
    const int x = audio.createVoice();
    EXPECT_NE(x, w) << "ids of destroyed voices are not handed out again";
    EXPECT_FALSE(audio.isPlaying(x));
}

TEST_F(NullBackend, PlayReplacesWhatAVoiceWasPlaying) {
    const int v = audio.createVoice();
    audio.play(v, &music, 1.0f, true);
    audio.play(v, &shot, 0.5f, false);
    EXPECT_EQ(audio.playingClip(v), "sounds/Vustrel.json");
    // Just past the 0.5 s of the shot; the 2 s loop would still be sounding.
    audio.update(0.6f);
    EXPECT_FALSE(audio.isPlaying(v)) << "the loop was replaced by a sound that ends";
}

TEST_F(NullBackend, SetVolumeChangesTheVoiceOnly) {
    const int v = audio.createVoice();
    audio.play(v, &music, 1.0f, true);
    audio.setVolume(v, 0.25f);
    EXPECT_FLOAT_EQ(audio.volume(v), 0.25f);
    audio.setVolume(v, 3.0f);
    EXPECT_FLOAT_EQ(audio.volume(v), 1.0f);
    // Only the play is on record; volume changes add no event.
    EXPECT_EQ(audio.events().size(), 1u);
}

// The first shot ends at 0.5 s, the second, started at 0.25 s, at 0.75 s, and the music at 2.25 s.
// That gives 3, 2, 1 and 0 sounding as the steps go by; quarter seconds are exact in float, so the
// ends fall cleanly on the updates.
TEST_F(NullBackend, OneShotsOverlapAndExpire) {
    audio.playOneShot(&shot, 1.0f);
    audio.update(0.25f);
    audio.playOneShot(&shot, 1.0f);
    audio.playOneShot(&music, 1.0f);
    EXPECT_EQ(audio.oneShotsPlaying(), 3);
    audio.update(0.25f);
    EXPECT_EQ(audio.oneShotsPlaying(), 2);
    audio.update(0.25f);
    EXPECT_EQ(audio.oneShotsPlaying(), 1);
    audio.update(2.0f);
    EXPECT_EQ(audio.oneShotsPlaying(), 0);
    EXPECT_EQ(audio.events().size(), 3u);
}

TEST_F(NullBackend, CountsEveryStartButKeepsOnlyTheLatestEvents) {
    // A day of play starts far more sounds than the record may keep.
    const int v = audio.createVoice();
    // The added 7 makes the count odd, so the last index is even and the final pass plays the
    // music as well. The event checks at the end depend on that.
    const int64_t many = 10 * NullAudioBackend::kKeptEvents + 7;
    for (int64_t i = 0; i < many; ++i) {
        audio.playOneShot(&shot, 1.0f);
        if (i % 2 == 0) audio.play(v, &music, 0.5f, true);
        audio.update(0.1f);
    }
    audio.stop(v);
    audio.play(v, &music, 0.25f, false);
    ASSERT_EQ(audio.started().size(), 2u);
    EXPECT_EQ(audio.started()[0].clip, "sounds/Vustrel.json") << "in the order each was first started";
    EXPECT_EQ(audio.started()[0].times, many);
    EXPECT_EQ(audio.started()[1].clip, "sounds/music.json");
    // Even indices number (many + 1) / 2: 17 passes would give 0, 2 ... 16, which is 9. The extra
    // 1 is the play after the loop.
    EXPECT_EQ(audio.started()[1].times, (many + 1) / 2 + 1);
    EXPECT_EQ(audio.totalStarted(), many + (many + 1) / 2 + 1) << "stops are not starts";

    const auto& e = audio.events();
    // The record may grow to just under twice kKeptEvents, which leaves room to discard old events
    // in batches instead of one at a time.
    EXPECT_GE(e.size(), NullAudioBackend::kKeptEvents);
    EXPECT_LT(e.size(), 2 * NullAudioBackend::kKeptEvents);
    ASSERT_GE(e.size(), 4u);
    // The last pass of the loop (an even one) played a one-shot and the music.
    EXPECT_EQ(e[e.size() - 4].kind, AudioEvent::Kind::OneShot) << "the latest, oldest first";
    EXPECT_EQ(e[e.size() - 3].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(e[e.size() - 2].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(e.back().kind, AudioEvent::Kind::Play);
    EXPECT_FLOAT_EQ(e.back().volume, 0.25f);

    audio.clear();
    EXPECT_TRUE(audio.started().empty());
    EXPECT_EQ(audio.totalStarted(), 0);
    EXPECT_TRUE(audio.isPlaying(v)) << "clear forgets the counts, not the sounds";
}
