#pragma once
// What a field loader needs while a scene or template file is read: the file
// name for messages, the template library for template references, and a
// list of object references to resolve once the whole tree exists.
#include "engine/data/asset_error.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class TemplateLibrary;

class LoadContext {
public:
    LoadContext(std::string file, TemplateLibrary* templates) : file_(std::move(file)), templates_(templates) {}

    const std::string& file() const { return file_; }
    [[noreturn]] void fail(const std::string& jsonPath, const std::string& what) const {
        throw AssetError(file_, jsonPath, what);
    }

    // A template by its path under assets/templates ("enemies/fish_kus").
    GameObject& templateRef(const std::string& path, const std::string& jsonPath);

    // An object by its path in this file's tree; `bind` receives it once the tree is complete.
    void objectRef(std::string path, std::string jsonPath, std::function<void(GameObject&)> bind) {
        pending_.push_back({std::move(path), std::move(jsonPath), std::move(bind)});
    }

    // Resolves pending object references against the roots of the tree.
    void resolve(const std::vector<GameObject*>& roots);
    // Resolves them as paths below one root (a template's own tree).
    void resolveWithin(GameObject& root);

private:
    struct Pending {
        std::string path, jsonPath;
        std::function<void(GameObject&)> bind;
    };
    std::string file_;
    TemplateLibrary* templates_;
    std::vector<Pending> pending_;
};

} // namespace engine
