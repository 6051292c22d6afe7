#pragma once
// Scene build order and build settings from assets/build.json; loads by name
// or index happen at the end of the frame.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;
class Resources;

struct BuildSettings {
    std::vector<std::string> scenes;          // build order
    std::string adsGameId;                    // the advertising service's game identifier
    std::string promoProfileUrl;              // the promotion's profile page
    int windowWidth = 1280, windowHeight = 720;
    std::string windowTitle = "Hadal";
    std::vector<std::string> layers;          // physics layer names
    std::vector<std::pair<std::string, std::string>> layersThatMiss; // pairs of layers that never meet
};

// The settings in the text of a build.json; a bad file is an AssetError naming
// "build.json" and the field. Missing keys keep the defaults above.
BuildSettings parseBuildSettings(std::string_view text);

class SceneManager {
public:
    // Reads build.json from the assets folder; a missing file gives an empty build order,
    // a malformed one is logged with the file and field.
    SceneManager(Resources& resources, Log& log);

    const BuildSettings& settings() const { return settings_; }
    void setSettings(BuildSettings s) { settings_ = std::move(s); }
    const std::string& loadError() const { return loadError_; }

    int sceneCount() const { return static_cast<int>(settings_.scenes.size()); }
    int indexOf(const std::string& name) const; // -1 when not in the build order
    std::string nameAt(int index) const;        // "" when out of range

    // Requests a load at the end of this frame. Unknown names or indices are logged and ignored.
    bool load(const std::string& name);
    bool load(int index);

    int activeIndex() const { return activeIndex_; }
    const std::string& activeName() const { return activeName_; }

    // Engine side.
    std::optional<int> takePendingLoad();
    void setActive(int index, std::string name) {
        activeIndex_ = index;
        activeName_ = std::move(name);
    }

private:
    Log& log_;
    BuildSettings settings_;
    std::string loadError_;
    std::optional<int> pending_;
    int activeIndex_ = -1;
    std::string activeName_;
};

} // namespace engine
