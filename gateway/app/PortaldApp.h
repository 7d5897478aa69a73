#pragma once

#include "serviceinit/ServiceInitializer.h"

namespace korvane::gateway {

// korvane-portald: the REST API gateway between outside clients and the instrument's services.
class PortaldApp : public serviceinit::ServiceInitializer {
protected:
    std::int32_t serviceMain() override;
};

}  // namespace korvane::gateway
