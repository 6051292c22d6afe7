/*
 * Reads the build settings once at construction and keeps at most one requested scene load until
 * the engine collects it. Both load() overloads check the request against the build order and
 * store an index in pending_; takePendingLoad() hands that over and clears it. Neither changes the
 * active scene, which moves only when setActive() is called.
 */
#include "engine/services/scene_manager.hpp"

#include "engine/data/asset_error.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"

namespace engine {

namespace {

const char* kFile = "build.json";

std::vector<std::string> names(const JsonReader& r, std::string_view what) {
    r.expectArray(what);
    std::vector<std::string> out;
    r.forEachElement([&](std::size_t, const JsonReader& e) { out.push_back(e.asString()); });
    return out;
}

BuildSettings readBuildSettings(const JsonReader& r) {
    BuildSettings s;
    // A key added to the settings must be listed here as well as read below.
    r.expectKeys({"scenes", "adsGameId", "promoProfileUrl", "window", "layers", "layersThatMiss"}, "build.json");
    if (auto v = r.member("scenes")) s.scenes = names(*v, "a list of scene names");
    // The field's current value is passed as the fallback, so the defaults live in BuildSettings
    // alone.
    s.adsGameId = r.stringOr("adsGameId", s.adsGameId);
    s.promoProfileUrl = r.stringOr("promoProfileUrl", s.promoProfileUrl);
    if (auto w = r.member("window")) {
        w->expectKeys({"width", "height", "title"}, "window");
        s.windowWidth = static_cast<int>(w->intOr("width", s.windowWidth, 1, 16384));
        s.windowHeight = static_cast<int>(w->intOr("height", s.windowHeight, 1, 16384));
        s.windowTitle = w->stringOr("title", s.windowTitle);
    }
    if (auto v = r.member("layers")) s.layers = names(*v, "a list of layer names");
    if (auto v = r.member("layersThatMiss")) {
        v->expectArray("a list of [layer, layer] pairs");
        v->forEachElement([&](std::size_t, const JsonReader& pair) {
            // The shape is checked before the two elements are indexed.
            if (!pair.isArray() || pair.size() != 2) pair.failType("[layer, layer]");
            s.layersThatMiss.emplace_back(pair[0].asString(), pair[1].asString());
        });
    }
    return s;
}

} // namespace

BuildSettings parseBuildSettings(std::string_view text) {
    const nlohmann::json doc = parseJson(text, kFile);
    return namingFile(kFile, [&] { return readBuildSettings(JsonReader(doc, kFile)); });
}

SceneManager::SceneManager(Resources& resources, Log& log) : log_(log) {
    auto text = resources.readText(kFile);
    // No file is not an error: loadError_ stays empty and the defaults stand.
    if (!text) return;
    try {
        // Assigned only after the whole text has parsed, so a bad file leaves the defaults in
        // place, not a half-filled mix.
        settings_ = parseBuildSettings(*text);
    } catch (const AssetError& e) {
        loadError_ = e.what();
        log_.error(loadError_);
    }
}

int SceneManager::indexOf(const std::string& name) const {
    // If a name is listed twice the first entry wins; the later one can be reached only by index.
    for (std::size_t i = 0; i < settings_.scenes.size(); ++i)
        if (settings_.scenes[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::nameAt(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return settings_.scenes[static_cast<std::size_t>(index)];
}

bool SceneManager::load(const std::string& name) {
    const int i = indexOf(name);
    if (i < 0) {
        log_.error("Scene '" + name + "' is not in the build order of build.json");
        return false;
    }
    // A later valid request in the same frame replaces this one, while a rejected request leaves
    // it standing.
    pending_ = i;
    return true;
}

bool SceneManager::load(int index) {
    if (index < 0 || index >= sceneCount()) {
        log_.error("Scene index " + std::to_string(index) + " is outside the build order (" +
                   std::to_string(sceneCount()) + " scenes)");
        return false;
    }
    pending_ = index;
    return true;
}

std::optional<int> SceneManager::takePendingLoad() {
    auto p = pending_;
    // Cleared on taking, so one request gives one load.
    pending_.reset();
    return p;
}

} // namespace engine
