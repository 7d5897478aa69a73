#pragma once

namespace korvane::logging {

// Returns once every line logged before the call is in the log files (the process logger
// writes them on its own thread; console lines are written at once). Does nothing before the logger is set up.
void flushLogs();

}  // namespace korvane::logging
