#include "engine/animation/animation_library.hpp"

#include "engine/data/load_context.hpp"
#include "engine/services/resources.hpp"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

nlohmann::json parseText(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

} // namespace

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& path) {
    auto found = controllers_.find(path);
    if (found != controllers_.end()) {
        if (found->second.error) throw *found->second.error;
        return found->second.value;
    }
    const std::string file = fileFor(path);
    Entry<AnimatorController>& entry = controllers_[path];
    try {
        if (path.empty()) throw AssetError(file, "", "no controller path given");
        std::optional<std::string> text = resources_.readText(file);
        if (!text) throw AssetError(file, "", "no such animation controller '" + path + "'");
        LoadContext ctx(file, nullptr);
        entry.value = std::make_shared<const AnimatorController>(
            parseAnimatorController(parseText(*text, file), path, ctx, [this](const std::string& p) { return clip(p); }));
    } catch (const AssetError& e) {
        entry.error = e;
        throw;
    }
    return entry.value;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end()) {
        if (found->second.error) throw *found->second.error;
        return found->second.value;
    }
    const std::string file = fileFor(path);
    std::optional<std::string> text = resources_.readText(file);
    Entry<AnimationClip>& entry = clips_[path];
    if (!text) return nullptr; // the controller names the state that wanted it
    try {
        LoadContext ctx(file, nullptr);
        entry.value = std::make_shared<const AnimationClip>(parseAnimationClip(parseText(*text, file), path, ctx, ""));
    } catch (const AssetError& e) {
        entry.error = e;
        throw;
    }
    return entry.value;
}

} // namespace engine
