/*
 * Declares a user row and the list model over such rows. The adapter separates what may change in
 * place, namely last login, lock and block, each with a signal, from the constant rest, which a
 * view sees anew only when its row is rebuilt. The model receives the backend client as an
 * argument of the methods that load users and does not store it. Rows are shared pointers, so an
 * adapter taken from the model stays valid after its row has gone.
 */
#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace korvane::clients {
// A forward declaration is enough, since only pointers to the client are named here; sources that
// call it include its header.
class IUsermanagementServiceClient;
}

// One user row: a copy of the user, of its role and its last login time.
class UserAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QString userName READ userName CONSTANT)
    Q_PROPERTY(QString userFullName READ userFullName CONSTANT)
    Q_PROPERTY(QString userEmail READ userEmail CONSTANT)
    Q_PROPERTY(QString userLastLogin READ userLastLogin WRITE setUserLastLogin NOTIFY userLastLoginChanged)
    Q_PROPERTY(QString role READ role CONSTANT)
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setIsLocked NOTIFY isLockedChanged)
    Q_PROPERTY(bool isBlocked READ isBlocked WRITE setIsBlocked NOTIFY isBlockedChanged)
    Q_PROPERTY(bool predifined READ predifined CONSTANT)

public:
    using User = proto::korvane::ds::usermanagement::User;
    using Role = proto::korvane::ds::usermanagement::Role;

    UserAdapter() = default;

    QString userId() const { return QString::fromStdString(userRecord.header().itemuuid()); }
    QString userName() const { return QString::fromStdString(userRecord.header().name()); }
    QString userFullName() const { return QString::fromStdString(userRecord.fullname()); }
    QString userEmail() const { return QString::fromStdString(userRecord.email()); }
    QString userLastLogin() const { return lastLogin; }
    void setUserLastLogin(const QString& text);
    // The name from the role last fetched by assignUser; empty when none has been fetched.
    QString role() const { return QString::fromStdString(roleRecord.header().name()); }
    bool isActive() const { return userRecord.is_active(); }
    bool isLocked() const { return userRecord.is_locked(); }
    // Changes the local copy and notifies on a real change; it does not lock the user in the
    // backend.
    void setIsLocked(bool locked);
    bool isBlocked() const { return userRecord.is_blocked(); }
    void setIsBlocked(bool blocked);
    bool predifined() const { return userRecord.is_predefined(); }

    // Refills the adapter from the user and asks the backend for its role and last login.
    void assignUser(const User& user, korvane::clients::IUsermanagementServiceClient* client);
    // Includes local lock and block changes, since the setters write into this same record.
    const User& user() const { return userRecord; }
    const Role& roleOfUser() const { return roleRecord; }

signals:
    void isLockedChanged();
    void isBlockedChanged();
    void userLastLoginChanged();

private:
    User userRecord;
    Role roleRecord;
    // The text as the backend sent it, kept unparsed; empty when the backend gave none.
    QString lastLogin;
};

// The users in the order given, as rows of UserAdapter objects.
class UserListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int numberOfUsers READ numberOfUsers NOTIFY numberOfUsersChanged)

public:
    enum UserListRoles {
        // Counts up from Qt::UserRole + 1. The qualified Qt::UserRole is Qt's constant, while the
        // plain name inside this class is the role that returns the adapter.
        UserRole = Qt::UserRole + 1,
        UserId,
        UserName,
        UserFullName,
        UserEmail,
        UserLastLogin,
        // As an enumerator it takes the name Role in this class, so the protobuf type cannot be
        // aliased to it here as UserAdapter does.
        Role,
        UserIsActive,
        UserIsLocked,
        UserIsBlocked
    };
    Q_ENUM(UserListRoles)

    using User = proto::korvane::ds::usermanagement::User;
    using Client = std::shared_ptr<korvane::clients::IUsermanagementServiceClient>;

    explicit UserListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int numberOfUsers() const { return static_cast<int>(rows.size()); }

    Q_INVOKABLE int getIndexOfUser(const QString& id) const;
    Q_INVOKABLE int getIndexOfUserName(const QString& userName) const;
    Q_INVOKABLE QString getIdOfUserName(const QString& userName) const;
    // False also clears the block flag; an unknown uuid is ignored.
    Q_INVOKABLE void lockUnlockUser(const QString& uuid, bool lockStatus);

    void setUsers(const std::vector<User>& users, const Client& client);
    void appendUser(const User& user, const Client& client);
    // Replaces the user with the same item uuid; a user not listed is ignored, not appended.
    void refreshUser(const User& user, const Client& client);
    void setUserLastLoginById(const QString& userUuid, const QString& lastLogin);
    void markUserBlocked(const QString& userName);
    // The row's adapter, empty out of range.
    std::shared_ptr<UserAdapter> adapterAt(int row) const;

signals:
    void numberOfUsersChanged();

private:
    // Needs a valid row, as it does no range check; its callers test the lookup for -1 first.
    void refreshRow(int row);

    // Order is that of loading; lookups scan from the front, so the first of two equal names or
    // ids wins.
    std::vector<std::shared_ptr<UserAdapter>> rows;
};
