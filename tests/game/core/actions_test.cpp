// The shared operations: cues, camera shake, random members and spawned effects.
#include "../../engine/core/recorder.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/template_library.hpp"
#include "game/core/actions.hpp"
#include "game/core/tags.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using namespace game;

namespace {

// Every test builds a fresh world of its own, so sounds, templates and objects from one test
// cannot reach the next.
struct Actions : ::testing::Test {
    Actions() : world(testing_support::testOptions()) { world.types().add<testing_support::Recorder>(); }
    // The cast is unchecked, so this holds only while the test options give the world a
    // NullAudioBackend.
    const std::vector<AudioEvent>& played() { return static_cast<NullAudioBackend&>(world.audio().backend()).events(); }
    World world;
};

} // namespace

TEST_F(Actions, CuesPlayAndStopTheNamedLiveObjectsSource) {
    auto cue = std::make_unique<GameObject>("PickUp");
    cue->addComponent<AudioSource>().clip = "blip";
    // The world takes ownership and cue is null afterwards, so the returned reference is the way
    // to reach the object later.
    GameObject& c = world.addToScene(std::move(cue));
    playCue(world, "PickUp");
    stopCue(world, "PickUp");
    playCue(world, "NoSuchCue"); // plays nothing, raises nothing
    c.setActive(false);
    playCue(world, "PickUp"); // an inactive cue is not found
    // Stops the test before the two index reads below if fewer events were recorded. The count
    // that follows proves that neither the unknown name nor the inactive cue added a second Play.
    ASSERT_GE(played().size(), 2u);
    EXPECT_EQ(played()[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(played()[1].kind, AudioEvent::Kind::Stop);
    int plays = 0;
    for (const auto& e : played()) plays += e.kind == AudioEvent::Kind::Play;
    EXPECT_EQ(plays, 1);
}

TEST_F(Actions, CameraShakeFiresTheTriggerAndToleratesNoCamera) {
    cameraShake(findCameraAnimator(world)); // no camera: nothing happens
    auto cam = std::make_unique<GameObject>("Cam");
    cam->tag = tag::MainCamera;
    cam->addComponent<Animator>().controller = "camera/camera";
    world.addToScene(std::move(cam));
    auto anim = findCameraAnimator(world);
    ASSERT_TRUE(anim);
    cameraShake(anim);
    // The trigger is set between frames; one frame lets the animator act on it before the state is
    // read.
    world.frame(0.01f);
    EXPECT_TRUE(anim->isInState("Shake"));
}

TEST_F(Actions, RandomMemberIsUniformAndNoneForAnEmptyList) {
    EXPECT_EQ(randomMember(world, {}), nullptr);
    VariantList list;
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_unique<GameObject>("T" + std::to_string(i));
        // The names T0 to T2 differ, so the draws below can be counted by name.
        list.emplace_back(&world.templates().add("t" + std::to_string(i), std::move(t)));
    }
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i) counts[randomMember(world, list)->name]++;
    ASSERT_EQ(counts.size(), 3u);
    // The standard deviation of each count is sqrt(3000 * 1/3 * 2/3), about 26, so a margin of 120
    // is over four and a half deviations and a fair draw very rarely fails.
    for (const auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 120) << name;
}

TEST_F(Actions, SpawnEffectAppearsAtTheBehavioursOwnPositionUnturned) {
    auto t = std::make_unique<GameObject>("Boom");
    Template boom(&world.templates().add("boom", std::move(t)));
    GameObject& shooter = world.createObject("Shooter");
    // Both the place and the 45 degree turn differ from the defaults, so an effect left at the
    // origin or one that copied the rotation would show.
    shooter.local = {3, -2, 0, 45, 1, 1};
    auto& r = shooter.addComponent<testing_support::Recorder>();
    GameObject* fx = spawnEffect(r, boom);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->position(), (Vec2{3, -2}));
    EXPECT_EQ(fx->rotation(), 0.0f);
    EXPECT_EQ(spawnEffect(r, Template()), nullptr) << "no template: no effect";
    // With a single member in the list, a random choice can only give boom.
    EXPECT_NE(spawnEffect(r, VariantList{boom}), nullptr);
}
