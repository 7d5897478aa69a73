#pragma once

#include "restkit/Route.h"

#include <string>
#include <vector>

namespace korvane::gateway {

// GET /api/logs: the gateway's log files as one bzip2-compressed tar file.
class ApiLogController final : public restkit::RestController {
public:
    // The main and the debug log directory of the application paths.
    ApiLogController();
    explicit ApiLogController(std::vector<std::string> logDirectories);

    void get(const restkit::Request& request, restkit::Response& response) override;

private:
    std::vector<std::string> logDirectories;
};

}  // namespace korvane::gateway
