/*
 * Keeps a QML-visible error state and fetched flag, polls the backend with a timer and builds
 * audit-trail entries. The setters store a value first and emit its change signal after, and stay
 * silent when nothing changed. startFetchBackendDataTimer() fixes the options for later ticks;
 * each time-out reaches onFetchTimer(), which calls the virtual fetchBackendData(). The two log
 * functions build an entry through the static auditEntry() or productAuditEntry() and hand it to
 * the audit client the controller shares.
 */
#include "frontend/core/services/BaseController.h"

#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "constants/TimeFormats.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

#include <QUuid>

namespace korvane::frontend {

namespace audit = proto::korvane::ds::audittrail;

// A null auditTrailClient is allowed: the two log functions then return without building an entry.
BaseController::BaseController(const QString& objectName, QObject* parent,
                               std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient)
    : QObject(parent), auditClient(std::move(auditTrailClient)) {
    setObjectName(objectName);
}

// Gives up this controller's share of the client, which lives on while another owner holds it.
BaseController::~BaseController() { auditClient.reset(); }

bool BaseController::resetController() { return true; }

// The base has nothing to fetch, so it ignores the force flag, marks the data as fetched and
// reports success. An override that does not call it has to set the flag itself, and its return
// value decides whether onFetchTimer() logs a failure.
bool BaseController::fetchBackendData(bool) {
    setIsBackendDataFetched(true);
    return true;
}

void BaseController::onLanguageChanged() {}

void BaseController::startFetchBackendDataTimer(unsigned int interval_in_ms, bool force_fetch, bool single_shot,
                                                bool do_failed_log) {
    // The connection is made once per controller. Connecting on each start would add another call
    // of onFetchTimer() per tick: after three starts, one tick would fetch three times.
    std::call_once(connectOnce,
                   [this] { connect(&fetchTimer, &QTimer::timeout, this, &BaseController::onFetchTimer); });
    // The options are stored before the timer starts because the time-out signal carries no
    // arguments; onFetchTimer() reads them from these members. A later start replaces them and
    // restarts a running timer with the new interval.
    forceFetch = force_fetch;
    logFailedFetch = do_failed_log;
    fetchTimer.setInterval(static_cast<int>(interval_in_ms));
    fetchTimer.setSingleShot(single_shot);
    fetchTimer.start();
}

void BaseController::stopFetchBackendDataTimer() { fetchTimer.stop(); }

bool BaseController::isFetchBackendDataTimerActive() const { return fetchTimer.isActive(); }

void BaseController::onFetchTimer() {
    // The fetch stands left of the && so that it runs on every tick, even with failure logging
    // off.
    if (!fetchBackendData(forceFetch) && logFailedFetch) {
        korvane::logging::logWarning() << objectName().toUtf8().constData() << " : timer fetch data failed";
    }
}

// The flag is cleared before the text, so a slot directly connected to has_error_Changed still
// reads the old message.
void BaseController::resetError() {
    setHasError(false);
    setErrorMessage(QString());
}

void BaseController::setHasError(bool value) {
    // An unchanged value emits nothing, so QML bindings are not evaluated again for repeated
    // calls, such as resetError() without an error.
    if (errorFlag == value) return;
    errorFlag = value;
    emit has_error_Changed();
}

void BaseController::setErrorMessage(const QString& text) {
    // An empty and a null text count as equal.
    if (message == text || (message.isEmpty() && text.isEmpty())) return;
    message = text;
    emit error_message_Changed();
}

// Each half emits its own signal and only if it changed: a second error with another text changes
// the message alone, and has_error_Changed stays silent.
void BaseController::setError(bool hasError, const QString& text) {
    setHasError(hasError);
    setErrorMessage(text);
}

void BaseController::setIsBackendDataFetched(bool value) {
    if (fetched == value) return;
    fetched = value;
    emit is_bcakend_data_fetched_Changed();
}

namespace {

// The part common to both kinds of entry: id, time, user, item and details. The caller adds the
// event and the description.
audit::AuditTrail entryFor(const proto::korvane::ds::common::ItemVersionUuidPair& user, const std::string& item,
                           const std::map<std::string, std::string>& details) {
    audit::AuditTrail entry;
    // The entry's own id, so that the backend stores it once however often it is sent, and the
    // time of what it records.
    entry.set_log_id(QUuid::createUuid().toString().toStdString());
    entry.set_ts_at(korvane::utils::getCurrentTimeString(korvane::constants::TIMESTAMP_FORMAT));
    entry.mutable_useruuidpair()->set_itemuuid(user.itemuuid());
    entry.mutable_useruuidpair()->set_versionuuid(user.versionuuid());
    entry.set_item(item);
    entry.set_comments("-");
    auto* list = entry.mutable_detailslist();
    // The map is walked in key order, so the details are listed sorted by key and each key occurs
    // once, whatever order the caller inserted them in.
    for (const auto& [key, value] : details) {
        auto* detail = list->add_detailskeyvaluelist();
        detail->set_key(key);
        detail->set_value(value);
    }
    return entry;
}

}  // namespace

void BaseController::logAuditTrail(const proto::korvane::ds::common::ItemVersionUuidPair& user,
                                   const google::protobuf::Message& description, audit::EventType event,
                                   const std::string& item, const std::map<std::string, std::string>& details,
                                   const std::string& value, const std::string& previousValue) {
    // Checked before the entry is built, so a controller without a client does no work here.
    if (!auditClient) return;
    auditClient->SendAuditTrail(auditEntry(user, description, event, item, details, value, previousValue));
}

audit::AuditTrail BaseController::auditEntry(const proto::korvane::ds::common::ItemVersionUuidPair& user,
                                             const google::protobuf::Message& description, audit::EventType event,
                                             const std::string& item, const std::map<std::string, std::string>& details,
                                             const std::string& value, const std::string& previousValue) {
    audit::AuditTrail entry = entryFor(user, item, details);
    entry.set_event(event);
    // The event decides which arguments end up in the description. Status events use value, user,
    // role and settings events use description, and the changed date-time uses value,
    // previousValue and description together. A new event needs its own case here to carry a
    // description.
    switch (event) {
        case audit::kUserLogout:
        case audit::kUserLogin:
        case audit::kDeviceStarted:
        case audit::kAuditTrail:
        case audit::kBufferDataImported:
        case audit::kBufferDataExported:
        case audit::kSystemDataImported:
        case audit::kSystemDataExported:
        case audit::kMethodDataImported:
        case audit::kMethodDataExported:
        case audit::kSoftwareUpdate:
        case audit::kLogDataExported:
        case audit::kLogDataImported: {
            // These events carry only a text, so value is wrapped in a status message; description
            // and previousValue are ignored. A login with value "ok" is packed as a status message
            // holding "ok".
            audit::AuditTrailStatusMessage status;
            status.set_status(value);
            entry.mutable_description()->PackFrom(status);
            break;
        }
        case audit::kUserCreated:
        case audit::kUserUpdate:
        case audit::kUserLocked:
        case audit::kRoleCreated:
        case audit::kRoleUpdated:
        case audit::kRoleDeleted:
        case audit::kDateTimeSettingsUpdated:
        case audit::kDateTimeError:
            // The caller's message is packed as it is, together with its type name, so the reader
            // can tell which message it holds.
            entry.mutable_description()->PackFrom(description);
            break;
        case audit::kDateTimeValueUpdated: {
            audit::AuditTrailDateTimeUpdated updated;
            updated.set_old_date_time(previousValue);
            updated.set_new_date_time(value);
            // For this event the description is the date-time settings' pair.
            if (const auto* settings = dynamic_cast<const proto::korvane::ds::common::ItemVersionUuidPair*>(&description)) {
                updated.mutable_datetimesettingsuuidpair()->set_itemuuid(settings->itemuuid());
                updated.mutable_datetimesettingsuuidpair()->set_versionuuid(settings->versionuuid());
            }
            entry.mutable_description()->PackFrom(updated);
            break;
        }
        // Other events are sent with the common fields and the event, but without a description.
        default:
            break;
    }
    return entry;
}

void BaseController::logProductAuditTrail(const proto::korvane::ds::common::ItemVersionUuidPair& user,
                                          const google::protobuf::Message& description,
                                          const std::string& productEvent, const std::string& item,
                                          const std::map<std::string, std::string>& details,
                                          const google::protobuf::Message* descriptionOverride) {
    if (!auditClient) return;
    // The override replaces the description completely; the two are not merged. It is only read
    // during this call, so the caller keeps ownership.
    const audit::AuditTrail entry =
        productAuditEntry(user, descriptionOverride ? *descriptionOverride : description, productEvent, item, details);
    auditClient->SendAuditTrail(entry);
}

audit::AuditTrail BaseController::productAuditEntry(const proto::korvane::ds::common::ItemVersionUuidPair& user,
                                                    const google::protobuf::Message& description,
                                                    const std::string& productEvent, const std::string& item,
                                                    const std::map<std::string, std::string>& details) {
    // A product event is a free text in its own field; the event enum is not set here. Unlike in
    // auditEntry(), the description is packed for each event.
    audit::AuditTrail entry = entryFor(user, item, details);
    entry.set_product_event(productEvent);
    entry.mutable_description()->PackFrom(description);
    return entry;
}

}  // namespace korvane::frontend
