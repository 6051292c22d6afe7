// The sound setting: the "ToggleSound" switch shows and flips what is stored,
// every source with Audio obeys it at the next physics step, and
// AudioMeneger plays the clips buttons pass over what its source plays.
#include "../../support/case_name.hpp"
#include "../support/run_world.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/settings_keys.hpp"
#include "game/menus/sound_switch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace engine;
using namespace game;

namespace {

// The two levels differ and neither is 0, so a muted source, a restored one and one that ignores
// the setting can be told apart by volume alone.
constexpr float kMusicVolume = 0.7f;
constexpr float kFreeVolume = 0.5f;

// A menu: the switch at (100, 100) to (200, 200) on a canvas, the music and a
// silent source obeying the setting, and one source that does not.
class SoundSwitch : public ::testing::Test {
public:
    // The store is written before any object exists, so the components find the value when the
    // frame at the end runs. With nullopt the key stays absent, which is not the same as holding
    // an empty string.
    explicit SoundSwitch(std::optional<std::string> stored = std::nullopt, const std::string& switchName = "ToggleSound") {
        if (stored) run.world.store().setString(key::Soundd, *stored);
        GameObject& canvas = run.world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& box = canvas.addChild(std::make_unique<GameObject>(switchName));
        auto& rt = box.addComponent<RectTransform>();
        // With anchors and pivot all at (0, 0), anchoredPosition places the box's lower left
        // corner. 100 + 100 puts the far corner at 200, so a press at (150, 150) lands in the
        // middle.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {100, 100};
        rt.sizeDelta = {100, 100};
        toggle = &box.addComponent<Toggle>();
        toggle->setIsOn(true); // as the scene shows it
        // The press binding already changes the setting on pointer down. A flip on the click that
        // follows would turn the switch away from the stored value again.
        toggle->flipOnClick = false;
        toggle->keys = {"S"};
        // The binding holds the object and a method name rather than a component, so it can be
        // filled in before ButtonClip is added to the box.
        MethodBinding press;
        press.object.reset(&box);
        press.method = "OnPointerDown";
        toggle->onPress = {press};
        box.addComponent<ButtonClip>();
        music = &source("Music", kMusicVolume, true);
        // This source obeys the setting but has volume 0 of its own. It shows that switching sound
        // on brings back each source's own level and not one fixed loudness.
        silent = &source("Silent", 0, true);
        free = &source("Free", kFreeVolume, false);
        run.frames(1);
    }

    // The volume is set before Audio is added, so the scene's level is in place as the one to
    // return to when sound comes back. Looping keeps the voice alive through all the frames a test
    // runs.
    AudioSource& source(const std::string& name, float volume, bool obeys) {
        GameObject& o = run.world.createObject(name);
        auto& s = o.addComponent<AudioSource>();
        s.clip = "blip";
        s.loop = true;
        s.setVolume(volume);
        s.play();
        if (obeys) o.addComponent<Audio>();
        return s;
    }
    // Asks the audio backend for the level of the source's voice, so the checks see what is played
    // and not just what the component was told.
    float heard(const AudioSource& s) { return run.audio().volume(s.voice()); }
    // The fallback "(none)" keeps an absent key apart from a stored empty string.
    std::string stored() { return run.world.store().getString(key::Soundd, "(none)"); }
    Input& input() { return run.world.ui().input(); }
    // A finger on the switch; the frame after the release has a physics step.
    void tap() {
        input().pointerDown({150, 150});
        // A frame of zero length handles the press without moving time on, so the switch is
        // checked between press and release.
        run.world.frame(0);
        // Only "no" reads as off here. An absent key comes back as "(none)" and therefore counts
        // as on.
        EXPECT_EQ(toggle->isOn(), stored() != "no") << "shown as stored while the finger is down";
        input().pointerUp({150, 150});
        run.frames(1);
        EXPECT_EQ(toggle->isOn(), stored() != "no") << "the click must not flip it back";
    }

    // These members are public because some tests build the fixture as a local object and reach
    // into it from outside.
    testing_support::RunWorld run;
    Toggle* toggle = nullptr;
    AudioSource *music = nullptr, *silent = nullptr, *free = nullptr;
};

} // namespace

// The setting goes from absent to "no", by key to "yes", then to "no" again. Once pressed, the
// store holds one of the two words and never returns to being absent.
TEST_F(SoundSwitch, AFreshInstallPlaysAndEachPressStoresFlushesAndAppliesTheOpposite) {
    EXPECT_EQ(stored(), "(none)");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(heard(*music), kMusicVolume);

    tap();
    EXPECT_EQ(stored(), "no");
    EXPECT_FALSE(run.world.store().dirty()) << "written to the file at once";
    EXPECT_FLOAT_EQ(heard(*music), 0.0f) << "muted within one physics step";
    EXPECT_TRUE(music->isPlaying()) << "it plays on, silent";
    EXPECT_FLOAT_EQ(heard(*free), kFreeVolume) << "a source without Audio ignores the setting";

    // Its key takes the same way: press bindings, then a click that does not flip it.
    input().keyDown("S");
    run.frames(1);
    input().keyUp("S");
    EXPECT_EQ(stored(), "yes");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(heard(*music), kMusicVolume);
    EXPECT_FLOAT_EQ(heard(*silent), 0.0f) << "a source silent in the scene stays silent";

    tap();
    EXPECT_EQ(stored(), "no");
}

TEST_F(SoundSwitch, AFlipDuringAPauseIsHeardOnlyWhenTimeRuns) {
    // At time scale 0 frames still run and the UI still answers, but scaled time stands still, so
    // no physics step comes to carry the new setting to the sources.
    run.world.clock().timeScale = 0;
    tap();
    run.frames(5);
    EXPECT_EQ(stored(), "no");
    EXPECT_FALSE(toggle->isOn()) << "the switch answers at once";
    EXPECT_FLOAT_EQ(heard(*music), kMusicVolume) << "no physics step, no change";
    run.world.clock().timeScale = 1;
    run.frames(1);
    EXPECT_FLOAT_EQ(heard(*music), 0.0f);
}

namespace {

struct StoredCase {
    std::string name;
    std::string value;
    bool on;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredSetting : public ::testing::TestWithParam<StoredCase> {};

} // namespace

// Only the exact string "no" is off.
TEST_P(StoredSetting, StartsTheSwitchAndTheSourcesFromTheStore) {
    // TEST_F can't pass a constructor argument, so each case builds the fixture itself. TestBody
    // is pure virtual in the base class and needs an empty override before an object can be made.
    struct Run : SoundSwitch {
        explicit Run(const std::string& v) : SoundSwitch(v) {}
        void TestBody() override {}
    } s(GetParam().value);
    EXPECT_EQ(s.toggle->isOn(), GetParam().on);
    EXPECT_FLOAT_EQ(s.heard(*s.music), GetParam().on ? kMusicVolume : 0.0f);
    s.tap();
    // Whatever was stored, a tap writes one of the two words. "No" reads as on, so the tap stores
    // "no"; only the case that starts at "no" ends at "yes".
    EXPECT_EQ(s.stored(), GetParam().on ? "no" : "yes");
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSetting,
                         ::testing::Values(StoredCase{"no", "no", false}, StoredCase{"yes", "yes", true},
                                           StoredCase{"empty", "", true}, StoredCase{"capital No", "No", true},
                                           StoredCase{"padded no", "no ", true}),
                         testing_support::ByName());

TEST(SoundSwitchElsewhere, AButtonClipOnAnyOtherObjectDoesNothing) {
    struct Run : SoundSwitch {
        // The store says "no" while the scene shows the toggle on. A ButtonClip that acted under
        // this name would turn the toggle off at start or store "yes" on the press.
        Run() : SoundSwitch(std::string("no"), "ToggleMusic") {}
        void TestBody() override {}
    } s;
    EXPECT_TRUE(s.toggle->isOn()) << "it does not show the setting";
    s.input().pointerDown({150, 150});
    s.input().pointerUp({150, 150});
    s.run.frames(1);
    EXPECT_EQ(s.stored(), "no");
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_FLOAT_EQ(s.heard(*s.music), 0.0f) << "the sources still obey the store";
}

TEST(AudioMenegerClips, APressedButtonsClipPlaysOverWhatTheSourcePlays) {
    testing_support::RunWorld run;
    GameObject& cues = run.world.createObject("Cues");
    auto& src = cues.addComponent<AudioSource>();
    src.clip = "blip";
    src.loop = true;
    src.play();
    cues.addComponent<AudioMeneger>();
    Button& b = run.world.createObject("Play").addComponent<Button>();
    MethodBinding click;
    click.object.reset(&cues);
    click.method = "PlayAudio";
    click.clip.path = "blip";
    b.onClick = {click};
    run.frames(1);
    // No frame runs between the clicks, so the first clip can't have ended when the second starts.
    // The looping source is not counted as a one-shot, which leaves exactly 2.
    b.click();
    b.click();
    EXPECT_EQ(run.audio().oneShotsPlaying(), 2) << "the two clicks overlap";
    EXPECT_TRUE(src.isPlaying()) << "the source's own sound goes on";
    EXPECT_EQ(run.audio().events().back().clip, "sounds/blip.json");
}
