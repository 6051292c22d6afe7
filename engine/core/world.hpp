#pragma once
// World: the services, the template library and the current scene, and the
// frame function that drives them. Behaviours reach it through their object.
#include "engine/audio/audio_backend.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/scheduler.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AdsService;
class AnimationSystem;
class AudioSystem;
class Behaviour;
class Log;
class PhysicsSystem;
class Random;
class Resources;
class SceneManager;
class ScreenService;
class TemplateLibrary;
class UiSystem;
class UrlOpener;

struct WorldOptions {
    std::filesystem::path assetsRoot = "assets";
    uint32_t seed = 1;
    std::unique_ptr<SettingsStore> store;  // none: an empty store in memory
    std::unique_ptr<AudioBackend> audio;   // none: the null backend, which records what played
    bool captureLog = false;               // keep log lines in memory, print nothing (tests)
    std::string logFile;                   // also append log lines here
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services ---------------------------------------------------------
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& types() { return types_; }
    TemplateLibrary& templates() { return *templates_; }
    PhysicsSystem& physics() { return *physics_; }
    AnimationSystem& animation() { return *animation_; }
    AudioSystem& audio() { return *audio_; }
    // Swaps in another sound backend (the desktop's device) before any scene is loaded.
    void replaceAudioBackend(std::unique_ptr<AudioBackend> backend);
    UiSystem& ui() { return *ui_; }
    SettingsStore& store() { return *store_; }
    // Swaps in another store (the front end opens the data folder's file with the world's log).
    void replaceStore(std::unique_ptr<SettingsStore> store);
    Log& log() { return *log_; }
    Random& random() { return *random_; }
    Resources& resources() { return *resources_; }
    ScreenService& screen() { return *screen_; }
    AdsService& ads() { return *ads_; }
    UrlOpener& urls() { return *urls_; }
    SceneManager& scenes() { return *scenes_; }
    Scene& scene() { return scene_; }
    // The English name of the player's language ("English", "Russian", ...;
    // "Unknown" until the front end reads the desktop's); tests set their own.
    const std::string& deviceLanguage() const { return deviceLanguage_; }
    void setDeviceLanguage(std::string name) { deviceLanguage_ = std::move(name); }

    // --- the frame --------------------------------------------------------
    // Runs one frame. Hooks run inside it, so it must never be called from one.
    void frame(float realSeconds);
    // True while hooks may be running: inside a frame's phases, a tree's
    // on-load hooks or quit(). Scene loads asked for then wait for the end of the frame.
    bool runningHooks() const { return hookDepth_ > 0; }

    // --- scenes -----------------------------------------------------------
    // Replaces the scene now (front ends and tests; game code asks SceneManager,
    // which loads at the end of the frame). Throws AssetError on a bad file.
    // Called while hooks run (see runningHooks()) it cannot pull the scene
    // from under them: the load waits for the end of the frame like
    // SceneManager's, and a bad index or file is logged there instead.
    void loadSceneNow(int buildIndex);
    // Loads a scene file from anywhere (tests and tools); displayName names it in messages and is the scene's name.
    // From a hook it waits for the end of the frame, as loadSceneNow does; it wins over a SceneManager request.
    void loadSceneFile(const std::filesystem::path& file, const std::string& displayName, int buildIndex = -1);
    // Adds a tree to the scene and makes it live (tests and tools build scenes by hand).
    GameObject& addToScene(std::unique_ptr<GameObject> root);
    GameObject& createObject(const std::string& name) { return addToScene(std::make_unique<GameObject>(name)); }

    // --- spawning and removal --------------------------------------------
    // A copy of the template at a position with no rotation; its on-load hooks run now.
    GameObject& spawn(const GameObject& templ, Vec2 position);
    // A copy at the marker's position and rotation.
    GameObject& spawn(const GameObject& templ, const GameObject& marker);
    // Removes the object and its children at the end of this frame (or after `delay` scaled seconds).
    void remove(GameObject& object, float delay = 0);

    // --- lookups (live objects only) --------------------------------------
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        visitLive([&](GameObject& o) {
            for (const auto& c : o.components())
                if (T* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    return true;
                }
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        visitLive([&](GameObject& o) {
            for (const auto& c : o.components())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return false;
        });
        return out;
    }
    GameObject* findByName(const std::string& name) const;
    GameObject* findByTag(const std::string& tag) const;
    std::vector<GameObject*> findAllByTag(const std::string& tag) const;
    std::size_t liveObjectCount() const;

    // --- quitting ---------------------------------------------------------
    // Runs every on-quit hook once and flushes the store; the front end then stops.
    // Safe from any hook: the rest of that frame still runs, and a second call does nothing.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // --- engine internals -------------------------------------------------
    void hierarchyChanged(GameObject& object);

private:
    template <class F>
    void visitLive(F&& f) const {
        for (const auto& root : scene_.roots)
            if (visitLiveTree(*root, f)) return;
    }
    template <class F>
    static bool visitLiveTree(GameObject& o, F& f) {
        if (!o.live()) return false;
        if (f(o)) return true;
        for (const auto& ch : o.children())
            if (visitLiveTree(*ch, f)) return true;
        return false;
    }

    void replaceScene(const std::filesystem::path& file, const std::string& displayName, const std::string& name,
                      int buildIndex);
    void adopt(GameObject& root); // sets world pointers and activates what is live
    static void markRemoved(GameObject& g);
    void refreshLive(GameObject& o, bool parentLive, std::vector<GameObject*>& newlyLive);
    void enlist(Behaviour& b);
    void runPendingStarts();
    void runEachFrame();
    void runPhysicsSteps();
    void endOfFrame();
    void destroyRemoved();
    void clearScene();
    bool awaitingContactEnds(const GameObject& o) const;

    // Marks the span in which hooks run; structural change (destroying objects,
    // replacing the scene) is refused inside it.
    struct HookScope {
        explicit HookScope(World& w) : world(w) { ++world.hookDepth_; }
        ~HookScope() { --world.hookDepth_; }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
        World& world;
    };
    struct DeferredLoad {
        std::filesystem::path file;
        std::string displayName;
        int buildIndex;
    };

    WorldOptions options_;
    Clock clock_;
    Scheduler scheduler_;
    TypeRegistry types_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ScreenService> screen_;
    std::unique_ptr<AdsService> ads_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<UiSystem> ui_;
    Scene scene_;
    std::string deviceLanguage_ = "Unknown";

    std::vector<Behaviour*> eachFrame_, eachStep_, quitters_, pendingStart_;
    // Each loop walks its own copy of its list, so a hook that changes the
    // lists (spawns, quits) never moves the ground under another loop.
    std::vector<Behaviour*> frameBatch_, stepBatch_;
    std::optional<DeferredLoad> deferredLoad_; // a scene file asked for from a hook
    int hookDepth_ = 0;
    bool inFrame_ = false;
    std::vector<GameObject*> removed_;
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitRan_ = false;
};

} // namespace engine
