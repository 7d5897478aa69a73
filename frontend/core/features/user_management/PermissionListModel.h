/*
 * Declares the row object, which holds a permission or group with its check state, and the list
 * model that keeps these rows and offers them to QML through role names and invokable methods. A
 * row's uuid, name and group flag are constant properties with no change signal, so they have to
 * be set before the row reaches a view. The check state is the part that may change later and
 * notifies when it does.
 */
#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariantList>

#include <memory>
#include <vector>

// One row of the permission tree: a permission, or the group row above its permissions.
class PermissionAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool groupParent READ groupParent CONSTANT)
    Q_PROPERTY(bool checkState READ checkState WRITE setCheckState NOTIFY checkStateChanged)

public:
    using Permission = proto::korvane::ds::usermanagement::Permission;

    QString uuid() const { return QString::fromStdString(permissionRecord.uuid()); }
    QString name() const { return QString::fromStdString(permissionRecord.name()); }
    bool groupParent() const { return isGroup; }
    // Emits nothing, as the property is CONSTANT; a binding that has already read the flag would
    // not see a later change.
    void setGroupParent(bool group) { isGroup = group; }
    bool checkState() const { return checked; }
    void setCheckState(bool state);
    void assignPermission(const Permission& permission) { permissionRecord = permission; }
    const Permission& permission() const { return permissionRecord; }

signals:
    void checkStateChanged();

private:
    // For a group row only uuid and name are filled, copied from the group.
    Permission permissionRecord;
    bool checked = false;
    bool isGroup = false;
};

// The permission tree flattened: each group row followed by its permission rows.
class PermissionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Starts above Qt::UserRole, below which Qt keeps its own roles.
    enum Roles { UuidRole = Qt::UserRole + 1, NameRole, IsCheckedRole, GroupParentRole };

    explicit PermissionListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int getIndexOfPermission(const QString& uuid) const;
    Q_INVOKABLE int getIndexOfPermissionParent(int index) const;
    Q_INVOKABLE int getIndexOfPermissionByName(const QString& name) const;
    Q_INVOKABLE void resetAllCheckBox();
    Q_INVOKABLE void setCheckState(int index, int parentIndex, bool checked);
    Q_INVOKABLE void setParentCheckState(int index, bool checked);
    Q_INVOKABLE void setRolePermission(const QVariantList& permissions);

    void setPermissionGroups(const proto::korvane::ds::usermanagement::PermissionGroupList& groups);
    // Refers to the live list: the next setPermissionGroups replaces its contents, so copy the
    // shared_ptr to keep a row longer.
    const std::vector<std::shared_ptr<PermissionAdapter>>& permissionAdapters() const { return rows; }

private:
    // Announces IsCheckedRole alone for one row; the caller passes a valid row.
    void changedRow(int row);

    std::vector<std::shared_ptr<PermissionAdapter>> rows;
};
