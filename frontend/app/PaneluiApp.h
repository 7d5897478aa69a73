#pragma once

#include "serviceinit/ServiceInitializer.h"

#include <cstdint>

// The touch interface's application object: the framework's service with the interface as body.
class PaneluiApp : public korvane::serviceinit::ServiceInitializer {
protected:
    std::int32_t serviceMain() override;
};
