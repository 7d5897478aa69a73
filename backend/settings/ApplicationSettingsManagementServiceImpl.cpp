/*
 * Answers the settings calls by running each handler's work as a lambda inside serveAs, which is
 * given the log name, the request and the reply. Reads go straight to the store, while writes may
 * first pass a permission check, a rule on the value, or a rule that ties user management to the
 * audit trail. A failed check fills the reply's status and returns before the store is written.
 * Generic writes go through genericWritePermitted, which reads the JSON payload as the typed
 * record it names and asks the matching questions. Writes that can touch either switch hold
 * switchesMutex from the first check to the store call.
 */
#include "settings/ApplicationSettingsManagementServiceImpl.h"

#include "constants/SettingsNames.h"
#include "constants/UserManagementDefaults.h"
#include "datastructures/SettingsRecords.h"
#include "dblayer/SettingsPayloadCheck.h"
#include "settings/AuditTrailNeedsUserManagement.h"
#include "settings/AuditTrailStaysOn.h"
#include "settings/TransferSettingsCheck.h"

#include <map>

namespace constants = korvane::constants;

namespace {

// The name each handler's log lines begin with.
std::string logName(const char* rpc) { return std::string("ApplicationSettingsManagementServiceImpl::") + rpc; }

// Shared by the typed update, the typed create, the generic write and the service-code path, so
// that the same refusal reads the same on each of them.
const char* const USER_MANAGEMENT_STAYS_ON_TEXT = "User management stays on while the audit trail is active";

// Clears the status first, so that nothing an earlier call left in it survives beside the refusal.
// The gRPC call itself is not failed here: the caller learns of the refusal from the success flag
// and the error text.
void refuse(::proto::korvane::ds::status::RequestStatus* status, const std::string& text) {
    status->Clear();
    status->set_successfull(false);
    status->mutable_error()->set_text(text);
}

// The permission that guards the typed write of each record name; a generic write of that
// name is held to it as well. Records missing here have no guarded typed write.
const std::string* typedRecordPermission(const std::string& name) {
    // Built once, on the first call, and C++ makes that initialisation thread-safe. The values are
    // pointers to the permission constants, not copies, so those constants have to outlive the
    // map.
    static const std::map<std::string, const std::string*> permissions{
        {constants::USER_MANAGEMENT_SETTINGS, &constants::PERMISSION_USER_MANAGEMENT_NAME},
        {constants::AUDIT_TRAIL_SETTINGS, &constants::PERMISSION_AUDIT_TRAIL_NAME},
        {constants::DATE_TIME_SETTINGS, &constants::PERMISSION_DATE_TIME_NAME},
        {constants::NETWORK_SETTINGS, &constants::PERMISSION_COMMUNICATION_NAME},
        {constants::CSV_EXPORT_SETTINGS, &constants::PERMISSION_COMMUNICATION_NAME},
    };
    // Null means that no permission is tied to this name, and callers have to test for it before
    // they dereference the result.
    const auto found = permissions.find(name);
    return found == permissions.end() ? nullptr : found->second;
}

}  // namespace

// The code validator may be null, and disableWithServiceCode tests for that. The store and the
// acting-user check are used without such a test, so both have to be given.
ApplicationSettingsManagementServiceImpl::ApplicationSettingsManagementServiceImpl(
    std::shared_ptr<Store> s, std::shared_ptr<const korvane::usermanagement::ActingUserCheck> a, bool logPayloads,
    std::shared_ptr<const korvane::applicationsettings::ServiceCodeValidator> code)
    : BaseGrpcService(logPayloads), store(std::move(s)), actingUser(std::move(a)), serviceCode(std::move(code)) {}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetDateTimeSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::appsettings::DateTimeSettingsResponse* response) {
    // __func__ is taken here in the handler and not inside the lambda, where it would name the
    // lambda's call operator. This handler logs as
    // ApplicationSettingsManagementServiceImpl::GetDateTimeSettings.
    return serveAs(logName(__func__), request, response, [&] { store->GetDateTimeSettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateDateTimeSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DateTimeSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // On a refusal the handler only returns: the check is handed the response, and nothing is
        // added to it here.
        if (!actingUser->permits(request->header().createdbyuseruuid(), constants::PERMISSION_DATE_TIME_NAME, response))
            return;
        ::proto::korvane::ds::appsettings::DateTimeSettingsResponse stored;
        // Read only after the permission has been granted, so a refused caller costs no store
        // access here.
        store->GetDateTimeSettings(&stored);
        // The rule gets both the wanted and the stored zone, so its answer can depend on what is
        // already in the record.
        const std::string refusal =
            korvane::applicationsettings::timeZoneRefusal(request->timezone(), stored.datetimesettings().timezone());
        // An empty text means no objection; any other text goes to the caller as it stands.
        if (!refusal.empty()) return refuse(response, refusal);
        store->UpdateDateTimeSettings(*request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateDateTimeSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DateTimeSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // A new record has no earlier zone to compare with, hence the empty second argument.
        const std::string refusal = korvane::applicationsettings::timeZoneRefusal(request->timezone(), {});
        if (!refusal.empty()) return refuse(response, refusal);
        // create makes the identifiers, so none are made for a refused request.
        create(&Store::CreateDateTimeSettings, *request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetUserManagementSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::appsettings::UserManagementSettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetUserManagementSettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateUserManagementSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::UserManagementSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // Held until the lambda returns, so it covers the checks and the store call together. A
        // std::mutex cannot be locked twice by one thread, so nothing called from here may lock it
        // again.
        const std::lock_guard<std::mutex> lock(switchesMutex);
        if (!actingUser->permits(request->header().createdbyuseruuid(), constants::PERMISSION_USER_MANAGEMENT_NAME,
                                 response))
            return;
        // Only a write that leaves user management off is tested against the trail. With enabled
        // set to true the right-hand side is not evaluated and the write goes on.
        if (!request->enabled() && korvane::applicationsettings::auditTrailCountsAsOn(*store)) {
            refuse(response, USER_MANAGEMENT_STAYS_ON_TEXT);
            return;
        }
        store->UpdateUserManagementSettings(*request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateUserManagementSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::UserManagementSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        const std::lock_guard<std::mutex> lock(switchesMutex);
        // Creating a record with enabled set to false has the same effect as switching off, so it
        // meets the same rule as the update.
        if (!request->enabled() && korvane::applicationsettings::auditTrailCountsAsOn(*store))
            return refuse(response, USER_MANAGEMENT_STAYS_ON_TEXT);
        create(&Store::CreateUserManagementSettings, *request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetGenericSetting(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::GenericSettingRequest* request,
    ::proto::korvane::ds::appsettings::GenericSettingResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetGenericSetting(*request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateGenericSetting(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::GenericSetting* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // Taken whatever the setting's name is, because genericWritePermitted finds out only later
        // whether one of the two switches is concerned.
        const std::lock_guard<std::mutex> lock(switchesMutex);
        // A false answer has already put its reason in the response, so there is no else branch.
        if (genericWritePermitted(*request, response)) store->UpdateGenericSetting(*request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateGenericSetting(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::GenericSetting* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        const std::lock_guard<std::mutex> lock(switchesMutex);
        // The same gate as for the update, so a typed record's rules cannot be passed by creating
        // it under its generic name.
        if (genericWritePermitted(*request, response)) create(&Store::CreateGenericSetting, *request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetKeyboardLayoutSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::appsettings::KeyboardLayoutSettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetKeyboardLayoutSettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateKeyboardLayoutSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::KeyboardLayoutSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response,
                      [&] { store->UpdateKeyboardLayoutSettings(*request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateKeyboardLayoutSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::KeyboardLayoutSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response,
                      [&] { create(&Store::CreateKeyboardLayoutSettings, *request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetAuditTrailSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::appsettings::AuditTrailSettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetAuditTrailSettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateAuditTrailSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::AuditTrailSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // The two checks below depend on stored records, and the user-management writes take the
        // same lock, so what the checks find still holds when the store is written.
        const std::lock_guard<std::mutex> lock(switchesMutex);
        if (!actingUser->permits(request->header().createdbyuseruuid(), constants::PERMISSION_AUDIT_TRAIL_NAME,
                                 response))
            return;
        // Both questions are given the wanted switch and the store, but each has its own refusal
        // text. This one is asked first, so its text is the one returned if both would refuse.
        if (korvane::applicationsettings::auditTrailWriteRefused(request->audit_trail_activated(), *store)) {
            refuse(response, korvane::applicationsettings::AUDIT_TRAIL_STAYS_ON_TEXT);
            return;
        }
        if (korvane::applicationsettings::auditTrailSwitchOnRefused(request->audit_trail_activated(), *store))
            return refuse(response, korvane::applicationsettings::AUDIT_TRAIL_NEEDS_USER_MANAGEMENT_TEXT);
        store->UpdateAuditTrailSettings(*request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateAuditTrailSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::AuditTrailSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        const std::lock_guard<std::mutex> lock(switchesMutex);
        // Asks the same switch-on question as the update, so a trail created as active also
        // depends on the state of user management.
        if (korvane::applicationsettings::auditTrailSwitchOnRefused(request->audit_trail_activated(), *store))
            return refuse(response, korvane::applicationsettings::AUDIT_TRAIL_NEEDS_USER_MANAGEMENT_TEXT);
        create(&Store::CreateAuditTrailSettings, *request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetDataExportSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DataTransferSettingRequest* request,
    ::proto::korvane::ds::appsettings::DataTransferSettingResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetDataExportSettings(*request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateDataExportSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DataTransferSetting* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // Needs no test for a missing export part: protobuf returns a default message for an unset
        // field, and its schedule type is then the default value.
        const std::string refusal =
            korvane::applicationsettings::scheduleTypeRefusal(request->export_setting().datascheduletype());
        if (!refusal.empty()) return refuse(response, refusal);
        store->UpdateDataExportSettings(*request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateDataExportSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DataTransferSetting* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // The same rule as in the update, so a schedule type refused there cannot come in through
        // a create.
        const std::string refusal =
            korvane::applicationsettings::scheduleTypeRefusal(request->export_setting().datascheduletype());
        if (!refusal.empty()) return refuse(response, refusal);
        create(&Store::CreateDataExportSettings, *request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetDisplaySettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::appsettings::DisplaySettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetDisplaySettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateDisplaySettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DisplaySettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] { store->UpdateDisplaySettings(*request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateDisplaySettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DisplaySettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response,
                      [&] { create(&Store::CreateDisplaySettings, *request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetCSVExportSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::common::CSVExportSettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetCSVExportSettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateCSVExportSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::common::CSVExportSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // Settings is deduced as CSVExportSettings from both the member pointer and the request.
        // The permission has to match the CSV entry in typedRecordPermission, or the typed and the
        // generic write would ask for different rights.
        guardedUpdate(&Store::UpdateCSVExportSettings, *request, constants::PERMISSION_COMMUNICATION_NAME, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateCSVExportSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::common::CSVExportSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response,
                      [&] { create(&Store::CreateCSVExportSettings, *request, response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::GetLanguageSettings(
    ::grpc::ServerContext*, const google::protobuf::Empty* request,
    ::proto::korvane::ds::appsettings::LanguageSettingsResponse* response) {
    return serveAs(logName(__func__), request, response, [&] { store->GetLanguageSettings(response); });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::UpdateLanguageSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::LanguageSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // The unqualified name finds the member function, which looks up the stored language
        // itself.
        const std::string refusal = languageRefusal(request->active_language());
        if (!refusal.empty()) return refuse(response, refusal);
        store->UpdateLanguageSettings(*request, response);
    });
}

::grpc::Status ApplicationSettingsManagementServiceImpl::CreateLanguageSettings(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::LanguageSettings* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // The full namespace is needed, because inside the class the member of the same name hides
        // the free function. A create compares with no stored language, so it passes an empty one.
        const std::string refusal = korvane::applicationsettings::languageRefusal(request->active_language(), {});
        if (!refusal.empty()) return refuse(response, refusal);
        create(&Store::CreateLanguageSettings, *request, response);
    });
}

// Adds the stored language to the free function's arguments, for the typed update and the generic
// write alike.
std::string ApplicationSettingsManagementServiceImpl::languageRefusal(const std::string& language) const {
    Store::LanguageSettingsResponse stored;
    // Read afresh on each call, so the comparison uses the record as it is now and not a
    // remembered value.
    store->GetLanguageSettings(&stored);
    return korvane::applicationsettings::languageRefusal(language, stored.languagesettings().active_language());
}

// Checks in order the permission, whether the payload can be read, and the rules of the named
// record; the first failure decides the reply. It writes nothing to the store. The caller has to
// hold switchesMutex until its own write is done, or the answer may be out of date by then.
bool ApplicationSettingsManagementServiceImpl::genericWritePermitted(
    const ::proto::korvane::ds::appsettings::GenericSetting& setting, Store::RequestStatus* status) const {
    const std::string* permission = typedRecordPermission(setting.name());
    // Names without an entry in the map skip the acting-user check and go on to the payload check.
    // On a refusal the status is left as the check set it.
    if (permission && !actingUser->permits(setting.header().createdbyuseruuid(), *permission, status)) return false;
    // Comes after the permission, so a caller without the right learns nothing about the payload,
    // and before the record rules, which need its content.
    if (!korvane::dblayer::payloadReadsAsItsRecord(setting.name(), setting.json_payload())) {
        refuse(status, korvane::dblayer::unreadablePayloadText(setting.name()));
        return false;
    }
    if (setting.name() == constants::USER_MANAGEMENT_SETTINGS) {
        Store::UserManagementSettings written;
        // An unreadable payload gives false here, just like a readable one with enabled set to
        // false. Either is then refused while the trail counts as on, so doubt falls on the side
        // of keeping user management.
        const bool staysOn = korvane::datastructures::settingsFromJson(setting.json_payload(), &written) &&
                             written.enabled();
        if (!staysOn && korvane::applicationsettings::auditTrailCountsAsOn(*store)) {
            refuse(status, USER_MANAGEMENT_STAYS_ON_TEXT);
            return false;
        }
    }
    if (setting.name() == constants::AUDIT_TRAIL_SETTINGS) {
        Store::AuditTrailSettings written;
        // An unreadable payload counts as a write that leaves the trail off, so it is put to the
        // stays-on rule below and not passed over.
        const bool switchesOn = korvane::datastructures::settingsFromJson(setting.json_payload(), &written) &&
                                written.audit_trail_activated();
        // The same two questions in the same order as in the typed update, so both routes give the
        // same text for the same write.
        if (korvane::applicationsettings::auditTrailWriteRefused(switchesOn, *store)) {
            refuse(status, korvane::applicationsettings::AUDIT_TRAIL_STAYS_ON_TEXT);
            return false;
        }
        if (korvane::applicationsettings::auditTrailSwitchOnRefused(switchesOn, *store)) {
            refuse(status, korvane::applicationsettings::AUDIT_TRAIL_NEEDS_USER_MANAGEMENT_TEXT);
            return false;
        }
    }
    if (setting.name() == constants::LANGUAGE_SETTINGS) {
        Store::LanguageSettings written;
        // The payload is parsed before the language is read from the result, since the condition
        // of a conditional expression is evaluated first. A failed parse gives a fixed text, which
        // is not empty and so refuses the write.
        const std::string refusal =
            korvane::datastructures::settingsFromJson(setting.json_payload(), &written)
                ? languageRefusal(written.active_language())
                : "The language settings cannot be read";
        if (!refusal.empty()) {
            refuse(status, refusal);
            return false;
        }
    }
    // A name without rules of its own arrives here once the permission and payload checks are
    // passed.
    return true;
}

::grpc::Status ApplicationSettingsManagementServiceImpl::DisableUserManagementWithServiceCode(
    ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::ServiceCodeRequest* request,
    ::proto::korvane::ds::status::RequestStatus* response) {
    return serveAs(logName(__func__), request, response, [&] {
        // Taken here and not in disableWithServiceCode, which relies on its caller for it.
        const std::lock_guard<std::mutex> lock(switchesMutex);
        disableWithServiceCode(request->otp(), response);
    });
}

// Goes from the place to the trail, then to the code and the stored record, and returns at the
// first failure. The store is written only in the last line.
void ApplicationSettingsManagementServiceImpl::disableWithServiceCode(const std::string& otp,
                                                                      Store::RequestStatus* status) {
    // The null test has to come first, since a service built without a validator would otherwise
    // call through a null pointer.
    if (!serviceCode || !serviceCode->onInstrument()) {
        refuse(status, "Service codes are checked on the instrument only");
        return;
    }
    // Asked before the code is looked at, so a request that the trail rules out anyway never
    // presents its code to the validator.
    if (korvane::applicationsettings::auditTrailCountsAsOn(*store)) {
        refuse(status, USER_MANAGEMENT_STAYS_ON_TEXT);
        return;
    }
    if (!serviceCode->accepts(otp)) {
        refuse(status, "The service code was not accepted");
        return;
    }
    Store::UserManagementSettingsResponse current;
    store->GetUserManagementSettings(&current);
    // A failed read must stop here: going on could write back a reply that was never filled, and
    // replace the other user-management settings with defaults.
    if (!current.status().successfull()) {
        refuse(status, "The user-management settings cannot be read");
        return;
    }
    // A copy, because the accessor gives a const reference. The whole record is written back, so
    // fields that are not changed below keep their stored values.
    Store::UserManagementSettings settings = current.usermanagementsettings();
    settings.set_enabled(false);
    // The copied header still holds the user stored with the record, who did not make this change.
    // The default user takes that place, as no user is read from the request.
    settings.mutable_header()->set_createdbyuseruuid(constants::DEFAULT_USER_ID);
    // Calls the store directly and asks for no permission: the accepted code stands in for it. The
    // outcome the store puts in the status is the reply.
    store->UpdateUserManagementSettings(settings, status);
}
