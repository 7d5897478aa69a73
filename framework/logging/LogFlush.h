#pragma once

namespace korvane::logging {

// Returns once every line logged before the call is in the logs and on the console (the
// process logger writes them on its own thread). Does nothing before the logger is set up.
void flushLogs();

}  // namespace korvane::logging
