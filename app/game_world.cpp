/*
 * Turns a GameWorldSetup into a ready World. The options go in first because the constructor takes
 * them; the store, ads flag, device language and component types are then set on the finished
 * world.
 */
#include "app/game_world.hpp"

#include "engine/services/ads_service.hpp"
#include "engine/services/resources.hpp"
#include "engine/store/settings_store.hpp"
#include "game/register_types.hpp"

namespace hadal {

std::filesystem::path defaultAssetsDir() {
#ifdef HADAL_ASSETS_DIR
    return HADAL_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::filesystem::path defaultFontsDir() {
#ifdef HADAL_FONTS_DIR
    return HADAL_FONTS_DIR;
#else
    return "fonts";
#endif
}

std::unique_ptr<engine::World> makeGameWorld(const GameWorldSetup& setup) {
    engine::WorldOptions o;
    o.assetsRoot = setup.assetsDir;
    o.seed = setup.seed;
    o.captureLog = setup.captureLog;
    if (!setup.dataDir.empty()) o.logFile = (setup.dataDir / "hadal.log").string();
    auto world = std::make_unique<engine::World>(std::move(o));
    // Opened after the world exists because the store reports to the world's own log. With an
    // empty dataDir the world keeps the store it was built with.
    if (!setup.dataDir.empty())
        world->replaceStore(engine::SettingsStore::open((setup.dataDir / "settings.db").string(), world->log()));
    world->ads().setAvailable(setup.adsAvailable);
    world->setDeviceLanguage(engine::deviceLanguage()); // read once; the game keeps its choice in the store
    game::registerTypes(world->types());
    return world;
}

} // namespace hadal
