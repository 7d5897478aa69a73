/*
 * Reduces a list of stability reads to one flag; every status other than AUTOREAD_RUNNING counts
 * as finished.
 */
#include "helpers/AutoReadStates.h"

#include <algorithm>

namespace korvane::vex {

bool allAutoReadsFinished(const proto::korvane::ds::autoread::AutoReadStateResp& states)
{
    const auto& reads = states.auto_read();
    // none_of is true for an empty list, so the emptiness test must stay.
    return !reads.empty() && std::none_of(reads.begin(), reads.end(), [](const auto& read) {
        return read.status() == proto::korvane::ds::autoread::AUTOREAD_RUNNING;
    });
}

} // namespace korvane::vex
