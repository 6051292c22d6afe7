#include "engine/core/world.hpp"

#include "engine/animation/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/builtin_types.hpp"
#include "engine/core/template_library.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/services/ads_service.hpp"
#include "engine/services/log.hpp"
#include "engine/services/random.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

namespace engine {

World::World(WorldOptions options) : options_(std::move(options)), scheduler_(clock_) {
    log_ = std::make_unique<Log>();
    if (options_.captureLog) log_->setCapture(true, true);
    if (!options_.logFile.empty()) log_->openFile(options_.logFile);
    store_ = options_.store ? std::move(options_.store) : SettingsStore::inMemory(*log_);
    random_ = std::make_unique<Random>(options_.seed);
    resources_ = std::make_unique<Resources>(options_.assetsRoot);
    screen_ = std::make_unique<ScreenService>();
    ads_ = std::make_unique<AdsService>();
    urls_ = std::make_unique<UrlOpener>();
    urls_->setLog(*log_);
    scenes_ = std::make_unique<SceneManager>(*resources_, *log_);
    templates_ = std::make_unique<TemplateLibrary>(*this);
    physics_ = std::make_unique<PhysicsSystem>(*this);
    physics_->configureLayers(scenes_->settings());
    animation_ = std::make_unique<AnimationSystem>(*this);
    std::unique_ptr<AudioBackend> backend =
        options_.audio ? std::move(options_.audio) : std::unique_ptr<AudioBackend>(new NullAudioBackend());
    audio_ = std::make_unique<AudioSystem>(*this, std::move(backend));
    ui_ = std::make_unique<UiSystem>(*this);
    registerBuiltinTypes(types_);
}

void World::replaceStore(std::unique_ptr<SettingsStore> store) {
    assert(store && "replaceStore with no store");
    store_->flush();
    store_ = std::move(store);
}

void World::replaceAudioBackend(std::unique_ptr<AudioBackend> backend) {
    assert(backend && "replaceAudioBackend with no backend");
    assert(scene_.roots.empty() && "replaceAudioBackend after a scene was loaded: its sources hold voices of the old one");
    audio_->replaceBackend(std::move(backend));
}

World::~World() {
    assert(!runningHooks() && "World destroyed from inside one of its own hooks");
    clearScene();
    scheduler_.clear();
    templates_.reset();
}

// One frame, phase by phase. Phases 1 to 7 run hooks: nothing is destroyed
// and no scene is replaced before 8, whatever those hooks ask for.
void World::frame(float realSeconds) {
    assert(!inFrame_ && "World::frame called while a frame runs: a hook (or something it called) drove the frame");
    if (inFrame_) return;
    inFrame_ = true;
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{inFrame_};
    {
        HookScope hooks(*this);
        clock_.beginFrame(realSeconds); // 1. frame time = capped real time x time scale
        ui_->processInput();            // 2. pointer, keys, gamepad; works at time scale 0
        runPhysicsSteps();              // 3. whole 0.02 s steps: starts, step hooks, bodies, contacts
        runPendingStarts();             // 4. on-start hooks due before the first each-frame
        runEachFrame();                 // 5. each-frame hooks of what was live when the phase began
        scheduler_.runDue();            // 6. delayed calls and waiting routines whose time has come
        animation_->advance(clock_.deltaTime()); // 7. animators, and their events
    }
    endOfFrame();                       // 8. destroy removed objects; a requested scene load
    HookScope hooks(*this);             //    sounds and the advert placeholder run in real time; an
    audio_->update(realSeconds);        //    advert's end calls game code, whose loads wait a frame
    ads_->update(realSeconds);
    urls_->pollChildren();              //    browsers started for web addresses that have finished
}

void World::runPhysicsSteps() {
    physicsAccumulator_ += clock_.deltaTime();
    while (physicsAccumulator_ >= Clock::kPhysicsStep) {
        physicsAccumulator_ -= Clock::kPhysicsStep;
        runPendingStarts();
        clock_.setInPhysics(true);
        stepBatch_ = eachStep_;
        for (Behaviour* b : stepBatch_)
            if (b->isActiveAndEnabled()) b->eachPhysicsStep();
        physics_->step(Clock::kPhysicsStep);
        clock_.setInPhysics(false);
    }
}

void World::runPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    for (Behaviour* b : batch) {
        if (b->owner()->removed()) continue;
        if (!b->isActiveAndEnabled()) {
            pendingStart_.push_back(b); // starts when it is first enabled and live
            continue;
        }
        b->startQueued_ = false;
        b->started_ = true;
        b->onStart();
    }
}

void World::runEachFrame() {
    frameBatch_ = eachFrame_;
    for (Behaviour* b : frameBatch_)
        if (b->started_ && b->isActiveAndEnabled()) b->eachFrame();
}

void World::endOfFrame() {
    destroyRemoved();
    scheduler_.purge();
    const std::optional<int> index = scenes_->takePendingLoad();
    std::optional<DeferredLoad> file;
    file.swap(deferredLoad_);
    try {
        if (file)
            replaceScene(file->file, file->displayName, file->displayName, file->buildIndex);
        else if (index)
            loadSceneNow(*index);
    } catch (const AssetError& e) {
        log_->error(e.what());
    }
}

bool World::awaitingContactEnds(const GameObject& o) const {
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && physics_->awaitingEnds(*col)) return true;
    for (const auto& ch : o.children())
        if (awaitingContactEnds(*ch)) return true;
    return false;
}

void World::destroyRemoved() {
    assert(!runningHooks() && "objects destroyed while hooks run: only the end of the frame may destroy them");
    if (removed_.empty()) return;
    // An object whose contacts have not yet been ended waits for the next step,
    // so the other side's on-contact-end still has a collider to look at.
    std::vector<GameObject*> now, later;
    for (GameObject* o : removed_) (awaitingContactEnds(*o) ? later : now).push_back(o);
    removed_.swap(later);
    if (now.empty()) return;
    auto dying = [](Behaviour* b) { return b->owner()->removed() && b->owner()->world() == nullptr; };
    // Take the dying objects out of the world first, then drop them from the hook lists.
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (GameObject* o : now) {
        o->forEachInTree([](GameObject& g) { g.world_ = nullptr; });
        if (GameObject* p = o->parent()) {
            doomed.push_back(p->detachChild(o));
        } else {
            auto& roots = scene_.roots;
            auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == o; });
            if (it != roots.end()) {
                doomed.push_back(std::move(*it));
                roots.erase(it);
            }
        }
    }
    for (auto* list : {&eachFrame_, &eachStep_, &quitters_, &pendingStart_})
        list->erase(std::remove_if(list->begin(), list->end(), dying), list->end());
    doomed.clear();
}

void World::clearScene() {
    // Every part leaves its system (voices are freed, colliders and widgets
    // leave) before the objects go; nothing hears of it.
    for (auto& r : scene_.roots)
        r->forEachInTree([](GameObject& g) {
            markRemoved(g);
            g.world_ = nullptr;
        });
    physics_->clear();
    animation_->clear();
    ui_->clear();
    audio_->clear();
    eachFrame_.clear();
    eachStep_.clear();
    quitters_.clear();
    pendingStart_.clear();
    removed_.clear();
    scene_.roots.clear();
    frameBatch_.clear();
    stepBatch_.clear();
    scheduler_.purge();
    physicsAccumulator_ = 0;
}

void World::loadSceneNow(int buildIndex) {
    if (runningHooks()) { // a hook's behaviour, and the loop that called it, would go with the old scene
        scenes_->load(buildIndex);
        return;
    }
    const std::string name = scenes_->nameAt(buildIndex);
    if (name.empty())
        throw AssetError("build.json", "/scenes", fmt::format("no scene at index {} ({} in the build order)", buildIndex,
                                                              scenes_->sceneCount()));
    const std::string file = "scenes/" + name + ".json";
    const auto path = resources_->resolve(file);
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec))
        throw AssetError(file, "", "the build order names scene '" + name + "' but there is no such file");
    replaceScene(*path, file, name, buildIndex);
}

void World::loadSceneFile(const std::filesystem::path& file, const std::string& displayName, int buildIndex) {
    if (runningHooks()) {
        deferredLoad_ = DeferredLoad{file, displayName, buildIndex};
        return;
    }
    replaceScene(file, displayName, displayName, buildIndex);
}

void World::replaceScene(const std::filesystem::path& file, const std::string& displayName, const std::string& name,
                         int buildIndex) {
    // Read the whole file before the old scene goes, so a bad file leaves the old one playing.
    assert(!runningHooks() && "the scene replaced while hooks run: loads from hooks must wait for the end of the frame");
    std::vector<std::unique_ptr<GameObject>> roots = loadSceneObjects(*this, file, displayName);
    audio_->prepareFor(roots); // every clip it can play, before it starts
    clearScene();
    scene_.name = name;
    scene_.buildIndex = buildIndex;
    scenes_->setActive(buildIndex, name);
    for (auto& r : roots) {
        GameObject& ref = *r;
        scene_.roots.push_back(std::move(r));
        ref.world_ = this;
    }
    // All roots join first, then they become live together: every on-load of
    // the scene runs before any on-start.
    for (std::size_t i = 0; i < scene_.roots.size(); ++i) adopt(*scene_.roots[i]);
}

GameObject& World::addToScene(std::unique_ptr<GameObject> root) {
    GameObject& ref = *root;
    scene_.roots.push_back(std::move(root));
    adopt(ref);
    return ref;
}

void World::adopt(GameObject& root) {
    root.forEachInTree([this](GameObject& g) {
        g.world_ = this;
        g.template_ = false;
    });
    hierarchyChanged(root);
}

void World::hierarchyChanged(GameObject& object) {
    if (object.removed()) return;
    std::vector<GameObject*> newlyLive;
    const bool parentLive = object.parent() ? object.parent()->activeInHierarchy_ : true;
    refreshLive(object, parentLive, newlyLive);
    // Engine parts join their systems first, then the on-load hooks run in tree order.
    std::vector<Behaviour*> loading;
    for (GameObject* g : newlyLive) {
        g->loaded_ = true;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->attached_) continue;
            c->attached_ = true;
            c->attach();
            if (c->type().isBehaviour) {
                auto& b = static_cast<Behaviour&>(*c);
                enlist(b);
                loading.push_back(&b);
            }
        }
    }
    HookScope hooks(*this);
    for (Behaviour* b : loading)
        if (b->type().has(HookLoad) && !b->owner()->removed()) b->onLoad();
}

void World::refreshLive(GameObject& o, bool parentLive, std::vector<GameObject*>& newlyLive) {
    const bool was = o.activeInHierarchy_;
    o.activeInHierarchy_ = parentLive && o.active_;
    if (o.loaded_ && was != o.activeInHierarchy_)
        for (auto& c : o.components_)
            if (c->attached_) c->liveChanged(o.activeInHierarchy_);
    if (o.activeInHierarchy_)
        for (auto& c : o.components_)
            if (!c->attached_) {
                newlyLive.push_back(&o); // first time live, or a component added since
                break;
            }
    for (auto& ch : o.children_) refreshLive(*ch, o.activeInHierarchy_, newlyLive);
}

void World::enlist(Behaviour& b) {
    if (b.startQueued_ || b.started_) return;
    const TypeInfo& t = b.type();
    if (t.has(HookEachFrame)) eachFrame_.push_back(&b);
    if (t.has(HookEachPhysicsStep)) eachStep_.push_back(&b);
    if (t.has(HookQuit)) quitters_.push_back(&b);
    b.startQueued_ = true;
    if (t.has(HookStart))
        pendingStart_.push_back(&b);
    else
        b.started_ = true; // nothing to run: counts as started
}

GameObject& World::spawn(const GameObject& templ, Vec2 position) {
    std::unique_ptr<GameObject> copy = templ.cloneTree();
    copy->local.x = position.x;
    copy->local.y = position.y;
    copy->local.z = 0;
    copy->local.rotation = 0;
    return addToScene(std::move(copy));
}

GameObject& World::spawn(const GameObject& templ, const GameObject& marker) {
    const WorldPose p = marker.worldPose();
    std::unique_ptr<GameObject> copy = templ.cloneTree();
    copy->local.x = p.position.x;
    copy->local.y = p.position.y;
    copy->local.z = 0;
    copy->local.rotation = p.rotation;
    return addToScene(std::move(copy));
}

void World::remove(GameObject& object, float delay) {
    assert(!object.isTemplate() && "remove() called on a template; templates live as long as the program");
    if (object.removed()) return;
    if (delay > 0) {
        Handle<GameObject> h(&object);
        scheduler_.callLater(object.anchor(), delay, [this, h] {
            if (GameObject* o = h.get()) remove(*o);
        });
        return;
    }
    object.forEachInTree(markRemoved);
    removed_.push_back(&object);
}

// Hidden from lookups and hooks at once; every engine part leaves its system.
void World::markRemoved(GameObject& g) {
    g.anchor_->removed = true;
    for (auto& c : g.components_)
        if (c->attached_) c->detach();
}

GameObject* World::findByName(const std::string& name) const {
    GameObject* found = nullptr;
    visitLive([&](GameObject& o) {
        if (o.name != name) return false;
        found = &o;
        return true;
    });
    return found;
}

GameObject* World::findByTag(const std::string& tag) const {
    GameObject* found = nullptr;
    visitLive([&](GameObject& o) {
        if (o.tag != tag) return false;
        found = &o;
        return true;
    });
    return found;
}

std::vector<GameObject*> World::findAllByTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    visitLive([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

std::size_t World::liveObjectCount() const {
    std::size_t n = 0;
    visitLive([&](GameObject&) {
        ++n;
        return false;
    });
    return n;
}

void World::quit() {
    quitRequested_ = true;
    if (quitRan_) return;
    quitRan_ = true;
    HookScope hooks(*this);
    // Its own copy: quit() may come from inside another loop's hook, and
    // on-quit hooks may spawn or remove.
    const std::vector<Behaviour*> quitting = quitters_;
    for (Behaviour* b : quitting)
        if (b->isActiveAndEnabled()) b->onQuit();
    store_->flush();
}

} // namespace engine
