#include <gtest/gtest.h>

#include <string>

// A case of another label, in a program of its own.
TEST(SelectionDb, Stored) { SUCCEED(); }

// Cases whose parameters a generator names, and cases numbered by their parameter.
struct Ending {
    const char* name;
    bool kept;
};
class SelectionEnd : public ::testing::TestWithParam<Ending> {};
TEST_P(SelectionEnd, Ends) { SUCCEED(); }
INSTANTIATE_TEST_SUITE_P(Runs, SelectionEnd, ::testing::Values(Ending{"Cancel", false}, Ending{"Replace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SelectionCount : public ::testing::TestWithParam<int> {};
TEST_P(SelectionCount, Counts) { SUCCEED(); }
INSTANTIATE_TEST_SUITE_P(Numbers, SelectionCount, ::testing::Values(1, 2, 3));
