/*
 * Stores measurement sessions and their records through the ORM and turns them back into protobuf
 * messages. Each operation runs as a lambda in runOperation() and follows one pattern: check the
 * input, convert the data to or from JSON, run the query, and set success as the last step. Any
 * earlier return has already written the reason into the status. Creating and updating a session
 * share the plausibility check, and reading one or all sessions shares the conversion from entity
 * to message.
 */
#include "measurementlog/DbMeasurementLogManagement.h"

#include "dblayer/DbStatus.h"
#include "entities/MeasurementLog.h"
#include "entities/TimeOrder.h"
#include "helpers/MeasurementLogJson.h"
#include "orm/Dao.h"
#include "orm/SqlQuery.h"

#include <cmath>

namespace korvane::dblayer {

namespace {

const char* const kDefaultStatus = "RUNNING";

// Qt accepts the text with or without braces and gives the null id for text it cannot parse.
// textOf() writes the form with braces.
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }
std::string textOf(const QUuid& id) { return id.toString().toStdString(); }

// For refusals found here, as opposed to database errors, which go through
// setStatusFromSqlError(). It returns void, so a lambda can report and leave in one statement.
void setOwnFailure(RequestStatus* status, const std::string& text) {
    status->set_successfull(false);
    status->mutable_error()->set_text(text);
}

}  // namespace

// A run at its interval takes at most one sample per interval of its total time and one at its end;
// a run stored as incomplete took at least one; a closed run holds no more records than it took.
std::string implausibleSessionData(const proto::korvane::ds::measurementlog::MeasurementLogSessionData& data,
                                   const std::string& sessionStatus, long storedRecords) {
    // The result is the reason for refusing, and an empty string means that the data is accepted.
    // The first rule broken decides the text.
    const long planned = data.plannedsamples();
    if (planned < 0) return "The planned samples must not be negative";
    if (data.measureintervalseconds() < 0) return "The measuring interval must not be negative";
    // The test for finite comes first because NaN < 0 is false and would otherwise get through.
    if (!std::isfinite(data.totaltimeminutes()) || data.totaltimeminutes() < 0)
        return "The total time must be a number not below 0";
    // With an interval or total time of 0 there is no upper limit to work out, and the division by
    // zero is avoided.
    if (data.measureintervalseconds() > 0 && data.totaltimeminutes() > 0) {
        // For 10 minutes at 30 s this is floor(600 / 30) + 1 = 21, so 21 planned samples pass and
        // 22 are refused. A partial interval is rounded down.
        const double most = std::floor(data.totaltimeminutes() * 60.0 / data.measureintervalseconds()) + 1;
        if (static_cast<double>(planned) > most)
            return "More planned samples than the total time and the measuring interval allow";
    }
    // For other statuses, such as RUNNING, the stored records are not compared with the planned
    // samples.
    const bool closed = sessionStatus == "COMPLETED" || sessionStatus == "INCOMPLETE";
    if (sessionStatus == "INCOMPLETE" && planned == 0) return "A run stored as incomplete took at least one sample";
    // With 5 records stored, 4 planned samples are refused, while 5 or more pass.
    if (closed && storedRecords > planned) return "Fewer planned samples than the session holds records";
    return {};
}

bool ConvertLogSessionOrmToProto(const std::shared_ptr<MeasurementLogSession>& entity,
                                 proto::korvane::ds::measurementlog::MeasurementLogSession* message) {
    message->set_sessionuuid(textOf(entity->getMeasurementLogSession_id()));
    message->set_methodsettinguuid(textOf(entity->getmethod_setting_id()));
    message->set_createdbyuseruuid(textOf(entity->getcreated_by_user_uuid()));
    message->set_createdatts(entity->getcreated_at_ts());
    message->set_status(entity->getstatus());
    // False means that the stored JSON could not be read. The other fields are already filled in
    // by then, so callers must go by the result and not by the message.
    return vex::measurementLogSessionDataFromJson(entity->getsession_data(), *message->mutable_data());
}

DbMeasurementLogManagement::DbMeasurementLogManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

void DbMeasurementLogManagement::CreateLogSession(const Session& request, UniqueIDResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        // A new session has no records yet, hence the 0. The status is checked as sent, and an
        // empty one counts as not closed, which agrees with the RUNNING it is stored with.
        const std::string refused = implausibleSessionData(request.data(), request.status(), 0);
        if (!refused.empty()) return setOwnFailure(status, refused);
        const auto json = vex::measurementLogSessionDataToJson(request.data());
        if (!json) return setOwnFailure(status, "Failed to serialize session data");
        // Id and creation time are set here. Any that the request carries are not used.
        MeasurementLogSession session(ids.next());
        session.setmethod_setting_id(uuidOf(request.methodsettinguuid()));
        session.setcreated_by_user_uuid(uuidOf(request.createdbyuseruuid()));
        session.setcreated_at_ts(currentTimestamp());
        session.setsession_data(*json);
        session.setstatus(request.status().empty() ? kDefaultStatus : request.status());
        const QSqlError e = orm::insert(session, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // The id is handed out only after the insert has succeeded, so a caller never gets one for
        // a session that was not stored.
        response->set_uuid(textOf(session.getMeasurementLogSession_id()));
        status->set_successfull(true);
    });
}

void DbMeasurementLogManagement::AppendLogRecord(const std::string& sessionUuid, const RecordData& data,
                                                 RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        const auto json = vex::measurementLogRecordDataToJson(data);
        if (!json) return setOwnFailure(status, "Failed to serialize record data");
        MeasurementLogRecord record(ids.next());
        record.setedited_at_ts(currentTimestamp());
        record.setrecord_data(*json);
        // An entity with nothing but its id set is enough to link the record. The session itself
        // is not read here.
        record.setMeasurementLogSession_id(std::make_shared<MeasurementLogSession>(uuidOf(sessionUuid)));
        const QSqlError e = orm::insert(record, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
}

void DbMeasurementLogManagement::UpdateLogSessionData(const std::string& sessionUuid, const SessionData& data,
                                                      const std::string& sessionStatus, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        MeasurementLogSession session(uuidOf(sessionUuid));
        // The stored session is loaded first, so that the update writes its user, method and
        // creation time back as they were.
        QSqlError e = orm::fetch_by_id(session, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // An empty status means that the stored one is kept. The check uses the status the session
        // will end up with, so changing just the data of a COMPLETED session is still held against
        // its records.
        const std::string finalStatus = sessionStatus.empty() ? session.getstatus() : sessionStatus;
        long storedRecords = 0;
        // The count matters to the check for closed sessions only, so the query is left out for
        // the others.
        if (finalStatus == "COMPLETED" || finalStatus == "INCOMPLETE") {
            orm::SqlQuery query("WHERE t_MeasurementLogRecord.MeasurementLogSession_id = :sessionUuid");
            // Going through QUuid gives one spelling for the query, whether the caller's text has
            // braces or capitals or not.
            query.bind(":sessionUuid", uuidOf(sessionUuid).toString());
            e = orm::count<MeasurementLogRecord>(storedRecords, query, &db);
            if (e.isValid()) return setStatusFromSqlError(e, status, "");
        }
        // Nothing has been written up to here, so a refused update leaves the session as it was.
        // With 21 records stored, closing it with 20 planned samples ends here.
        const std::string refused = implausibleSessionData(data, finalStatus, storedRecords);
        if (!refused.empty()) return setOwnFailure(status, refused);
        const auto json = vex::measurementLogSessionDataToJson(data);
        if (!json) return setOwnFailure(status, "Failed to serialize session data");
        session.setsession_data(*json);
        if (!sessionStatus.empty()) session.setstatus(sessionStatus);
        e = orm::update(session, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
}

void DbMeasurementLogManagement::GetLogSession(const std::string& sessionUuid, SessionResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto session = std::make_shared<MeasurementLogSession>(uuidOf(sessionUuid));
        const QSqlError e = orm::fetch_by_id(*session, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // On a parse failure the response already holds a partly filled session, so the status has
        // to be read first.
        if (!ConvertLogSessionOrmToProto(session, response->mutable_session()))
            return setOwnFailure(status, "Failed to parse session data");
        status->set_successfull(true);
    });
}

void DbMeasurementLogManagement::GetAllLogSessions(SessionListResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        const orm::SqlQuery query(entities::orderByInstant("t_MeasurementLogSession.created_at_ts", true,
                                                           "t_MeasurementLogSession.MeasurementLogSession_id"));
        std::vector<std::shared_ptr<MeasurementLogSession>> sessions;
        const QSqlError e = orm::fetch_by_query(query, sessions, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // One unreadable session does not hide the others. It is left out, the loop goes on, and
        // the status reports the failure at the end, so a failed reply can still carry sessions.
        bool allParsed = true;
        for (const auto& session : sessions) {
            proto::korvane::ds::measurementlog::MeasurementLogSession message;
            if (!ConvertLogSessionOrmToProto(session, &message)) {
                allParsed = false;
                continue;
            }
            *response->add_sessions() = std::move(message);
        }
        if (!allParsed) return setOwnFailure(status, "Failed to parse session data");
        status->set_successfull(true);
    });
}

void DbMeasurementLogManagement::GetLogRecords(const std::string& sessionUuid, RecordListResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        // In the order appended: the stored times follow the clock, which may have been set.
        orm::SqlQuery query(
            "WHERE t_MeasurementLogRecord.MeasurementLogSession_id = :sessionUuid "
            "ORDER BY t_MeasurementLogRecord.append_seq");
        query.bind(":sessionUuid", uuidOf(sessionUuid).toString());
        std::vector<std::shared_ptr<MeasurementLogRecord>> records;
        const QSqlError e = orm::fetch_by_query(query, records, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        bool allParsed = true;
        for (const auto& record : records) {
            proto::korvane::ds::measurementlog::MeasurementLogRecord message;
            // The data is parsed before anything is added to the response, so an unreadable record
            // leaves no half-filled entry behind.
            if (!vex::measurementLogRecordDataFromJson(record->getrecord_data(), *message.mutable_data())) {
                allParsed = false;
                continue;
            }
            message.set_recorduuid(textOf(record->getMeasurementLogRecord_id()));
            // This is the caller's own text, not the stored id, so its spelling comes back
            // unchanged.
            message.set_sessionuuid(sessionUuid);
            message.set_recordedatts(record->getedited_at_ts());
            *response->add_records() = std::move(message);
        }
        // As with the session list, the readable records are returned along with the failure.
        if (!allParsed) return setOwnFailure(status, "Failed to parse record data");
        status->set_successfull(true);
    });
}

}  // namespace korvane::dblayer
