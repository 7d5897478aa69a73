#pragma once

#include "dblayer/ApplicationSettingsDatabaseInterface.h"

#include <QSqlDatabase>

#include <memory>

namespace korvane::applicationsettings {

// The audit trail, once switched on, stays on: no settings write switches it off and no restored
// database brings it back off. Only a factory reset, which drops the database, returns it to its
// delivered state.

inline constexpr const char* AUDIT_TRAIL_STAYS_ON_TEXT = "The audit trail stays on once switched on";

// On in the store, or not readable there (which counts as on).
bool auditTrailCountsAsOn(ApplicationSettingsDatabaseInterface& store);

// A write that leaves the trail at `writtenOn` is refused while the trail counts as on, unless it
// keeps it on.
bool auditTrailWriteRefused(bool writtenOn, ApplicationSettingsDatabaseInterface& store);

// Before a restored database goes live: when the live trail counts as on and the restored one is
// not on, the restored record gets a version that switches it on (in the name of whoever last
// changed the live one); everything else stays as restored. False when the restored trail stays
// off although it must be on: that database must not go live.
bool keepAuditTrailOn(ApplicationSettingsDatabaseInterface& live, ApplicationSettingsDatabaseInterface& restored);

// The same over a connection to each database, as a restore hands them over; a connection that
// could not be opened (null) reads as unreadable.
bool keepAuditTrailOnRestore(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored);

}  // namespace korvane::applicationsettings
