#pragma once
// MenuManager: the menu's language buttons.
#include "engine/core/describe.hpp"

namespace MyGame::Localization {

class MenuManager : public engine::Behaviour {
public:
    HADAL_COMPONENT(MenuManager)

    template <class D>
    static void describe(D& d) {
        d.name("MenuManager");
        d.method("SetEnglish", &MenuManager::SetEnglish);
        d.method("SetRussian", &MenuManager::SetRussian);
    }

    // Texts change at once, pictures 0.1 s later.
    void SetEnglish();
    void SetRussian();
};

} // namespace MyGame::Localization
