#pragma once
// The asset checker's rules for the localized texts and pictures:
// - every language table (assets/localization/*.txt) reads cleanly: a repeated
//   key or a line that is not UTF-8 is a fault with the file and the line; a
//   table must be named after a language of the game's list, and English.txt,
//   which every other language falls back to, must be there;
// - every Localize sits on an object with a Text, has a key, and that key is
//   in every table;
// - every LocalizeImage sits on an object with an Image, has a key, and has a
//   picture that draws for every language that has a table.
// The language buttons' bindings are checked with every other binding.
#include <functional>
#include <map>
#include <set>
#include <string>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace hadal {

class LocalizationChecks {
public:
    using Fault = std::function<void(const std::string&)>;

    // Reads and checks every table at once.
    LocalizationChecks(engine::World& world, Fault fault);

    // Checks the localized components of one tree: a scene's root or a template.
    void checkTree(const std::string& file, const engine::GameObject& root);

private:
    void checkObject(const std::string& file, const engine::GameObject& o);
    bool pictureDraws(const std::string& spritePath);

    engine::World& world_;
    Fault fault_;
    std::map<std::string, std::set<std::string>> keys_; // language with a table -> its keys
    std::map<std::string, bool> drawable_;              // picture path -> whether it draws, read once
    bool reportedNoTables_ = false;
};

} // namespace hadal
