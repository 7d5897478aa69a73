/*
 * Declares the invokable calls through which a screen manages API secrets, with results passed as
 * Qt variant lists and maps. The permission names come in through the setters and are read by
 * later calls, so they belong before the first use: until setRequiredPermissionName runs, no
 * permission is mandatory and createAccess adds none.
 */
#pragma once

#include "clients/ApiAccessServiceClient.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class SessionManagerController;
class UserMangementController;

// The API secrets of the logged-in user on the screen: lists, creates, shows and revokes them
// through the backend, which keeps and checks them.
class ApiAccessController : public QObject {
    Q_OBJECT

public:
    // Without a client it makes its own, on the backend's address.
    ApiAccessController(QObject* parent, SessionManagerController* sessionManager,
                        UserMangementController* userManagement,
                        std::unique_ptr<korvane::clients::ApiAccessServiceClient> client = nullptr);
    ~ApiAccessController() override;

    void setRequiredPermissionName(const QString& name) { requiredPermission = name; }
    void setAssignablePermissionNames(const QStringList& names) { assignablePermissions = names; }

    Q_INVOKABLE QVariantList accessesForUser(const QString& userUuid);
    Q_INVOKABLE QVariantMap createAccess(const QString& userUuid, const QString& name, const QStringList& permissions);
    Q_INVOKABLE QVariantMap accessInfo(const QString& accessId, const QString& actingUserUuid);
    Q_INVOKABLE QVariantMap revokeAccess(const QString& accessId, const QString& actingUserUuid);
    Q_INVOKABLE bool canCreateAccess() const;
    Q_INVOKABLE QString requiredPermissionName() const { return requiredPermission; }
    Q_INVOKABLE QStringList assignablePermissionNames() const { return assignablePermissions; }
    // An empty requirement makes nothing mandatory, not even an empty name.
    Q_INVOKABLE bool isPermissionMandatory(const QString& permissionName) const {
        return !requiredPermission.isEmpty() && requiredPermission == permissionName;
    }

private:
    // Never null after construction, since the constructor makes a client when none is passed.
    std::unique_ptr<korvane::clients::ApiAccessServiceClient> client;
    // Plain pointers that this class does not delete. Either may be null, which canCreateAccess
    // checks before use.
    SessionManagerController* sessionManager;
    UserMangementController* userManagement;
    QString requiredPermission;
    QStringList assignablePermissions;
};
