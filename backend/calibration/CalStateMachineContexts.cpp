/*
 * Maps the run's step number, counted from one, to its turbidity standard, clamping at both ends.
 */
#include "CalStateMachineContexts.h"

namespace korvane::turbcal {

double TurbCalStateMachineContext::getCurrentStandardValue() const {
    const std::uint32_t index = getStepIndex();
    if (index == 0) return standardValues.front();
    // Index 0 has already returned, so the unsigned subtraction can't wrap. Steps 1, 2 and 3 give
    // 0, 124 and 1010; step 4 repeats 1010.
    if (index - 1 < standardValues.size()) return standardValues[index - 1];
    return standardValues.back();
}

}  // namespace korvane::turbcal
