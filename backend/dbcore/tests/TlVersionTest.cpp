/*
 * Pins down how TlVersion parses, prints and compares versions, and the exact exception texts for
 * malformed input.
 */
#include <gtest/gtest.h>

#include "utils/TlVersion.h"
#include "utils/VersionParsingException.h"

TEST(TlVersion, ParsesPrintsAndOrdersNumerically) {
    EXPECT_EQ(TlVersion::fromString("0.0.20"), TlVersion(0, 0, 20));
    EXPECT_EQ(TlVersion(0, 0, 20).toString(), "0.0.20");
    // An empty text is not malformed: it reads as 0.0.0.
    EXPECT_EQ(TlVersion::fromString(""), TlVersion(0, 0, 0));
    // Parts compare as numbers; as text, "10" would sort before "9".
    EXPECT_GT(TlVersion(1, 10, 0), TlVersion(1, 9, 99));
    EXPECT_GT(TlVersion(2, 0, 0), TlVersion(1, 99, 99));
    EXPECT_FALSE(TlVersion(1, 2, 3) < TlVersion(1, 2, 3));
    EXPECT_FALSE(TlVersion(1, 2, 3) > TlVersion(1, 2, 3));
}

TEST(TlVersion, RefusesMalformedTexts) {
    // Two kinds of failure: a wrong number of parts, as in 1.2, and a part that is no integer,
    // such as the empty middle of 1..3.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1.2", "Version Parsing Error: Invalid semantic version string format: 1.2"},
        {"1.2.3.4", "Version Parsing Error: Invalid semantic version string format: 1.2.3.4"},
        {"1..3", "Version Parsing Error: Invalid integer part in semantic version string: 1..3"},
        {"1.2.x", "Version Parsing Error: Invalid integer part in semantic version string: 1.2.x"},
    };
    for (const auto& c : cases) {
        try {
            TlVersion::fromString(c.text);
            // Reached when no exception was thrown, which must fail the test.
            ADD_FAILURE() << c.text;
        } catch (const korvane::utils::VersionParsingException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
