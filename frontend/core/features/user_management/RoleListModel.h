/*
 * Declares a role row and the list model over such rows. The adapter wraps a copy of the protobuf
 * role and converts its fields to Qt types when they are read; its properties are constant, so the
 * model has to rebuild a row to show a change. Lookups and maps are open to QML, while the methods
 * that change the list are left to C++ callers.
 */
#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

// One role row: a copy of the role and of its permissions.
class RoleAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName CONSTANT)
    Q_PROPERTY(bool isPredefined READ isPredefined CONSTANT)
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString uuidVersion READ uuidVersion CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    using Role = proto::korvane::ds::usermanagement::Role;
    using Permission = proto::korvane::ds::usermanagement::Permission;

    QString roleName() const { return QString::fromStdString(roleRecord.header().name()); }
    bool isPredefined() const { return roleRecord.is_predefined(); }
    bool isActive() const { return roleRecord.is_active(); }
    // Identifies the role across its versions and is the key for the model's lookups; uuidVersion
    // names one version of it.
    QString uuid() const { return QString::fromStdString(roleRecord.header().itemuuid()); }
    QString uuidVersion() const { return QString::fromStdString(roleRecord.header().itemversionuuid()); }
    QString version() const { return QString::fromStdString(roleRecord.header().version()); }

    void assignRole(const Role& role);
    // Refers to the adapter's own copy: valid while the adapter lives, and overwritten by the next
    // assignRole.
    const Role& role() const { return roleRecord; }
    const std::vector<Permission>& permissionList() const { return permissions; }
    // One {"uuid", "name"} map per permission, in order.
    QVariantList permissionMaps() const;

private:
    Role roleRecord;
    // Repeats the permissions held in roleRecord as a plain vector; assignRole is the place that
    // fills both.
    std::vector<Permission> permissions;
};

// The roles in the order given.
class RoleListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // These numbers are what modelRoleNameStrToEnum returns and data switches on; a new role needs
    // an entry in data and in roleNames as well.
    enum Roles { RoleNameRole = Qt::UserRole + 1, IsPredefinedRole, IsActiveRole, UuidRole, UuidVersionRole,
                 VersionRole, PermissionsRole };
    using Role = proto::korvane::ds::usermanagement::Role;

    explicit RoleListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int getIndexOfRole(const QString& uuid) const;
    Q_INVOKABLE int getIndexOfRoleByName(const QString& name) const;
    Q_INVOKABLE int modelRoleNameStrToEnum(const QString& modelRoleName) const;
    Q_INVOKABLE QVariantMap getRoleAdapterMap(int index) const;

    void setRoles(const std::vector<Role>& roles);
    void appendRole(const Role& role);
    // Matches by item uuid and does nothing when the role is not listed; it never adds a row.
    void refreshRole(const Role& role);
    void eraseRole(const QString& roleUuid);
    // Returns null for a row out of range, so test the result before use.
    std::shared_ptr<RoleAdapter> adapterAt(int row) const;

signals:
    // Sent by appendRole alone, not by setRoles.
    void scrollToNewRole();

private:
    // Duplicates are not filtered; with two rows of one uuid the lookups find the first.
    std::vector<std::shared_ptr<RoleAdapter>> rows;
};
