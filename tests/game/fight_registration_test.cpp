// Every enemy and boss part registers under its designer name, with its
// designer fields and the methods its animations call (and no others), so
// scenes, templates and animation events reach it.
#include "../support/case_name.hpp"
#include "support/run_world.hpp"

#include "engine/core/type_registry.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using testing_support::RunWorld;

namespace {

struct Registered {
    // The key looked up in the type registry, so a renamed registration fails here.
    const char* type;
    std::vector<const char*> fields;
    // Each name must appear once, because the test compares the length of this list with the
    // registered count.
    std::vector<const char*> methods; // what animations call
};
void PrintTo(const Registered& r, std::ostream* os) { *os << r.type; }

// An empty method list is a check too: HoTtriggeer, for example, must register no method at all.
const Registered kEnemyTypes[] = {
    // puffers
    {"EnemyFugu", {"speed", "damage", "bullet", "FirePoint"}, {"Shoot"}},
    {"HoTtriggeer", {}, {}},
    {"FuguBullet", {"speed", "damage", "effectBoom", "StarVariants"}, {}},
    {"Fugu_Up_down",
     {"speed", "DeadPoint", "Namerr", "effectDeadFugu", "damage", "StarVariants", "MoveEffectt"},
     {"MoveEffect"}},
    // pirates
    {"Speed_Pirate", {"speed"}, {}},
    {"Pirate_Move", {"StarVariants", "Yincremet"}, {"AnimUp", "AnimDown", "Up", "Down", "Partical"}},
    {"TriggerAttack", {}, {}},
    {"Pirate_Boom", {"effectBoom", "Namer", "damage"}, {}},
    {"PirateShoot", {"speed", "damage", "bullet", "FirePoint", "Blump"}, {"Shoot", "Inst"}},
    {"TriggerShootPorat", {}, {}},
    // sharks
    {"Hammerhead_speed", {"speed"}, {}},
    {"Hammerhead_Up_down", {"StarVariants", "Yincremet"}, {"AnimUp", "AnimDown", "Up", "Down", "Partical"}},
    {"Trigger_Hammerhead_shark", {}, {}},
    {"Shoot_Whale_Shark", {"speed", "bullet", "FirePoint"}, {"Shoot"}},
    {"Trigger_Shoot_whale_shark", {}, {}},
};

// The boss's brain and bite (its shots check their field order in their own test).
const Registered kBossTypes[] = {
    {"Megolodn_Mein_Skript",
     {"StarVariants", "YincremetY", "YincrmetX", "FirePoint", "PointSpawn", "bulletCommon", "bulletultimate",
      "instatiationShark"},
     {"Rand", "Skills", "Up", "Down", "HorizontalX", "Partical", "ShootCommon", "ShootUltiate", "SpawnShark"}},
    {"Move_Megolodon", {}, {"Rand"}},
    {"Megolodon_Attack", {"damage", "doubledamage", "yes"}, {"OnEnemyAttack", "UltraOnEnemyAttack"}},
    {"Attack_Fawer", {}, {}},
};

} // namespace

// One fixture serves enemies and boss parts; the two instantiations below differ only in their
// table and name prefix.
class EnemyTypes : public ::testing::TestWithParam<Registered> {};

// Fields and methods are held to different standards. A listed field must exist, but an extra
// registered one passes. Methods must match exactly, so one added to a type also has to be added
// to its table row.
TEST_P(EnemyTypes, AreRegisteredWithTheirDesignerFieldsAndAnimationMethods) {
    RunWorld run;
    // A missing type ends the case at the assertion below, before the pointer is used.
    const engine::TypeInfo* t = run.world.types().find(GetParam().type);
    ASSERT_NE(t, nullptr);
    for (const char* f : GetParam().fields) EXPECT_NE(t->field(f), nullptr) << f;
    for (const char* m : GetParam().methods) EXPECT_NE(t->method(m), nullptr) << m;
    // With every listed name found and none repeated, equal counts rule out extras. Pirate_Move
    // lists five methods, so a sixth registered one would fail here although all five lookups
    // succeed.
    EXPECT_EQ(t->methods.size(), GetParam().methods.size());
}

INSTANTIATE_TEST_SUITE_P(Enemy, EnemyTypes, ::testing::ValuesIn(kEnemyTypes),
                         [](const auto& i) { return testing_support::caseName(i.param.type); });
// The prefix keeps these cases apart from the enemy ones, so either group can be filtered by name.
INSTANTIATE_TEST_SUITE_P(Boss, EnemyTypes, ::testing::ValuesIn(kBossTypes),
                         [](const auto& i) { return testing_support::caseName(i.param.type); });
