/*
 * Joins the settings store to a gRPC service, keeping the checks on writes in the service and the
 * storing itself in the store. A read goes straight through, while a write may first have to
 * satisfy the acting-user check or a rule on its value, and a refusal travels back in the reply's
 * status. Two templates take a pointer to a store operation, so that making identifiers and asking
 * for a permission are written once for several record types. One mutex ties together the
 * user-management, audit-trail, generic and service-code writes, and the private helpers expect
 * their caller to hold it where they judge those records.
 */
#pragma once

#include <QUuid>
#include <memory>
#include <mutex>

#include "korvane_applicationsettings_service.grpc.pb.h"
#include "dblayer/ApplicationSettingsDatabaseInterface.h"
#include "settings/ServiceCodeValidator.h"
#include "usermanagement/ActingUserCheck.h"
#include "utils/grpc/BaseGrpcService.h"

// The platform settings over gRPC: each handler hands its request to the one operation of
// the settings store that belongs to it; the store reports every outcome in the reply. The
// user-management, audit-trail, date/time and CSV updates run only for an acting user (the
// header's createdByUserUuid) that the check lets through; a generic write that names one of the
// typed records is held to the permission of that record's typed write. Once the audit trail is
// on, no write switches it off (a factory reset drops the database and starts afresh).
class ApplicationSettingsManagementServiceImpl final
    : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service,
      public korvane::utils::grpc::BaseGrpcService {
public:
    using Store = korvane::applicationsettings::ApplicationSettingsDatabaseInterface;

    // The store and the acting-user check have to be non-null, because the handlers use them
    // without a test. The validator may be left out: the service then works as usual, except that
    // DisableUserManagementWithServiceCode refuses each request. logPayloads is only passed on to
    // BaseGrpcService. Ownership of all three objects is shared, so they live at least as long as
    // the service.
    ApplicationSettingsManagementServiceImpl(std::shared_ptr<Store> store,
                                             std::shared_ptr<const korvane::usermanagement::ActingUserCheck> actingUser,
                                             bool logPayloads,
                                             std::shared_ptr<const korvane::applicationsettings::ServiceCodeValidator>
                                                 serviceCode = nullptr);

    ::grpc::Status GetDateTimeSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                       ::proto::korvane::ds::appsettings::DateTimeSettingsResponse* response) override;
    ::grpc::Status UpdateDateTimeSettings(::grpc::ServerContext*,
                                          const ::proto::korvane::ds::appsettings::DateTimeSettings* request,
                                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateDateTimeSettings(::grpc::ServerContext*,
                                          const ::proto::korvane::ds::appsettings::DateTimeSettings* request,
                                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetUserManagementSettings(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        ::proto::korvane::ds::appsettings::UserManagementSettingsResponse* response) override;
    ::grpc::Status UpdateUserManagementSettings(
        ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::UserManagementSettings* request,
        ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateUserManagementSettings(
        ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::UserManagementSettings* request,
        ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetGenericSetting(::grpc::ServerContext*,
                                     const ::proto::korvane::ds::appsettings::GenericSettingRequest* request,
                                     ::proto::korvane::ds::appsettings::GenericSettingResponse* response) override;
    ::grpc::Status UpdateGenericSetting(::grpc::ServerContext*,
                                        const ::proto::korvane::ds::appsettings::GenericSetting* request,
                                        ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateGenericSetting(::grpc::ServerContext*,
                                        const ::proto::korvane::ds::appsettings::GenericSetting* request,
                                        ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetKeyboardLayoutSettings(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        ::proto::korvane::ds::appsettings::KeyboardLayoutSettingsResponse* response) override;
    ::grpc::Status UpdateKeyboardLayoutSettings(
        ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::KeyboardLayoutSettings* request,
        ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateKeyboardLayoutSettings(
        ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::KeyboardLayoutSettings* request,
        ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetAuditTrailSettings(
        ::grpc::ServerContext*, const google::protobuf::Empty* request,
        ::proto::korvane::ds::appsettings::AuditTrailSettingsResponse* response) override;
    ::grpc::Status UpdateAuditTrailSettings(::grpc::ServerContext*,
                                            const ::proto::korvane::ds::appsettings::AuditTrailSettings* request,
                                            ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateAuditTrailSettings(::grpc::ServerContext*,
                                            const ::proto::korvane::ds::appsettings::AuditTrailSettings* request,
                                            ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetDataExportSettings(
        ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::DataTransferSettingRequest* request,
        ::proto::korvane::ds::appsettings::DataTransferSettingResponse* response) override;
    ::grpc::Status UpdateDataExportSettings(::grpc::ServerContext*,
                                            const ::proto::korvane::ds::appsettings::DataTransferSetting* request,
                                            ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateDataExportSettings(::grpc::ServerContext*,
                                            const ::proto::korvane::ds::appsettings::DataTransferSetting* request,
                                            ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetDisplaySettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      ::proto::korvane::ds::appsettings::DisplaySettingsResponse* response) override;
    ::grpc::Status UpdateDisplaySettings(::grpc::ServerContext*,
                                         const ::proto::korvane::ds::appsettings::DisplaySettings* request,
                                         ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateDisplaySettings(::grpc::ServerContext*,
                                         const ::proto::korvane::ds::appsettings::DisplaySettings* request,
                                         ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetCSVExportSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                        ::proto::korvane::ds::common::CSVExportSettingsResponse* response) override;
    ::grpc::Status UpdateCSVExportSettings(::grpc::ServerContext*,
                                           const ::proto::korvane::ds::common::CSVExportSettings* request,
                                           ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateCSVExportSettings(::grpc::ServerContext*,
                                           const ::proto::korvane::ds::common::CSVExportSettings* request,
                                           ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status GetLanguageSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                       ::proto::korvane::ds::appsettings::LanguageSettingsResponse* response) override;
    ::grpc::Status UpdateLanguageSettings(::grpc::ServerContext*,
                                          const ::proto::korvane::ds::appsettings::LanguageSettings* request,
                                          ::proto::korvane::ds::status::RequestStatus* response) override;
    ::grpc::Status CreateLanguageSettings(::grpc::ServerContext*,
                                          const ::proto::korvane::ds::appsettings::LanguageSettings* request,
                                          ::proto::korvane::ds::status::RequestStatus* response) override;
    // Switches user management off for a service code the platform accepts, never while the
    // audit trail is on.
    ::grpc::Status DisableUserManagementWithServiceCode(
        ::grpc::ServerContext*, const ::proto::korvane::ds::appsettings::ServiceCodeRequest* request,
        ::proto::korvane::ds::status::RequestStatus* response) override;

private:
    // Expects switchesMutex to be held, and must not lock it again. With a validator on the
    // instrument, the trail off, an accepted code and a readable record, it writes that record
    // back with enabled set to false and the default user in its header. If one of these
    // conditions fails, the status gets that condition's own text and the record stays as it was.
    void disableWithServiceCode(const std::string& otp, Store::RequestStatus* status);
    // True means that the caller may go on to write; false means that the status has been dealt
    // with and the caller must leave it alone. Expects switchesMutex to be held until the write is
    // done. For example, a write named as the CSV record needs the communication permission and a
    // readable payload, whereas one named as the language record needs no permission but has to
    // pass the language rule as well. A new typed record with rules of its own needs a branch in
    // here, or generic writes will not be held to them.
    bool genericWritePermitted(const ::proto::korvane::ds::appsettings::GenericSetting& setting,
                               Store::RequestStatus* status) const;
    // Why the language record cannot take this language; empty when it can.
    std::string languageRefusal(const std::string& language) const;
    // A Create makes the new record's item identifier first, then its first version's.
    template <class Settings>
    void create(void (Store::*operation)(const Settings&, Store::RequestStatus*, const QUuid&, const QUuid&),
                const Settings& settings, Store::RequestStatus* status) {
        // Made afresh on each call, so a repeated create hands the store a new pair of identifiers
        // and is not recognisable as a repeat by them. The settings type is deduced from the
        // operation and from the message, and the two have to agree: CreateLanguageSettings with a
        // DisplaySettings message does not compile.
        const QUuid itemId = QUuid::createUuid();
        // Has the same type as the item identifier, so a swap in the call below would go unnoticed
        // by the compiler. The order there has to follow the parameters of the store's create
        // operations.
        const QUuid versionId = QUuid::createUuid();
        (store.get()->*operation)(settings, status, itemId, versionId);
    }

    // Runs the update when the settings' acting user holds the permission.
    template <class Settings>
    void guardedUpdate(void (Store::*operation)(const Settings&, Store::RequestStatus*), const Settings& settings,
                       const std::string& permissionName, Store::RequestStatus* status) {
        // If the check says no, the operation is not called and the status stays as the check left
        // it. The call goes through store.get() because shared_ptr has no ->* operator, and it is
        // still a virtual call that reaches the store's implementation. Updates that have a
        // further rule between the permission and the write, such as date/time, user management
        // and audit trail, do these steps in their own handlers. The settings type needs a header
        // with createdbyuseruuid, or the template does not compile.
        if (actingUser->permits(settings.header().createdbyuseruuid(), permissionName, status))
            (store.get()->*operation)(settings, status);
    }

    // gRPC may run handlers on several threads at once, and handlers such as the display and
    // keyboard ones use the store without switchesMutex. An implementation therefore has to cope
    // with concurrent calls by itself.
    std::shared_ptr<Store> store;
    // Held from the check to the write of the user-management and audit-trail records, so that two
    // writes at once cannot leave the trail on with user management off.
    std::mutex switchesMutex;
    // Gets the user identifier from the settings' header, a permission name and the status. Where
    // it is asked, it comes before the store is read or written, and its refusal is passed on
    // without a text from the handler.
    std::shared_ptr<const korvane::usermanagement::ActingUserCheck> actingUser;
    // Null if the service was built without one, so it has to be tested before use. Its accepts is
    // called only after onInstrument has said yes and the audit trail has been found not to stand
    // in the way.
    std::shared_ptr<const korvane::applicationsettings::ServiceCodeValidator> serviceCode;
};
