#include "frontend/core/features/settings/DevelopmentMode.h"

#include "frontend/core/features/service/ServiceController.h"

namespace korvane::frontend {

bool isDevelopmentMode() { return ServiceController::isDevelopmentMode(); }

}  // namespace korvane::frontend
