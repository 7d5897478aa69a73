#pragma once

namespace korvane::frontend {

// The service controller's development switch, for code that has no service controller.
bool isDevelopmentMode();

}  // namespace korvane::frontend
