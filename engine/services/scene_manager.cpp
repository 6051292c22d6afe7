#include "engine/services/scene_manager.hpp"

#include "engine/data/asset_error.hpp"
#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

const char* kFile = "build.json";

std::string str(const nlohmann::json& j, const std::string& path) {
    if (!j.is_string()) throw AssetError(kFile, path, "expected a string");
    return j.get<std::string>();
}

int positiveInt(const nlohmann::json& j, const std::string& path) {
    if (!j.is_number_integer() || j.get<int64_t>() < 1 || j.get<int64_t>() > 16384)
        throw AssetError(kFile, path, "expected a whole number from 1 to 16384");
    return j.get<int>();
}

BuildSettings parse(const nlohmann::json& j) {
    BuildSettings s;
    if (!j.is_object()) throw AssetError(kFile, "", "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string k = it.key(), p = "/" + k;
        const auto& v = it.value();
        if (k == "scenes") {
            if (!v.is_array()) throw AssetError(kFile, p, "expected a list of scene names");
            for (std::size_t i = 0; i < v.size(); ++i) s.scenes.push_back(str(v[i], p + "/" + std::to_string(i)));
        } else if (k == "adsGameId") {
            s.adsGameId = str(v, p);
        } else if (k == "promoProfileUrl") {
            s.promoProfileUrl = str(v, p);
        } else if (k == "window") {
            if (!v.is_object()) throw AssetError(kFile, p, "expected {width, height, title}");
            for (auto w = v.begin(); w != v.end(); ++w) {
                const std::string wp = p + "/" + w.key();
                if (w.key() == "width") s.windowWidth = positiveInt(w.value(), wp);
                else if (w.key() == "height") s.windowHeight = positiveInt(w.value(), wp);
                else if (w.key() == "title") s.windowTitle = str(w.value(), wp);
                else throw AssetError(kFile, wp, "unknown key");
            }
        } else if (k == "layers") {
            if (!v.is_array()) throw AssetError(kFile, p, "expected a list of layer names");
            for (std::size_t i = 0; i < v.size(); ++i) s.layers.push_back(str(v[i], p + "/" + std::to_string(i)));
        } else if (k == "layersThatMiss") {
            if (!v.is_array()) throw AssetError(kFile, p, "expected a list of [layer, layer] pairs");
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string ip = p + "/" + std::to_string(i);
                if (!v[i].is_array() || v[i].size() != 2) throw AssetError(kFile, ip, "expected [layer, layer]");
                s.layersThatMiss.emplace_back(str(v[i][0], ip + "/0"), str(v[i][1], ip + "/1"));
            }
        } else {
            throw AssetError(kFile, p, "unknown key '" + k + "'");
        }
    }
    return s;
}

} // namespace

SceneManager::SceneManager(Resources& resources, Log& log) : log_(log) {
    auto text = resources.readText(kFile);
    if (!text) return;
    try {
        settings_ = parse(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        loadError_ = std::string(kFile) + ": /: not valid JSON: " + e.what();
    } catch (const AssetError& e) {
        loadError_ = e.what();
    }
    if (!loadError_.empty()) log_.error(loadError_);
}

int SceneManager::indexOf(const std::string& name) const {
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
    pending_.reset();
    return p;
}

} // namespace engine
