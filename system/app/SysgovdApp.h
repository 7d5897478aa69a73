#pragma once

#include "serviceinit/ServiceInitializer.h"

namespace korvane::sysgovd {

// The system service: builds its controllers, managers and gRPC services, serves them on
// loopback, watches the power button, and takes everything down in reverse order.
class SysgovdApp : public serviceinit::ServiceInitializer {
protected:
    std::int32_t serviceMain() override;
};

}  // namespace korvane::sysgovd
