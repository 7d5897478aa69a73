/*
 * Registers sensors, versions their settings and ties those settings to calibration results. A
 * payload's typed settings message is first reduced to a KnownSensorInfo record, which the two
 * insert methods turn into rows. A device row has settings items, and each item names its version
 * in force by id, so a version row must exist before an item row is moved on to it. The payload's
 * JSON text is kept both on the device, where the getters read it, and on the settings version.
 * Calibration is reached through the version in force: one method moves its link, another follows
 * it. Database work runs in a lambda handed to runOperation together with the status that takes
 * the outcome.
 */
#include "dblayer/DbSenorSettingManagement.h"

#include "constants/ExportNames.h"
#include "dblayer/DbStatus.h"
#include "dblayer/VersionHeaderMapping.h"
#include "entities/CalibrationResults.h"
#include "entities/KnownDeviceStore.h"
#include "entities/KnownDevices.h"
#include "orm/StoredInstant.h"
#include "entities/TimeOrder.h"
#include "logging/Logger.h"
#include "orm/Dao.h"
#include "orm/SqlErrorException.h"
#include "orm/Transaction.h"
#include "utils/ProtoJsonReader.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace korvane::dblayer {

namespace {

// A known device whose stored settings text does not read: refused, with the reader's why as
// debug text.
const char* const kUnreadableSettingsText = "The stored settings of the sensor do not read";
constexpr int kUnreadableSettingsCode = 500;

// The number one above a stored version, read up to the text's first non-digit ("3b" gives
// "4"); no digits, or no next number that fits, throw.
std::string nextFromLeadingDigits(const std::string& stored) {
    // stoll skips leading white space and accepts a sign, so "-5" gives "-4". It throws
    // invalid_argument when no number starts the text and out_of_range when the number does not
    // fit a long long.
    const long long number = std::stoll(stored);
    // The limit is that of int although the arithmetic is in long long: "2147483646" still gives
    // "2147483647", while "2147483647" throws because its successor would not fit. The addition
    // below therefore cannot overflow.
    if (number >= std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        throw std::out_of_range("version number overflow");
    return std::to_string(number + 1);
}

namespace ss = proto::korvane::ds::sensorsetting;
namespace sm = proto::korvane::ds::sensorsmessages;
using DbPhCalibrationManagementUtils::uuidFromText;
using DbPhCalibrationManagementUtils::uuidText;

// The record of a sensor's settings message of type Settings packed in the payload.
template <class Settings>
std::unique_ptr<KnownSensorInfo> infoFrom(const google::protobuf::Any& packed, bool withIdentity) {
    Settings settings;
    packed.UnpackTo(&settings);  // another message leaves every field empty
    auto info = std::make_unique<KnownSensorInfo>();
    // Reading through an absent sensor_setting_info yields protobuf's default message, so a
    // missing part ends up as an empty id and not as a null access.
    info->unique_id = settings.sensor_setting_info().unique_id();
    info->sensor_name = settings.sensor_name();
    info->is_on_default = settings.is_on_default();
    // Without identity the model, type and serial number keep the record's initial values. The
    // update path asks for it this way because it writes none of the three; the stored device
    // keeps what was registered.
    if (withIdentity) {
        info->model = settings.sensor_setting_info().model();
        info->sensor_type = settings.sensor_setting_info().sensor_type();
        info->serial_no = settings.sensor_setting_info().serial_no();
    }
    return info;
}

// The record for the payload's sensor type; null for a type without settings. Type 0 counts
// as pH where acceptUnknown (the delivered default sensor has it).
std::unique_ptr<KnownSensorInfo> infoOf(const ss::SensorSettingsPayload& payload, bool acceptUnknown) {
    // One flag drives both choices: registering accepts the unknown type and needs the identity
    // fields to fill a new device row, updating does neither.
    const bool identity = acceptUnknown;
    switch (payload.sensor_type()) {
        case sm::TYPE_UNKNOWN:
            // Type 0 is unpacked as a pH message whatever was packed. A payload of type 0 that
            // carries a turbidity message thus gives a record with empty fields, not null.
            return acceptUnknown ? infoFrom<ss::SensorSettingsPh>(payload.sensor_setting(), identity) : nullptr;
        case sm::TYPE_PH: return infoFrom<ss::SensorSettingsPh>(payload.sensor_setting(), identity);
        case sm::TYPE_LYR: return infoFrom<ss::SensorSettingsLyr>(payload.sensor_setting(), identity);
        case sm::TYPE_CONDUCTIVITY: return infoFrom<ss::SensorSettingsConductivity>(payload.sensor_setting(), identity);
        case sm::TYPE_TURBIDITY: return infoFrom<ss::SensorSettingsTurbidity>(payload.sensor_setting(), identity);
        case sm::TYPE_ORP: return infoFrom<ss::SensorSettingsOrp>(payload.sensor_setting(), identity);
        // Here the message name does not follow the type name: this type travels as
        // SensorSettingsBod. Unpacking checks the message type, so another template argument would
        // give empty fields.
        case sm::TYPE_RALVIX: return infoFrom<ss::SensorSettingsBod>(payload.sensor_setting(), identity);
        // Callers must test for null before they pass the record on, since both insert methods
        // dereference it without a check.
        default: return nullptr;
    }
}

// The settings items of a device, by a bound id.
QSqlError settingsItemsOf(QSqlDatabase& db, const std::string& deviceId,
                          std::vector<std::shared_ptr<Device_settings>>& items, const QStringList& columns = {}) {
    // A device without settings items is no error: the callers then loop over an empty list and
    // set no success.
    orm::SqlQuery query;
    query.where("relationship_with_known_devices").isEqualTo(QString::fromStdString(deviceId));
    return orm::fetch_by_query(query, items, &db, columns);
}


}  // namespace

// Takes over the connection; the caller's pointer is empty afterwards.
DbSenorSettingManagement::DbSenorSettingManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

// Holds the layer's lock from the reading of the payload to the end of the insert. The mutex is
// recursive, so the same thread may lock it again further down. A sensor type without settings is
// logged and leaves the response as it came, with neither success nor error set.
void DbSenorSettingManagement::AddAKnownSensor(const SensorSettingsPayload& payload, CreateUpateResponse* response,
                                               const QUuid& itemId, const QUuid& versionId) {
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    auto info = infoOf(payload, true);
    if (!info) {
        logging::logDebug() << "AddAKnownSensor Unknown sensor !";
        return;
    }
    InsertKnownSensor(info, payload, response, itemId, versionId);
}

// Builds the device, its settings item and the item's first version in memory and hands them to
// addKnownDevice together. Expects a non-null info and ids chosen by the caller; success is set
// only after that call reports no error.
void DbSenorSettingManagement::InsertKnownSensor(std::unique_ptr<KnownSensorInfo>& info,
                                                 const SensorSettingsPayload& payload, CreateUpateResponse* response,
                                                 const QUuid& itemId, const QUuid& versionId) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        // Read once, so the item's creation time and the first version's edit time are the same
        // text.
        const std::string now = currentTimestamp();
        Known_devices device(QString::fromStdString(info->unique_id));
        device.setmodel_name(info->model);
        device.settype(std::to_string(info->sensor_type));
        device.setserial_number(info->serial_no);
        device.sethw_version("Default_Hw");
        // Stored as given. GetSettingOfSpecificKnownSensor parses this text back into a
        // SensorSettingsPayload, so it has to be the JSON form of that message.
        device.setextended_info(payload.resultjsonstd());

        const QUuid creator = uuidFromText(payload.header().createdbyuseruuid());
        auto item = std::make_shared<Device_settings>(itemId);
        // Item and version refer to each other: the item holds the version's id, the version holds
        // the item. This works before a row is written because both ids are known from the start.
        item->setcurrent_version_id(versionId);
        item->setcreated_by_user_uuid(creator);
        item->setcreated_at_ts(now);
        item->setpredefined(info->is_on_default);
        Device_settings_version first(versionId);
        // The first number comes from the caller, later ones are counted up from it by
        // nextFromLeadingDigits. It must therefore start with a number: "1" leads to "2" at the
        // first update, while a text such as "v1" would make that update throw.
        first.setversion(payload.header().version());
        first.setedited_by_user_uuid(creator);
        first.setedited_at_ts(now);
        first.setdevice_name(info->sensor_name);
        first.setextended_settings(payload.resultjsonstd());
        // A new sensor starts on the default calibration.
        // UpdateCalibrationVersionUuidInDeviceSettingVersion replaces this link once a result is
        // assigned to the device.
        first.setcurrent_internal_calibration_version(
            QUuid::fromString(QString::fromStdString(constants::DEFAULT_CALIBRATION_RESULT_VERSION_ID)));
        first.setDevice_settings_id(item);

        std::shared_ptr<Device_settings> inForce;
        const QSqlError e = entities::addKnownDevice(device, first, inForce, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
}

// Takes the lock as AddAKnownSensor does, but refuses type 0 as well: such a payload gives null
// here, is logged, and leaves the response untouched.
void DbSenorSettingManagement::UpdateSensorSetting(const SensorSettingsPayload& payload, CreateUpateResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(getMutex());
    auto info = infoOf(payload, false);
    if (!info) {
        logging::logDebug() << "UpdateSensorSetting Unknown sensor !";
        return;
    }
    InsertSensorSettingVersion(info, payload, response);
}

// Writes one new version for each settings item of the device, so a device with two items gets two
// new versions from one payload. Every item has its own write scope: a failed read or insert skips
// that item, whereas a scope that does not open, or a failed item update or commit, ends the loop.
void DbSenorSettingManagement::InsertSensorSettingVersion(std::unique_ptr<KnownSensorInfo>& info,
                                                          const SensorSettingsPayload& payload,
                                                          CreateUpateResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        try {
            // Shared because each item of the loop is given this same device as its relation.
            auto device = std::make_shared<Known_devices>(QString::fromStdString(info->unique_id));
            // The fetch reports an absent row as an error too, so the branch below asks exist to
            // tell a missing device from a failed read. Only the latter is put into the status.
            QSqlError e = orm::fetch_by_id(*device, &db);
            if (e.isValid()) {
                // An unknown sensor has no settings items: nothing to do.
                if (!orm::exist(*device, &db, &e) && !e.isValid()) {
                    logging::logDebug() << "start DbPhCalibrationManagement::UpdateSensorSetting 2";
                    return;
                }
                logging::logError() << "UpdateSensorSetting listOfKnownDevices error";
                return setStatusFromSqlError(e, status, "");
            }
            logging::logDebug() << "start DbPhCalibrationManagement::UpdateSensorSetting 1.1";
            logging::logDebug() << "start DbPhCalibrationManagement::UpdateSensorSetting 2";
            // Changes the object in memory only. The new text reaches the database through the
            // relation named in update_with_relation, as no call here writes the device by itself.
            device->setextended_info(payload.resultjsonstd());
            std::vector<std::shared_ptr<Device_settings>> items;
            e = settingsItemsOf(db, info->unique_id, items);
            if (e.isValid()) {
                logging::logError() << "UpdateSensorSetting listOfDeviceSettings daoError ";
                return setStatusFromSqlError(e, status, "");
            }
            for (const auto& item : items) {
                // The item never names a version that was not written: both in one scope.
                orm::WriteScope scope(db);
                if (scope.openError().isValid()) return setStatusFromSqlError(scope.openError(), status, "");
                // The version in force is needed for two things the payload does not supply: the
                // number to count up from and the calibration link to carry over.
                Device_settings_version previous(item->getcurrent_version_id());
                e = orm::fetch_by_id(previous, &db);
                if (e.isValid()) {
                    logging::logError() << "UpdateSensorSetting dsvpSettingNewVersion insert_with_relation daoError ";
                    setStatusFromSqlError(e, status, "");
                    continue;
                }
                Device_settings_version next(QUuid::createUuid());
                // Throws when the stored text does not start with a number. That leaves the loop
                // through the handlers below, with this item's scope not committed.
                next.setversion(nextFromLeadingDigits(previous.getversion()));
                next.setedited_by_user_uuid(uuidFromText(payload.header().editedbyuseruuid()));
                next.setedited_at_ts(currentTimestamp());
                next.setdevice_name(info->sensor_name);
                next.setextended_settings(payload.resultjsonstd());
                // Carried over because calibration is looked up through the version in force.
                // Without this line a mere change of settings would cut the sensor off from its
                // calibration result.
                next.setcurrent_internal_calibration_version(previous.getcurrent_internal_calibration_version());
                next.setDevice_settings_id(item);
                // Moves the item in memory; its row follows only after the new version has been
                // inserted. With the two writes swapped, the row would for a time name a version
                // that does not exist.
                item->setcurrent_version_id(next.getDevice_settings_version_id());
                item->setpredefined(info->is_on_default);
                item->setrelationship_with_known_devices(device);
                e = orm::insert(next, &db);
                if (e.isValid()) {
                    // The next item is still tried; this one keeps its version in force.
                    logging::logError() << "UpdateSensorSetting dsvpSettingNewVersion insert_with_relation daoError ";
                    setStatusFromSqlError(e, status, "");
                    logging::logDebug() << "end DbPhCalibrationManagement::UpdateSensorSetting";
                    continue;
                }
                e = orm::update_with_relation(QStringList{"relationship_with_known_devices"}, *item, &db);
                // The commit is tried only after a good update, and its own error falls into the
                // same branch below. Leaving the loop body earlier leaves the scope uncommitted.
                if (!e.isValid()) e = scope.commit();
                if (e.isValid()) {
                    logging::logError() << "UpdateSensorSetting listOfDeviceSettings update_with_relation daoError ";
                    return setStatusFromSqlError(e, status, "");
                }
                status->set_successfull(true);
                logging::logDebug() << "end DbPhCalibrationManagement::UpdateSensorSetting";
            }
        } catch (const orm::SqlErrorException&) {
            // Logged here for the context, then rethrown with its type unchanged, so that
            // runOperation receives the original exception.
            logging::logError() << "DbPhCalibrationManagement::UpdateSensorSetting DB exception";
            throw;
        } catch (const std::exception&) {
            logging::logError() << "DbPhCalibrationManagement::UpdateSensorSetting exception";
            throw;
        }
    });
}

// Asks for the id column alone, which spares loading the settings text of each device. With no
// devices stored the list is empty and the call still succeeds.
void DbSenorSettingManagement::GetAllKnownSensors(UniqueIDListResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        std::vector<std::shared_ptr<Known_devices>> devices;
        static const QStringList columns{"known_devices_id"};
        const QSqlError e = orm::fetch_all(devices, &db, columns);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        for (const auto& device : devices) response->add_uuids(device->getknown_devices_id().toStdString());
        status->set_successfull(true);
    });
}

void DbSenorSettingManagement::GetSettingOfSpecificKnownSensor(const UniqueID& request, SensorSettingResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        Known_devices device(QString::fromStdString(request.uuid()));
        // A failed fetch, whether the device is missing or the read went wrong, is answered with
        // an unset success flag and no error text.
        if (orm::fetch_by_id(device, &db).isValid()) return status->set_successfull(false);
        // Parsed into a local message first, so a text that breaks off halfway leaves no partly
        // filled payload in the response.
        SensorSettingsPayload payload;
        if (const auto read = utils::readProtoJson(device.getextended_info(), payload); !read) {
            logging::logError() << "GetSettingOfSpecificKnownSensor: the stored settings of " << request.uuid()
                                << " do not read: " << read.why;
            return setStatusError(status, kUnreadableSettingsText, kUnreadableSettingsCode, read.why);
        }
        *response->mutable_sensor_setting_payload() = payload;
        status->set_successfull(true);
    });
}

// The same answer under a second name; a change to the method it calls shows in both.
void DbSenorSettingManagement::GetASpecificKnownSensor(const UniqueID& request, SensorSettingResponse* response) {
    GetSettingOfSpecificKnownSensor(request, response);
}

// Moves the calibration link of the versions in force to the version named in the result's header.
// The version rows are changed in place: no new settings version arises and the version number
// stays.
void DbSenorSettingManagement::UpdateCalibrationVersionUuidInDeviceSettingVersion(const CalibrationResult& result,
                                                                                  RequestStatus* status) {
    runOperation(*this, status, [&](QSqlDatabase& db) {
        std::vector<std::shared_ptr<Device_settings>> items;
        static const QStringList columns{"Device_settings_id", "current_version_id", "created_at_ts",
                                         "created_by_user_uuid", "predefined"};
        QSqlError e = settingsItemsOf(db, result.device_id(), items, columns);
        if (e.isValid()) {
            logging::logError() << "DB error at DbCalibrationManagement::UpdateCalibrationVersionUuidInDeviceSettingVersion";
            return setStatusFromSqlError(e, status, "");
        }
        for (const auto& item : items) {
            // Built from its id alone and never fetched, so its other fields do not hold the
            // stored values. The update below must name its single column, or it would overwrite
            // the rest of the row with them.
            Device_settings_version current(item->getcurrent_version_id());
            current.setcurrent_internal_calibration_version(uuidFromText(result.header().itemversionuuid()));
            // An SQL update that matches no row is not an error. The count tells that case apart,
            // so an item whose current version is missing does not report success.
            int affected = 0;
            e = orm::detail::updateRow(db, current, QStringList{"current_internal_calibration_version"}, &affected);
            if (e.isValid()) {
                logging::logError() << "DB error at DbCalibrationManagement::UpdateCalibrationVersionUuidInDeviceSettingVersion";
                // No return here: the remaining items are still updated after one has failed.
                setStatusFromSqlError(e, status, "");
            } else if (affected > 0) {
                status->set_successfull(true);
            }
        }
    });
}

// Finds the calibration result by following the link in the settings version, not by comparing
// dates. When there is none, uuid is not set.
void DbSenorSettingManagement::GetLatestCalibrationUuidFromKnownDeviceId(const UniqueID& request,
                                                                         UniqueIDResponse* response) {
    const char* const kError = "DB error at DbPhCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId";
    logging::logTrace() << "start DbPhCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId";
    // A local status, so that the no-result case can be kept out of the response: it is copied at
    // the end only if it holds a success or an error.
    RequestStatus status;
    runOperation(*this, &status, [&](QSqlDatabase& db) {
        try {
            // The device's first settings item with a current version decides: the result whose
            // current version that version links to, or none.
            orm::SqlQuery query(
                "SELECT t_CalibrationResults.id FROM t_Device_settings INNER JOIN t_Device_settings_version ON "
                "t_Device_settings_version.Device_settings_version_id = t_Device_settings.current_version_id LEFT JOIN "
                "t_CalibrationResults ON t_CalibrationResults.current_version_id = "
                "t_Device_settings_version.current_internal_calibration_version WHERE "
                "t_Device_settings.relationship_with_known_devices = :device LIMIT 1");
            query.bind(":device", QString::fromStdString(request.uuid()));
            const QSqlError e = orm::call_query(query, &db);
            if (e.isValid()) {
                logging::logError() << kError;
                return setStatusFromSqlError(e, &status, "");
            }
            // No row means no settings item with an existing current version; a null id means the
            // left join found no matching result. Matching needs the result's current version: if
            // the settings link to V1 while the result has moved on to V2, the id is null.
            if (query.getSqlResultRowCount() == 0 || query.getSqlResultAt(0, 0).isNull()) return;
            response->set_uuid(uuidText(QUuid::fromString(query.getSqlResultAt(0, 0).toString())));
            status.set_successfull(true);
        } catch (const orm::SqlErrorException& e) {
            logging::logError() << "sql_error at DbPhCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId : "
                                << e.get().text().toStdString();
            throw;
        } catch (const std::exception&) {
            logging::logError() << "exception at DbPhCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId : "
                                << db.lastError().text().toStdString();
            throw;
        }
    });
    if (status.successfull() || status.has_error()) *response->mutable_status() = status;
    logging::logTrace() << "end DbPhCalibrationManagement::GetLatestCalibrationUuidFromKnownDeviceId";
}

// Lists the ids of one sensor's results. The date range tests the edit time of a result's current
// version, while the order goes by the creation time of the result itself, so the two need not
// agree.
void DbSenorSettingManagement::FilterCalibrationResult(const CalibrationResultFilters& filters,
                                                       UniqueIDListResponse* response) {
    RequestStatus* status = response->mutable_status();
    runOperation(*this, status, [&](QSqlDatabase& db) {
        // The inner joins drop results whose current version row or known device is missing.
        // Filter values never enter this text; they are bound through placeholders.
        QString sql =
            "SELECT t_CalibrationResults.id AS id  FROM t_CalibrationResults INNER JOIN t_CalibrationResults_version ON "
            "t_CalibrationResults.current_version_id = t_CalibrationResults_version.id INNER JOIN t_Known_devices ON "
            "t_CalibrationResults.relationship_with_known_device = t_Known_devices.known_devices_id WHERE "
            "t_CalibrationResults.relationship_with_known_device = :uuid";
        const QString edited = orm::instantOf("t_CalibrationResults_version.edited_at_ts");
        // The record count is passed as it is, so a filter that leaves it unset asks for LIMIT 0
        // and gets an empty list with success.
        orm::Bindings bound{{":uuid", QString::fromStdString(filters.sensoruuid())},
                            {":limit", static_cast<qlonglong>(filters.number_of_records())}};
        // An absent or empty bound leaves its side open; a text that is no time is refused.
        if (!filters.data_from().empty()) {
            // Both sides go through instantOf, so times are compared and not their spelling. The
            // bound is inclusive, as is the upper one below: with equal start and end, a version
            // edited at exactly that instant is found.
            sql += " AND " + edited + " >= " + orm::instantOf("CAST(:start_date AS TEXT)");
            // Added together with its clause, so the statement has no placeholder without a value
            // and no value without a placeholder.
            bound.push_back({":start_date", orm::instantBound(filters.data_from())});
        }
        if (!filters.data_to().empty()) {
            sql += " AND " + edited + " <= " + orm::instantOf("CAST(:end_date AS TEXT)");
            bound.push_back({":end_date", orm::instantBound(filters.data_to())});
        }
        // The limit comes after the ordering, so the direction also decides which results are
        // returned: with ten matches and a limit of three, the two directions give different ids.
        sql += " " + entities::orderByInstant("t_CalibrationResults.created_at_ts", !filters.asc_sort(), "t_CalibrationResults.id") + " LIMIT :limit";
        orm::SqlQuery statement(sql);
        for (const auto& b : bound) statement.bind(b.placeholder, b.value);
        const QSqlError e = orm::call_query(statement, &db);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        for (int i = 0; i < statement.getSqlResultRowCount(); ++i) {
            response->add_uuids(statement.getSqlResultAt(i, 0).toString().toStdString());
        }
        status->set_successfull(true);
    });
}

}  // namespace korvane::dblayer
