#pragma once

#include <functional>
#include <string>

#include "constants/DatabaseConstants.h"
#include "dbcore/IDbConfigFactory.h"

namespace korvane::tessaro::dbconfig {

// The backend's configuration: VM test database when KORVANE_VM_TEST_DB is set, the
// instrument's own server on the target hardware, else the development server
// (KORVANE_DB_NAME, KORVANE_DOCKER_DB_PASSWORD). The environment is read on every call.
class TessaroDbConfigFactory : public korvane::dbconfig::IDbConfigFactory {
public:
    explicit TessaroDbConfigFactory(std::string developmentDbPassword = constants::DB_DEVELOPMENT_PASSWORD,
                                    std::function<bool()> targetHardware = {});

    std::shared_ptr<projectconfig::DbConfig> create() override;

private:
    const std::string developmentDbPassword;
    const std::function<bool()> targetHardware;
};

}  // namespace korvane::tessaro::dbconfig
