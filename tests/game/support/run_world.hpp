#pragma once
// A small world for the run's behaviours: registered types, cue objects that
// record what they play, a camera whose shakes can be counted, and helpers to
// make objects with colliders and templates.
#include "../../engine/core/recorder.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/services/log.hpp"
#include "game/core/tags.hpp"
#include "game/register_types.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A fixture folder copied into a fresh temporary folder, to which a test adds
// its own asset files (say, an animation controller with the triggers it needs).
class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& fixture = "core_assets") : dir_("hadal-assets") {
        std::filesystem::copy(std::string(HADAL_TEST_FIXTURES) + "/" + fixture, dir_.path(),
                              std::filesystem::copy_options::recursive);
    }
    // Writes `text` to the file at `relative` inside the folder, making its folders.
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // World options over this folder, log captured.
    engine::WorldOptions options() const {
        engine::WorldOptions o = testOptions();
        o.assetsRoot = dir_.path();
        return o;
    }

private:
    TempDir dir_;
};

// A build whose scenes each hold one object named "<scene>Marker", so a test
// sees which scene is loaded; written to a temporary folder.
inline engine::WorldOptions writeBuild(const TempDir& dir, const std::vector<std::string>& scenes) {
    namespace fs = std::filesystem;
    const fs::path root = dir.path();
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "sounds");
    fs::copy_file(fs::path(HADAL_TEST_FIXTURES) / "core_assets/sounds/blip.json", root / "sounds/blip.json");
    std::string order;
    for (const auto& s : scenes) {
        order += (order.empty() ? "\"" : ", \"") + s + "\"";
        std::ofstream(root / ("scenes/" + s + ".json")) << R"({ "objects": [ { "name": ")" << s << R"(Marker" } ] })";
    }
    std::ofstream(root / "build.json") << R"({ "scenes": [)" << order << R"(], "adsGameId": "1234567" })";
    engine::WorldOptions o;
    o.assetsRoot = root;
    o.captureLog = true;
    return o;
}

// A root object that starts switched off (a panel until it is shown).
inline engine::GameObject& inactive(engine::World& world, const std::string& name) {
    auto o = std::make_unique<engine::GameObject>(name);
    o->setActive(false);
    return world.addToScene(std::move(o));
}

class RunWorld {
public:
    explicit RunWorld(const std::string& fixture = "core_assets") : world(testOptions(fixture)) { prepare(); }
    // Any options: a temporary assets folder, a store on disk.
    explicit RunWorld(engine::WorldOptions options) : world(std::move(options)) { prepare(); }

    // A cue object named `name`; plays are counted by plays(name).
    engine::GameObject& cue(const std::string& name) {
        auto o = std::make_unique<engine::GameObject>(name);
        o->addComponent<engine::AudioSource>().clip = "blip";
        engine::GameObject& g = world.addToScene(std::move(o));
        cueVoices_[name] = &g;
        return g;
    }
    void cues(std::initializer_list<const char*> names) {
        for (const char* n : names) cue(n);
    }
    // How many times the cue's source was started (played from its beginning).
    int plays(const std::string& name) { return countEvents(name, engine::AudioEvent::Kind::Play); }
    int stops(const std::string& name) { return countEvents(name, engine::AudioEvent::Kind::Stop); }

    // The camera tagged "MainCamera" with the shake controller; shakes() counts fired shakes.
    engine::GameObject& camera() {
        auto o = std::make_unique<engine::GameObject>("Camera");
        o->tag = game::tag::MainCamera;
        o->addComponent<engine::Animator>().controller = "camera/camera";
        camera_ = &world.addToScene(std::move(o));
        return *camera_;
    }

    // The camera's shake animation is playing (a shake was fired within its length).
    bool shaking() const {
        auto* a = camera_ ? camera_->getComponent<engine::Animator>() : nullptr;
        return a && a->isInState("Shake");
    }

    // A root object at `at` with a box trigger and, when `body`, a rigidbody.
    engine::GameObject& object(const std::string& name, engine::Vec2 at, const std::string& tag = "",
                               engine::Vec2 box = {0.5f, 0.5f}, bool body = true) {
        auto o = std::make_unique<engine::GameObject>(name);
        o->tag = tag;
        o->local.x = at.x;
        o->local.y = at.y;
        o->addComponent<engine::Collider>().size = box;
        if (body) o->addComponent<engine::Rigidbody>();
        return world.addToScene(std::move(o));
    }

    // A template under `path` (not in the scene); add components to the returned object.
    engine::GameObject& templ(const std::string& path, const std::string& name) {
        return world.templates().add(path, std::make_unique<engine::GameObject>(name));
    }

    // Live root objects with this name.
    int count(const std::string& name) {
        int n = 0;
        for (const auto& r : world.scene().roots) n += r->name == name && r->live();
        return n;
    }

    void frames(int n = 1, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }

    engine::NullAudioBackend& audio() { return static_cast<engine::NullAudioBackend&>(world.audio().backend()); }

    engine::World world;

private:
    void prepare() {
        game::registerTypes(world.types());
        world.types().add<Recorder>();
        journal().clear();
    }
    int countEvents(const std::string& name, engine::AudioEvent::Kind kind) {
        auto it = cueVoices_.find(name);
        if (it == cueVoices_.end()) return 0;
        auto* src = it->second->getComponent<engine::AudioSource>();
        int n = 0;
        for (const auto& e : audio().events())
            if (e.kind == kind && e.voice == src->voice()) ++n;
        return n;
    }
    std::map<std::string, engine::GameObject*> cueVoices_;
    engine::GameObject* camera_ = nullptr;
};

} // namespace testing_support
