#pragma once

#include "serviceinit/ServiceInitializer.h"

namespace korvane::ledgerd {

// The backend service: brings up its parts in order, serves, and takes them down in reverse.
class LedgerdApp : public serviceinit::ServiceInitializer {
protected:
    std::int32_t serviceMain() override;
};

}  // namespace korvane::ledgerd
