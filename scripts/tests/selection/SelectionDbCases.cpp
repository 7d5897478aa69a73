#include <gtest/gtest.h>

// A case of another label, in a program of its own.
TEST(SelectionDb, Stored) { SUCCEED(); }
