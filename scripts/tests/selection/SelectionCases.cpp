#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Only the case a filter names may run.
TEST(Selection, Picked) { SUCCEED(); }
TEST(Selection, LeftOut) { FAIL() << "the filter should have left this case out"; }

// Fails the first time it runs, passes once the marker file it leaves exists.
TEST(Selection, FailsOnce) {
    const char* marker = std::getenv("KORVANE_SELECTION_MARKER");
    ASSERT_NE(marker, nullptr) << "KORVANE_SELECTION_MARKER names the marker file";
    if (std::FILE* existing = std::fopen(marker, "r")) {
        std::fclose(existing);
        return;
    }
    std::FILE* created = std::fopen(marker, "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    FAIL() << "first run";
}
