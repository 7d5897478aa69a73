/*
 * Presents roles as rows of adapter objects, each with its own copy of the role message. setRoles
 * and appendRole create adapters, while refreshRole refills the existing one and takes its row out
 * and back in, because the adapter's properties are constant and bindings would not read them
 * again. Rows are found by the role's item uuid, and a linear search returns the first match or
 * -1.
 */
#include "frontend/core/features/user_management/RoleListModel.h"

#include <QQmlEngine>

#include <algorithm>

void RoleAdapter::assignRole(const Role& role) {
    roleRecord = role;
    // The permissions are copied out a second time, so both copies must be refilled together or
    // permissionMaps would describe an older role than roleRecord.
    permissions.assign(role.permissions().begin(), role.permissions().end());
}

QVariantList RoleAdapter::permissionMaps() const {
    QVariantList list;
    for (const Permission& permission : permissions) {
        list.append(QVariantMap{{"uuid", QString::fromStdString(permission.uuid())},
                                {"name", QString::fromStdString(permission.name())}});
    }
    return list;
}

namespace {

std::shared_ptr<RoleAdapter> adapterFor(const RoleAdapter::Role& role) {
    auto adapter = std::make_shared<RoleAdapter>();
    // The shared_ptr alone decides the lifetime; the QML engine must not collect an adapter that
    // is handed to it.
    QQmlEngine::setObjectOwnership(adapter.get(), QQmlEngine::CppOwnership);
    adapter->assignRole(role);
    return adapter;
}

}  // namespace

int RoleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant RoleListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const RoleAdapter& row = *rows[static_cast<size_t>(index.row())];
    switch (role) {
        case RoleNameRole:
            return row.roleName();
        case IsPredefinedRole:
            return row.isPredefined();
        case IsActiveRole:
            return row.isActive();
        case UuidRole:
            return row.uuid();
        case UuidVersionRole:
            return row.uuidVersion();
        case VersionRole:
            return row.version();
        case PermissionsRole:
            // Builds a new list of maps at each request, so changing the returned value does not
            // touch the row.
            return row.permissionMaps();
        default:
            return {};
    }
}

QHash<int, QByteArray> RoleListModel::roleNames() const {
    return {{RoleNameRole, "roleName"}, {IsPredefinedRole, "isPredefined"}, {IsActiveRole, "isActive"},
            {UuidRole, "uuid"},         {UuidVersionRole, "uuidVersion"},   {VersionRole, "version"},
            {PermissionsRole, "permissions"}};
}

int RoleListModel::getIndexOfRole(const QString& uuid) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->uuid() == uuid) return static_cast<int>(row);
    }
    return -1;
}

int RoleListModel::getIndexOfRoleByName(const QString& name) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->roleName() == name) return static_cast<int>(row);
    }
    return -1;
}

int RoleListModel::modelRoleNameStrToEnum(const QString& modelRoleName) const {
    const QByteArray name = modelRoleName.toUtf8();
    const QHash<int, QByteArray> roles = roleNames();
    // Searches roleNames backwards, from name to number: "isActive" is the third role after
    // Qt::UserRole (256) and gives 259.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name) return it.key();
    }
    // 0 means an unknown name. It equals Qt::DisplayRole, for which data returns an empty value,
    // and no role of this model can be 0.
    return 0;
}

QVariantMap RoleListModel::getRoleAdapterMap(int index) const {
    if (index < 0 || index >= rowCount()) return {};
    const RoleAdapter& row = *rows[static_cast<size_t>(index)];
    // A snapshot with part of the role's fields; the active flag and both versions are left out,
    // and later changes to the row do not reach it.
    return {{"roleName", row.roleName()},
            {"isPredefined", row.isPredefined()},
            {"uuid", row.uuid()},
            {"permissions", row.permissionMaps()}};
}

void RoleListModel::setRoles(const std::vector<Role>& roles) {
    beginResetModel();
    rows.clear();
    for (const Role& role : roles) rows.push_back(adapterFor(role));
    endResetModel();
}

void RoleListModel::appendRole(const Role& role) {
    beginResetModel();
    rows.push_back(adapterFor(role));
    endResetModel();
    // Emitted after the reset has ended, so that a view which scrolls in response already counts
    // the new last row.
    emit scrollToNewRole();
}

void RoleListModel::refreshRole(const Role& role) {
    const int row = getIndexOfRole(QString::fromStdString(role.header().itemuuid()));
    if (row < 0) return;
    // This copy of the shared_ptr keeps the adapter alive while its row is out of the list. The
    // same object goes back in, so holders of adapterAt see the new role too.
    auto adapter = rows[static_cast<size_t>(row)];
    adapter->assignRole(role);
    // Views rebuild the row's delegate: the row leaves the list and comes back in its place.
    beginRemoveRows(QModelIndex(), row, row);
    rows.erase(rows.begin() + row);
    endRemoveRows();
    beginInsertRows(QModelIndex(), row, row);
    rows.insert(rows.begin() + row, std::move(adapter));
    endInsertRows();
}

void RoleListModel::eraseRole(const QString& roleUuid) {
    beginResetModel();
    // Removes every row with this uuid, not just the first. An unknown uuid removes nothing, but
    // views are still reset.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&roleUuid](const std::shared_ptr<RoleAdapter>& row) { return row->uuid() == roleUuid; }),
               rows.end());
    endResetModel();
}

std::shared_ptr<RoleAdapter> RoleListModel::adapterAt(int row) const {
    // Shares ownership, so an adapter handed out outlives its row after eraseRole or setRoles.
    return row >= 0 && row < rowCount() ? rows[static_cast<size_t>(row)] : nullptr;
}
