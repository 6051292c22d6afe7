/*
 * Turns poses, layers and on/off changes into contact events and checks them, from single pairs up
 * to long random runs. The tests add shapes either as statics or under a body number, change
 * something, then call step(); begins, stays and ends are read after that call, because that is
 * where changes take effect. Small scenes spell out the expected events by hand, and a table
 * drives one pair through a list of poses. The random test works out the answer again pair by pair
 * and compares whole sets. The last test replays a fixed pseudo-random workload and counts its
 * begins.
 */
#include "engine/physics/contact_space.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// One static and one body; "begin", "stay", "end" or "" for what their pair did.
std::string pairEvent(const ContactSpace& space) {
    // The words are joined rather than chosen, so a pair wrongly reported in two lists at once
    // gives "beginstay" or "beginend" and matches no expected text.
    std::string s;
    if (!space.begins().empty()) s += "begin";
    if (!space.stays().empty()) s += "stay";
    if (!space.ends().empty()) s += "end";
    return s;
}

// Keeps the order of the list, so comparing two of these strings checks the reporting order as
// well as the pairs. User data is left out, which lets tests write expected pairs as two ids.
std::string ids(const std::vector<Pair>& pairs) {
    std::string s;
    for (const Pair& p : pairs) s += std::to_string(p.a.id) + "-" + std::to_string(p.b.id) + " ";
    return s;
}

// The long side lies on x + y = 2. A circle centred at (1.5, 1.5) is 1 / 1.414 = 0.71 away from it
// and misses with radius 0.5; at (1.3, 1.3) the distance is 0.42 and it touches.
const Vec2 kTriangle[] = {{0, 0}, {2, 0}, {0, 2}};
// Lies in the corner where x and y are both positive. Scaling x by -1 swings it over the box at
// (-0.3, 0.3), while scaling y by -1 puts it below the x axis, away from that box.
const Vec2 kCorner[] = {{0, 0}, {1, 0}, {0, 1}};

struct SequenceCase {
    const char* name;
    Shape fixed;      // static, at its pose
    // Poses are written as x, y, angle in degrees, scaleX, scaleY; values left off the end keep
    // their defaults.
    ProxyPose fixedPose;
    Shape moving;     // a body, at each pose in turn
    // Each text is the pairEvent() wanted after the step at that pose. It depends on the step
    // before: the same touching pose is "begin" after a gap and "stay" after a touch.
    std::vector<std::pair<ProxyPose, const char*>> steps;
};

const SequenceCase kSequences[] = {
    {"BoxSlidesThroughBox", Shape::box(0.5f, 0.5f), {}, Shape::box(0.5f, 0.5f),
     {{{3, 0}, ""}, {{0.9f, 0}, "begin"}, {{0.5f, 0.2f}, "stay"}, {{1.0f, 0}, "stay"}, // edges touching still touch
      {{1.01f, 0}, "end"}, {{5, 0}, ""}}},
    {"RestingBodyKeepsItsContact", Shape::box(0.5f, 0.5f), {}, Shape::box(0.5f, 0.5f),
     {{{0.5f, 0}, "begin"}, {{0.5f, 0}, "stay"}, {{0.5f, 0}, "stay"}, {{2, 0}, "end"}}},
    {"JumpAwayAndBack", Shape::box(0.5f, 0.5f), {}, Shape::box(0.5f, 0.5f),
     {{{0.2f, 0}, "begin"}, {{50, 0}, "end"}, {{0.2f, 0}, "begin"}, {{0.3f, 0}, "stay"}}},
    // A bar turned upright reaches a box above it; at 45 degrees only the bounds still overlap.
    {"RotatedBar", Shape::box(0.1f, 0.1f), {0, 0.8f}, Shape::box(1.0f, 0.1f),
     {{{0, 0, 0}, ""}, {{0, 0, 90}, "begin"}, {{0, 0, 45}, "end"}, {{0, 0, -90}, "begin"}}},
    // Near the triangle's long side the bounds overlap long before the shapes do.
    {"CircleAgainstPolygon", Shape::polygon(kTriangle, 3), {}, Shape::circle(0.5f),
     {{{1.5f, 1.5f}, ""}, {{1.3f, 1.3f}, "begin"}, {{-0.45f, 1}, "stay"}, {{-0.6f, 1}, "end"}}},
    {"ScaleStretchesBox", Shape::box(0.5f, 0.5f), {}, Shape::box(0.5f, 0.5f),
     {{{2, 0}, ""}, {{2, 0, 0, 4, 1}, "begin"}, {{2, 0, 0, -4, 1}, "stay"}, {{2, 0, 0, 1, 1}, "end"}}},
    {"CircleGrowsWithLargerScale", Shape::box(0.5f, 0.5f), {}, Shape::circle(0.5f),
     {{{2, 0}, ""}, {{2, 0, 0, 1, -4}, "begin"}, {{2, 0, 0, 0.5f, 0.5f}, "end"}}},
    // The offset turns with the owner.
    {"OffsetTurnsWithOwner", Shape::box(0.25f, 0.25f), {0, 2}, Shape::box(0.25f, 0.25f, {2, 0}),
     {{{0, 0, 0}, ""}, {{0, 0, 90}, "begin"}, {{0, 0, 180}, "end"}}},
    {"MirroredPolygon", Shape::box(0.1f, 0.1f), {-0.3f, 0.3f}, Shape::polygon(kCorner, 3),
     {{{0, 0}, ""}, {{0, 0, 0, -1, 1}, "begin"}, {{0, 0, 0, 1, -1}, "end"}}},
    {"ScaledToNothingInside", Shape::box(1, 1), {}, Shape::box(0.5f, 0.5f),
     {{{0, 0, 0, 0, 0}, "begin"}, {{3, 0, 0, 0, 0}, "end"}}},
};

// Names the case in messages (and keeps gtest from printing its padding bytes).
[[maybe_unused]] void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class ContactSequence : public testing::TestWithParam<SequenceCase> {};

// Both proxies share one layer, so the test also relies on a new layer meeting itself. The body is
// added at its first pose and given that pose again before the first step, which must not count as
// anything extra.
TEST_P(ContactSequence, ReportsEachStep) {
    const SequenceCase& c = GetParam();
    ContactSpace space;
    const int layer = space.layers().layerIndex("all");
    space.add(layer, c.fixed, ContactSpace::kStatic, c.fixedPose);
    const ProxyId body = space.add(layer, c.moving, 0, c.steps.front().first);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        space.setPose(body, c.steps[i].first);
        space.step();
        EXPECT_EQ(pairEvent(space), c.steps[i].second) << "step " << i;
    }
}

// The generated names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ContactSpace, ContactSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

class ContactSpaceTest : public testing::Test {
protected:
    // Naming the layers here fixes their indices before a test body runs, and leaves them meeting
    // each other unless the test says otherwise.
    ContactSpaceTest() {
        area = space.layers().layerIndex("area");
        actor = space.layers().layerIndex("actor");
    }
    // Makes a box one unit wide and high, so two of them at the same y touch while their x values
    // differ by at most 1.
    ProxyId box(int layer, int body, float x, float y = 0, void* user = nullptr) {
        return space.add(layer, Shape::box(0.5f, 0.5f), body, {x, y}, user);
    }

    ContactSpace space;
    int area = 0, actor = 0;
};

TEST_F(ContactSpaceTest, OnlyBodiesOfDifferentOwnersTouch) {
    const ProxyId s1 = box(area, ContactSpace::kStatic, 0);
    const ProxyId s2 = box(area, ContactSpace::kStatic, 0.5f); // static on static: never
    const ProxyId b1 = box(actor, 7, 0.2f);                    // two shapes of body 7: never each other
    const ProxyId b2 = box(actor, 7, 0.4f);
    const ProxyId other = box(actor, 8, 5); // body 8, far away for now
    space.step();
    // Ids grow in the order of adding, and the lists are sorted by the lower id, then the higher
    // one. That is why the expected pairs follow the order of the box() calls above.
    EXPECT_EQ(ids(space.begins()), ids({{s1, b1}, {s1, b2}, {s2, b1}, {s2, b2}}));
    space.setPose(other, {0.3f, 0});
    space.step();
    // Four new pairs begin while the four old ones go on, so one step has to fill both lists
    // without mixing them.
    EXPECT_EQ(ids(space.begins()), ids({{s1, other}, {s2, other}, {b1, other}, {b2, other}}));
    EXPECT_EQ(space.stays().size(), 4u);
}

TEST_F(ContactSpaceTest, LayersThatDoNotMeetNeverTouchAndChangesApplyAtNextStep) {
    space.layers().setMeets(area, actor, false);
    const ProxyId s = box(area, ContactSpace::kStatic, 0);
    const ProxyId b = box(actor, 1, 0.5f);
    space.step();
    EXPECT_TRUE(space.begins().empty());
    space.layers().setMeets(area, actor, true); // nothing moves, the pair still begins
    space.step();
    EXPECT_EQ(ids(space.begins()), ids({{s, b}}));
    // The layers are named in the opposite order from the call above, which shows that the setting
    // belongs to the pair and not to a direction.
    space.layers().setMeets(actor, area, false);
    space.step();
    EXPECT_EQ(ids(space.ends()), ids({{s, b}}));
}

TEST_F(ContactSpaceTest, RemovalEndsContactsWithUserDataAndIdsAreNeverReused) {
    int tagS = 0, tagB = 0, tagNew = 0;
    const ProxyId s = box(area, ContactSpace::kStatic, 0, 0, &tagS);
    const ProxyId b = box(actor, 1, 0.5f, 0, &tagB);
    space.step();
    ASSERT_EQ(space.begins().size(), 1u);

    // Removing and adding between the same two steps is the hard case: the slot and the position
    // are unchanged, so a contact tracked by slot alone would look like a "stay". The new id is
    // what makes it one end and one begin.
    space.remove(b);
    const ProxyId again = box(actor, 2, 0.5f, 0, &tagNew); // takes the freed slot, in the same spot
    EXPECT_EQ(again.slot, b.slot);
    EXPECT_NE(again.id, b.id);
    EXPECT_FALSE(space.contains(b));
    EXPECT_TRUE(space.contains(again));
    space.step();
    ASSERT_EQ(space.ends().size(), 1u);
    EXPECT_EQ(space.ends()[0].a, s);
    EXPECT_EQ(space.ends()[0].b, b);
    // The end still carries the removed shape's user pointer, because a listener can no longer
    // look it up through an id that the space does not contain.
    EXPECT_EQ(space.ends()[0].userA, &tagS);
    EXPECT_EQ(space.ends()[0].userB, &tagB);
    ASSERT_EQ(space.begins().size(), 1u);
    EXPECT_EQ(space.begins()[0].b, again);
    EXPECT_EQ(space.begins()[0].userB, &tagNew);

    space.remove(s); // a static that goes takes its pairs along too
    space.step();
    EXPECT_EQ(ids(space.ends()), ids({{s, again}}));
    EXPECT_TRUE(space.contacts().empty());
}

TEST_F(ContactSpaceTest, DisablingEndsContactsAndEnablingBeginsThemAgain) {
    const ProxyId s = box(area, ContactSpace::kStatic, 0);
    const ProxyId b = box(actor, 1, 0.5f);
    space.step();
    space.setEnabled(b, false);
    space.step();
    EXPECT_EQ(ids(space.ends()), ids({{s, b}}));
    // At 0.6 the box would still overlap the static, so the silence comes from being disabled and
    // not from distance. It also shows that the end of the previous step is not reported twice.
    space.setPose(b, {0.6f, 0}); // moving while disabled finds nothing
    space.step();
    EXPECT_EQ(pairEvent(space), "");
    space.setEnabled(b, true);
    space.step();
    EXPECT_EQ(ids(space.begins()), ids({{s, b}}));
    // Off and on again between two steps is no change at all.
    space.setEnabled(s, false);
    space.setEnabled(s, true);
    space.step();
    EXPECT_EQ(pairEvent(space), "stay");
    // A disabled static is in no contacts either.
    space.setEnabled(s, false);
    space.step();
    EXPECT_EQ(pairEvent(space), "end");
}

TEST_F(ContactSpaceTest, BodiesTouchBodiesAndAnUnmovedPartnerKeepsItsContact) {
    const ProxyId rest = box(actor, 1, 0);
    const ProxyId mover = box(actor, 2, 3);
    space.step();
    EXPECT_TRUE(space.begins().empty());
    const float xs[] = {0.8f, 0.5f, 0.99f, 1.2f};
    const char* expected[] = {"begin", "stay", "stay", "end"};
    for (int i = 0; i < 4; ++i) {
        space.setPose(mover, {xs[i], 0});
        space.step();
        EXPECT_EQ(pairEvent(space), expected[i]) << "step " << i;
    }
    // The mover was left at 1.2, so the distance is now 0.3. The pair is still written with the
    // lower id first, whichever of the two moved.
    space.setPose(rest, {1.5f, 0}); // now the other one moves in
    space.step();
    EXPECT_EQ(ids(space.begins()), ids({{rest, mover}}));
}

TEST(ContactSpaceBodyTrees, ALayerThatStartsMeetingBodiesFindsTheRestingOnes) {
    ContactSpace space;
    const int walls = space.layers().layerIndex("walls");
    const int swarm = space.layers().layerIndex("swarm");
    const int hunter = space.layers().layerIndex("hunter");
    // With this off, the swarm meets only walls and hunters, so until a hunter is added no body on
    // another layer needs to find the resting one.
    space.layers().setMeets(swarm, swarm, false);
    space.layers().setMeets(swarm, hunter, true);
    const ProxyId wall = space.add(walls, Shape::box(0.5f, 0.5f), ContactSpace::kStatic, {5, 0});
    const ProxyId resting = space.add(swarm, Shape::box(0.5f, 0.5f), 1, {0, 0});
    space.step();
    // The second step leaves the swarm body neither new nor moved, so the later begin can come
    // only from a search started by the hunter.
    space.step();
    // The first body on a layer that meets the swarm: nothing about the swarm changed.
    const ProxyId h = space.add(hunter, Shape::circle(0.5f), 2, {0.8f, 0});
    space.step();
    EXPECT_EQ(ids(space.begins()), ids({{resting, h}}));
    space.remove(h);
    space.step();
    EXPECT_EQ(ids(space.ends()), ids({{resting, h}}));
    space.setPose(wall, {0.5f, 0.5f}); // and with the hunter gone, a moving wall still finds the swarm
    space.step();
    EXPECT_EQ(ids(space.begins()), ids({{wall, resting}}));
}

// Bodies on a layer that meets only statics keep no tree of their own; both
// ways of finding a static that moves must agree.
class MovingStatic : public testing::TestWithParam<bool> {
protected:
    MovingStatic() {
        area = space.layers().layerIndex("area");
        swarm = space.layers().layerIndex("swarm");
        // The flag decides whether the swarm meets itself, and so which way of searching the test
        // takes. There is only one body, so the expected events are the same for both values.
        space.layers().setMeets(swarm, swarm, GetParam());
    }
    ContactSpace space;
    int area = 0, swarm = 0;
};

TEST_P(MovingStatic, FindsRestingBodiesAndBothMovingAtOnce) {
    // The static comes first so it has the lower slot and id.
    const ProxyId s = space.add(area, Shape::box(0.5f, 0.5f), ContactSpace::kStatic, {0, 0});
    const ProxyId b = space.add(swarm, Shape::box(0.25f, 0.25f), 1, {0.5f, 0});
    space.step(); // both new in the same step
    EXPECT_EQ(ids(space.begins()), ids({{s, b}}));
    space.setPose(s, {0.1f, 0});
    space.setPose(b, {0.6f, 0});
    space.step(); // both moved, still touching
    EXPECT_EQ(pairEvent(space), "stay");
    // From here on the body rests at x = 0.6 and only the static moves, so the space has to search
    // from the static's side to notice the end and the new begin.
    space.setPose(s, {-2, 0});
    space.step(); // only the static moved
    EXPECT_EQ(pairEvent(space), "end");
    space.setPose(s, {0.5f, 0.2f});
    space.step();
    EXPECT_EQ(pairEvent(space), "begin");
    space.setPose(s, {0.55f, 0.2f});
    space.step();
    EXPECT_EQ(pairEvent(space), "stay");
}

INSTANTIATE_TEST_SUITE_P(ContactSpace, MovingStatic, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("BodiesMeetBodies") : std::string("BodiesMeetOnlyStatics");
                         });

// Random shapes, poses, layers, removals and toggles, checked every step
// against testing every pair.
TEST(ContactSpaceRandom, MatchesTestingEveryPair) {
    // The fixed seed makes a failing step number repeatable with the same standard library; the
    // distributions may give other values under a different one.
    std::mt19937 rng(20240611);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    ContactSpace space;
    LayerTable& layers = space.layers();
    const int layerCount = 4;
    for (int i = 0; i < layerCount; ++i) layers.layerIndex("l" + std::to_string(i));
    // Layer 0 is a swarm that meets only layer 1, which holds statics only:
    // its bodies keep no tree until it meets itself at step 150.
    for (int other : {0, 2, 3}) layers.setMeets(0, other, false);

    const Vec2 pentagon[] = {{0, 0.5f}, {-0.45f, 0.15f}, {-0.3f, -0.4f}, {0.3f, -0.4f}, {0.45f, 0.15f}};
    auto randomShape = [&]() {
        const Vec2 offset{uni(-0.3f, 0.3f), uni(-0.3f, 0.3f)};
        switch (pick(3)) {
        case 0: return Shape::box(uni(0.1f, 0.6f), uni(0.1f, 0.6f), offset);
        case 1: return Shape::circle(uni(0.1f, 0.6f), offset);
        default: return Shape::polygon(pentagon, 5, offset);
        }
    };
    auto randomPose = [&]() {
        ProxyPose p{uni(0, 8), uni(0, 8), 0, 1, 1};
        if (pick(2)) p.angleDegrees = uni(-180, 180);
        // A quarter of the poses get scales between -2 and 2, which brings in mirrored, uneven and
        // nearly flat shapes. The comma keeps both assignments under the one condition.
        if (pick(4) == 0) p.scaleX = uni(-2, 2), p.scaleY = uni(-2, 2);
        return p;
    };

    struct Live {
        ProxyId id;
        Shape shape;
        int layer, body;
        bool enabled = true;
    };
    std::vector<Live> live;
    auto addOne = [&]() {
        // About a third are statics. The others share twelve body numbers, so several shapes often
        // belong to one body and the rule against touching oneself gets exercised.
        const int body = pick(3) == 0 ? ContactSpace::kStatic : pick(12);
        const int layer = body == ContactSpace::kStatic ? 1 + pick(3) : (pick(3) == 0 ? 0 : 2 + pick(2));
        Live l{{}, randomShape(), layer, body};
        // The shape is kept beside the id because the check below rebuilds its geometry from it,
        // without asking the space for contacts.
        l.id = space.add(layer, l.shape, body, randomPose());
        live.push_back(l);
    };
    for (int i = 0; i < 60; ++i) addOne();

    auto touching = [&](const Live& a, const Live& b) {
        // Equal body values cover two rules at once: shapes of the same body, and two statics,
        // which both carry kStatic.
        if (!a.enabled || !b.enabled || a.body == b.body || !layers.meets(a.layer, b.layer)) return false;
        auto transformOf = [&](const Live& l, ScaledShape& out) {
            const ProxyPose& p = space.pose(l.id);
            // A b2Transform holds only position and rotation, so the scale has to go into the
            // shape. The caller owns the ScaledShape, which must stay alive until the overlap test
            // has run.
            out.build(l.shape, p.scaleX, p.scaleY);
            b2Transform xf;
            xf.p.Set(p.x, p.y);
            xf.q.Set(p.angleDegrees * kDegToRad);
            return xf;
        };
        ScaledShape sa, sb;
        const b2Transform xa = transformOf(a, sa), xb = transformOf(b, sb);
        return b2TestOverlap(&sa.get(), 0, &sb.get(), 0, xa, xb);
    };

    std::set<uint64_t> before;
    size_t seenBegins = 0, seenEnds = 0;
    for (int step = 0; step < 300; ++step) {
        // Some move a little, a few jump, a few toggle, some go and come.
        for (Live& l : live) {
            // Of ten equal chances, four give a small move, one in fifty gives a jump and one in
            // eighty a toggle. With 60 shapes that is about 24 small moves, one jump and fewer
            // than one toggle a step.
            const int r = pick(10);
            ProxyPose p = space.pose(l.id);
            if (r < 4) {
                p.x += uni(-0.3f, 0.3f);
                p.y += uni(-0.3f, 0.3f);
                if (pick(3) == 0) p.angleDegrees += uni(-30, 30);
                space.setPose(l.id, p);
            } else if (r == 4 && pick(5) == 0) {
                space.setPose(l.id, randomPose());
            } else if (r == 5 && pick(8) == 0) {
                l.enabled = !l.enabled;
                space.setEnabled(l.id, l.enabled);
            }
        }
        // One leaves and one arrives, so the count stays at 60 and pick() never gets an empty
        // range.
        if (pick(4) == 0) {
            const int i = pick(static_cast<int>(live.size()));
            space.remove(live[i].id);
            live.erase(live.begin() + i);
            addOne();
        }
        // Layer changes come before step(), because the check reads the layer table as it is now
        // and would otherwise run ahead of the space.
        if (step == 150) layers.setMeets(0, 0, true);
        if (step == 220) layers.setMeets(0, 0, false), layers.setMeets(1, 3, false);
        space.step();

        std::set<uint64_t> expected;
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j)
                if (touching(live[i], live[j])) {
                    // The lower id fills the upper 32 bits, matching Pair::key(): ids 3 and 7 give
                    // 3 * 2^32 + 7. The cast must come before the shift, as a 32-bit value cannot
                    // be shifted by 32.
                    const uint32_t a = std::min(live[i].id.id, live[j].id.id), b = std::max(live[i].id.id, live[j].id.id);
                    expected.insert((static_cast<uint64_t>(a) << 32) | b);
                }
        std::set<uint64_t> got, begun, ended, stayed;
        for (const Pair& p : space.contacts()) got.insert(p.key());
        // A mismatch stops the run here, since later steps build on this one and would only repeat
        // the failure.
        ASSERT_EQ(got, expected) << "step " << step;

        for (const Pair& p : space.begins()) begun.insert(p.key());
        for (const Pair& p : space.stays()) stayed.insert(p.key());
        for (const Pair& p : space.ends()) ended.insert(p.key());
        std::set<uint64_t> wantBegun, wantStayed, wantEnded;
        // Touching now and before is a stay, touching only now is a begin; the loop below finds
        // the ends. At step 0 nothing came before, so all are begins.
        for (uint64_t k : expected) (before.count(k) ? wantStayed : wantBegun).insert(k);
        for (uint64_t k : before)
            if (!expected.count(k)) wantEnded.insert(k);
        ASSERT_EQ(begun, wantBegun) << "step " << step;
        ASSERT_EQ(stayed, wantStayed) << "step " << step;
        ASSERT_EQ(ended, wantEnded) << "step " << step;
        for (const auto* list : {&space.begins(), &space.stays(), &space.ends()}) {
            for (size_t i = 0; i < list->size(); ++i) {
                EXPECT_LT((*list)[i].a.id, (*list)[i].b.id);
                if (i > 0) {
                    // Strictly rising keys also rule out duplicates, which the sets above would
                    // have hidden.
                    EXPECT_LT((*list)[i - 1].key(), (*list)[i].key()) << "dispatch order is sorted";
                }
            }
        }
        before = expected;
        seenBegins += space.begins().size();
        seenEnds += space.ends().size();
    }
    // More than 300 begins in 300 steps means over one a step on average, so the comparisons did
    // not pass on empty sets.
    EXPECT_GT(seenBegins, 300u) << "the run should be busy enough to mean something";
    EXPECT_GT(seenEnds, 300u);
}

// The movers workload driven straight through the space: counting areas see
// the same contact begins as the whole engine should.
TEST(ContactSpaceMovers, CountsTheWorkloadsBeginsAtOneHundred) {
    uint64_t seed = 12345;
    auto next = [&] {
        // The seed stays below 2^31, so the product stays below 2^62 and cannot overflow 64 bits.
        // The result lies in [0, 1).
        seed = (seed * 1103515245u + 12345u) % 2147483648u;
        return static_cast<double>(seed) / 2147483648.0;
    };
    ContactSpace space;
    const int areaLayer = space.layers().layerIndex("area");
    const int moverLayer = space.layers().layerIndex("mover");
    space.layers().setMeets(moverLayer, moverLayer, false);
    for (int i = 0; i < 10; ++i) {
        // Each draw has its own statement because the order of the draws decides the layout; as
        // arguments of one call their order would not be fixed.
        const auto x = static_cast<float>(1 + 18 * next());
        const auto y = static_cast<float>(1 + 8 * next());
        space.add(areaLayer, Shape::box(0.5f, 0.5f), ContactSpace::kStatic, {x, y});
    }
    struct Mover {
        ProxyId id;
        float x, y, speed;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 100; ++i) {
        const auto x = static_cast<float>(20 * next());
        const auto y = static_cast<float>(10 * next());
        const auto speed = static_cast<float>(1 + 3 * next());
        movers.push_back({space.add(moverLayer, Shape::box(0.25f, 0.25f), i, {x, y}), x, y, speed});
    }

    // Frame order: physics steps first, then the movers' own frame update.
    const float frame = 1.0f / 60.0f, physicsStep = 0.02f;
    float accumulator = 0;
    int begins = 0;
    for (int f = 0; f < 3600; ++f) {
        accumulator += frame;
        // A frame is shorter than a step, so it runs one step or none: after the first frame
        // 0.0167 has built up and nothing runs, after the second 0.0333 and one step does. In
        // total 3600 frames give about 3000 steps.
        while (accumulator >= physicsStep) {
            accumulator -= physicsStep;
            space.step();
            for (const Pair& p : space.begins())
                if (space.layer(p.a) == areaLayer || space.layer(p.b) == areaLayer) ++begins;
        }
        for (Mover& m : movers) {
            m.x -= m.speed * frame;
            // Area centres lie between 1 and 19, so their edges stay within 0.5 and 19.5. A mover
            // of half width 0.25 is clear of them at both ends, so the wrap never cuts a contact
            // short.
            if (m.x < 0) m.x += 20;
            space.setPose(m.id, {m.x, m.y});
        }
    }
    EXPECT_NEAR(begins, 1040, 5);
}

} // namespace
