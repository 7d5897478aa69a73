/*
 * Turns screen calls about API secrets into requests to the backend client and its replies into Qt
 * lists and maps. The create, show and revoke calls share one pattern: the result starts as
 * unsuccessful, turns successful only when both the call and the reply's status say so, and
 * otherwise carries an "error" text. Exceptions derived from std::exception are caught in each
 * backend call and logged, so they do not travel on into Qt's invocation code.
 */
#include "frontend/core/features/api_access/ApiAccessController.h"

#include "clients/ApiAccessServiceClient.h"
#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

#include <exception>

namespace api = proto::korvane::ds::apiaccess;
using korvane::logging::Logger;

namespace {

QStringList textsOf(const google::protobuf::RepeatedPtrField<std::string>& values) {
    QStringList texts;
    for (const std::string& value : values) texts.append(QString::fromStdString(value));
    return texts;
}

// Fills in only the error text; "success" stays false from the caller's initial map. A reply
// without an error message yields protobuf's default, so the key is then present with an empty
// text.
void failed(QVariantMap& result, const proto::korvane::ds::status::RequestStatus& status, const char* warning) {
    result.insert("error", QString::fromStdString(status.error().text()));
    Logger::instance().warning(warning);
}

}  // namespace

// The parameter is tested before it is moved from, and a null one is replaced, so the methods use
// client without a null check.
ApiAccessController::ApiAccessController(QObject* parent, SessionManagerController* session,
                                         UserMangementController* users,
                                         std::unique_ptr<korvane::clients::ApiAccessServiceClient> accessClient)
    : QObject(parent),
      client(accessClient ? std::move(accessClient) : std::make_unique<korvane::clients::ApiAccessServiceClient>()),
      sessionManager(session),
      userManagement(users) {}

ApiAccessController::~ApiAccessController() = default;

// With user management switched off there are no permissions to ask for, so creating is allowed.
// Otherwise the answer is no until both a session and a required permission name are set; a null
// userManagement counts as switched on.
bool ApiAccessController::canCreateAccess() const {
    if (userManagement && !userManagement->enabled()) return true;
    if (!sessionManager || requiredPermission.isEmpty()) return false;
    return sessionManager->checkPermission(requiredPermission);
}

// A user without secrets and a failed call both give an empty list; only the log tells them apart.
QVariantList ApiAccessController::accessesForUser(const QString& userUuid) {
    QVariantList accesses;
    try {
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(userUuid.toStdString());
        api::ApiAccessListResponse reply;
        // The transport result and the backend's own status are separate: a delivered reply can
        // still be a refusal.
        if (client->GetApiAccessesForUser(id, &reply) && reply.status().successfull()) {
            for (const auto& access : reply.accesses()) {
                accesses.append(QVariantMap{{"access_id", QString::fromStdString(access.access_id())},
                                            {"name", QString::fromStdString(access.name())},
                                            {"created_at", QString::fromStdString(access.created_at())},
                                            {"permissions", textsOf(access.permissions())}});
            }
        } else {
            Logger::instance().warning("ApiAccessController::accessesForUser failed.");
        }
    } catch (const std::exception& error) {
        Logger::instance().error(std::string("ApiAccessController::accessesForUser exception: ") + error.what());
    }
    return accesses;
}

// The returned map holds the new secret on success, or "error" on failure. The permissions in it
// come from the reply, not from the request, so the screen shows what the backend recorded.
QVariantMap ApiAccessController::createAccess(const QString& userUuid, const QString& name,
                                              const QStringList& permissions) {
    QVariantMap result{{"success", false}};
    try {
        // Works on a copy because the required permission may have to be added. With a required
        // "A" and a selection of "B", the request carries "B", "A"; with "A" already selected
        // nothing is added twice.
        QStringList sent = permissions;
        // Every secret carries the required permission.
        if (!requiredPermission.isEmpty() && !sent.contains(requiredPermission)) sent.append(requiredPermission);
        api::CreateApiAccessRequest request;
        request.set_user_uuid(userUuid.toStdString());
        request.set_name(name.toStdString());
        // The user creates the secret for themselves, so owner and acting user are the same here;
        // accessInfo and revokeAccess take the acting user separately.
        request.set_acting_user_uuid(userUuid.toStdString());
        for (const QString& permission : sent) request.add_permissions(permission.toStdString());
        api::CreateApiAccessResponse reply;
        if (client->CreateApiAccess(request, &reply) && reply.status().successfull()) {
            result.insert("success", true);
            result.insert("access_id", QString::fromStdString(reply.metadata().access_id()));
            result.insert("name", QString::fromStdString(reply.metadata().name()));
            result.insert("raw_secret", QString::fromStdString(reply.raw_secret()));
            result.insert("permissions", textsOf(reply.metadata().permissions()));
        } else {
            failed(result, reply.status(), "ApiAccessController::createAccess failed.");
        }
    } catch (const std::exception& error) {
        // An exception leaves no reply to take the reason from, so its own message becomes the
        // error text.
        result.insert("error", QString::fromUtf8(error.what()));
        Logger::instance().error(std::string("ApiAccessController::createAccess exception: ") + error.what());
    }
    return result;
}

// Asks for one secret by its id. Unlike the entries of accessesForUser, the result includes the
// raw secret, so it should be fetched only when it is to be shown.
QVariantMap ApiAccessController::accessInfo(const QString& accessId, const QString& actingUserUuid) {
    QVariantMap result{{"success", false}};
    try {
        api::ApiAccessActionRequest request;
        request.set_access_id(accessId.toStdString());
        request.set_acting_user_uuid(actingUserUuid.toStdString());
        api::ApiAccessInfoResponse reply;
        if (client->GetApiAccessInfo(request, &reply) && reply.status().successfull()) {
            result.insert("success", true);
            result.insert("name", QString::fromStdString(reply.metadata().name()));
            result.insert("raw_secret", QString::fromStdString(reply.raw_secret()));
            result.insert("permissions", textsOf(reply.metadata().permissions()));
        } else {
            failed(result, reply.status(), "ApiAccessController::accessInfo failed.");
        }
    } catch (const std::exception& error) {
        result.insert("error", QString::fromUtf8(error.what()));
        Logger::instance().error(std::string("ApiAccessController::accessInfo exception: ") + error.what());
    }
    return result;
}

// Success carries no further data. The list on the screen does not change by itself; the caller
// has to ask accessesForUser again.
QVariantMap ApiAccessController::revokeAccess(const QString& accessId, const QString& actingUserUuid) {
    QVariantMap result{{"success", false}};
    try {
        api::ApiAccessActionRequest request;
        request.set_access_id(accessId.toStdString());
        request.set_acting_user_uuid(actingUserUuid.toStdString());
        api::RevokeApiAccessResponse reply;
        if (client->RevokeApiAccess(request, &reply) && reply.status().successfull()) {
            result.insert("success", true);
        } else {
            failed(result, reply.status(), "ApiAccessController::revokeAccess failed.");
        }
    } catch (const std::exception& error) {
        result.insert("error", QString::fromUtf8(error.what()));
        Logger::instance().error(std::string("ApiAccessController::revokeAccess exception: ") + error.what());
    }
    return result;
}
