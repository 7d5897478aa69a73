#include <gtest/gtest.h>

// Only the case a filter names may run.
TEST(Selection, Picked) { SUCCEED(); }
TEST(Selection, LeftOut) { FAIL() << "the filter should have left this case out"; }
