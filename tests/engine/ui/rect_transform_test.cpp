// Layout inside the parent rectangle, and hit tests on turned rectangles.
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace engine;

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
} // namespace engine

namespace {

void expectNear(const Rect& got, const Rect& want, const char* what) {
    const float eps = 1e-3f;
    EXPECT_NEAR(got.x, want.x, eps) << what << ": " << got;
    EXPECT_NEAR(got.y, want.y, eps) << what << ": " << got;
    EXPECT_NEAR(got.width, want.width, eps) << what << ": " << got;
    EXPECT_NEAR(got.height, want.height, eps) << what << ": " << got;
}

// A canvas object with one child element.
struct Screen {
    explicit Screen(float w = 1920, float h = 1080) {
        auto& c = root.addComponent<Canvas>();
        c.referenceWidth = w;
        c.referenceHeight = h;
    }
    RectTransform& add(GameObject& parent, const char* name) {
        return parent.addChild(std::make_unique<GameObject>(name)).addComponent<RectTransform>();
    }
    GameObject root{"Canvas"};
};

} // namespace

TEST(RectLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expect;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {48, 48}, {140, 140}, {48, 48, 140, 140}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-48, -48}, {140, 140}, {1732, 892, 140, 140}},
        {"pivot not at the anchor", {0.5f, 0}, {0.5f, 0}, {0, 1}, {10, 300}, {200, 100}, {970, 200, 200, 100}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}, {50, 20, 1820, 1040}},
        {"bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}, {0, 970, 1920, 100}},
        {"part of the parent, moved", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {10, 20}, {0, 0}, {490, 20, 960, 540}},
    };
    for (const Case& c : cases) {
        Screen s;
        RectTransform& rt = s.add(s.root, "E");
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        expectNear(rt.screenRect(), c.expect, c.what);
    }
}

TEST(RectLayout, ChildrenLayOutInsideTheirParentAndTheCanvas) {
    Screen s(800, 600);
    RectTransform& panel = s.add(s.root, "Panel");
    panel.anchorMin = panel.anchorMax = panel.pivot = {0, 0};
    panel.anchoredPosition = {100, 100};
    panel.sizeDelta = {400, 200};
    RectTransform& inner = s.add(panel.gameObject(), "Inner");
    inner.anchorMin = {0, 0};
    inner.anchorMax = {1, 1};
    inner.sizeDelta = {-20, -20};
    expectNear(inner.screenRect(), {110, 110, 380, 180}, "inside the panel");

    // A plain object in between: the element fills the canvas, not the default size.
    GameObject& group = s.root.addChild(std::make_unique<GameObject>("Group"));
    RectTransform& full = s.add(group, "Full");
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    expectNear(full.screenRect(), {0, 0, 800, 600}, "under a plain object");
    EXPECT_EQ(full.canvas(), s.root.getComponent<Canvas>());

    // The canvas's own rect transform is the whole canvas, whatever it says.
    RectTransform& own = s.root.addComponent<RectTransform>();
    own.sizeDelta = {5, 5};
    expectNear(own.screenRect(), {0, 0, 800, 600}, "on the canvas object");
    expectNear(inner.screenRect(), {110, 110, 380, 180}, "unchanged by the canvas's own rect transform");
}

TEST(RectHitTest, HonoursRotationAboutThePivot) {
    Screen s;
    RectTransform& bar = s.add(s.root, "Bar");
    bar.anchorMin = bar.anchorMax = bar.pivot = {0, 0};
    bar.anchoredPosition = {400, 490};
    bar.sizeDelta = {200, 20}; // x 400..600, y 490..510
    EXPECT_TRUE(bar.contains({590, 500}));
    EXPECT_TRUE(bar.contains({400, 490})) << "edges count";
    EXPECT_FALSE(bar.contains({500, 590}));

    bar.pivot = {0.5f, 0.5f};
    bar.anchoredPosition = {500, 500}; // same rectangle, pivot at its centre
    bar.rotation = 90;                 // now standing: x 490..510, y 400..600
    EXPECT_FALSE(bar.contains({590, 500}));
    EXPECT_TRUE(bar.contains({500, 590}));
    expectNear(bar.screenRect(), {400, 490, 200, 20}, "layout ignores the turn");
    const auto corners = bar.canvasCorners();
    EXPECT_NEAR(corners[0].x, 510, 1e-3f); // lower-left corner has turned to the bottom right
    EXPECT_NEAR(corners[0].y, 400, 1e-3f);

    // A square turned 45 degrees is a diamond: its old corner is outside, a point past its old edge inside.
    RectTransform& sq = s.add(s.root, "Square");
    sq.anchoredPosition = {0, 0}; // centred on (960, 540)
    sq.sizeDelta = {100, 100};
    EXPECT_TRUE(sq.contains({1005, 585}));
    EXPECT_FALSE(sq.contains({1015, 540}));
    sq.rotation = 45;
    EXPECT_FALSE(sq.contains({1005, 585}));
    EXPECT_TRUE(sq.contains({1015, 540}));
}

TEST(RectHitTest, ChildrenTurnWithTheirParent) {
    Screen s;
    RectTransform& arm = s.add(s.root, "Arm");
    arm.anchoredPosition = {0, 0}; // centred on (960, 540)
    arm.sizeDelta = {200, 200};
    arm.rotation = 90;
    RectTransform& tip = s.add(arm.gameObject(), "Tip");
    tip.anchorMin = tip.anchorMax = {1, 0.5f}; // the middle of the arm's right edge
    tip.sizeDelta = {20, 20};
    tip.rotation = 10;
    expectNear(tip.screenRect(), {1050, 530, 20, 20}, "laid out in the unturned parent");
    // Turned 90 degrees about the arm's centre, the right edge is now on top.
    EXPECT_TRUE(tip.contains({960, 640}));
    EXPECT_FALSE(tip.contains({1060, 540}));
    EXPECT_FLOAT_EQ(tip.canvasRotation(), 100);
}
