/*
 * Counts a run's steps by value: the caller has to store the returned copy, and no lock is taken.
 */
#include "RunContext.h"

namespace korvane::calib {

StepCount advanceStep(StepCount count, std::uint32_t points, std::uint32_t cap) {
    if (count.index < cap && count.index < points) {
        ++count.index;
        if (count.index == points) count.allStepsDone = true;
    } else if (count.index == points) {
        // With no points the first call finds 0 == 0 and reports completion without counting.
        count.allStepsDone = true;
    }
    return count;
}

}  // namespace korvane::calib
