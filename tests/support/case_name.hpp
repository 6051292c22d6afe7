#pragma once
// Names the cases of a parameterised test after their descriptions:
// letters and digits stay, everything else becomes '_'.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_support {

inline std::string caseName(std::string n) {
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n.empty() ? "empty" : n;
}

// For INSTANTIATE_TEST_SUITE_P: each case is named by its `name` field.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(info.param.name);
    }
};

} // namespace testing_support
