#pragma once
// AnimationLibrary: loads controller and clip files from assets/animations
// once and keeps them. A file that failed keeps its error, so it is read once.
#include "engine/animation/animator_controller.hpp"
#include "engine/data/asset_error.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources;

class AnimationLibrary {
public:
    explicit AnimationLibrary(Resources& resources) : resources_(resources) {}

    // The controller at animations/<path>.json; throws AssetError naming the file and the JSON path.
    std::shared_ptr<const AnimatorController> controller(const std::string& path);
    // The clip at animations/<path>.json; none when there is no such file, AssetError when it is bad.
    std::shared_ptr<const AnimationClip> clip(const std::string& path);

    static std::string fileFor(const std::string& path) { return "animations/" + path + ".json"; }

    // One controller or clip from the text of its file, uncached: what the
    // library runs on each file, and what tools and fuzzers call on a buffer.
    // `path` names the file in messages; clips named by the controller come from `clips`.
    static AnimatorController controllerFromText(std::string_view text, const std::string& path, const ClipSource& clips);
    static AnimationClip clipFromText(std::string_view text, const std::string& path);

private:
    template <class T>
    struct Entry {
        std::shared_ptr<const T> value;
        std::optional<AssetError> error;
    };

    Resources& resources_;
    std::map<std::string, Entry<AnimatorController>> controllers_;
    std::map<std::string, Entry<AnimationClip>> clips_;
};

} // namespace engine
