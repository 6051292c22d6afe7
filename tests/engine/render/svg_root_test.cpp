// Reading an SVG's own size from its root element, without drawing it.
#include "engine/render/svg_root.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The two flags are independent. A broken start tag gives found false with a problem, a bad value
// inside a good tag gives found true with a problem, and a size that merely needs a raster gives
// found true with none.
struct RootCase {
    const char* name;
    const char* text;
    bool found;      // a root <svg> element was read
    bool problem;    // something there could not be read
    float w, h;      // the natural size; 0 when it cannot be told without a raster
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class SvgRootRead : public ::testing::TestWithParam<RootCase> {};

} // namespace

TEST_P(SvgRootRead, GivesTheSizeOrSaysWhyNot) {
    const RootCase& c = GetParam();
    const SvgRoot root = readSvgRoot(c.text);
    EXPECT_EQ(root.found, c.found) << c.name << ": " << root.problem;
    // The problem text must be empty exactly when the case expects no problem, so a root that was
    // found can still fail here.
    EXPECT_EQ(!root.problem.empty(), c.problem) << c.name << ": " << root.problem;
    const auto size = root.naturalSize();
    // A width of 0 in the table stands for no size at all, and h is then not looked at. This
    // branch takes both unreadable sizes and those left to a raster; the problem check above tells
    // them apart.
    if (c.w == 0) {
        EXPECT_FALSE(size) << c.name;
    } else {
        // Stops the test on an empty size, since the lines below dereference it.
        ASSERT_TRUE(size) << c.name << ": " << root.problem;
        EXPECT_NEAR(size->first, c.w, 1e-3f) << c.name;
        EXPECT_NEAR(size->second, c.h, 1e-3f) << c.name;
    }
}

// A side missing from the tag is taken from the viewBox as it stands, not scaled to its shape:
// width 64 with a 10 x 20 viewBox gives 64 x 20, not 64 x 128. Points convert as 72 * 96 / 72 =
// 96. The case names hold spaces and commas, which GoogleTest does not allow in test names, hence
// the name generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Roots, SvgRootRead,
    ::testing::Values(
        RootCase{"viewBox only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 1000"><rect/></svg>)",
                 true, false, 400, 1000},
        RootCase{"width and height win over the viewBox", R"(<svg width="200" height="50" viewBox="0 0 100 100"></svg>)",
                 true, false, 200, 50},
        RootCase{"one side given, the other from the viewBox", R"(<svg width="64px" viewBox="0,0,10,20"></svg>)", true,
                 false, 64, 20},
        RootCase{"units convert at 96 a inch", R"(<svg width="1in" height="72pt"></svg>)", true, false, 96, 96},
        RootCase{"percentages leave it to the viewBox", R"(<svg width="100%" height="100%" viewBox="-5 -5 30 10"/>)",
                 true, false, 30, 10},
        RootCase{"prolog, comment, doctype and single quotes",
                 "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- art -->\n<!DOCTYPE svg [ <!ENTITY a 'b'> ]>\n"
                 "<svg\n  viewBox = '0 0 1.5e2 75' >\n</svg>",
                 true, false, 150, 75},
        RootCase{"no size at all needs a raster", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)", true,
                 false, 0, 0},
        RootCase{"em needs a raster", R"(<svg width="10em" height="5em"></svg>)", true, false, 0, 0},
        RootCase{"not an svg", "this is not an svg", false, true, 0, 0},
        RootCase{"another root element", R"(<html><svg viewBox="0 0 1 1"/></html>)", false, true, 0, 0},
        RootCase{"a name that only starts with svg", R"(<svgx viewBox="0 0 1 1"/>)", false, true, 0, 0},
        RootCase{"start tag never ends", R"(<svg viewBox="0 0 10 10")", false, true, 0, 0},
        RootCase{"unquoted value", R"(<svg width=10 height="5"></svg>)", false, true, 0, 0},
        RootCase{"attribute given twice", R"(<svg width="1" width="2" height="3"></svg>)", false, true, 0, 0},
        RootCase{"comment never ends", "<!-- <svg viewBox='0 0 1 1'/>", false, true, 0, 0},
        RootCase{"width not a number", R"(<svg width="wide" height="5" viewBox="0 0 4 2"></svg>)", true, true, 0, 0},
        RootCase{"negative height", R"(<svg width="5" height="-5"></svg>)", true, true, 0, 0},
        RootCase{"unknown unit", R"(<svg width="5furlong" height="5"></svg>)", true, true, 0, 0},
        RootCase{"viewBox of three numbers", R"(<svg viewBox="0 0 10"></svg>)", true, true, 0, 0},
        RootCase{"viewBox of five numbers", R"(<svg viewBox="0 0 10 10 10"></svg>)", true, true, 0, 0},
        RootCase{"viewBox with no width", R"(<svg viewBox="0 0 0 10"></svg>)", true, true, 0, 0},
        RootCase{"viewBox with words", R"(<svg viewBox="0 0 ten 10"></svg>)", true, true, 0, 0},
        RootCase{"bad aspect keyword", R"(<svg viewBox="0 0 1 1" preserveAspectRatio="xMidYMiddle"></svg>)", true,
                 true, 0, 0}),
    testing_support::ByName{});

TEST(SvgRootRead, FindsTheBodyAndTheAttributesInOrder) {
    // Kept in a string because the body offsets index into this same text, counted from its start
    // with the XML prolog included.
    const std::string text = R"(<?xml version="1.0"?><svg fill='red' viewBox="0 0 4 2" preserveAspectRatio="xMinYMax slice"><rect/></svg>
)";
    const SvgRoot root = readSvgRoot(text);
    ASSERT_TRUE(root.found) << root.problem;
    EXPECT_TRUE(root.closed);
    // The body is a half-open range, from just after the start tag to just before the closing tag.
    EXPECT_EQ(text.substr(root.bodyBegin, root.bodyEnd - root.bodyBegin), "<rect/>");
    // Attributes that are also parsed into fields, such as viewBox, stay in the list, so all three
    // are counted.
    ASSERT_EQ(root.attributes.size(), 3u);
    EXPECT_EQ(root.attributes[0].first, "fill");
    EXPECT_EQ(root.attributes[0].second, "red");
    EXPECT_TRUE(root.slice);
    // Alignment runs from 0 for Min to 1 for Max, so xMinYMax gives 0 and 1.
    EXPECT_EQ(root.alignX, 0.0f);
    EXPECT_EQ(root.alignY, 1.0f);

    // A self-closed root is found but not closed, so code that wants the body has to check closed
    // as well as found.
    const SvgRoot selfClosed = readSvgRoot(R"(<svg viewBox="0 0 4 2"/>)");
    EXPECT_TRUE(selfClosed.found);
    EXPECT_FALSE(selfClosed.closed) << "nothing inside to draw";
}
