#pragma once

#include <memory>

#include "dbcore/DbCoreManager.h"

namespace korvane::tessaro::dblayer {

// The schema version the backend migrates to once every step is registered.
inline const TlVersion kTargetSchemaVersion(0, 0, 21);

// Registers a factory per schema step, in ascending order of version.
void registerSchemaUpdaters(const std::shared_ptr<dbcore::DbCoreManager>& manager);

// The start-up target: the highest step 0.0.N such that every step 0.0.1 to 0.0.N is
// registered, at most kTargetSchemaVersion; 0.0.0 without step 0.0.1. A database is so never
// recorded at a version whose earlier steps have not run.
TlVersion startupTargetVersion(const dbcore::DbCoreManager& manager);

}  // namespace korvane::tessaro::dblayer
