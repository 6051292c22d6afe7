/*
 * Compares the localized objects of scenes and templates with the language tables on disk. The
 * constructor reads the tables once into keys_, one key set per language, and reports what is
 * wrong with the tables themselves. checkTree then walks a tree and holds each localized object
 * against those sets, so it relies on the constructor's work and does not see a table changed
 * later. Faults go to the callback and checking continues.
 */
#include "app/localization_checks.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/svg_image.hpp"
#include "engine/services/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/languages.hpp"
#include "game/localization/locale.hpp"
#include "game/localization/locale_table.hpp"
#include "game/localization/localize.hpp"
#include "game/localization/localize_image.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace hadal {

namespace ml = MyGame::Localization;

LocalizationChecks::LocalizationChecks(engine::World& world, Fault fault) : world_(world), fault_(std::move(fault)) {
    namespace fs = std::filesystem;
    const fs::path folder = world_.resources().root() / "localization";
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps a missing folder from throwing here. names then stays empty and nothing
    // is reported until checkObject meets a localized object.
    if (fs::is_directory(folder, ec))
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file(ec) && e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps the faults in the same order from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string file = ml::tablePath(name);
        // Skipped before reading, so the name gets no set in keys_ and no object is measured
        // against it.
        if (!ml::languageCode(name)) {
            fault_(fmt::format("{}: '{}' is not a language of the game's list, so no choice of language loads it", file,
                               name));
            continue;
        }
        const auto text = world_.resources().readText(file);
        if (!text) {
            fault_(file + ": cannot be read");
            continue;
        }
        const ml::LocaleTable table = ml::parseLocaleTable(*text, file);
        for (const ml::TableWarning& w : table.warnings) fault_(w.message);
        // Indexing creates the set even when the table has no entries. An empty table therefore
        // still counts as a language, and the labels' keys are reported as missing from it.
        std::set<std::string>& keys = keys_[name];
        for (const ml::TableEntry& e : table.entries) keys.insert(e.key);
    }
    if (!names.empty() && !keys_.count("English"))
        fault_(fmt::format("{}: missing; every language without a table of its own falls back to it",
                           ml::tablePath("English")));
}

// Goes depth first, an object before its children, with the root itself included.
void LocalizationChecks::checkTree(const std::string& file, const engine::GameObject& root) {
    checkObject(file, root);
    for (const auto& ch : root.children()) checkTree(file, *ch);
}

bool LocalizationChecks::pictureDraws(const std::string& spritePath) {
    // The inserted false is a placeholder that marks the path as seen; added is true on the first
    // request alone, so a picture shared by many objects is read and rasterised once. Text that
    // cannot be read leaves the answer false.
    auto [known, added] = drawable_.try_emplace(spritePath, false);
    if (added) {
        const auto text = world_.resources().readText("sprites/" + spritePath);
        known->second = text && engine::rasteriseSvg(*text);
    }
    return known->second;
}

void LocalizationChecks::checkObject(const std::string& file, const engine::GameObject& o) {
    const auto* label = o.getComponent<ml::Localize>();
    const auto* picture = o.getComponent<ml::LocalizeImage>();
    if (!label && !picture) return;
    // With no tables the loops below have nothing to go through and would pass any key. This fault
    // stands in for them, and the flag limits it to the first localized object met.
    if (keys_.empty() && !reportedNoTables_) {
        reportedNoTables_ = true;
        fault_(fmt::format("{}: '{}' is localized, but assets/localization holds no language table", file, o.path()));
    }
    if (label) {
        const std::string at = fmt::format("{}: '{}' Localize", file, o.path());
        if (!o.getComponent<engine::Text>()) fault_(at + ": the object has no Text to show the localized text");
        if (label->localizationKey.empty()) {
            fault_(at + " localizationKey: empty, so the label never follows the language");
        } else {
            // Gives one fault per language: a key absent from two of five tables is reported
            // twice, each time with the table that lacks it.
            for (const auto& [language, keys] : keys_)
                if (!keys.count(label->localizationKey))
                    fault_(fmt::format("{} localizationKey '{}': not in {}", at, label->localizationKey,
                                       ml::tablePath(language)));
        }
    }
    if (picture) {
        const std::string at = fmt::format("{}: '{}' LocalizeImage", file, o.path());
        if (!o.getComponent<engine::Image>()) fault_(at + ": the object has no Image to show the localized picture");
        if (picture->localizationKey.empty()) {
            fault_(at + " localizationKey: empty, so the picture never follows the language");
        } else {
            // The path is built from the language and the key, without the "sprites/" folder,
            // which is added here and again in pictureDraws. Existence is tested first so that a
            // missing file and one that cannot be drawn get different messages.
            for (const auto& entry : keys_) {
                const std::string path = ml::LocalizeImage::picturePath(entry.first, picture->localizationKey);
                if (!world_.resources().exists("sprites/" + path))
                    fault_(fmt::format("{} localizationKey '{}': no picture sprites/{} for {}", at,
                                       picture->localizationKey, path, entry.first));
                else if (!pictureDraws(path))
                    fault_(fmt::format("{} localizationKey '{}': sprites/{} is not an SVG that can be drawn", at,
                                       picture->localizationKey, path));
            }
        }
    }
}

} // namespace hadal
