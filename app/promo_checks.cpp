#include "app/promo_checks.hpp"

#include "engine/core/world.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/url_opener.hpp"
#include "game/promo/banner.hpp"

#include <fmt/format.h>

namespace hadal {

namespace {

// The path of the first object in the tree that carries a Banner, or "".
std::string bannerIn(const engine::GameObject& o) {
    if (o.getComponent<game::Banner>()) return o.path();
    for (const auto& c : o.children())
        if (std::string found = bannerIn(*c); !found.empty()) return found;
    return "";
}

} // namespace

void checkPromoAddress(engine::World& world, const std::function<void(const std::string&)>& fault) {
    const std::string& url = world.scenes().settings().promoProfileUrl;
    if (!url.empty()) {
        if (!engine::UrlOpener::acceptable(url))
            fault(fmt::format("build.json: /promoProfileUrl: '{}' is not an http or https address with a host; the "
                              "promotion's follow button would open nothing",
                              url));
        return;
    }
    // No address: a fault only where a banner would offer it.
    for (const auto& name : world.scenes().settings().scenes) {
        const std::string file = "scenes/" + name + ".json";
        const auto path = world.resources().resolve(file);
        if (!path || !world.resources().exists(file)) continue; // the checker reports the missing scene
        try {
            for (const auto& root : engine::loadSceneObjects(world, *path, file))
                if (const std::string at = bannerIn(*root); !at.empty()) {
                    fault(fmt::format("build.json: /promoProfileUrl: empty or missing, but {} '{}' has a Banner whose "
                                      "follow button opens it",
                                      file, at));
                    return;
                }
        } catch (const engine::AssetError&) {
            // the checker reports the scene's own fault
        }
    }
}

} // namespace hadal
