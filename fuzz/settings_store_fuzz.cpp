// A settings file from fuzzed bytes: opening it, reading, writing and flushing
// must neither crash nor throw; a file that is not a store is moved aside.
#include "fuzz_support.hpp"

#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto dir = fuzz::scratchDir() / "store";
    std::filesystem::remove_all(dir);
    const auto file = dir / "settings.db";
    fuzz::writeFile(file, data, size);
    engine::Log log;
    log.setCapture(true, true);
    bool saved = false;
    {
        auto store = engine::SettingsStore::open(file.string(), log);
        store->getInt("Score");
        store->getFloat("Volume");
        store->getString("Language");
        store->setInt("Score", 7);
        store->setString("Fuzz", "x");
        store->deleteKey("Volume");
        if (store->getString("Fuzz") != "x") std::abort(); // memory holds it even when the file cannot
        saved = store->flush(); // false only when even a fresh file cannot be written
    }
    // What was saved must open again.
    auto again = engine::SettingsStore::open(file.string(), log);
    if (saved && again->getString("Fuzz") != "x") std::abort();
    return 0;
}
