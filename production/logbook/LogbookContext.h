#pragma once

#include "LogbookRecord.h"

namespace korvane::tools::prod {

// Time, boot id, uptime, pid and the human behind this process (SUDO_USER first).
LogbookContext GatherLogbookContext();

}  // namespace korvane::tools::prod
