#pragma once
// A small world for the localization components: a scratch assets folder to
// which each test writes its own tables and pictures, scenes written as files
// (so a later scene can replace the first), and the process-wide table reset
// before and after every test.
#include "../support/run_world.hpp"

#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/settings_keys.hpp"
#include "game/localization/locale.hpp"
#include "game/localization/menu_manager.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace locale_test {

using nlohmann::json;

// A label: a Text showing `sceneText`, localized by `key`.
inline json label(const std::string& name, const std::string& sceneText, const std::string& key) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Text"}, {"text", sceneText}},
              {{"type", "Localize"}, {"localizationKey", key}}}}};
}

// A picture: an Image showing `sprite`, localized by `key`.
inline json picture(const std::string& name, const std::string& sprite, const std::string& key) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Image"}, {"sprite", sprite}},
              {{"type", "LocalizeImage"}, {"localizationKey", key}}}}};
}

// An SVG that draws; its colour tells pictures apart.
inline std::string svg(const std::string& colour) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill=")" + colour +
           R"("/></svg>)";
}

class LocaleWorld : public ::testing::Test {
protected:
    void SetUp() override { MyGame::Localization::Locale::reset(); }
    void TearDown() override {
        run.reset();
        MyGame::Localization::Locale::reset();
    }

    // Writes a file into the assets folder (a table, a picture, a scene).
    void write(const std::string& relative, const std::string& text) { assets.write(relative, text); }
    void table(const std::string& language, const std::string& text) { write("localization/" + language + ".txt", text); }
    void pictureFile(const std::string& language, const std::string& key, const std::string& colour = "red") {
        write("sprites/Localization/UI/" + language + "/" + key + ".svg", svg(colour));
    }

    // A fresh world over the folder; the device speaks `deviceLanguage`.
    engine::World& makeWorld(const std::string& deviceLanguage = "English") {
        run = std::make_unique<testing_support::RunWorld>(assets.options());
        run->world.setDeviceLanguage(deviceLanguage);
        return run->world;
    }
    engine::World& world() { return run->world; }
    engine::SettingsStore& store() { return run->world.store(); }

    // Writes and loads a scene: a canvas holding `children`, and the language buttons' object.
    void loadScene(const std::string& name, const std::vector<json>& children) {
        json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}};
        json buttons = {{"name", "Languages"}, {"components", {{{"type", "MenuManager"}}}}};
        const json scene = {{"objects", {canvas, buttons}}};
        write("scenes/" + name + ".json", scene.dump(1));
        world().loadSceneFile(assets.options().assetsRoot / ("scenes/" + name + ".json"), name);
    }

    void seconds(float s) { run->frames(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
    void frame() { run->frames(1, 0.02f); }

    std::string textOf(const std::string& path) const {
        return object(path).getComponent<engine::Text>()->text;
    }
    std::string spriteOf(const std::string& path) const {
        return object(path).getComponent<engine::Image>()->sprite;
    }
    MyGame::Localization::MenuManager& buttons() const {
        return *object("Languages").getComponent<MyGame::Localization::MenuManager>();
    }

    // Captured log lines of one level.
    std::vector<std::string> lines(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : run->world.log().captured())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> warnings() const { return lines(engine::LogLevel::Warning); }
    std::vector<std::string> errors() const { return lines(engine::LogLevel::Error); }

    testing_support::ScratchAssets assets;
    std::unique_ptr<testing_support::RunWorld> run;

private:
    engine::GameObject& object(const std::string& path) const {
        // Paths are "Canvas/<name>" or a root's name.
        const auto slash = path.find('/');
        engine::GameObject* o = run->world.findByName(slash == std::string::npos ? path : path.substr(slash + 1));
        if (!o) throw std::runtime_error("no live object " + path);
        return *o;
    }
};

} // namespace locale_test
