/*
 * Stores and reads calibration results as an item row plus version rows, where the item's
 * current_version_id names the version that a read returns. The database methods other than the
 * version count hand a lambda to runOperation, and inside it the first error ends the work and
 * goes into a status. A write converts the message into a version linked to its item, stores it,
 * and calls the hook with the device id once runOperation has returned. The lookups answer with
 * ids alone, so loading a payload takes a further call to GetASpecificCalibrationResult.
 */
#include "dblayer/DbCalibrationManagement.h"

#include "entities/KnownDevices.h"

#include "dblayer/DbStatus.h"
#include "dblayer/VersionHeaderMapping.h"
#include "logging/Logger.h"
#include "orm/Dao.h"
#include "orm/Transaction.h"
#include "utils/ProtoJsonReader.h"

namespace korvane::dblayer {

namespace {

using DbPhCalibrationManagementUtils::uuidFromText;
using DbPhCalibrationManagementUtils::uuidText;

// A QSqlError is valid for any type but NoError, so StatementError lets a refusal decided in this
// code leave through the same setStatusFromSqlError call as an error from the database.
const QSqlError kUnstorablePayload("", "calib_data holds no storable message of the result's type",
                                   QSqlError::StatementError);
const QSqlError kUnreadablePayload("", "stored result payload does not parse", QSqlError::StatementError);
const QSqlError kExistingVersion("", "a version with this id exists already", QSqlError::StatementError);

// Why a stored payload does not read, as the answer's text says it.
std::string unreadablePayloadText(const CalibrationResults& item, const CalibrationResults_version& version) {
    // Parses the payload a second time, because the failed conversion says only that it failed. A
    // reason "bad field" gives "The stored calibration result does not read: bad field"; when the
    // type has no payload or no reason comes back, the text ends in a full stop.
    auto payload = CalibrationPayloadOf(ConvertStringToCalibrationType(item.gettype()));
    const std::string why = payload ? utils::readProtoJson(version.getresults_value(), *payload).why : std::string();
    return "The stored calibration result does not read" + (why.empty() ? std::string(".") : ": " + why);
}

// Fetches the id column alone, so nothing else of these items may be relied on. No matching row is
// still a success, with an empty list; a failed fetch adds no ids.
void listIds(QSqlDatabase& db, const orm::SqlQuery& query, DbCalibrationManagement::UniqueIDListResponse* response) {
    RequestStatus* status = response->mutable_status();
    std::vector<std::shared_ptr<CalibrationResults>> items;
    const QSqlError e = orm::fetch_by_query(query, items, &db, QStringList{"id"});
    if (e.isValid()) return setStatusFromSqlError(e, status, "");
    for (const auto& item : items) response->add_uuids(uuidText(item->getid()));
    status->set_successfull(true);
}

}  // namespace

DbCalibrationManagement::DbCalibrationManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

void DbCalibrationManagement::GetAllCalibrationResults(UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) { listIds(db, orm::SqlQuery(), response); });
}

void DbCalibrationManagement::GetAllCalibrationResults(CalibrationType type, UniqueIDListResponse* response) {
    runOperation(*this, response->mutable_status(), [&](QSqlDatabase& db) {
        orm::SqlQuery query;
        // The column holds the type as text, so the enum value is converted to its name before the
        // comparison.
        query.where("type").isEqualTo(QString::fromStdString(ConvertCalibrationTypeToString(type)));
        listIds(db, query, response);
    });
}

void DbCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId(const UniqueID& request,
                                                                        UniqueIDResponse* response) {
    findByInternalId(nullptr, request, response);
}

void DbCalibrationManagement::GetCalibrationUuidOfDeviceRecord(const std::string& deviceId, const UniqueID& request,
                                                               UniqueIDResponse* response) {
    findByInternalId(&deviceId, request, response);
}

void DbCalibrationManagement::findByInternalId(const std::string* deviceId, const UniqueID& request,
                                               UniqueIDResponse* response) {
    // Kept apart from the response until the outcome is known: no match leaves this status neither
    // successful nor with an error, and then nothing is copied at the end.
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        // With a device the condition ends in "AND relationship_with_known_device = :device";
        // without one it stops before the AND. The bind of :device hangs on the same test, so
        // placeholders and bound values stay matched.
        orm::SqlQuery query(QString("WHERE sensor_internal_calibration_id = :sensor_internal_calibration_id") +
                            (deviceId ? " AND relationship_with_known_device = :device" : ""));
        query.bind(":sensor_internal_calibration_id", QString::fromStdString(request.uuid()));
        if (deviceId) query.bind(":device", QString::fromStdString(*deviceId));
        std::vector<std::shared_ptr<CalibrationResults>> items;
        const QSqlError e = orm::fetch_by_query(query, items, &db, QStringList{"id"});
        if (e.isValid()) {
            logging::logError() << "DB error at DbPhCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId";
            return setStatusFromSqlError(e, &status, "");
        }
        if (items.empty()) return;
        response->set_uuid(uuidText(items.front()->getid()));
        status.set_successfull(true);
    });
    if (status.successfull() || status.has_error()) *response->mutable_status() = status;
}

std::optional<long> DbCalibrationManagement::GetCalibrationVersionCount(const std::string& itemId) {
    // Takes the layer's lock directly, as there is no status for runOperation to fill. Zero and
    // empty differ: a valid id without versions gives 0, while a null id, a missing database, a
    // failed count or an exception gives nullopt.
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    const QUuid id = uuidFromText(itemId);
    if (id.isNull() || !getDatabase()) return std::nullopt;
    try {
        long n = 0;
        orm::SqlQuery query;
        query.where("Item_id").isEqualTo(orm::toVariant(id));
        if (orm::count<CalibrationResults_version>(n, query, getDatabase()).isValid()) return std::nullopt;
        return n;
    } catch (...) {
        return std::nullopt;
    }
}

void DbCalibrationManagement::setResultStoredHook(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    resultStoredHook = std::move(hook);
}

void DbCalibrationManagement::notifyStored(const std::string& deviceId) {
    // The copy lets the hook run with hookMutex free. That mutex is not recursive, so a hook
    // calling setResultStoredHook while it was held would deadlock.
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = resultStoredHook;
    }
    if (hook && !deviceId.empty()) hook(deviceId);
}

void DbCalibrationManagement::AddNewCalibrationResult(const CalibrationResult& result, RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto version = std::make_shared<CalibrationResults_version>();
        // A new item is attached first, so that insert_with_relation finds one to store along with
        // the version through Item_id.
        version->setItem_id(std::make_shared<CalibrationResults>());
        if (!ConvertCalibrationResultProtoToOrm(result, version)) return setStatusFromSqlError(kUnstorablePayload, status, "");
        const QSqlError e = orm::insert_with_relation(QStringList{"Item_id"}, *version, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
    // Stays outside the lambda because the hook must not run under the layer's lock; a failed
    // store notifies nobody.
    if (status->successfull()) notifyStored(result.device_id());
}

void DbCalibrationManagement::UpdateCalibrationResult(const CalibrationResult& result, RequestStatus* status) {
    std::string deviceId;
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto item = std::make_shared<CalibrationResults>(uuidFromText(result.header().itemuuid()));
        QSqlError e = orm::fetch_by_id(*item, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        if (const auto device = item->getrelationship_with_known_device())
            deviceId = device->getknown_devices_id().toStdString();

        // The payload follows the stored type; the message's item fields are not taken over.
        CalibrationResult asStored = result;
        // Set on a copy, as the message is const and its type may differ from the item's. If the
        // item is stored as type A and the message says B, the conversion is still asked for A.
        asStored.set_calib_type(ConvertStringToCalibrationType(item->gettype()));
        auto version = std::make_shared<CalibrationResults_version>();
        if (!ConvertCalibrationResultProtoToOrm(asStored, version)) {
            return setStatusFromSqlError(kUnstorablePayload, status, "");
        }
        // Linked after the conversion, so the version points at the loaded item whatever the
        // conversion did with the link.
        version->setItem_id(item);

        orm::WriteScope scope(db);
        if (scope.openError().isValid()) return setStatusFromSqlError(scope.openError(), status, "");
        // The result says whether the id is taken, and e whether the check itself failed. Both are
        // tested before the insert, since a failed check would otherwise pass for a free id.
        if (orm::exist(*version, &db, &e)) return setStatusFromSqlError(kExistingVersion, status, "");
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        e = orm::insert(*version, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // The version row goes in before the item names it, so current_version_id refers to a row
        // that is there. The commit is reached only when both writes succeeded.
        item->setcurrent_version_id(version->getid());
        e = orm::update(*item, &db, QStringList{"current_version_id"});
        if (!e.isValid()) e = scope.commit();
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
    // The stored link wins over the message: an item linked to "S1" with a message naming "S2"
    // notifies "S1". "S2" is used only when the item yields no device id.
    if (status->successfull()) notifyStored(deviceId.empty() ? result.device_id() : deviceId);
}

void DbCalibrationManagement::GetASpecificCalibrationResult(const UniqueID& request, CalibrationResult* result,
                                                            RequestStatus* status) {
    logging::logTrace() << "start GetASpecificCalibrationResult";
    runOperation(*this, status, [&](QSqlDatabase& db) {
        auto item = std::make_shared<CalibrationResults>(uuidFromText(request.uuid()));
        QSqlError e = orm::fetch_by_id(*item, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        auto version = std::make_shared<CalibrationResults_version>(item->getcurrent_version_id());
        e = orm::fetch_by_id(*version, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // The conversion is handed the version alone, so the loaded item has to travel with it.
        version->setItem_id(item);
        // Filled apart from *result, so a payload that fails to convert leaves the caller's
        // message as it was.
        CalibrationResult read;
        if (!ConvertCalibrationResultOrmToProto(version, &read))
            return setStatusFromSqlError(kUnreadablePayload, status, unreadablePayloadText(*item, *version));
        *result = std::move(read);
        status->set_successfull(true);
    });
    logging::logTrace() << "end GetASpecificCalibrationResult";
}

}  // namespace korvane::dblayer
