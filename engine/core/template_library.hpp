#pragma once
// The process-wide library of templates, loaded on first use from
// assets/templates/<path>.json and kept for the program's life, across scene
// loads. Code may change a template's fields; later copies start with them.
#include "engine/core/game_object.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class TemplateLibrary {
public:
    explicit TemplateLibrary(World& world) : world_(world) {}

    // The template at this path; throws AssetError when it is missing or malformed.
    GameObject& get(const std::string& path);
    GameObject* find(const std::string& path) const;
    // Registers a template built in code (tests, tools).
    GameObject& add(const std::string& path, std::unique_ptr<GameObject> root);
    // Every template loaded so far, in path order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [path, root] : templates_) f(*root);
    }

private:
    World& world_;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    std::vector<std::string> loading_;
};

} // namespace engine
