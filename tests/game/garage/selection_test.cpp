// The submarine chosen for runs: loaded at start with entry 0 as the default,
// changed by the select button, stored by the save routine or a direct call.
#include "../../support/case_name.hpp"
#include "shop_world.hpp"

#include "engine/data/method_binding.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>

using namespace engine;
using namespace game;
using garage_test::Shop;

namespace {

// Counts lines whose whole text equals the given one, so a longer line that merely contains
// "Delete" or "Active" does not raise the count.
int logLines(World& world, const std::string& text) {
    int n = 0;
    for (const auto& l : world.log().captured()) n += l.text == text;
    return n;
}

// Keys "AcTiveButton"i in the store, by entry.
std::map<int, int32_t> storedSelection(SettingsStore& store) {
    // has() decides what enters the map, so an absent key stays apart from one that holds 0.
    // Comparing the whole map with {{6, 1}} therefore also proves that no other entry has a key.
    std::map<int, int32_t> keys;
    for (int i = 0; i < kEntries; ++i)
        if (store.has(key::activeButton(i))) keys[i] = store.getInt(key::activeButton(i), -99);
    return keys;
}

struct LoadCase {
    const char* name;
    void (*put)(SettingsStore&);
    std::vector<int32_t> active; // after start
    const char* logged;          // empty: no warning
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Each row fills the store before the first frame and gives the whole Active array after it. With
// keys 2 and 5 both at 1, the lower one wins and 5 stays 0. A stored 2 at entry 4 is copied but
// does not count as a selection, so entry 0 is set beside it: {1, 0, 0, 0, 2, ...}. Text at entry
// 1 does not end the search, which goes on to key 6.
const LoadCase kLoads[] = {
    {"EmptyStoreSelectsTheFirst", [](SettingsStore&) {}, {1, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
    {"Key4", [](SettingsStore& s) { s.setInt("AcTiveButton4", 1); }, {0, 0, 0, 0, 1, 0, 0, 0, 0}, ""},
    {"Keys2And5LoadOnly2",
     [](SettingsStore& s) {
         s.setInt("AcTiveButton2", 1);
         s.setInt("AcTiveButton5", 1);
     },
     {0, 0, 1, 0, 0, 0, 0, 0, 0}, ""},
    {"AStored0StopsTheLoadAndTheFirstIsSelected", [](SettingsStore& s) { s.setInt("AcTiveButton3", 0); },
     {1, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
    {"AStored2IsCopiedLoggedAndTheFirstSelected", [](SettingsStore& s) { s.setInt("AcTiveButton4", 2); },
     {1, 0, 0, 0, 2, 0, 0, 0, 0}, "'AcTiveButton4' holds 2"},
    {"TextIsSkippedAndTheNextKeyLoaded",
     [](SettingsStore& s) {
         s.setString("AcTiveButton1", "1");
         s.setInt("AcTiveButton6", 1);
     },
     {0, 0, 0, 0, 0, 0, 1, 0, 0}, "'AcTiveButton1' holds the text"},
};

class Loading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Loading, TakesTheFirstStoredKeyAndFallsBackToTheFirstSubmarine) {
    const LoadCase& c = GetParam();
    Shop shop;
    // The keys must be in place before start(), because the stored selection is read by the start
    // hooks in the first frame.
    c.put(shop.store());
    shop.start();
    EXPECT_EQ(shop.selection->Active, c.active);
    if (*c.logged) {
        EXPECT_TRUE(shop.world.log().contains(c.logged));
    } else {
        for (const auto& l : shop.world.log().captured()) EXPECT_NE(l.level, LogLevel::Warning) << l.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Selection, Loading, ::testing::ValuesIn(kLoads), testing_support::ByName{});

TEST(Selection, ABoughtEntrySelectedIsGreenAndStoredAloneAfterTheWait) {
    Shop shop;
    shop.store().setInt(key::activeButton(2), 1);
    shop.store().setInt(key::activeButton(7), 1); // an older key that must not survive the save
    shop.standAt(6);
    shop.catalogue->ChekBay[6] = 1;
    shop.start();
    // Drops what start() logged, so the nine "Delete" lines and the one "Active" line below come
    // from the press alone.
    shop.world.log().clearCaptured();

    shop.select[6]->ChangeColor();
    EXPECT_EQ(shop.run.plays(cue::Clik), 1);
    EXPECT_EQ(logLines(shop.world, "Delete"), 9);
    EXPECT_EQ(logLines(shop.world, "Active"), 1);
    EXPECT_EQ(shop.selection->Active, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 0, 0}));
    shop.frames(1); // the catalogue's pass colours every frame from the selection
    for (int i = 0; i < kEntries; ++i)
        EXPECT_EQ(shop.buttonColour(i), i == 6 ? kSelectedColour : kUnselectedColour) << i;

    // 1.36 s is 68 frames of 0.02 s and leaves both older keys untouched; three more frames reach
    // 1.42 s, past the 1.4 s wait. The save then removes keys 2 and 7 as well as writing 6,
    // otherwise the next load would take 2 as the first stored key.
    shop.saveButton->StartIEnumeratorSaveButton();
    shop.seconds(1.36f);
    EXPECT_EQ(storedSelection(shop.store()), (std::map<int, int32_t>{{2, 1}, {7, 1}})) << "stored after 1.4 s";
    shop.seconds(0.06f);
    EXPECT_EQ(storedSelection(shop.store()), (std::map<int, int32_t>{{6, 1}}));
    EXPECT_FALSE(shop.store().dirty());
}

TEST(Selection, AnEntryNotBoughtLeavesNothingSelectedAndSavesNoKey) {
    Shop shop;
    shop.store().setInt(key::activeButton(0), 1);
    shop.standAt(5);
    shop.start();
    // A press on an entry that is not bought still clears the selection loaded from key 0. The
    // save then removes that key too, and a load from such an empty store falls back to entry 0.
    shop.select[5]->ChangeColor();
    EXPECT_EQ(shop.selection->Active, std::vector<int32_t>(kEntries, 0));
    shop.frames(1);
    for (int i = 0; i < kEntries; ++i) EXPECT_EQ(shop.buttonColour(i), kUnselectedColour) << i;
    shop.saveButton->SaveButtonActive();
    EXPECT_TRUE(storedSelection(shop.store()).empty());
}

TEST(Selection, SelectThenLeaveAtOnceIsStoredThroughTheButtonsDirectSave) {
    // The select button as the shop binds it: the choice, then the save.
    Shop shop;
    shop.standAt(3);
    shop.catalogue->ChekBay[3] = 1;
    GameObject& selectObject = shop.select[3]->gameObject();
    Button& button = selectObject.addComponent<Button>();
    // The order of the bindings matters: ChangeColor must set Active before SaveButtonActive
    // stores it. The second binding targets the catalogue object, since the SaveButton component
    // sits there and not on the button.
    for (auto [object, method] : {std::pair{&selectObject, "ChangeColor"},
                                   std::pair{&shop.catalogue->gameObject(), "SaveButtonActive"}}) {
        MethodBinding& b = button.onClick.emplace_back();
        b.object.reset(object);
        b.method = method;
    }
    shop.start();

    ASSERT_TRUE(button.click());
    // No frame runs between the click and the scene change, so a save that waited 1.4 s would not
    // get to run. From here on only the world and its store are used; the shop's other pointers
    // lead into the scene just left.
    shop.world.loadSceneNow(0); // the back button's change, at once
    EXPECT_EQ(shop.world.findByName("Catalogue"), nullptr);
    EXPECT_EQ(storedSelection(shop.store()), (std::map<int, int32_t>{{3, 1}}));
    EXPECT_FALSE(shop.store().dirty());
}

} // namespace
