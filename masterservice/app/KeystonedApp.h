#pragma once

#include "serviceinit/ServiceInitializer.h"

// korvane-keystoned: launches and watches the instrument's units, serves the master service on
// port 50060 and shows its own window.
class KeystonedApp : public korvane::serviceinit::ServiceInitializer {
protected:
    std::int32_t serviceMain() override;
};
