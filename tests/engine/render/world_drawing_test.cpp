// The world as the camera sees it, checked by pixels of the software renderer.
#include "render_world.hpp"

#include "engine/services/log.hpp"

#include "../../support/case_name.hpp"

using namespace engine;
using namespace render_testing;

namespace {

const SDL_Color kWhite{255, 255, 255, 255};

struct Placement {
    const char* what;
    Vec2 camera;
    float cameraTurn;
    Vec2 sprite;
    int px, py; // where the sprite's centre must land (y down)
};
void PrintTo(const Placement& c, std::ostream* os) { *os << c.what; }

class SpritePlacement : public RenderWorld, public ::testing::WithParamInterface<Placement> {};

} // namespace

TEST_P(SpritePlacement, LandsWhereTheCameraSays) {
    const Placement& c = GetParam();
    cameraObject->setPosition(c.camera);
    cameraObject->setRotation(c.cameraTurn);
    sprite("Box", c.sprite, {2, 2});
    draw();
    // A 2-unit box is 20 px: white just inside its edges, sea just outside.
    EXPECT_TRUE(near(at(c.px, c.py), kWhite)) << c.what;
    EXPECT_TRUE(near(at(c.px - 8, c.py - 8), kWhite)) << c.what;
    EXPECT_TRUE(near(at(c.px + 8, c.py + 8), kWhite)) << c.what;
    EXPECT_TRUE(isSea(at(c.px - 12, c.py))) << c.what;
    EXPECT_TRUE(isSea(at(c.px + 12, c.py))) << c.what;
    EXPECT_TRUE(isSea(at(c.px, c.py - 12))) << c.what;
    EXPECT_TRUE(isSea(at(c.px, c.py + 12))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Camera, SpritePlacement,
                         ::testing::Values(Placement{"centred", {0, 0}, 0, {0, 0}, 100, 50},
                                           Placement{"right and up is right and up", {0, 0}, 0, {5, 2}, 150, 30},
                                           Placement{"a camera moved left shows things further right", {-3, 1}, 0,
                                                     {0, 0}, 130, 60},
                                           Placement{"a camera turned a quarter turn left sees east below", {0, 0}, 90,
                                                     {3, 0}, 100, 80}));

TEST_F(RenderWorld, TintAndAlphaShow) {
    sprite("Red", {-5, 0}, {2, 2}).color = {1, 0, 0, 1};
    sprite("HalfBlue", {5, 0}, {2, 2}).color = {0, 0, 1, 0.5f};
    sprite("Hidden", {0, 0}, {2, 2}).color = {1, 1, 1, 0};
    draw();
    EXPECT_TRUE(near(at(50, 50), {255, 0, 0, 255}));
    // Half of blue over the sea (0, 51, 102).
    EXPECT_TRUE(near(at(150, 50), {0, 26, 178, 255}));
    EXPECT_TRUE(isSea(at(100, 50)));
}

TEST_F(RenderWorld, HigherSortingOrderDrawsOnTopWhateverTheSceneOrder) {
    sprite("Front", {0, 0}, {2, 2}).color = {1, 0, 0, 1};
    sprite("Back", {0, 0}, {4, 4}).color = {0, 1, 0, 1};
    world.scene().roots[1]->getComponent<SpriteRenderer>()->sortingOrder = 5;
    draw();
    EXPECT_TRUE(near(at(100, 50), {255, 0, 0, 255})) << "the small red one is on top";
    EXPECT_TRUE(near(at(100 - 15, 50), {0, 255, 0, 255})) << "the big green one shows around it";
}

TEST_F(RenderWorld, TurnScaleAndMirrorFollowTheObject) {
    // halves.svg is red on its left half and blue on its right.
    SpriteRenderer& s = sprite("Halves", {0, 0}, {4, 2}, "halves.svg");
    draw();
    EXPECT_TRUE(near(at(90, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(110, 50), {0, 0, 255, 255}));

    s.flipX = true;
    draw();
    EXPECT_TRUE(near(at(90, 50), {0, 0, 255, 255})) << "mirrored";

    s.flipX = false;
    s.gameObject().setRotation(90); // counter-clockwise: the red half now points down
    draw();
    EXPECT_TRUE(near(at(100, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(100, 40), {0, 0, 255, 255}));
    EXPECT_TRUE(isSea(at(85, 50))) << "a 4 x 2 box turned is 2 wide";

    s.gameObject().setRotation(0);
    s.gameObject().local.scaleX = -2; // a negative scale mirrors too, and doubles the width
    draw();
    EXPECT_TRUE(near(at(75, 50), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(125, 50), {255, 0, 0, 255}));
}

TEST_F(RenderWorld, ABadSpriteIsLoggedOnceAndDrawsNothing) {
    sprite("Missing", {-5, 0}, {2, 2}, "nowhere.svg");
    sprite("Broken", {5, 0}, {2, 2}, "broken.svg");
    draw();
    draw();
    EXPECT_TRUE(isSea(at(50, 50)));
    EXPECT_TRUE(isSea(at(150, 50)));
    int missing = 0, broken = 0;
    for (const auto& line : world.log().captured()) {
        missing += line.text.find("sprites/nowhere.svg") != std::string::npos;
        broken += line.text.find("sprites/broken.svg") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(broken, 1);
}

TEST_F(RenderWorld, WithoutACameraOnlyTheBackgroundIsCleared) {
    world.remove(*cameraObject);
    world.frame(1.0f / 60);
    sprite("Box", {0, 0}, {2, 2});
    draw();
    EXPECT_TRUE(near(at(100, 50), {0, 0, 0, 255}));
}

TEST(SpriteRasters, SizesRoundUpToAFewStepsPerOctave) {
    EXPECT_EQ(rasterStep(0), 8);
    EXPECT_EQ(rasterStep(-3), 8);
    EXPECT_EQ(rasterStep(100), 108); // 2^(27/4) = 107.6
    EXPECT_EQ(rasterStep(107), 108);
    EXPECT_EQ(rasterStep(128), 128);
    EXPECT_GE(rasterStep(129), 129);
    EXPECT_EQ(rasterStep(1e9f), SpriteCache::kMaxRasterSide);
    // Every step is at most a fifth above the size asked for, so a raster is never stretched up.
    for (float w = 9; w < 4000; w *= 1.07f) {
        EXPECT_GE(rasterStep(w), w);
        EXPECT_LE(rasterStep(w), w * 1.2f + 1);
    }
}

TEST_F(RenderWorld, StripsLaidEdgeToEdgeShowNoSeam) {
    // 16:9 art drawn 90 px wide is 50.6 px tall: a raster of that shape must still be covered to its edges.
    sprite("Left", {-4.5f, 0}, {9, 5.0625f}, "wide.svg");
    sprite("Right", {4.5f, 0}, {9, 5.0625f}, "wide.svg");
    for (int draws = 0; draws < 40; ++draws) {
        draw();
        if (draws != 0 && draws != 39) continue; // the first raster, and the one for a settled size
        for (int x : {10, 55, 99, 100, 144, 189})
            EXPECT_TRUE(near(at(x, 50), kWhite, 1)) << "column " << x << " after " << draws << " draws";
        for (int y : {26, 74})
            EXPECT_TRUE(near(at(55, y), kWhite, 1)) << "row " << y << " after " << draws << " draws";
    }
}

TEST_F(RenderWorld, APulsingSpriteReusesAFewRasters) {
    SpriteRenderer& s = sprite("Pulse", {0, 0}, {2, 2});
    for (int i = 0; i < 100; ++i) {
        s.gameObject().local.scaleX = s.gameObject().local.scaleY = 1 + 0.2f * (i % 20) / 20;
        draw();
    }
    EXPECT_LE(picture.scene().sprites().rasterCount(), 3u);
}

namespace {

// What an 80 x 40 px sprite shows at (u, v) of its own picture (v down from the top).
using Art = SDL_Color (*)(float u, float v);
SDL_Color halvesArt(float u, float) { return u < 0.5f ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255}; }
SDL_Color gradientArt(float u, float v) {
    if (u > 0.75f && v < 0.3f) return {0, 0, 255, 255};
    return {static_cast<Uint8>(std::lround(255 * (1 - u))), static_cast<Uint8>(std::lround(255 * u)), 0, 255};
}

struct TurnCase {
    const char* name;
    const char* file;
    Art art;
    float turn;
    bool mirrored;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class BakedTurn : public RenderWorld, public ::testing::WithParamInterface<TurnCase> {};

} // namespace

TEST_P(BakedTurn, ShowsThePictureTurnedInPlace) {
    const TurnCase& c = GetParam();
    SpriteRenderer& s = sprite("Art", {0, 0}, {8, 4}, c.file);
    s.flipX = c.mirrored;
    s.gameObject().setRotation(c.turn);
    SpriteCache& cache = picture.scene().sprites();
    for (int i = 0; i < SpriteCache::kTurnSettleDraws + 1; ++i) draw();
    EXPECT_EQ(cache.rasterCount(), 2u) << "the plain raster it was drawn from at first, and the baked turn";

    // Back from each pixel's centre to the sprite's own picture; the antialiased rim and the
    // art's own edges are left out, everything else must be the art or the sea.
    const float r = c.turn * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    int wrong = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float px = x + 0.5f - 100, py = y + 0.5f - 50;
            float qx = cs * px - sn * py, qy = sn * px + cs * py;
            if (c.mirrored) qx = -qx;
            const float u = qx / 80 + 0.5f, v = qy / 40 + 0.5f;
            const float margin = 2.0f;
            const bool in = qx > -40 + margin && qx < 40 - margin && qy > -20 + margin && qy < 20 - margin;
            const bool out = qx < -40 - margin || qx > 40 + margin || qy < -20 - margin || qy > 20 + margin;
            const bool nearArtEdge = std::abs(u - 0.5f) * 80 < margin || std::abs(u - 0.75f) * 80 < margin ||
                                     std::abs(v - 0.3f) * 40 < margin;
            if (in && !nearArtEdge) {
                ++inside;
                wrong += near(at(x, y), c.art(u, v), 12) ? 0 : 1;
            } else if (out) {
                wrong += isSea(at(x, y)) ? 0 : 1;
            }
        }
    EXPECT_GT(inside, 1500);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Turns, BakedTurn,
                         ::testing::Values(TurnCase{"halves a little", "halves.svg", halvesArt, 8, false},
                                           TurnCase{"halves a quarter back", "halves.svg", halvesArt, -90, false},
                                           TurnCase{"halves mirrored and turned", "halves.svg", halvesArt, 30, true},
                                           TurnCase{"gradient and corner turned", "gradient.svg", gradientArt, -20, false},
                                           TurnCase{"gradient mirrored only", "gradient.svg", gradientArt, 0, true}),
                         testing_support::ByName{});

TEST_F(RenderWorld, AFadeThatHoldsLooksTheSameOnceBakedIn) {
    sprite("HalfBlue", {5, 0}, {2, 2}).color = {0, 0, 1, 0.5f};
    SpriteRenderer& red = sprite("TurnedRed", {-5, 0}, {2, 2});
    red.color = {1, 0, 0, 0.5f};
    red.gameObject().setRotation(45);
    draw();
    const SDL_Color blue = at(150, 50), redNow = at(50, 50);
    for (int i = 0; i < SpriteCache::kSettleDraws + 2; ++i) draw();
    EXPECT_TRUE(near(at(150, 50), blue, 2));
    EXPECT_TRUE(near(at(50, 50), redNow, 2));
    EXPECT_TRUE(near(blue, {0, 26, 178, 255}));
}

TEST_F(RenderWorld, StripsMeetAtAnySubPixelOffset) {
    // 90.4 px strips: rounding a strip's position and its width each on its own left a
    // column of background between them at some offsets.
    sprite("Left", {-4.52f, 0}, {9.04f, 5});
    sprite("Right", {4.52f, 0}, {9.04f, 5});
    for (int k = 0; k < 10; ++k) {
        cameraObject->setPosition({k * 0.01f, 0}); // a tenth of a pixel a step
        draw();
        int gaps = 0;
        for (int x = 12; x < 188; ++x) gaps += near(at(x, 50), kWhite, 1) ? 0 : 1;
        EXPECT_EQ(gaps, 0) << "offset " << k;
    }
}

TEST_F(RenderWorld, RastersOfSizesNoLongerDrawnAreReleased) {
    SpriteRenderer& s = sprite("Box", {0, 0}, {4, 4}); // 40 px
    for (int i = 0; i < SpriteCache::kSettleDraws + 5; ++i) draw();
    s.size = {6, 6}; // 60 px, as after the window is resized
    for (int i = 0; i < SpriteCache::kSettleDraws + SpriteCache::kReplacedFrames + 5; ++i) draw();
    SpriteCache& cache = picture.scene().sprites();
    EXPECT_EQ(cache.rasterCount(), 1u);
    EXPECT_EQ(cache.rasterBytes(), 60u * 60u * 4u) << "only the exact raster of the size drawn now";
}

TEST_F(RenderWorld, FontFacesOfSizesNoLongerDrawnAreClosed) {
    TextCache& texts = picture.scene().texts();
    ASSERT_TRUE(texts.label("12", 20, false, 0, TextAlign::Left).texture);
    texts.endFrame();
    for (int i = 0; i <= TextCache::kKeepFrames + 1; ++i) {
        ASSERT_TRUE(texts.label("12", 30, false, 0, TextAlign::Left).texture);
        texts.endFrame();
    }
    EXPECT_EQ(texts.faceCount(), 1u);
    EXPECT_EQ(texts.labelCount(), 1u);
}
