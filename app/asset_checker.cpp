/*
 * Loads the templates and the scenes of the build order as object trees and prints a line for each
 * fault, without starting a scene. Checker::run drives it: it looks at the build order first, then
 * walks each tree with checkTree, which passes every component to the checks that fit its type.
 * Localization checks get the same trees, and garage checks get each scene's roots. All of them
 * report through fault(), whose count decides the result. A fault does not stop the walk, and an
 * AssetError that reaches run() costs only the rest of the file it came from.
 */
#include "app/asset_checker.hpp"

#include "app/garage_checks.hpp"
#include "app/localization_checks.hpp"
#include "app/promo_checks.hpp"
#include "engine/animation/animation_system.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/svg_image.hpp"
#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "game/arsenal/game_ui.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <ostream>

namespace hadal {

namespace {

// Made for a single run: the counters start at zero and are not reset, and the world and the
// stream are held by reference, so both must outlive it.
class Checker {
public:
    Checker(engine::World& world, std::ostream& out) : world_(world), out_(out) {}

    // Every check has to report here rather than write to the stream itself, because run() returns
    // true only while this count is zero. The checks that live in other files reach it through
    // callbacks.
    void fault(const std::string& text) {
        out_ << "fault: " << text << "\n";
        ++faults_;
    }

    // The field name and index only serve the message, so that a fault can be found in the file:
    // the second entry of a button's list shows as onClick[1].
    void checkBindings(const std::string& where, const engine::GameObject& o, const char* field,
                       const std::vector<engine::MethodBinding>& bindings) {
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            const engine::GameObject* target = bindings[i].object.get();
            const std::string at = fmt::format("{}: '{}' {}[{}]", where, o.path(), field, i);
            // With no target there is nothing to search for the method, so the clip check at the
            // end of the loop is skipped too.
            if (!target) {
                fault(at + ": bound to no object");
                continue;
            }
            const engine::MethodBinding& b = bindings[i];
            // Both flags gather over all components of the target, since several may have a method
            // of the same name. One of them agreeing with the binding about the clip is enough: if
            // one takes a clip and another does not, either kind of binding fits.
            bool found = false, fits = false;
            for (const auto& c : target->components())
                if (const engine::MethodInfo* m = c->type().method(b.method)) {
                    found = true;
                    fits = fits || m->takesClip() == b.hasClip();
                }
            if (!found) {
                fault(fmt::format("{}: no component on '{}' has a method '{}'", at, target->path(), b.method));
            } else if (!fits) {
                // The game would skip the call: a click sound that is never heard, or a method never run.
                if (b.hasClip())
                    fault(fmt::format("{}: '{}' on '{}' takes no clip, but the binding passes clip '{}'", at, b.method,
                                      target->path(), b.clip.path));
                else
                    fault(fmt::format("{}: '{}' on '{}' takes a clip, but the binding passes none", at, b.method,
                                      target->path()));
            }
            // Independent of the method check, so one binding can give two faults: a wrong method
            // and a clip that does not load.
            if (b.hasClip() && !world_.audio().clip(b.clip.path))
                fault(fmt::format("{}: clip '{}' does not load (sounds/{}.json)", at, b.clip.path, b.clip.path));
        }
    }

    // Goes depth first, parent before children, and counts every object it enters. The type tests
    // are separate ifs, not a chain, and every component ends at checkFieldRules whatever its
    // type.
    void checkTree(const std::string& where, const engine::GameObject& o) {
        ++objects_;
        for (const auto& c : o.components()) {
            if (auto* b = dynamic_cast<const engine::Button*>(c.get())) checkBindings(where, o, "onClick", b->onClick);
            if (auto* t = dynamic_cast<const engine::Toggle*>(c.get())) {
                checkBindings(where, o, "onValueChanged", t->onValueChanged);
                checkBindings(where, o, "onPress", t->onPress);
            }
            if (auto* s = dynamic_cast<const engine::Slider*>(c.get())) checkBindings(where, o, "onValueChanged", s->onValueChanged);
            if (auto* a = dynamic_cast<const engine::Animator*>(c.get())) checkAnimator(where, o, *a);
            // An empty name means nothing was set and is no fault, here and for the sprites below;
            // only a name that is given has to resolve.
            if (auto* s = dynamic_cast<const engine::AudioSource*>(c.get()); s && !s->clip.empty())
                if (!world_.audio().clip(s->clip)) fault(fmt::format("{}: '{}' AudioSource clip '{}' does not load", where, o.path(), s->clip));
            if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && !s->sprite.empty()) checkSprite(where, o, s->sprite);
            if (auto* i = dynamic_cast<const engine::Image*>(c.get()); i && !i->sprite.empty()) checkSprite(where, o, i->sprite);
            if (auto* m = dynamic_cast<const game::GameUi*>(c.get())) checkMeter(where, o, *m);
            checkFieldRules(where, o, *c);
        }
        for (const auto& ch : o.children()) checkTree(where, *ch);
    }

    // The loader checks a list's length rule on what a file gives; a list the
    // file leaves out keeps its default, which may break the rule just as well
    // (a run scene's switch with no submarines listed).
    void checkFieldRules(const std::string& where, const engine::GameObject& o, const engine::Component& c) {
        // A field's check is optional. It returns an empty string when the rule holds and the text
        // of the fault when it does not, so each broken field gives its own line.
        for (const engine::FieldInfo& f : c.type().fields)
            if (f.check)
                if (const std::string broken = f.check(c); !broken.empty())
                    fault(fmt::format("{}: '{}' {}: {}", where, o.path(), c.type().name, broken));
    }

    // Looks for the file first and returns if it is missing, so a missing sprite is not also
    // reported as one that cannot be drawn.
    void checkSprite(const std::string& where, const engine::GameObject& o, const std::string& sprite) {
        if (!world_.resources().exists("sprites/" + sprite)) {
            fault(fmt::format("{}: '{}' sprite '{}' is not in assets/sprites", where, o.path(), sprite));
            return;
        }
        // try_emplace adds an entry only the first time a name is seen, so each file is rasterised
        // once, while the fault below is still printed for every object that uses it. A bad sprite
        // on 40 objects costs one read and gives 40 faults.
        auto [known, added] = readableSvg_.try_emplace(sprite, false);
        if (added) {
            const auto text = world_.resources().readText("sprites/" + sprite);
            // A file that gives no text and text that does not rasterise both leave the entry
            // false. The text is tested first, because it must not be dereferenced when empty.
            known->second = text && engine::rasteriseSvg(*text);
        }
        if (!known->second)
            fault(fmt::format("{}: '{}' sprite '{}' is not an SVG that can be drawn", where, o.path(), sprite));
    }

    // A charge meter whose interval reaches minTime before the meter is empty
    // stops for good, and the skill it recharges never comes back.
    void checkMeter(const std::string& where, const engine::GameObject& o, const game::GameUi& m) {
        // Only the first countdown uses the object's own interval. With startTimeBtwSpawn 2 and
        // decreaseTime 0.01 the interval comes down to 2 - 100 x 0.01 = 1, so a minTime of 0.5
        // passes and one of 1.5 is a fault.
        if (!game::GameUi::empties(m.startTimeBtwSpawn, m.decreaseTime, m.minTime))
            fault(fmt::format("{}: '{}' GameUi startTimeBtwSpawn {}: the first countdown stops before the meter is "
                              "empty (startTimeBtwSpawn - 100 x decreaseTime {} must stay above minTime {})",
                              where, o.path(), m.startTimeBtwSpawn, m.decreaseTime, m.minTime));
        // Later countdowns start from the shared reset interval, so a meter can pass the first
        // test and fail this one, or fail both and give two faults.
        if (!game::GameUi::empties(game::GameUi::kResetInterval, m.decreaseTime, m.minTime))
            fault(fmt::format("{}: '{}' GameUi decreaseTime {}, minTime {}: every countdown after the first starts at "
                              "{} and stops before the meter is empty ({} - 100 x decreaseTime must stay above minTime)",
                              where, o.path(), m.decreaseTime, m.minTime, game::GameUi::kResetInterval,
                              game::GameUi::kResetInterval));
    }

    // Catches a controller's load error itself: if it escaped to run(), the remaining objects of
    // the same file would go unchecked. Without a controller there are no events to go through.
    void checkAnimator(const std::string& where, const engine::GameObject& o, const engine::Animator& a) {
        std::shared_ptr<const engine::AnimatorController> ctrl;
        try {
            ctrl = world_.animation().library().controller(a.controller);
        } catch (const engine::AssetError& e) {
            fault(fmt::format("{}: '{}' Animator: {}", where, o.path(), e.what()));
            return;
        }
        for (const auto& ev : engine::listEvents(*ctrl)) {
            bool found = false;
            // Only the components of the animated object itself are searched. A method that sits
            // on a child or parent does not count, whereas a button's binding names its own
            // target.
            for (const auto& c : o.components()) found = found || c->type().method(ev.method);
            if (!found)
                fault(fmt::format("{}: '{}' animation event '{}' at {}s of clip '{}': no component on the object has that method",
                                  where, o.path(), ev.method, ev.time, ev.clip));
        }
    }

    bool run() {
        // An empty string means the build order gave no load error. The scene count and the promo
        // address rest on its content, so they are checked only then; a missing build.json is
        // tested for separately.
        const std::string& buildError = world_.scenes().loadError();
        if (!buildError.empty()) fault(buildError);
        // A folder with no build order has nothing the game could start; a wrong --assets
        // must not pass as clean.
        if (!world_.resources().exists("build.json"))
            fault(fmt::format("build.json: not found in {}: there is no build order of scenes",
                              world_.resources().root().string()));
        else if (buildError.empty() && world_.scenes().sceneCount() == 0)
            fault("build.json: /scenes: lists no scenes");
        if (buildError.empty()) checkPromoAddress(world_, [this](const std::string& text) { fault(text); });
        // One instance serves all templates and scenes, and its callback captures this checker so
        // that its findings enter the same count.
        LocalizationChecks localization(world_, [this](const std::string& text) { fault(text); });
        // Every template file, whether or not a scene uses it yet.
        const auto root = world_.resources().root() / "templates";
        // Holds names as the template library is asked for them: the path below templates/,
        // without its extension and with forward slashes, so templates/a/b.json becomes "a/b".
        std::vector<std::string> templates;
        if (std::filesystem::is_directory(root))
            for (const auto& e : std::filesystem::recursive_directory_iterator(root))
                if (e.is_regular_file() && e.path().extension() == ".json")
                    templates.push_back(std::filesystem::relative(e.path(), root).replace_extension().generic_string());
        // A directory is walked in no specified order; sorting makes the faults come out in the
        // same order on each machine.
        std::sort(templates.begin(), templates.end());
        for (const auto& t : templates) {
            // The try sits inside the loop, so a template that fails to load gives one fault and
            // the next one is still checked.
            try {
                checkTree("templates/" + t + ".json", world_.templates().get(t));
                localization.checkTree("templates/" + t + ".json", world_.templates().get(t));
            } catch (const engine::AssetError& e) {
                fault(e.what());
            }
        }
        const auto& scenes = world_.scenes().settings().scenes;
        for (const auto& name : scenes) {
            const std::string file = "scenes/" + name + ".json";
            auto path = world_.resources().resolve(file);
            if (!path || !world_.resources().exists(file)) {
                // A name with no file behind it is reported and passed over before loading; the
                // scenes after it are still checked.
                fault(file + ": the build order names this scene but there is no such file");
                continue;
            }
            try {
                // Builds the scene's objects only for this check, and roots keeps them alive
                // through the three passes below. If loading throws, none of them runs for this
                // scene.
                auto roots = engine::loadSceneObjects(world_, *path, file);
                for (const auto& r : roots) checkTree(file, *r);
                for (const auto& r : roots) localization.checkTree(file, *r);
                checkGarageScene(file, roots, [this](const std::string& text) { fault(text); });
            } catch (const engine::AssetError& e) {
                fault(e.what());
            }
        }
        // The scene and template totals count the names found, including those that failed to
        // load, while the object total counts only what checkTree reached. A high scene count
        // beside few objects therefore points to load faults above.
        out_ << fmt::format("checked {} scenes, {} templates, {} objects: {} faults\n", scenes.size(), templates.size(),
                            objects_, faults_);
        return faults_ == 0;
    }

private:
    engine::World& world_;
    std::ostream& out_;
    std::map<std::string, bool> readableSvg_; // sprite path -> whether it draws, read once
    int faults_ = 0;
    int objects_ = 0;
};

} // namespace

bool checkAssets(engine::World& world, std::ostream& out) { return Checker(world, out).run(); }

} // namespace hadal
