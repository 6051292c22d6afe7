/*
 * Loads controllers and clips by path and remembers each outcome, good or bad. A request looks in
 * its map first, and on a miss reads the text through Resources, parses it with the static
 * functions below and stores a shared pointer or the error. Loading a controller calls back into
 * clip() for the clips it names, so controllers that name the same clip share one object.
 */
#include "engine/animation/animation_library.hpp"

#include "engine/data/json_reader.hpp"
#include "engine/data/load_context.hpp"
#include "engine/services/resources.hpp"

namespace engine {

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& path) {
    auto found = controllers_.find(path);
    if (found != controllers_.end()) {
        // A remembered failure is thrown again as a copy, without touching the file.
        if (found->second.error) throw *found->second.error;
        return found->second.value;
    }
    const std::string file = fileFor(path);
    // The reference stays good while the controller is parsed: the nested clip() calls insert into
    // the other map, and std::map does not move its entries.
    Entry<AnimatorController>& entry = controllers_[path];
    try {
        // Thrown inside the try, so an empty path and a missing file are remembered like a parse
        // error.
        if (path.empty()) throw AssetError(file, "", "no controller path given");
        std::optional<std::string> text = resources_.readText(file);
        if (!text) throw AssetError(file, "", "no such animation controller '" + path + "'");
        entry.value = std::make_shared<const AnimatorController>(
            controllerFromText(*text, path, [this](const std::string& p) { return clip(p); }));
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
    // The entry is made before the check for text, so a missing file leaves one with neither value
    // nor error, and later calls return null without reading again.
    Entry<AnimationClip>& entry = clips_[path];
    if (!text) return nullptr; // the controller names the state that wanted it
    try {
        entry.value = std::make_shared<const AnimationClip>(clipFromText(*text, path));
    } catch (const AssetError& e) {
        entry.error = e;
        throw;
    }
    return entry.value;
}

// The parsed document lives only for this call, and clips decides where named clips come from: the
// library passes its own cache, other callers whatever they like.
AnimatorController AnimationLibrary::controllerFromText(std::string_view text, const std::string& path,
                                                      const ClipSource& clips) {
    const std::string file = fileFor(path);
    const nlohmann::json doc = parseJson(text, file);
    LoadContext ctx(file, nullptr);
    return namingFile(file, [&] { return parseAnimatorController(doc, path, ctx, clips); });
}

AnimationClip AnimationLibrary::clipFromText(std::string_view text, const std::string& path) {
    const std::string file = fileFor(path);
    const nlohmann::json doc = parseJson(text, file);
    LoadContext ctx(file, nullptr);
    return namingFile(file, [&] { return parseAnimationClip(doc, path, ctx, ""); });
}

} // namespace engine
