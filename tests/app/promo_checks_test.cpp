// The asset checker's promotion rule: build.json's promoProfileUrl must be an
// http or https address with a host, named with the file and field when it is
// not; an empty or missing one is refused only where a scene has a Banner.
#include "app/asset_checker.hpp"
#include "app/game_world.hpp"

#include "../support/case_name.hpp"
#include "../support/checker_run.hpp"
#include "../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace hadal;

namespace {

struct AddressCase {
    const char* name;
    const char* field;  // the "promoProfileUrl" entry of build.json, or "" for none
    bool withBanner;    // the scene carries a Banner
    const char* fault;  // what the report says, or "" when clean
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

const AddressCase kAddresses[] = {
    {"https", R"("https://example.org/hadal")", true, ""},
    {"http in capitals", R"("HTTP://Example.org/Hadal?from=game")", true, ""},
    {"ftp", R"("ftp://example.org/hadal")", true,
     "build.json: /promoProfileUrl: 'ftp://example.org/hadal' is not an http or https address"},
    {"a script", R"x("javascript:alert(1)")x", true, "build.json: /promoProfileUrl: 'javascript:alert(1)' is not"},
    {"a file", R"("file:///etc/passwd")", false, "build.json: /promoProfileUrl: 'file:///etc/passwd' is not"},
    {"no scheme", R"("example.org/hadal")", true, "build.json: /promoProfileUrl: 'example.org/hadal' is not"},
    {"no host", R"("https:///hadal")", true, "build.json: /promoProfileUrl: 'https:///hadal' is not"},
    {"a space", R"("https://example.org/ha dal")", true, "build.json: /promoProfileUrl: 'https://example.org/ha dal'"},
    {"empty with a banner", R"("")", true,
     "build.json: /promoProfileUrl: empty or missing, but scenes/Run.json 'Canvas/Promo' has a Banner"},
    {"missing with a banner", "", true, "build.json: /promoProfileUrl: empty or missing, but scenes/Run.json"},
    {"empty and no banner", R"("")", false, ""},
};

class CheckerPromo : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CheckerPromo, RefusesAnAddressTheFollowButtonCouldNotOpen) {
    namespace fs = std::filesystem;
    const AddressCase& c = GetParam();
    const testing_support::TempDir dir("hadal-promo-check");
    fs::create_directories(dir / "scenes");
    const std::string field = *c.field ? fmt::format(R"(, "promoProfileUrl": {})", c.field) : "";
    std::ofstream(dir / "build.json") << R"({ "scenes": ["Run"])" << field << " }";
    const char* promo = c.withBanner ? R"({ "name": "Promo", "components": [ { "type": "Banner" } ] })"
                                     : R"({ "name": "Promo" })";
    std::ofstream(dir / "scenes/Run.json") << R"({ "objects": [ { "name": "Canvas", "children": [ )" << promo
                                            << " ] } ] }";
    const auto [clean, report] = testing_support::checkAssetsIn(dir.path());
    EXPECT_EQ(clean, !*c.fault) << report;
    if (*c.fault) {
        EXPECT_NE(report.find(c.fault), std::string::npos) << c.fault << "\n" << report;
        EXPECT_NE(report.find(": 1 faults"), std::string::npos) << "said once\n" << report;
    }
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, CheckerPromo, ::testing::ValuesIn(kAddresses), testing_support::ByName());

} // namespace
