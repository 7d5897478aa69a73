#pragma once

#include "restkit/Route.h"

#include <string>
#include <vector>

namespace korvane::restkit {

// Appends a public GET route at path that lists the routes registered so far.
void injectInfoRoute(std::vector<RouteDef>& routes, std::string path);

}  // namespace korvane::restkit
