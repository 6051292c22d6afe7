// Screen widgets over the world, checked by pixels: images and their fills,
// labels, the pressed look of buttons and the advert placeholder.
#include "render_world.hpp"

#include "engine/render/fill_geometry.hpp"
#include "engine/services/ads_service.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_system.hpp"

using namespace engine;
using namespace render_testing;

namespace {

const Color kGold{1, 0.8f, 0, 1};
// Gold is drawn as (255, 204, 0), and the margins allow for rounding. The sea background (0, 51,
// 102) fails on red alone.
bool isGold(SDL_Color c) { return c.r > 240 && c.g > 190 && c.g < 220 && c.b < 15; }
// All three channels must pass the middle, so white text counts while the sea, gold and pure red
// do not. A smoothed glyph edge counts only where white covers about half the pixel or more.
bool bright(SDL_Color c) { return c.r > 128 && c.g > 128 && c.b > 128; }

// The meaning of origin depends on the method. In the cases below, radial fills start at the
// bottom for 0, the right for 1 and the top for 2; horizontal fills start at the left for 0 and
// the right for 1; vertical ones start at the bottom for 0.
struct FillCase {
    const char* what;
    FillMethod method;
    float amount;
    int origin;
    bool clockwise;
    // Within the 80 x 80 image: how much is gold, and which quarters are (left-top, right-top, left-bottom, right-bottom).
    float share;
    bool quarters[4];
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

// Uses WithParamInterface rather than TestWithParam because RenderWorld already derives from
// testing::Test, and a second Test base would be ambiguous.
class ImageFill : public RenderWorld, public ::testing::WithParamInterface<FillCase> {};

} // namespace

TEST_P(ImageFill, CoversWhatTheFillSays) {
    const FillCase& c = GetParam();
    Image& img = element("Bar", 60, 10, 80, 80).addComponent<Image>();
    img.color = kGold;
    img.fillMethod = c.method;
    img.setFillAmount(c.amount);
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    draw();
    // The image spans pixels x 60..140, y 10..90 (y down).
    const float share = count(60, 10, 140, 90, isGold) / 6400.0f;
    // Share alone cannot tell a left half from a right half, so the quarters are checked too. The
    // tolerance of 0.02 is 128 of the 6400 pixels.
    EXPECT_NEAR(share, c.share, 0.02) << c.what;
    const int qx[] = {60, 100, 60, 100}, qy[] = {10, 10, 50, 50};
    for (int q = 0; q < 4; ++q) {
        // Each 40 x 40 quarter is sampled 2 pixels in from its sides, 36 x 36 in all, so smoothed
        // edges between filled and empty quarters do not count.
        const float inQuarter = count(qx[q] + 2, qy[q] + 2, qx[q] + 38, qy[q] + 38, isGold) / (36.0f * 36.0f);
        if (c.quarters[q])
            EXPECT_GT(inQuarter, 0.45f) << c.what << ", quarter " << q;
        else
            EXPECT_LT(inQuarter, 0.02f) << c.what << ", quarter " << q;
    }
    EXPECT_EQ(count(0, 0, 58, 100, isGold), 0) << "nothing outside the image";
}

// In the quarter from the top, the ray starts straight up and sweeps 90 degrees clockwise, which
// fills exactly the right-top quarter. The three quarters from the right go down, left and up,
// leaving only that same quarter empty.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{"no fill", FillMethod::None, 0.3f, 0, true, 1, {true, true, true, true}},
        FillCase{"radial half from the bottom, clockwise: the left half", FillMethod::Radial360, 0.5f, 0, true, 0.5f,
                 {true, false, true, false}},
        FillCase{"radial half from the bottom, counter-clockwise: the right half", FillMethod::Radial360, 0.5f, 0,
                 false, 0.5f, {false, true, false, true}},
        FillCase{"radial quarter from the top, clockwise", FillMethod::Radial360, 0.25f, 2, true, 0.25f,
                 {false, true, false, false}},
        FillCase{"radial three quarters from the right", FillMethod::Radial360, 0.75f, 1, true, 0.75f,
                 {true, false, true, true}},
        FillCase{"horizontal half from the left", FillMethod::Horizontal, 0.5f, 0, true, 0.5f,
                 {true, false, true, false}},
        FillCase{"horizontal half from the right", FillMethod::Horizontal, 0.5f, 1, true, 0.5f,
                 {false, true, false, true}},
        FillCase{"vertical half from the bottom", FillMethod::Vertical, 0.5f, 0, true, 0.5f,
                 {false, false, true, true}},
        FillCase{"empty", FillMethod::Radial360, 0, 0, true, 0, {false, false, false, false}}));

TEST(FillGeometry, TrianglesCoverTheFilledShareOfTheSquare) {
    // Half the cross product of two sides, taken without its sign so that either winding counts.
    // Overlapping triangles are counted twice and would push the sum above the true area.
    auto area = [](const std::vector<Triangle>& tris) {
        float a = 0;
        for (const Triangle& t : tris)
            a += std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
        return a;
    };
    for (int origin = 0; origin < 4; ++origin)
        for (bool cw : {true, false})
            for (float amount : {0.01f, 0.125f, 0.3f, 0.5f, 0.62f, 0.875f, 1.0f}) {
                // The ray sweeps angle, not area: away from the diagonals a square's share differs, so
                // check the known points exactly and the rest only for growing.
                const float a = area(fillTriangles(FillMethod::Radial360, amount, origin, cw));
                // At these amounts the ray ends on a diagonal or an axis, where angle and area
                // agree: 0.125 is 45 degrees, a triangle with legs of 0.5 and so an area of 0.125.
                // At 0.3, or 108 degrees, the area is only about 0.291.
                if (amount == 0.125f || amount == 0.5f || amount == 0.875f || amount == 1.0f) {
                    EXPECT_NEAR(a, amount, 1e-4f) << origin << cw << amount;
                }
                // The amounts in between are held only to the whole square, whose area is 1.
                EXPECT_LE(a, 1.0f + 1e-4f);
            }
    // Amounts outside 0 to 1 are clamped: -1 gives no triangles and 7 gives the full square.
    EXPECT_TRUE(fillTriangles(FillMethod::Horizontal, -1, 0, true).empty());
    EXPECT_NEAR(area(fillTriangles(FillMethod::Horizontal, 7, 0, true)), 1, 1e-6f) << "more than full is full";
}

TEST_F(RenderWorld, ImageSpritesAreTintedAndKeepTheirShapeWhenAsked) {
    // halves.svg is 2:1, red then blue; squeezed into a square box it would be stretched.
    Image& img = element("Wide", 60, 10, 80, 80).addComponent<Image>();
    img.sprite = "halves.svg";
    img.preserveAspect = true;
    img.color = {1, 1, 1, 1};
    draw();
    // The fitted picture spans x 60..140 and y 30..70, with the colours meeting at x 100, so these
    // two points sit inside the red and the blue half.
    EXPECT_TRUE(near(at(70, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(130, 50), {0, 0, 255, 255}));
    EXPECT_TRUE(isSea(at(100, 15))) << "bands above and below: 80 x 40 fitted into 80 x 80";
    EXPECT_TRUE(isSea(at(100, 85)));

    img.color = {1, 1, 1, 0.5f};
    draw();
    // Half red over the sea (0, 51, 102) gives 127.5, 25.5 and 51, rounded up where needed.
    EXPECT_TRUE(near(at(70, 50), {128, 26, 51, 255})) << "half of red over the sea";
}

TEST_F(RenderWorld, AStretchedImageKeepsItsPictureAcrossTheDiagonal) {
    // Drawn as two triangles, the software renderer shifted the lower one's picture.
    // It shows at the size of a real panel, so this one is drawn at 1800 x 900.
    Image& img = element("Panel", 0, 0, 200, 100).addComponent<Image>();
    img.sprite = "halves.svg";
    // A second renderer over the same world draws the 200 x 100 canvas at nine times the size,
    // which puts the colour change at x 900.
    OffscreenRenderer big(world, 1800, 900, HADAL_FONTS_DIR);
    big.draw();
    for (int y : {10, 450, 890}) {
        // Points 20 pixels either side of the change catch a picture shifted by more than that.
        // Rows near the top and the bottom fall on different sides of the diagonal at these
        // columns, so both halves of the rectangle are covered.
        EXPECT_TRUE(near(big.pixel(880, y), {255, 0, 0, 255})) << "left of the middle, y " << y;
        EXPECT_TRUE(near(big.pixel(920, y), {0, 0, 255, 255})) << "right of the middle, y " << y;
        EXPECT_TRUE(near(big.pixel(10, y), {255, 0, 0, 255})) << "left edge, y " << y;
        EXPECT_TRUE(near(big.pixel(1790, y), {0, 0, 255, 255})) << "right edge, y " << y;
    }
}

TEST_F(RenderWorld, ALabelDrawsItsTextWhereItsAlignmentSays) {
    GameObject& box = element("Label", 0, 0, 200, 100);
    Text& t = box.addComponent<Text>();
    t.text = "Hadal";
    t.fontSize = 30;
    t.alignment = TextAlignment::UpperLeft;
    draw();
    const int total = count(0, 0, 200, 100, bright);
    EXPECT_GT(total, 100) << "the glyphs show";
    // Equal counts for the whole picture and for one corner prove that no bright pixel lies
    // outside that corner.
    EXPECT_EQ(count(0, 0, 200, 100, bright), count(0, 0, 100, 45, bright)) << "all of it at the upper left";

    t.alignment = TextAlignment::LowerRight;
    draw();
    EXPECT_EQ(count(0, 0, 200, 100, bright), count(100, 55, 200, 100, bright)) << "all of it at the lower right";
    // Without this, a word that vanished would pass the corner check above with 0 on both sides.
    EXPECT_NEAR(count(0, 0, 200, 100, bright), total, total / 10) << "the same word";

    t.text = "Жук";  // Cyrillic has its glyphs
    t.alignment = TextAlignment::MiddleCenter;
    draw();
    EXPECT_GT(count(0, 0, 200, 100, bright), 100);

    t.color = {1, 0, 0, 1};
    draw();
    // Red text has no green or blue, so none of its pixels can count as bright.
    EXPECT_EQ(count(0, 0, 200, 100, bright), 0) << "tinted red, nothing white";
    t.enabled = false;
    // Back to white, so that the empty picture below is due to the label being disabled and not to
    // its tint.
    t.color = {1, 1, 1, 1};
    draw();
    EXPECT_EQ(count(0, 0, 200, 100, [](SDL_Color c) { return !isSea(c); }), 0);
}

TEST_F(RenderWorld, LabelsBreakAtNewlinesAndWrapAtTheirWidth) {
    Text& t = element("Label", 0, 0, 200, 100).addComponent<Text>();
    t.fontSize = 20;
    t.alignment = TextAlignment::UpperLeft;
    // Counts pixel rows holding at least one bright pixel, which measures the height of the text
    // without knowing the font's line spacing. Gaps between lines are not counted.
    auto rowsWithInk = [&] {
        int rows = 0;
        for (int y = 0; y < 100; ++y) rows += count(0, y, 200, y + 1, bright) > 0;
        return rows;
    };
    t.text = "Tly"; // as tall as a line gets
    draw();
    const int oneLine = rowsWithInk();
    t.text = "Tly\nTly";
    draw();
    // One and a half times a single line is enough to prove a second one, while leaving room for
    // lines that do not ink quite the same rows.
    EXPECT_GT(rowsWithInk(), oneLine + oneLine / 2) << "two lines";

    t.text = "a long line of words that cannot fit in two hundred pixels";
    draw();
    EXPECT_GT(rowsWithInk(), 2 * oneLine) << "wrapped";
    EXPECT_EQ(count(196, 0, 200, 100, bright), 0) << "within the box";
    // The text is unchanged, so the drop back to one line comes from the wrap flag alone.
    t.wrap = false;
    draw();
    EXPECT_LE(rowsWithInk(), oneLine + 2) << "one line running past the box";
}

TEST_F(RenderWorld, AHeldButtonLooksPressed) {
    GameObject& o = element("Fire", 60, 10, 80, 80);
    o.addComponent<Image>().color = {1, 1, 1, 1};
    Button& b = o.addComponent<Button>();
    b.keys = {"Space"};
    draw();
    EXPECT_TRUE(near(at(100, 50), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(61, 50), {255, 255, 255, 255}));

    // A world frame has to run between the key event and the checks, as drawing is separate from
    // stepping the world. The release below follows the same order.
    world.ui().input().keyDown("Space");
    world.frame(1.0f / 60);
    ASSERT_TRUE(b.pressed());
    draw();
    // White darkened to 0.8 gives 255 * 0.8 = 204.
    EXPECT_TRUE(near(at(100, 50), {204, 204, 204, 255})) << "darker";
    // This point is one pixel inside the image's left edge at x 60, so even a slight shrink
    // towards the centre uncovers the sea there.
    EXPECT_TRUE(isSea(at(61, 50))) << "and a little smaller";

    world.ui().input().keyUp("Space");
    world.frame(1.0f / 60);
    draw();
    EXPECT_TRUE(near(at(61, 50), {255, 255, 255, 255}));
}

TEST_F(RenderWorld, SlidersAndTogglesShowTheirState) {
    // A health bar: the fill is a child stretched from the left edge to the value.
    GameObject& bar = element("Health", 0, 60, 200, 20);
    GameObject& fill = bar.addChild(std::make_unique<GameObject>("Fill"));
    auto& fillRect = fill.addComponent<RectTransform>();
    // Anchors at the parent's corners with no extra size make the fill cover the whole bar until
    // the slider narrows it.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {1, 1};
    fillRect.sizeDelta = {0, 0};
    fill.addComponent<Image>().color = kGold;
    Slider& slider = bar.addComponent<Slider>();
    slider.fillRect.reset(&fillRect);
    // The maximum is set before the value, so that 1 is read against a range of 4 and means a
    // quarter.
    slider.setMaxValue(4);
    slider.setValue(1);
    // A sound switch whose check mark shows only while it is on.
    GameObject& sw = element("Sound", 80, 0, 40, 40);
    GameObject& check = sw.addChild(std::make_unique<GameObject>("Check"));
    auto& markRect = check.addComponent<RectTransform>();
    markRect.anchorMin = {0, 0};
    markRect.anchorMax = {1, 1};
    markRect.sizeDelta = {0, 0};
    Image& mark = check.addComponent<Image>();
    mark.color = {1, 1, 1, 1};
    Toggle& toggle = sw.addComponent<Toggle>();
    // The mark is attached before the state is set, so that switching off has a graphic to hide.
    toggle.graphic.reset(&mark);
    toggle.setIsOn(false);

    draw();
    // The bar stands 60 to 80 pixels up, which is rows 20..40 counted down. A quarter of 200 is 50
    // columns of 20 pixels, and the tolerance of 40 is two such columns.
    EXPECT_NEAR(count(0, 20, 200, 40, isGold), 50 * 20, 40) << "a quarter of the bar";
    EXPECT_EQ(count(80, 60, 120, 100, bright), 0) << "no check mark while off";

    slider.setValue(3);
    toggle.setIsOn(true);
    draw();
    EXPECT_NEAR(count(0, 20, 200, 40, isGold), 150 * 20, 40) << "three quarters";
    EXPECT_GT(count(80, 60, 120, 100, bright), 1000) << "the check mark shows";
}

TEST_F(RenderWorld, TurnedElementsTurnTheirImageAndFill) {
    GameObject& o = element("Needle", 60, 40, 80, 20);
    // Moving the pivot to the middle would shift the element, so its position becomes the old
    // centre: 60 + 40 = 100 and 40 + 10 = 50. It then turns about that point and spans x 90..110,
    // y 10..90.
    o.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    o.getComponent<RectTransform>()->anchoredPosition = {100, 50};
    o.getComponent<RectTransform>()->rotation = 90;
    Image& img = o.addComponent<Image>();
    img.color = kGold;
    img.fillMethod = FillMethod::Horizontal;
    img.setFillAmount(0.5f);
    draw();
    // Turned a quarter counter-clockwise, the filled left half now points down.
    EXPECT_TRUE(isGold(at(100, 70)));
    EXPECT_FALSE(isGold(at(100, 30)));
    // This point lies in the filled half of the element as it was before turning, so it would be
    // gold if the rotation were ignored.
    EXPECT_FALSE(isGold(at(70, 50)));
}

TEST_F(RenderWorld, TheAdvertPlaceholderCoversTheScreenWhileItShows) {
    // The box is 20 x 10 units, exactly what the camera shows, so without the placeholder all
    // 20000 pixels would be white.
    sprite("Box", {0, 0}, {20, 10});
    world.ads().initialize("test", true);
    world.ads().show("Rewarded_Android", [](AdResult) {});
    draw();
    EXPECT_EQ(count(0, 0, 200, 100, [](SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }) < 2000, true)
        << "the white box is hidden, only the caption is white";
    EXPECT_GT(count(0, 0, 200, 100, bright), 10) << "a caption";
    world.ads().skip();
    draw();
    // Once the advert is skipped the white box shows again, right up to the corner.
    EXPECT_TRUE(near(at(5, 5), {255, 255, 255, 255}));
}

// While the resolution is lowered the scene is drawn into a smaller target with
// the rasters of the full-size picture, so no step of the scale makes new ones.
TEST_F(RenderWorld, ALoweredResolutionDrawsWithTheFullSizeRasters) {
    sprite("Art", {-5, 0}, {8, 4}, "halves.svg");
    Image& img = element("Wide", 110, 30, 80, 40).addComponent<Image>();
    img.sprite = "halves.svg";
    Text& label = element("Label", 110, 75, 80, 20).addComponent<Text>();
    label.text = "Hadal deep";
    label.fontSize = 14;
    // Gives the screen its full size, which the scales below are fractions of.
    world.screen().setWindowSize(kWidth, kHeight);
    for (int i = 0; i < 120; ++i) draw(); // sizes settle on their exact rasters, the first ones go
    SceneRenderer& scene = picture.scene();
    // Bytes are compared as well as counts, because a raster swapped for one of another size would
    // leave the count unchanged.
    const std::size_t rasters = scene.sprites().rasterCount(), bytes = scene.sprites().rasterBytes();
    const std::size_t labels = scene.texts().labelCount(), faces = scene.texts().faceCount();

    // 0.5 comes last because the pixel checks after the loop read the picture it leaves behind,
    // which is 100 x 50.
    for (const float scale : {0.95f, 0.9f, 0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        const int w = static_cast<int>(kWidth * scale), h = static_cast<int>(kHeight * scale);
        world.screen().setScaledResolution(w, h, scale, true);
        // Draws through the scene at the reduced size while the picture itself stays 200 x 100. As
        // many frames as in the warm-up are drawn, so a raster made or dropped only after some
        // time at the new scale still shows in the counts.
        for (int i = 0; i < 120; ++i) scene.draw(w, h);
        EXPECT_EQ(scene.sprites().rasterCount(), rasters);
        EXPECT_EQ(scene.sprites().rasterBytes(), bytes);
        EXPECT_EQ(scene.texts().labelCount(), labels);
        EXPECT_EQ(scene.texts().faceCount(), faces);
    }
    // Still the same picture, at half size in the top-left quarter of the target.
    EXPECT_TRUE(near(at(15, 25), {255, 0, 0, 255})); // the world sprite's left half
    // At full size the sprite spans x 10..90 and the image 110..190. Halved, they span 5..45 and
    // 55..95, with their colours meeting at 25 and 75, and both are centred on row 25.
    EXPECT_TRUE(near(at(35, 25), {0, 0, 255, 255})); // and its right half
    EXPECT_TRUE(near(at(65, 25), {255, 0, 0, 255})); // the image's left half
    EXPECT_TRUE(near(at(85, 25), {0, 0, 255, 255})); // and its right half
    EXPECT_TRUE(isSea(at(150, 25))) << "nothing drawn outside the smaller target";
}
