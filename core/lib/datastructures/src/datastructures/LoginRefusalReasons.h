#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

namespace korvane::datastructures {

// The trail's reason of a refused log-in or approval (constants/ApprovalRefusalTexts.h; the pause
// after failed log-ins apart from a lock); empty for a code that refuses no user (a database fault).
// Pure; any thread.
const char* loginRefusalReason(const proto::korvane::ds::usermanagement::ExtendedStatus& refusal);

}  // namespace korvane::datastructures
