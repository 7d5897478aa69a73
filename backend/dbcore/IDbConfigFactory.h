#pragma once

#include <memory>

#include "projectconfig/DbConfig.h"

namespace korvane::dbconfig {

// Decides, on every call, which database configuration the process uses.
class IDbConfigFactory {
public:
    virtual ~IDbConfigFactory() = default;
    virtual std::shared_ptr<projectconfig::DbConfig> create() = 0;
};

}  // namespace korvane::dbconfig
