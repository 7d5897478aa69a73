/*
 * Lists users as adapter objects, each with a copy of the user, its role and its last login time.
 * assignUser copies the user and, given a client, asks the backend for the other two, so filling
 * the list costs two calls per user. Later changes go through the model: it finds the row, alters
 * the adapter and calls refreshRow, because most adapter properties are constant and a view would
 * otherwise go on showing old values. The lock and block setters change the local copy and send
 * nothing to the backend.
 */
#include "frontend/core/features/user_management/UserListModel.h"

#include "backend/clients/IUsermanagementServiceClient.h"

#include <QQmlEngine>

namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;

void UserAdapter::setUserLastLogin(const QString& text) {
    // An unchanged value emits nothing, which keeps two-way bindings from triggering each other.
    if (lastLogin == text) return;
    lastLogin = text;
    emit userLastLoginChanged();
}

void UserAdapter::setIsLocked(bool locked) {
    if (userRecord.is_locked() == locked) return;
    userRecord.set_is_locked(locked);
    emit isLockedChanged();
}

void UserAdapter::setIsBlocked(bool blocked) {
    if (userRecord.is_blocked() == blocked) return;
    userRecord.set_is_blocked(blocked);
    emit isBlockedChanged();
}

void UserAdapter::assignUser(const User& user, korvane::clients::IUsermanagementServiceClient* client) {
    userRecord = user;
    // Without a client the role and last login stay as they were; for a new adapter they are
    // empty.
    if (!client) return;
    // The pair names one version of the role, so the row shows the role as the user holds it,
    // which need not be its newest version.
    common::ItemVersionUuidPair rolePair = user.role_uuid();
    common::GenericResponse roleReply;
    client->GetASpecificVersionOfASpecificRole(rolePair, &roleReply);
    Role role;
    // Without a readable role in the reply the previous roleRecord is kept.
    if (roleReply.has_data() && roleReply.data().UnpackTo(&role)) roleRecord = role;
    common::UniqueID id;
    id.set_uuid(user.header().itemuuid());
    common::GenericResponse loginReply;
    client->GetLastSuccessfulLoginTimeOfUser(id, &loginReply);
    // Starts empty, so a reply without data clears the last login instead of keeping the old one.
    um::UserLastLogin last;
    if (loginReply.has_data()) loginReply.data().UnpackTo(&last);
    lastLogin = QString::fromStdString(last.ts());
}

int UserListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const UserAdapter& user = *rows[static_cast<size_t>(index.row())];
    switch (role) {
        case UserRole:
            // Hands out the adapter itself as a plain QObject pointer, not a copy. The row keeps
            // ownership, so the pointer is good only while the adapter exists.
            return QVariant::fromValue(static_cast<QObject*>(rows[static_cast<size_t>(index.row())].get()));
        case UserId:
            return user.userId();
        case UserName:
            return user.userName();
        case UserFullName:
            return user.userFullName();
        case UserEmail:
            return user.userEmail();
        case UserLastLogin:
            return user.userLastLogin();
        case Role:
            return user.role();
        case UserIsActive:
            return user.isActive();
        case UserIsLocked:
            return user.isLocked();
        case UserIsBlocked:
            return user.isBlocked();
        default:
            return {};
    }
}

QHash<int, QByteArray> UserListModel::roleNames() const {
    return {{UserRole, "user"},         {UserId, "userId"},           {UserName, "userName"},
            {UserFullName, "userFullName"}, {UserEmail, "userEmail"}, {UserLastLogin, "userLastLogin"},
            {Role, "role"},             {UserIsActive, "userIsActive"}, {UserIsLocked, "userIsLocked"},
            {UserIsBlocked, "userIsBlocked"}};
}

namespace {

std::shared_ptr<UserAdapter> newAdapter() {
    auto adapter = std::make_shared<UserAdapter>();
    // Marks the object as owned from C++; the engine would otherwise be free to collect an adapter
    // that QML got through UserRole.
    QQmlEngine::setObjectOwnership(adapter.get(), QQmlEngine::CppOwnership);
    return adapter;
}

}  // namespace

// Views rebuild the row's delegate: the row leaves the list and comes back in its place.
void UserListModel::refreshRow(int row) {
    const auto it = rows.begin() + row;
    beginRemoveRows(QModelIndex(), row, row);
    // Holds the adapter across the erase, which would otherwise destroy it when the list has the
    // last reference.
    auto adapter = *it;
    rows.erase(it);
    endRemoveRows();
    beginInsertRows(QModelIndex(), row, row);
    // The position is worked out again from begin, as the erase made the earlier iterator invalid.
    rows.insert(rows.begin() + row, std::move(adapter));
    endInsertRows();
}

void UserListModel::setUsers(const std::vector<User>& users, const Client& client) {
    beginResetModel();
    rows.clear();
    for (const User& user : users) {
        auto adapter = newAdapter();
        // Both backend calls run here, inside the model reset, so views wait until the last user
        // is loaded.
        adapter->assignUser(user, client.get());
        rows.push_back(std::move(adapter));
    }
    endResetModel();
}

void UserListModel::appendUser(const User& user, const Client& client) {
    beginResetModel();
    auto adapter = newAdapter();
    adapter->assignUser(user, client.get());
    rows.push_back(std::move(adapter));
    // Comes after push_back, so a binding that reads numberOfUsers at once gets the new count.
    emit numberOfUsersChanged();
    endResetModel();
}

void UserListModel::refreshUser(const User& user, const Client& client) {
    const int row = getIndexOfUser(QString::fromStdString(user.header().itemuuid()));
    if (row < 0) return;
    // assignUser emits no change signals; refreshRow is what brings the new values to the view.
    rows[static_cast<size_t>(row)]->assignUser(user, client.get());
    refreshRow(row);
}

void UserListModel::setUserLastLoginById(const QString& userUuid, const QString& lastLogin) {
    const int row = getIndexOfUser(userUuid);
    if (row < 0) return;
    rows[static_cast<size_t>(row)]->setUserLastLogin(lastLogin);
    refreshRow(row);
}

void UserListModel::markUserBlocked(const QString& userName) {
    const int row = getIndexOfUserName(userName);
    if (row < 0) return;
    rows[static_cast<size_t>(row)]->setIsBlocked(true);
    refreshRow(row);
}

void UserListModel::lockUnlockUser(const QString& uuid, bool lockStatus) {
    const int row = getIndexOfUser(uuid);
    if (row < 0) return;
    UserAdapter& user = *rows[static_cast<size_t>(row)];
    // Unlocking also lifts a block, while locking leaves the block flag alone. A user both locked
    // and blocked is neither after a call with false.
    if (!lockStatus) user.setIsBlocked(false);
    user.setIsLocked(lockStatus);
    refreshRow(row);
}

int UserListModel::getIndexOfUser(const QString& id) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->userId() == id) return static_cast<int>(row);
    }
    return -1;
}

int UserListModel::getIndexOfUserName(const QString& userName) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->userName() == userName) return static_cast<int>(row);
    }
    return -1;
}

QString UserListModel::getIdOfUserName(const QString& userName) const {
    const int row = getIndexOfUserName(userName);
    // An unknown name gives an empty string, so callers should test for that before using the id.
    return row < 0 ? QString() : rows[static_cast<size_t>(row)]->userId();
}

std::shared_ptr<UserAdapter> UserListModel::adapterAt(int row) const {
    return row >= 0 && row < rowCount() ? rows[static_cast<size_t>(row)] : nullptr;
}
