#include <gtest/gtest.h>

#include "restkit/RepeatedWarnings.h"

#include <chrono>
#include <regex>
#include <thread>

using korvane::restkit::RepeatedWarnings;
using namespace std::chrono_literals;

namespace {

long occurrences(const std::string& text, const std::string& part) {
    long n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The first of a kind at once, the rest once a period with their count (by the writer while it
// runs, at the end for what is left), each kind on its own.
TEST(RepeatedWarnings, TheFirstOfAKindIsWrittenAtOnceTheRestAsACountOnceAPeriod) {
    testing::internal::CaptureStderr();
    std::string atOnce;
    {
        RepeatedWarnings warnings(1s);
        for (int i = 0; i < 1000; ++i) warnings.warn("refused", "refused token " + std::to_string(i));
        warnings.warn("down", "upstream down");
        atOnce = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        std::this_thread::sleep_for(1500ms);  // the period ends with no further warning
        warnings.warn("refused", "refused token again");
    }
    const std::string later = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(atOnce, "refused token"), 1);
    EXPECT_NE(atOnce.find("refused token 0\n"), std::string::npos) << atOnce;
    EXPECT_NE(atOnce.find("upstream down\n"), std::string::npos) << atOnce;
    EXPECT_EQ(occurrences(later, "refused token"), 2) << later;
    EXPECT_NE(later.find("refused token 999 (999 times in the last 1 s)\n"), std::string::npos) << later;
    EXPECT_NE(later.find("refused token again (1 time in the last 1 s)\n"), std::string::npos) << later;
    EXPECT_EQ(later.find("upstream down"), std::string::npos) << later;
}

}  // namespace
