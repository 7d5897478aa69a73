#include "utils/TlVersion.h"
#include "utils/VersionParsingException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* text;
    int major, minor, patch;
};

class VersionParses : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionParses, ReadsThreeDecimalParts) {
    const ParseCase& c = GetParam();
    const TlVersion version = TlVersion::fromString(QString::fromUtf8(c.text));
    EXPECT_EQ(version, TlVersion(c.major, c.minor, c.patch));
}

INSTANTIATE_TEST_SUITE_P(Texts, VersionParses,
                         ::testing::Values(ParseCase{"0.0.20", 0, 0, 20}, ParseCase{"1.2.3", 1, 2, 3},
                                           ParseCase{"10.0.7", 10, 0, 7}, ParseCase{"2147483647.0.0", 2147483647, 0, 0},
                                           ParseCase{"-1.0.0", -1, 0, 0}, ParseCase{"01.02.03", 1, 2, 3}));

struct RejectCase {
    const char* text;
    const char* message;
};

class VersionRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(VersionRejects, ThrowsWithPrefixedMessage) {
    const RejectCase& c = GetParam();
    try {
        TlVersion::fromString(QString::fromUtf8(c.text));
        FAIL() << "no exception for " << c.text;
    } catch (const korvane::utils::TrelliumException& e) {
        EXPECT_NE(dynamic_cast<const korvane::utils::VersionParsingException*>(&e), nullptr);
        EXPECT_EQ(std::string(e.what()), std::string("Version Parsing Error: ") + c.message + c.text);
    }
}

const char* const FORMAT = "Invalid semantic version string format: ";
const char* const INTEGER = "Invalid integer part in semantic version string: ";

INSTANTIATE_TEST_SUITE_P(Texts, VersionRejects,
                         ::testing::Values(RejectCase{"1.2", FORMAT}, RejectCase{"1.2.3.4", FORMAT},
                                           RejectCase{"1", FORMAT}, RejectCase{".", FORMAT},
                                           RejectCase{"1..3", INTEGER}, RejectCase{"1.2.x", INTEGER},
                                           RejectCase{"..", INTEGER}, RejectCase{"1.2.99999999999", INTEGER}));

TEST(TlVersion, EmptyTextIsZeroWithOneWarning) {
    ::testing::internal::CaptureStderr();
    const TlVersion version = TlVersion::fromString(QString());
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(version, TlVersion(0, 0, 0));
    EXPECT_NE(output.find("TlVersion Parsing empty version string, defaulting to 0.0.0"), std::string::npos);
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
}

TEST(TlVersion, ToStringRoundTrips) {
    EXPECT_EQ(TlVersion(0, 0, 20).toString(), QStringLiteral("0.0.20"));
    EXPECT_EQ(TlVersion(-1, 2, 3).toString(), QStringLiteral("-1.2.3"));
    EXPECT_EQ(TlVersion::fromString(TlVersion(12, 0, 345).toString()), TlVersion(12, 0, 345));
}

struct OrderCase {
    TlVersion lower;
    TlVersion higher;
};

class VersionOrders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrders, ComparesPartsAsNumbers) {
    const TlVersion& a = GetParam().lower;
    const TlVersion& b = GetParam().higher;
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(a >= b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(b >= a);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(b <= a);
}

INSTANTIATE_TEST_SUITE_P(Pairs, VersionOrders,
                         ::testing::Values(OrderCase{{1, 9, 99}, {1, 10, 0}}, OrderCase{{1, 99, 99}, {2, 0, 0}},
                                           OrderCase{{0, 0, 19}, {0, 0, 20}}, OrderCase{{0, 0, 20}, {0, 1, 0}},
                                           OrderCase{{-1, 5, 5}, {0, 0, 0}}));

TEST(TlVersion, EqualVersionsAreNeitherLessNorGreater) {
    const TlVersion a(0, 0, 20);
    const TlVersion b = TlVersion::fromString(QStringLiteral("0.0.20"));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
}

}  // namespace
