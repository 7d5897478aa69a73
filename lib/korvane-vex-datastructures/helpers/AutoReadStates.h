#pragma once

#include "korvane_datastructures_autoread.pb.h"

namespace korvane::vex {

// True when at least one stability read is listed and none of them is still running.
bool allAutoReadsFinished(const proto::korvane::ds::autoread::AutoReadStateResp& states);

} // namespace korvane::vex
