/*
 * Stores each setting as one item row plus a version row for every write, and serves the reads,
 * updates and creates on them. The public methods are thin: they pick a Kind or fill a NewRecord,
 * convert between message and JSON, and hand over to the shared read, update and create helpers,
 * which work inside runOperation and report through a RequestStatus. An update leaves old versions
 * alone: it inserts a new one and points the item's current_version_id at it, and read follows
 * that pointer. Item and version are written in one WriteScope, so the pointer and its target are
 * stored together.
 */
#include "dblayer/ApplicationSettingsManagement.h"

#include <optional>
#include <string>

#include "constants/UserManagementDefaults.h"
#include "datastructures/SettingsRecords.h"
#include "dblayer/DbStatus.h"
#include "dblayer/SettingsPayloadCheck.h"
#include "entities/ApplicationSettings.h"
#include "entities/VersionCount.h"
#include "orm/Dao.h"
#include "orm/Transaction.h"

namespace korvane::dblayer {

namespace ds = korvane::datastructures;

namespace {

// Reported when a stored payload does not parse; the text below is for a payload that could not be
// produced for writing.
const char* const kReadFailedText = "Failed to convert json string to proto message";
const char* const kWriteFailedText = "Failed to convert proto message to json string";
// Shared by reads that cannot parse, writes without a payload and refused generic payloads.
constexpr int kUnreadablePayloadCode = 500;
constexpr int kNotFoundCode = 404;
constexpr int kAlreadyExistsCode = 409;

// How a read answers in the version header.
enum class HeaderForm {
    kItemAndVersion,  // itemUuid the item, itemVersionUuid the version (date and time)
    kVersionAsItem,   // itemUuid the version, no itemVersionUuid
    kFull,            // item, name, version, creator and editor (generic and network)
};

// The traits by which read and update treat one setting differently from another; create gets its
// choices through NewRecord instead.
struct Kind {
    std::string name;
    bool reportsMissing;  // 404 "Settings not found"; otherwise a missing record leaves the status as it was
    HeaderForm header;
    bool updatesInPlace;  // keeps the item's predefined flag
};

// Kinds built here do not update in place, so an update clears the predefined flag. Language
// settings, for example, are created with the flag true, and their first update stores false.
Kind typedKind(const std::string& name, bool reportsMissing, HeaderForm header = HeaderForm::kVersionAsItem) {
    return {name, reportsMissing, header, false};
}
const Kind kDateTime = typedKind(constants::DATE_TIME_SETTINGS, false, HeaderForm::kItemAndVersion);
const Kind kUserManagement = typedKind(constants::USER_MANAGEMENT_SETTINGS, false);
const Kind kKeyboardLayout = typedKind(constants::KEYBOARD_LAYOUT_SETTINGS, false);
const Kind kAuditTrail = typedKind(constants::AUDIT_TRAIL_SETTINGS, false);
const Kind kLanguage = typedKind(constants::LANGUAGE_SETTINGS, false);
// From here on a missing record is an error with code 404, for reads and updates alike.
const Kind kDataExport = typedKind(constants::SYSTEM_EXPORT_SETTINGS, true);
const Kind kDisplay = typedKind(constants::DISPLAY_SCREEN_SETTINGS, true);
const Kind kCsvExport = typedKind(constants::CSV_EXPORT_SETTINGS, true);
// Built directly because typedKind cannot turn on updatesInPlace.
const Kind kNetwork{constants::NETWORK_SETTINGS, true, HeaderForm::kFull, true};
// Built per call, since the name comes from the request. The traits equal those of the network
// settings, so both paths treat that record alike.
Kind genericKind(const std::string& name) { return {name, true, HeaderForm::kFull, true}; }

// Qt's default form puts braces around the id. The ids in headers and in current_version_id carry
// them, and fromString reads that form back.
std::string textOf(const QUuid& id) { return id.toString().toStdString(); }
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }
// A write that names no user was made by the default user (user management off).
QUuid userOf(const std::string& text) {
    // fromString gives a null id for malformed text as well as for empty text, so both end up as
    // the default user.
    const QUuid user = uuidOf(text);
    return user.isNull() ? uuidOf(constants::DEFAULT_USER_ID) : user;
}

// The first item of the name (byte for byte) in the order the database returns them; null
// when there is none (reported as the kind says) or the load failed (reported).
std::shared_ptr<ApplicationSettings> findApplicationSettingsByName(QSqlDatabase& db, const std::string& name,
                                                                   bool reportsMissing, RequestStatus* status) {
    std::vector<std::shared_ptr<ApplicationSettings>> items;
    orm::SqlQuery query;
    query.where("settings_name").isEqualTo(QString::fromStdString(name));
    const QSqlError e = orm::fetch_by_query(query, items, &db);
    if (e.isValid()) {
        // Null alone does not tell a failed load from a missing item; a caller that must know
        // looks for an error in the status.
        setStatusFromSqlError(e, status, "");
        return nullptr;
    }
    if (!items.empty()) return items.front();
    if (reportsMissing) setStatusError(status, "Settings not found", kNotFoundCode, "");
    return nullptr;
}

// Both halves are filled by hand from one joined row. The version's link back to its item is not
// set, so take the item from here.
struct Record {
    std::shared_ptr<ApplicationSettings> item;
    ApplicationSettings_version version;
};

// The record of the kind with its version in force, in one statement: the first item of the
// name and the version that its current_version_id names.
const char* const kReadRecordSql =
    "SELECT i.ApplicationSettings_id, i.current_version_id, i.created_at_ts, i.created_by_user_uuid, "
    "i.predefined, v.ApplicationSettings_version_id, v.version, v.edited_by_user_uuid, v.edited_at_ts, "
    "v.settings_value FROM t_ApplicationSettings i LEFT JOIN t_ApplicationSettings_version v "
    "ON v.ApplicationSettings_version_id = i.current_version_id WHERE i.settings_name = :name LIMIT 1";

// Returns nothing in three cases: the query failed, there is no item, or the item's current
// version is missing. The first and last always set an error; the second does so as the kind says.
std::optional<Record> readRecord(QSqlDatabase& db, const Kind& kind, RequestStatus* status) {
    orm::SqlQuery query{QString(kReadRecordSql)};
    query.bind(":name", QString::fromStdString(kind.name));
    const QSqlError e = orm::call_query(query, &db);
    if (e.isValid()) {
        setStatusFromSqlError(e, status, "");
        return std::nullopt;
    }
    if (query.getSqlResultRowCount() == 0) {
        if (kind.reportsMissing) setStatusError(status, "Settings not found", kNotFoundCode, "");
        return std::nullopt;
    }
    // Columns are read by position in kReadRecordSql, so a change to its select list must be
    // matched by the indexes below.
    const auto at = [&query](int column) { return query.getSqlResultAt(0, column); };
    // The LEFT JOIN keeps the item's row even when no version matches, which separates this case
    // from a missing item. It is an error for every kind, also for those that stay silent about a
    // missing record.
    if (at(5).isNull()) {  // the item names a version that does not exist
        setStatusFromSqlError(orm::noDataError("t_ApplicationSettings_version"), status, "");
        return std::nullopt;
    }
    auto item = std::make_shared<ApplicationSettings>(QUuid::fromString(at(0).toString()));
    item->setcurrent_version_id(at(1).toString().toStdString());
    item->setcreated_at_ts(at(2).toString().toStdString());
    item->setcreated_by_user_uuid(QUuid::fromString(at(3).toString()));
    // The name is not selected; the query matched on it, so the kind's name is the stored one.
    item->setsettings_name(kind.name);
    item->setpredefined(at(4).toBool());
    Record record{item, ApplicationSettings_version(QUuid::fromString(at(5).toString()))};
    record.version.setversion(at(6).toString().toStdString());
    record.version.setedited_by_user_uuid(QUuid::fromString(at(7).toString()));
    record.version.setedited_at_ts(at(8).toString().toStdString());
    record.version.setsettings_value(at(9).toString().toStdString());
    return record;
}

// Writes version number, editor and edit time in every form; the form decides about the ids, the
// name and the creator. With item A and version V, kVersionAsItem puts V into itemUuid, while the
// other two put A there and V into itemVersionUuid.
void fillHeader(proto::korvane::ds::common::VersionHeader* header, const Record& r, HeaderForm form) {
    const std::string versionId = textOf(r.version.getApplicationSettings_version_id());
    header->set_itemuuid(form == HeaderForm::kVersionAsItem ? versionId : textOf(r.item->getApplicationSettings_id()));
    if (form != HeaderForm::kVersionAsItem) header->set_itemversionuuid(versionId);
    header->set_version(r.version.getversion());
    header->set_editedbyuseruuid(textOf(r.version.getedited_by_user_uuid()));
    header->set_editedatts(r.version.getedited_at_ts());
    // The shorter forms do not touch name and creator, so whatever the payload's own header held
    // there remains.
    if (form != HeaderForm::kFull) return;
    header->set_name(r.item->getsettings_name());
    header->set_createdbyuseruuid(textOf(r.item->getcreated_by_user_uuid()));
    header->set_createdatts(r.item->getcreated_at_ts());
}

// Stores the item and its new version together, returning the first error or the result of the
// commit. Callers set current_version_id beforehand.
QSqlError writeItemAndVersion(QSqlDatabase& db, ApplicationSettings& item, ApplicationSettings_version& version,
                              bool newItem) {
    orm::WriteScope scope(db);
    if (scope.openError().isValid()) return scope.openError();
    // The item goes first because the version refers to it. Until the next line the item names a
    // version that is not there yet, so the two writes must stay in one scope.
    QSqlError e = newItem ? orm::insert(item, &db) : orm::update(item, &db);
    if (!e.isValid()) e = orm::insert(version, &db);
    if (e.isValid()) return e;  // the scope rolls back
    return scope.commit();
}

// Reads the record of the kind into the reply: fill parses the payload into the settings
// and answers whether it could; a missing scan-kind record leaves the reply without status.
template <class Response, class Settings, class Fill>
void read(BaseDbManagementLayer& layer, const Kind& kind, Response* reply, Settings* (Response::*target)(), Fill fill) {
    // Creates the status inside the reply, so it has to be removed again at the end when the
    // answer is to have none.
    RequestStatus* status = reply->mutable_status();
    // Stays false when the lambda does not run, so a status set before it is kept.
    bool missing = false;
    runOperation(layer, status, [&](QSqlDatabase& db) {
        const auto record = readRecord(db, kind, status);
        if (!record) {
            // readRecord returns nothing for a failure and for a missing record; the absence of an
            // error tells that it was merely missing.
            missing = !kind.reportsMissing && !status->has_error();
            return;
        }
        // Parsing goes into a local message, so a payload that fails to parse leaves the reply's
        // settings unset.
        Settings settings;
        if (!fill(record->version.getsettings_value(), *record->item, &settings)) {
            setStatusError(status, kReadFailedText, kUnreadablePayloadCode, "");
            return;
        }
        // Follows the parse because a payload may bring its own header; the values from the rows
        // must win over it.
        fillHeader(settings.mutable_header(), *record, kind.header);
        *(reply->*target)() = std::move(settings);
        status->set_successfull(true);
    });
    // Waits until the operation is over, since the lambda and runOperation use the status pointer,
    // which must not be used after this.
    if (missing) reply->clear_status();
}

// For kinds whose settings come from the payload alone; kinds that need the item or a special step
// pass their own fill to read.
template <class Response, class Settings>
void readTyped(BaseDbManagementLayer& layer, const Kind& kind, Response* reply, Settings* (Response::*target)()) {
    read(layer, kind, reply, target, [](const std::string& value, const ApplicationSettings&, Settings* settings) {
        return ds::settingsFromJson(value, settings);
    });
}

// Appends a version with the payload to the record of the kind.
void update(BaseDbManagementLayer& layer, const Kind& kind, const proto::korvane::ds::common::VersionHeader& header,
            const std::optional<std::string>& payload, RequestStatus* status) {
    runOperation(layer, status, [&](QSqlDatabase& db) {
        // For a kind that does not report missing records, an update without a record ends here
        // with neither an error nor success set by this function.
        auto found = findApplicationSettingsByName(db, kind.name, kind.reportsMissing, status);
        if (!found) return;
        // Checked after the lookup, so a missing record is reported ahead of a missing payload;
        // create checks in the opposite order.
        if (!payload) return setStatusError(status, kWriteFailedText, kUnreadablePayloadCode, "");
        // The copy carries over id, creator and creation time, so the update writes those back
        // unchanged.
        auto item = std::make_shared<ApplicationSettings>(*found);
        // Kinds that update in place skip this and keep the flag the record was created with.
        if (!kind.updatesInPlace) {
            item->setsettings_name(kind.name);
            item->setpredefined(false);
        }
        // Every update gets a fresh version id; the version ids in the header are not read.
        const QUuid versionId = QUuid::createUuid();
        item->setcurrent_version_id(textOf(versionId));

        ApplicationSettings_version version(versionId);
        std::string number;
        // The number is fetched before the new row is inserted, and the version in the caller's
        // header is ignored. A failure here returns before anything is written.
        const QSqlError counted = entities::nextVersionByCount<ApplicationSettings_version>(
            "ApplicationSettings_id", QString::fromStdString(textOf(item->getApplicationSettings_id())), number, &db);
        if (counted.isValid()) return setStatusFromSqlError(counted, status, "");
        version.setversion(number);
        version.setApplicationSettings_id(item);
        version.setsettings_value(*payload);
        // The acting user of an update is read from the header's created-by field; without a valid
        // id there, the default user is recorded.
        version.setedited_by_user_uuid(userOf(header.createdbyuseruuid()));
        // The edit time comes from the clock here, whereas create takes its times from the header.
        version.setedited_at_ts(currentTimestamp());
        const QSqlError e = writeItemAndVersion(db, *item, version, false);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        // Removes an error the caller's status may still hold, so that success is not reported
        // next to an old error.
        status->clear_error();
        status->set_successfull(true);
    });
}

// Holds references to the name and the header, so it must not outlive the settings it was built
// from. Callers build it within the call to create; the payload is its own copy.
struct NewRecord {
    const std::string& name;
    bool predefined;
    const proto::korvane::ds::common::VersionHeader& header;
    std::optional<std::string> payload;
    bool editedAsCreated;  // the first version's editor and time are the creator's
};

// Inserts a new item with its first version under the ids given by the caller, after making sure
// the name is free.
void create(BaseDbManagementLayer& layer, const NewRecord& r, RequestStatus* status, const QUuid& itemId,
            const QUuid& versionId) {
    runOperation(layer, status, [&](QSqlDatabase& db) {
        // Comes first because it needs no database work.
        if (!r.payload) return setStatusError(status, kWriteFailedText, kUnreadablePayloadCode, "");
        // A separate status keeps the outcome of the lookup away from the caller's, since finding
        // nothing is the desired result here.
        RequestStatus lookup;
        if (findApplicationSettingsByName(db, r.name, false, &lookup)) {
            return setStatusError(status, "Settings already exist", kAlreadyExistsCode, r.name);
        }
        // A null result may also mean that the lookup failed. Without this check, a failed query
        // would be taken for a free name and the insert would go ahead.
        if (lookup.has_error()) {
            *status = lookup;
            return;
        }
        auto item = std::make_shared<ApplicationSettings>(itemId);
        item->setcurrent_version_id(textOf(versionId));
        item->setsettings_name(r.name);
        item->setpredefined(r.predefined);
        // Creation time and, further down, the version number are taken from the header as given,
        // so the caller must fill them in; nothing is generated here.
        item->setcreated_at_ts(r.header.createdatts());
        item->setcreated_by_user_uuid(userOf(r.header.createdbyuseruuid()));

        ApplicationSettings_version version(versionId);
        version.setApplicationSettings_id(item);
        version.setversion(r.header.version());
        version.setsettings_value(*r.payload);
        // With editedAsCreated the header's edited-by and edited-at are ignored. Otherwise they
        // are used, and an empty editor becomes the default user.
        version.setedited_by_user_uuid(
            userOf(r.editedAsCreated ? r.header.createdbyuseruuid() : r.header.editedbyuseruuid()));
        version.setedited_at_ts(r.editedAsCreated ? r.header.createdatts() : r.header.editedatts());
        const QSqlError e = writeItemAndVersion(db, *item, version, true);
        if (e.isValid()) return setStatusFromSqlError(e, status, "");
        status->set_successfull(true);
    });
}

// Marks the record as predefined and takes editor and edit time from the header. Settings that
// differ in either point call create themselves.
template <class Settings>
void createTyped(BaseDbManagementLayer& layer, const Kind& kind, const Settings& settings, RequestStatus* status,
                 const QUuid& itemId, const QUuid& versionId) {
    create(layer, {kind.name, true, settings.header(), ds::settingsToJson(settings), false}, status, itemId,
           versionId);
}

// Passes the header beside the payload because update takes the acting user from it.
template <class Settings>
void updateTyped(BaseDbManagementLayer& layer, const Kind& kind, const Settings& settings, RequestStatus* status) {
    update(layer, kind, settings.header(), ds::settingsToJson(settings), status);
}

}  // namespace

// Takes over ownership of the connection and hands it to the base layer.
ApplicationSettingsManagement::ApplicationSettingsManagement(std::unique_ptr<QSqlDatabase> database)
    : BaseDbManagementLayer(std::move(database)) {}

void ApplicationSettingsManagement::GetDateTimeSettings(DateTimeSettingsResponse* reply) {
    // Needs its own fill because the predefined flag is part of the message but is kept in the
    // item row.
    read(*this, kDateTime, reply, &DateTimeSettingsResponse::mutable_datetimesettings,
         [](const std::string& value, const ApplicationSettings& item, DateTimeSettings* settings) {
             if (!ds::settingsFromJson(value, settings)) return false;
             // Set after the parse, so the row's flag replaces whatever the payload said. After a
             // create with true and one update, this read answers false, because the update
             // cleared the flag in the row.
             settings->set_predefined(item.getpredefined());
             return true;
         });
}
void ApplicationSettingsManagement::UpdateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status) {
    updateTyped(*this, kDateTime, settings, status);
}
void ApplicationSettingsManagement::CreateDateTimeSettings(const DateTimeSettings& settings, RequestStatus* status,
                                                           const QUuid& itemId, const QUuid& versionId) {
    // The caller decides on the predefined flag here, while createTyped would force it to true.
    create(*this, {kDateTime.name, settings.predefined(), settings.header(), ds::settingsToJson(settings), false},
           status, itemId, versionId);
}

void ApplicationSettingsManagement::GetUserManagementSettings(UserManagementSettingsResponse* reply) {
    // The member pointer tells read which field of the reply to fill; it is called only once the
    // payload has been parsed.
    readTyped(*this, kUserManagement, reply, &UserManagementSettingsResponse::mutable_usermanagementsettings);
}
void ApplicationSettingsManagement::UpdateUserManagementSettings(const UserManagementSettings& settings,
                                                                 RequestStatus* status) {
    // Saves the settings as a new version and clears the predefined flag that the create set.
    updateTyped(*this, kUserManagement, settings, status);
}
void ApplicationSettingsManagement::CreateUserManagementSettings(const UserManagementSettings& settings,
                                                                 RequestStatus* status, const QUuid& itemId,
                                                                 const QUuid& versionId) {
    createTyped(*this, kUserManagement, settings, status, itemId, versionId);
}

void ApplicationSettingsManagement::GetGenericSetting(const GenericSettingRequest& request,
                                                      GenericSettingResponse* reply) {
    // The name may also be that of a typed record, which then comes back as JSON with the full
    // header. A name without a record gives code 404.
    read(*this, genericKind(request.name()), reply, &GenericSettingResponse::mutable_setting,
         [](const std::string& value, const ApplicationSettings& item, GenericSetting* setting) {
             setting->set_name(item.getsettings_name());
             // The payload is passed on unparsed, so this read cannot fail on its content.
             setting->set_json_payload(value);
             return true;
         });
}

namespace {
// A generic write stores only what the reader of its record can read back.
bool genericPayloadRefused(const proto::korvane::ds::appsettings::GenericSetting& setting, RequestStatus* status) {
    // Depends on the name: the same payload may be accepted for one setting and refused for
    // another.
    if (payloadReadsAsItsRecord(setting.name(), setting.json_payload())) return false;
    setStatusError(status, unreadablePayloadText(setting.name()), kUnreadablePayloadCode, setting.name());
    return true;
}
}  // namespace

void ApplicationSettingsManagement::UpdateGenericSetting(const GenericSetting& setting, RequestStatus* status) {
    // Runs before the lookup, so a refused payload is reported even when no record of that name
    // exists.
    if (genericPayloadRefused(setting, status)) return;
    update(*this, genericKind(setting.name()), setting.header(), setting.json_payload(), status);
}
void ApplicationSettingsManagement::CreateGenericSetting(const GenericSetting& setting, RequestStatus* status,
                                                         const QUuid& itemId, const QUuid& versionId) {
    if (genericPayloadRefused(setting, status)) return;
    // Generic records start as predefined, and since genericKind updates in place, later updates
    // leave that flag as it is.
    create(*this, {setting.name(), true, setting.header(), setting.json_payload(), false}, status, itemId, versionId);
}

void ApplicationSettingsManagement::GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* reply) {
    // Before the first create this answers with a reply that has no status, not with an error.
    readTyped(*this, kKeyboardLayout, reply, &KeyboardLayoutSettingsResponse::mutable_keyboardlayoutsettings);
}
void ApplicationSettingsManagement::UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& settings,
                                                                 RequestStatus* status) {
    // Without an existing record nothing is stored, and update itself sets neither success nor an
    // error.
    updateTyped(*this, kKeyboardLayout, settings, status);
}
void ApplicationSettingsManagement::CreateKeyboardLayoutSettings(const KeyboardLayoutSettings& settings,
                                                                 RequestStatus* status, const QUuid& itemId,
                                                                 const QUuid& versionId) {
    createTyped(*this, kKeyboardLayout, settings, status, itemId, versionId);
}

void ApplicationSettingsManagement::GetNetworkSettings(NetworkSettingsResponse* reply) {
    // Like a typed read, except that the header parsed from the payload is dropped.
    read(*this, kNetwork, reply, &NetworkSettingsResponse::mutable_network_settings,
         [](const std::string& value, const ApplicationSettings&, NetworkSettings* settings) {
             if (!ds::settingsFromJson(value, settings)) return false;
             // Leaves fillHeader an empty header, so the reply shows only what the item and
             // version rows hold.
             settings->clear_header();
             return true;
         });
}
void ApplicationSettingsManagement::UpdateNetworkSettings(const NetworkSettings& settings, RequestStatus* status) {
    // kNetwork updates in place, so the predefined flag survives, unlike with most typed settings.
    updateTyped(*this, kNetwork, settings, status);
}
void ApplicationSettingsManagement::CreateNetworkSettings(const NetworkSettings& settings, RequestStatus* status,
                                                          const QUuid& itemId, const QUuid& versionId) {
    // The last argument makes the creator also the first editor: editor and edit time in the
    // header are not used.
    create(*this, {kNetwork.name, true, settings.header(), ds::settingsToJson(settings), true}, status, itemId,
           versionId);
}

void ApplicationSettingsManagement::GetAuditTrailSettings(AuditTrailSettingsResponse* reply) {
    // The header's itemUuid carries the version's id here, so it cannot be used to look up the
    // item.
    readTyped(*this, kAuditTrail, reply, &AuditTrailSettingsResponse::mutable_audittrailsettings);
}
void ApplicationSettingsManagement::UpdateAuditTrailSettings(const AuditTrailSettings& settings,
                                                             RequestStatus* status) {
    updateTyped(*this, kAuditTrail, settings, status);
}
void ApplicationSettingsManagement::CreateAuditTrailSettings(const AuditTrailSettings& settings, RequestStatus* status,
                                                             const QUuid& itemId, const QUuid& versionId) {
    // The version number in the header becomes the first version's number; later updates get
    // theirs from the stored versions.
    createTyped(*this, kAuditTrail, settings, status, itemId, versionId);
}

// One record for every data type: the request is not read.
void ApplicationSettingsManagement::GetDataExportSettings(const DataTransferSettingRequest&,
                                                          DataTransferSettingResponse* reply) {
    // A missing record is an error with code 404 here.
    readTyped(*this, kDataExport, reply, &DataTransferSettingResponse::mutable_datatransfer_setting);
}
void ApplicationSettingsManagement::UpdateDataExportSettings(const DataTransferSetting& settings,
                                                             RequestStatus* status) {
    // The update sets the predefined flag to false, which is also how the create leaves it, so it
    // does not change here.
    updateTyped(*this, kDataExport, settings, status);
}
void ApplicationSettingsManagement::CreateDataExportSettings(const DataTransferSetting& settings, RequestStatus* status,
                                                             const QUuid& itemId, const QUuid& versionId) {
    // The one record that is never predefined: its export target is the user's to choose.
    create(*this, {kDataExport.name, false, settings.header(), ds::settingsToJson(settings), false}, status, itemId,
           versionId);
}

void ApplicationSettingsManagement::GetDisplaySettings(DisplaySettingsResponse* reply) {
    // A missing record answers with code 404, so the status is always kept in the reply.
    readTyped(*this, kDisplay, reply, &DisplaySettingsResponse::mutable_displaysettings);
}
void ApplicationSettingsManagement::UpdateDisplaySettings(const DisplaySettings& settings, RequestStatus* status) {
    // With no record stored this fails with code 404 and writes nothing; the create has to come
    // first.
    updateTyped(*this, kDisplay, settings, status);
}
void ApplicationSettingsManagement::CreateDisplaySettings(const DisplaySettings& settings, RequestStatus* status,
                                                          const QUuid& itemId, const QUuid& versionId) {
    // A second create fails with code 409 and leaves the stored settings as they are.
    createTyped(*this, kDisplay, settings, status, itemId, versionId);
}

void ApplicationSettingsManagement::GetCSVExportSettings(CSVExportSettingsResponse* reply) {
    // Fails with code 500 when the stored payload does not parse, and leaves the settings field
    // unset.
    readTyped(*this, kCsvExport, reply, &CSVExportSettingsResponse::mutable_csvexportsettings);
}
void ApplicationSettingsManagement::UpdateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status) {
    // Earlier versions stay in the table; later reads return the new one because the item now
    // points to it.
    updateTyped(*this, kCsvExport, settings, status);
}
void ApplicationSettingsManagement::CreateCSVExportSettings(const CSVExportSettings& settings, RequestStatus* status,
                                                            const QUuid& itemId, const QUuid& versionId) {
    createTyped(*this, kCsvExport, settings, status, itemId, versionId);
}

void ApplicationSettingsManagement::GetLanguageSettings(LanguageSettingsResponse* reply) {
    // A missing record yields a reply without a status, so callers can tell it from a failed read,
    // which carries an error.
    readTyped(*this, kLanguage, reply, &LanguageSettingsResponse::mutable_languagesettings);
}
void ApplicationSettingsManagement::UpdateLanguageSettings(const LanguageSettings& settings, RequestStatus* status) {
    // As the kind does not report missing records, a caller should take the update as done only
    // when success is set.
    updateTyped(*this, kLanguage, settings, status);
}
void ApplicationSettingsManagement::CreateLanguageSettings(const LanguageSettings& settings, RequestStatus* status,
                                                           const QUuid& itemId, const QUuid& versionId) {
    // Both ids come from the caller and are stored unchanged, as the item's key and as the version
    // it points to.
    createTyped(*this, kLanguage, settings, status, itemId, versionId);
}

}  // namespace korvane::dblayer
