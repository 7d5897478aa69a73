#pragma once

#include "dblayer/BaseDbManagementLayer.h"
#include "measurementlog/TimeOrderedUuid.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <QSqlDatabase>
#include <memory>
#include <string>

class MeasurementLogSession;

namespace korvane::dblayer {

// Measurement-log sessions and their records, each row's data stored whole as protobuf JSON.
// Records come back in the order they were appended and sessions newest first: both order by
// their stored time as an instant, then by their time-ordered id. A row whose data does not
// parse is left out of a list, which goes on and reports the failure in its status. Follows
// the thread rule of BaseDbManagementLayer; every outcome goes into the status it is given.
class DbMeasurementLogManagement : public BaseDbManagementLayer {
public:
    using Session = proto::korvane::ds::measurementlog::MeasurementLogSession;
    using SessionData = proto::korvane::ds::measurementlog::MeasurementLogSessionData;
    using RecordData = proto::korvane::ds::measurementlog::MeasurementLogRecordData;
    using SessionResponse = proto::korvane::ds::measurementlog::MeasurementLogSessionResponse;
    using SessionListResponse = proto::korvane::ds::measurementlog::MeasurementLogSessionListResponse;
    using RecordListResponse = proto::korvane::ds::measurementlog::MeasurementLogRecordListResponse;
    using UniqueIDResponse = proto::korvane::ds::common::UniqueIDResponse;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;

    explicit DbMeasurementLogManagement(std::unique_ptr<QSqlDatabase> database);

    // A new session; status "RUNNING" unless the request names one. Data no run can have is refused
    // here and by UpdateLogSessionData (implausibleSessionData).
    void CreateLogSession(const Session& request, UniqueIDResponse* response);
    void AppendLogRecord(const std::string& sessionUuid, const RecordData& data, RequestStatus* status);
    // Replaces the session data, and the status word when one is given.
    void UpdateLogSessionData(const std::string& sessionUuid, const SessionData& data, const std::string& sessionStatus,
                              RequestStatus* status);
    void GetLogSession(const std::string& sessionUuid, SessionResponse* response);
    void GetAllLogSessions(SessionListResponse* response);
    void GetLogRecords(const std::string& sessionUuid, RecordListResponse* response);

private:
    measurementlog::TimeOrderedUuid ids;
};

// Why no run can have this data with this status and this many stored records; empty when it can.
std::string implausibleSessionData(const proto::korvane::ds::measurementlog::MeasurementLogSessionData& data,
                                   const std::string& sessionStatus, long storedRecords);

// The stored session as its message; false when its data does not parse.
bool ConvertLogSessionOrmToProto(const std::shared_ptr<MeasurementLogSession>& entity,
                                 proto::korvane::ds::measurementlog::MeasurementLogSession* message);

}  // namespace korvane::dblayer
