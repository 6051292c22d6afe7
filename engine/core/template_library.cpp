/*
 * Loads templates on first request and keeps them, so later requests for a path get the same
 * object. While a file is being read its path sits in loading_, so a template that reaches itself
 * through its fields raises an error instead of recursing without end.
 */
#include "engine/core/template_library.hpp"

#include "engine/core/world.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/resources.hpp"

#include <algorithm>

namespace engine {

GameObject* TemplateLibrary::find(const std::string& path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second.get();
}

GameObject& TemplateLibrary::add(const std::string& path, std::unique_ptr<GameObject> root) {
    root->markTemplate();
    GameObject& ref = *root;
    // Destroys a template already stored under this path, so references to the old one become
    // invalid.
    templates_[path] = std::move(root);
    return ref;
}

GameObject& TemplateLibrary::get(const std::string& path) {
    if (GameObject* t = find(path)) return *t;
    const std::string file = "templates/" + path + ".json";
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw AssetError(file, "", "template refers to itself through its own fields; use a field of another template");
    auto resolved = world_.resources().resolve(file);
    if (!resolved || !world_.resources().exists(file))
        throw AssetError(file, "", "no such template '" + path + "'");
    loading_.push_back(path);
    std::unique_ptr<GameObject> root;
    try {
        root = loadTemplateObject(world_, *resolved, file);
    } catch (...) {
        // Popped on failure too, or the next request would be reported as a self-reference.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    return add(path, std::move(root));
}

} // namespace engine
