#pragma once

#include <memory>

#include "dbcore/DbCoreManager.h"

namespace korvane::tessaro::dblayer {

// The schema version the backend migrates to once every step is registered.
inline const TlVersion kTargetSchemaVersion(0, 0, 20);

// Registers a factory per schema step, in ascending order of version.
void registerSchemaUpdaters(const std::shared_ptr<dbcore::DbCoreManager>& manager);

// The start-up target: kTargetSchemaVersion, or the highest registered step below it while
// later steps are not registered yet (a database at that step is then complete).
TlVersion startupTargetVersion(const dbcore::DbCoreManager& manager);

}  // namespace korvane::tessaro::dblayer
