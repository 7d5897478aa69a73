/*
 * Separates the date/time logic from the place where its record is kept: one call reads the
 * record, the other writes it, and both report their outcome through the reply.
 */
#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::datetime {

// The stored date/time settings record.
class DateTimeDatabaseInterface {
public:
    virtual ~DateTimeDatabaseInterface() = default;
    virtual void GetDateTimeSettings(proto::korvane::ds::appsettings::DateTimeSettingsResponse* reply) = 0;
    virtual void UpdateDateTimeSettings(const proto::korvane::ds::appsettings::DateTimeSettings& settings,
                                        proto::korvane::ds::status::RequestStatus* reply) = 0;
};

}  // namespace korvane::datetime
