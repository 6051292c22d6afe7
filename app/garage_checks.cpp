/*
 * Walks a loaded garage scene, sorts the objects that matter into lists of pointers, and runs the
 * shop's rules over those lists. A broken rule goes to the fault callback as a text with the file
 * and, where one object is to blame, its path; checking then carries on, so one run can report
 * many faults. Controls are tied to entries through the catalogue's panels: panelOf turns a
 * control into an entry index, and a count per index shows which panels lack a control.
 */
#include "app/garage_checks.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/purchase.hpp"
#include "game/garage/selection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

namespace hadal {

namespace {

using Fault = std::function<void(const std::string&)>;
using ObjectList = std::vector<engine::Handle<engine::GameObject>>;

// Climbs the parent links to the top; an object with no parent is its own root. Callers compare
// the result by address, so it has to stay a reference to the object itself.
const engine::GameObject& rootOf(const engine::GameObject& o) {
    const engine::GameObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}

// Plain pointers into the scene's trees, owning nothing: they hold only while the roots live and
// keep these objects. The object is kept beside its component because the fault texts need its
// path.
struct SceneParts {
    std::vector<std::pair<engine::GameObject*, game::Array_Submarine*>> catalogues;
    std::vector<std::pair<engine::GameObject*, game::Bay_Submatick*>> buys;
    std::vector<engine::GameObject*> selects;
    std::vector<engine::GameObject*> soundSwitches;
};

SceneParts gather(const std::vector<std::unique_ptr<engine::GameObject>>& roots) {
    SceneParts parts;
    for (const auto& r : roots)
        r->forEachInTree([&](engine::GameObject& o) {
            // The tests are independent, so one object can land in several lists. Each list keeps
            // the order of the walk, which decides the catalogue that checkControls takes as the
            // first.
            if (auto* c = o.getComponent<game::Array_Submarine>()) parts.catalogues.emplace_back(&o, c);
            if (auto* b = o.getComponent<game::Bay_Submatick>()) parts.buys.emplace_back(&o, b);
            if (o.getComponent<game::ActiveButton>()) parts.selects.push_back(&o);
            if (o.name == "ToggleSound") parts.soundSwitches.push_back(&o);
        });
    return parts;
}

// Each element names an object of this scene (a template is no place on screen), none twice.
void checkObjectList(const std::string& at, const char* field, const ObjectList& list,
                     const std::vector<std::unique_ptr<engine::GameObject>>& roots, const Fault& fault) {
    // Maps an object to the index where it was first met. try_emplace leaves that index alone on a
    // repeat, so for the list a, b, a, a both [2] and [3] are reported as already [0].
    std::map<const engine::GameObject*, std::size_t> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::GameObject* o = list[i].get();
        const std::string where = fmt::format("{} {}[{}]", at, field, i);
        // An empty element ends its checks here, since the later ones need an object. It never
        // enters the map, so two empty elements are not reported as duplicates.
        if (!o) {
            fault(where + ": names no object");
            continue;
        }
        const engine::GameObject& root = rootOf(*o);
        // Membership is decided by the address of the topmost parent: an object counts as part of
        // the scene when its root is one of the roots passed in.
        if (std::none_of(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &root; })) {
            fault(fmt::format("{}: '{}' is not an object of this scene", where, o->path()));
            continue;
        }
        auto [first, added] = seen.try_emplace(o, i);
        if (!added)
            fault(fmt::format("{}: '{}' is already {}[{}]; each entry needs its own", where, o->path(), field,
                              first->second));
        // The field name passed by checkCatalogue selects this rule as well as labelling the
        // fault, so renaming the label there would silently drop the check. A repeated element is
        // still tested.
        if (std::string(field) == "Button" && !o->getComponent<engine::Image>())
            fault(fmt::format("{}: '{}' has no Image, so it cannot show whether its entry is selected", where, o->path()));
    }
}

void checkCatalogue(const std::string& file, const engine::GameObject& o, const game::Array_Submarine& c,
                    const std::vector<std::unique_ptr<engine::GameObject>>& roots, const Fault& fault) {
    const std::string at = fmt::format("{}: '{}' Array_Submarine", file, o.path());
    checkObjectList(at, "slots", c.slots, roots, fault);
    checkObjectList(at, "specifications", c.specifications, roots, fault);
    checkObjectList(at, "locker", c.locker, roots, fault);
    checkObjectList(at, "ListLock", c.ListLock, roots, fault);
    checkObjectList(at, "Button", c.Button, roots, fault);
}

// A control outside every panel acts on whichever entry is current, also while
// the panel of the entry stepped away from is still on screen.
void checkControls(const std::string& file, const SceneParts& parts, const Fault& fault) {
    // With several catalogues the controls are measured against the first one found;
    // checkGarageScene reports the surplus. The number of entries is the length of specifications,
    // and both count lists are sized by it.
    const game::Array_Submarine* catalogue = parts.catalogues.empty() ? nullptr : parts.catalogues.front().second;
    const int entries = catalogue ? static_cast<int>(catalogue->specifications.size()) : 0;
    std::vector<int> buysIn(static_cast<std::size_t>(entries), 0), selectsIn(static_cast<std::size_t>(entries), 0);
    auto place = [&](const engine::GameObject& o, const char* type, std::vector<int>& count) {
        if (!catalogue) {
            fault(fmt::format("{}: '{}' {}: the scene has no catalogue (Array_Submarine) for it to act on", file,
                              o.path(), type));
            return;
        }
        // A negative index means no panel holds the control. Any other goes straight into count,
        // so panelOf must stay below the length of specifications.
        const int k = catalogue->panelOf(o);
        if (k < 0)
            fault(fmt::format("{}: '{}' {} sits in no entry's panel (Array_Submarine specifications), so it would act "
                              "for whichever entry is current",
                              file, o.path(), type));
        else
            ++count[static_cast<std::size_t>(k)];
    };
    for (const auto& [o, buy] : parts.buys) {
        place(*o, "Bay_Submatick", buysIn);
        // Tested apart from the placement, so a control outside every panel still has its price
        // checked. A price of 0 is accepted.
        if (buy->priceProduct < 0)
            fault(fmt::format("{}: '{}' Bay_Submatick priceProduct {}: a price below 0 would pay the buyer", file,
                              o->path(), buy->priceProduct));
    }
    for (const engine::GameObject* o : parts.selects) place(*o, "ActiveButton", selectsIn);
    // Without a catalogue there are no panels to go through, and place has already reported each
    // control.
    if (!catalogue) return;
    for (int k = 0; k < entries; ++k) {
        const engine::GameObject* panel = game::objectAt(catalogue->specifications, k);
        if (!panel) continue; // already a fault of the list
        // The 0 passed as the fallback makes an entry with no element in ChekBay count as not
        // bought.
        const bool startsBought = game::elementOr(catalogue->ChekBay, k, 0) == 1;
        // Only a count of zero is a fault; several buy controls in one panel pass. With three
        // panels, buysIn 1, 0, 0 and ChekBay 0, 1, 0, entry 0 has its control, entry 1 starts
        // bought, and entry 2 alone is reported.
        if (buysIn[static_cast<std::size_t>(k)] == 0 && !startsBought)
            fault(fmt::format("{}: '{}' (entry {}'s panel) has no buy control (Bay_Submatick), and the entry does not "
                              "start out bought: it could never be bought",
                              file, panel->path(), k));
        if (selectsIn[static_cast<std::size_t>(k)] == 0)
            fault(fmt::format("{}: '{}' (entry {}'s panel) has no select control (ActiveButton): the entry could never "
                              "be selected",
                              file, panel->path(), k));
    }
}

// Its press bindings switch the sound and set the toggle; a click that also flipped it
// would leave it showing the opposite of what is heard.
void checkSoundSwitch(const std::string& file, const engine::GameObject& o, const Fault& fault) {
    const auto* toggle = o.getComponent<engine::Toggle>();
    if (!toggle)
        fault(fmt::format("{}: '{}': the sound switch has no Toggle", file, o.path()));
    else if (toggle->flipOnClick)
        fault(fmt::format("{}: '{}' Toggle flipOnClick is true: the sound switch's press bindings own its state, so a "
                          "click must not flip it as well",
                          file, o.path()));
}

} // namespace

void checkGarageScene(const std::string& file, const std::vector<std::unique_ptr<engine::GameObject>>& roots,
                      const Fault& fault) {
    const SceneParts parts = gather(roots);
    for (const auto& [o, c] : parts.catalogues) checkCatalogue(file, *o, *c, roots, fault);
    if (parts.catalogues.size() > 1)
        fault(fmt::format("{}: {} catalogues (Array_Submarine); the shop's controls find one", file,
                          parts.catalogues.size()));
    // One non-empty list is enough: a catalogue without controls must have its bare panels
    // reported, and controls without a catalogue must be reported too. A scene with none of the
    // three has no shop and passes.
    if (!parts.buys.empty() || !parts.selects.empty() || !parts.catalogues.empty()) checkControls(file, parts, fault);
    for (const engine::GameObject* o : parts.soundSwitches) checkSoundSwitch(file, *o, fault);
}

} // namespace hadal
